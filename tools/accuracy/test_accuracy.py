"""Holds planete-tabel (and so the dialogue's computation) to the accuracy
that docs/ACCURACY.md states: on a fixed sample of 320 instants over 1900-2100, each body's
largest angular error and each planet's largest magnitude difference against
the reference (tools/accuracy/reference.py), both unrounded and as planete prints
the values, stay within the bounds of tools/accuracy/bounds.json, as the table of
docs/ACCURACY.md shows them: the largest errors of the report's run rounded
up, plus a margin of 5 % for this sample, which is not the run's. A wrong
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


# The program's number output on the values where a rounding rule of its own
# would differ from it: halves (away from zero), the double just below a half
# (1.0005 is stored as 1.000499999999999945...), the cut to 12 digits, the
# carry to 24.000. (value, decimals, the value printed)
PRINTED_CASES = [
    (0.25, 1, 0.3), (-0.25, 1, -0.3), (0.0625, 3, 0.063), (-0.04, 1, 0.0),
    (1.0005, 3, 1.0), (1.0005000000001, 3, 1.001), (1.00049999999999, 3, 1.0),
    (-2.34650000000001, 3, -2.347), (23.9996, 3, 24.0), (9.96, 1, 10.0),
]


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
    wrong = [(x, d, want, got) for x, d, want in PRINTED_CASES if (got := reference.printed(x, d)) != want]
    if wrong:
        print("FAILED: values rounded otherwise than the program prints them (value, decimals, printed, got): "
              + ", ".join(map(str, wrong)))
        return 1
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
    # {version: {body: (largest error, instant)}}, {version: {planet: (largest |difference|, instant)}}
    worst_position = {v: {b: (0.0, "") for b in reference.BODIES} for v, _ in reference.VERSIONS}
    worst_magnitude = {v: {b: (0.0, "") for b in reference.PLANETS} for v, _ in reference.VERSIONS}
    left_out = {b: 0 for b in reference.PLANETS}
    for typed, row in zip(instants, rows):
        at = ref.compute(typed)
        compared = {"unrounded": reference.errors(row, at),
                    "printed": reference.errors(reference.as_printed(row), at)}
        for version, errors in compared.items():
            for body, e in errors.items():
                if e.angle > worst_position[version][body][0]:
                    worst_position[version][body] = (e.angle, typed)
                if body in reference.PLANETS and e.dmag is not None \
                        and abs(e.dmag) > worst_magnitude[version][body][0]:
                    worst_magnitude[version][body] = (abs(e.dmag), typed)
        for body in reference.PLANETS:
            left_out[body] += compared["unrounded"][body].dmag is None

    failed = False
    for version, name in reference.VERSIONS:
        held = bounds[version]
        print(f"{name}:")
        print(f"  {'body':8s} {'largest error':>14s} {'bound':>8s}   at")
        for body in reference.BODIES:
            checks = [("arcmin", worst_position[version][body], held["position_arcmin"][body])]
            if body in reference.PLANETS:
                checks.append(("mag", worst_magnitude[version][body], held["magnitude"][body]))
            for unit, (value, instant), bound in checks:
                ok = value <= bound
                failed |= not ok
                print(f"  {reference.NAMES[body]:8s} {value:10.3f} {unit:6s} {bound:8g}   {instant}"
                      f"{'' if ok else '   <-- beyond the bound'}")
    print("magnitudes left out (reference formula undefined or outside its fitted phase angles): "
          + ", ".join(f"{reference.NAMES[b]} {n}" for b, n in left_out.items()))
    print("FAILED" if failed else "passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
