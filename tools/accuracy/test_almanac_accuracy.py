"""Holds the library's almanac to the accuracy docs/ACCURACY.md states: on a fixed sample
(every kind over every fifth year of 1900-2100 and over 1981, the year of the
triple conjunction of Jupiter and Saturn, 42 years with their eclipses) every
kind's instant errors against python3-ephem
(almanac_reference.py) stay within accuracy/almanac_bounds.json (written by
accuracy/almanac_report.py from 1900-2100) plus a 5 % margin, and so do the
eclipses' magnitudes and contacts. Events found by one side only are counted
and listed, not bounded; an eclipse or a phase found by one side only fails.

Usage: /usr/bin/python3 test_almanac_accuracy.py PATH_TO_ALMANAC_PROBE
Exit 0 passed, 1 failed, 77 skipped (python3-ephem missing; under CI=true
that is a failure, exit 1).
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MARGIN = 1.05
J1900 = 2415020.5
# 1981 holds the triple conjunction of Jupiter and Saturn, 2020 their great
# conjunction.
YEARS = sorted(set(range(1900, 2101, 5)) | {1981})


def year_start(year):
    return J1900 + math.floor((year - 1900) * 365.2425 + 0.5)


def main():
    sys.path.insert(0, HERE)
    from test_accuracy import skip
    try:
        import almanac_reference as ref
        import almanac_report as report
    except ImportError as e:
        skip(f"reference package missing: {e.name} (apt-get install python3-ephem)")
    with open(os.path.join(HERE, "almanac_bounds.json")) as f:
        bounds = json.load(f)
    probe = sys.argv[1]

    library, reference = [], []
    for y in YEARS:
        jd0, jd1 = year_start(y), year_start(y + 1)
        # The library's events a day beyond the year too, so that one that
        # its ΔT carries over the year's border still finds ephem's.
        library += ref.library_events(probe, jd0 - 1.0, jd1 + 1.0)
        reference += ref.ephem_events(jd0, jd1)
    # Once each (the margins of neighbouring years overlap); the mean-element
    # apsides of Jupiter to Neptune are not compared (see the report).
    seen = set()
    unique = []
    for e in library:
        k = (e["kind"], e["body"], e["other"], e["jd"])
        outer_apsis = e["kind"] in ("perihelion", "aphelion") and \
            e["body"] not in ref.TRUE_APSIDES
        if k not in seen and not outer_apsis:
            seen.add(k)
            unique.append(e)
    library = unique
    errors, eclipse, one_side = report.compare_events(library, reference)
    inside = [(year_start(y), year_start(y + 1)) for y in YEARS]
    one_side = [(who, what, jd) for who, what, jd in one_side
                if who == "ephem" or any(a <= jd < b for a, b in inside)]

    failed = False
    print(f"{'kind':26s} {'body':16s} {'events':>6s} {'largest':>9s} {'bound':>8s}   at")
    for key in sorted(errors):
        group, name, unit = key.split("|")
        if not report.bounded(key):
            continue
        bound = bounds["events"].get(group, {}).get(name)
        values = errors[key]
        largest, at = max((abs(e), jd) for e, jd in values)
        if bound is None:
            print(f"{group:26s} {name:16s} {len(values):6d} {largest:9.3g} {'none':>8s}   "
                  "<-- no bound for this kind")
            failed = True
            continue
        ok = largest <= bound["max"] * MARGIN and bound["unit"] == unit
        failed |= not ok
        print(f"{group:26s} {name:16s} {len(values):6d} {largest:9.3g} {bound['max']:8.3g} "
              f"{unit:3s} {ref.ephem.Date(at - ref.DUBLIN)}{'' if ok else '   <-- beyond the bound'}")
    for q in ("umbral", "penumbral", "contacts_min"):
        if not eclipse[q]:
            continue
        largest = max(abs(e) for e, _ in eclipse[q])
        ok = largest <= bounds["eclipse"][q] * MARGIN
        failed |= not ok
        print(f"eclipse {q:18s} {'':16s} {len(eclipse[q]):6d} {largest:9.3g} "
              f"{bounds['eclipse'][q]:8.3g}{'' if ok else '   <-- beyond the bound'}")
    print(f"events found by one side only: {len(one_side)}")
    for who, what, _ in one_side:
        print(f"  {who}: {what}")
        if any(k in what for k in ("eclipse", "moon ", "quarter", "equinox", "solstice")):
            print("    <-- a phase, a season or an eclipse must be found by both")
            failed = True
    print("FAILED" if failed else "passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
