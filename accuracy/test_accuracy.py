"""Holds planete-tabel (and so the dialogue's computation) to its published
accuracy: on a fixed sample of 320 instants over 1900-2100, each body's
largest angular error and each planet's largest magnitude difference against
the reference (accuracy/reference.py) stay within the bounds of
docs/ACCURACY.md (accuracy/bounds.json) plus a 5 % margin. A wrong
coefficient or sign in a theory moves a body well beyond its bound.

The instants are UT date-times with hours, minutes and (fractional) seconds,
typed to planete-tabel as a user types them and handed to the reference as
the same date-time, so the whole chain from the typed date through the
calendar and the Julian date is checked, not the theories alone.

Usage: /usr/bin/python3 test_accuracy.py PATH_TO_PLANETE_TABEL
Exit 0 passed, 1 failed, 77 skipped (reference packages missing; under
CI=true that is a failure, exit 1).
"""

import csv
import datetime
import io
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MARGIN = 1.05
# 320 instants from 1900 January 1, 0h, every 225 days 17 h 31 min 7.25 s,
# ending in 2097: the step is 0.618 of a year (the golden ratio's
# fraction, so the sample spreads evenly over the seasons instead of piling up
# on a few dates), falls on no period of the Moon or a planet, and walks
# through every hour, minute and second.
SAMPLE_START = datetime.datetime(1900, 1, 1)
SAMPLE_STEP = datetime.timedelta(days=225, hours=17, minutes=31, seconds=7.25)
SAMPLE_SIZE = 320


def sample():
    """The instants of the sample, written as a user types them."""
    out = []
    for k in range(SAMPLE_SIZE):
        t = SAMPLE_START + k * SAMPLE_STEP
        text = t.strftime("%Y-%m-%dT%H:%M:%S")
        out.append(text + (f".{t.microsecond:06d}".rstrip("0") if t.microsecond else ""))
    return out


def skip(reason):
    if os.environ.get("CI") == "true":
        print(f"FAILED: {reason} (CI=true: a missing package is a failure)")
        sys.exit(1)
    print(f"SKIPPED: {reason}")
    sys.exit(77)


def main():
    try:
        sys.path.insert(0, HERE)
        import reference
    except ImportError as e:
        skip(f"reference package missing: {e.name} (apt-get install python3-ephem python3-skyfield python3-numpy)")
    with open(os.path.join(HERE, "bounds.json")) as f:
        bounds = json.load(f)

    instants = sample()
    done = subprocess.run([sys.argv[1], *instants], capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        print(f"FAILED: planete-tabel exit code {done.returncode}: {done.stderr}")
        return 1
    rows = [{k: (v if k == "instant" else float(v)) for k, v in row.items()}
            for row in csv.DictReader(io.StringIO(done.stdout))]
    if [row["instant"] for row in rows] != instants:
        print(f"FAILED: the rows are not the {len(instants)} instants given, in order")
        return 1

    ref = reference.Reference()
    worst_position = {b: (0.0, "") for b in reference.BODIES}
    worst_magnitude = {b: (0.0, "") for b in reference.PLANETS}
    left_out = {b: 0 for b in reference.PLANETS}
    for typed, row in zip(instants, rows):
        errors = reference.errors(row, ref.compute(typed))
        for body, (angle, _, _, dmag, _, _) in errors.items():
            if angle > worst_position[body][0]:
                worst_position[body] = (angle, row["instant"])
            if body in reference.PLANETS:
                if dmag is None:
                    left_out[body] += 1
                elif abs(dmag) > worst_magnitude[body][0]:
                    worst_magnitude[body] = (abs(dmag), row["instant"])

    failed = False
    print(f"{'body':8s} {'largest error':>14s} {'bound':>8s}   at")
    for body in reference.BODIES:
        checks = [("arcmin", worst_position[body], bounds["position_arcmin"][body])]
        if body in reference.PLANETS:
            checks.append(("mag", worst_magnitude[body], bounds["magnitude"][body]))
        for unit, (value, instant), bound in checks:
            ok = value <= bound * MARGIN
            failed |= not ok
            print(f"{reference.NAMES[body]:8s} {value:10.3f} {unit:6s} {bound:8.3g}   {instant}"
                  f"{'' if ok else '   <-- beyond the bound'}")
    print("magnitudes left out (reference formula undefined or outside its fitted phase angles): "
          + ", ".join(f"{reference.NAMES[b]} {n}" for b, n in left_out.items()))
    print("FAILED" if failed else "passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
