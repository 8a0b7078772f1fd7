"""Holds planete-tabel (and so the dialogue's computation) to its published
accuracy: on a fixed sample of 300 instants over 1900-2100, each body's
largest angular error and each planet's largest magnitude difference against
the reference (accuracy/reference.py) stay within the bounds of
docs/ACCURACY.md (accuracy/bounds.json) plus a 5 % margin. A wrong
coefficient or sign in a theory moves a body well beyond its bound.

Usage: /usr/bin/python3 test_accuracy.py PATH_TO_PLANETE_TABEL
Exit 0 passed, 1 failed, 77 skipped (reference packages missing; under
CI=true that is a failure, exit 1).
"""

import csv
import io
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MARGIN = 1.05
# 300 instants from 1900 January 0.5 every 243.47 days: a step that falls on
# no period of the Moon, the Sun or a planet, ending in 2099.
SAMPLE = [2415020.5 + k * 243.47 for k in range(300)]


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

    instants = [f"JD{jd!r}" for jd in SAMPLE]
    done = subprocess.run([sys.argv[1], *instants], capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        print(f"FAILED: planete-tabel exit code {done.returncode}: {done.stderr}")
        return 1
    rows = [{k: (v if k == "instant" else float(v)) for k, v in row.items()}
            for row in csv.DictReader(io.StringIO(done.stdout))]
    if len(rows) != len(SAMPLE):
        print(f"FAILED: {len(rows)} rows for {len(SAMPLE)} instants")
        return 1

    ref = reference.Reference()
    worst_position = {b: (0.0, "") for b in reference.BODIES}
    worst_magnitude = {b: (0.0, "") for b in reference.PLANETS}
    left_out = {b: 0 for b in reference.PLANETS}
    for row in rows:
        errors = reference.errors(row, ref.compute(row["jd"]))
        for body, (angle, _, _, dmag, _) in errors.items():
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
    print("magnitudes left out (reference formula undefined): "
          + ", ".join(f"{reference.NAMES[b]} {n}" for b, n in left_out.items()))
    print("FAILED" if failed else "passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
