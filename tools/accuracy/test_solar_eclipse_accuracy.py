"""Holds the library's eclipses of the Sun to the accuracy that docs/ACCURACY.md
("The eclipses of the Sun") states against the Swiss Ephemeris, on
1990-2030 (the report covers 1900-2100): the same eclipses (none more, none
fewer, with the library's own ΔT), the same kinds, and with the reference's
ΔT given to the library the greatest eclipse within 25 s, its place within
0.6°, the magnitude within 0.003, γ within 0.002 Earth radii and the central
duration within 4 s (the report's worst over 1900-2100 rounded up: 20.9 s,
0.564°, 0.0021, 0.0010, 3.5 s); the local contacts at Bucharest and Dallas
of the eclipses of magnitude 0.01 or more there within 45 s, their rms
within 10 s.

Usage: /usr/bin/python3 test_solar_eclipse_accuracy.py SOLAR_ECLIPSE_PROBE
REFERENCE_PROBE (REFERENCE_PROBE "missing:libswe-dev" when the build found no
Swiss Ephemeris library). Exit 0 passed, 1 failed, 77 skipped (under
CI=true a failure, exit 1).
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from solar_eclipse_report import angle, eclipse_rows, run  # noqa: E402

FIRST, LAST = 2447892.5, 2462502.5  # 1990-01-01, 2030-01-01
PLACES = [(44.43, 26.10, 80.0), (32.78, -96.80, 140.0)]
BOUNDS = {"greatest_s": 25.0, "place_deg": 0.6, "magnitude": 0.003, "gamma": 0.002,
          "duration_s": 4.0, "local_worst_s": 45.0, "local_rms_s": 10.0}


def main():
    probe, reference = sys.argv[1], sys.argv[2]
    if reference.startswith("missing:"):
        print(f"the reference is not built; install: apt-get install {reference[8:]} swe-basic-data")
        return 1 if os.environ.get("CI") == "true" else 77
    ref = eclipse_rows(run([reference, "global", repr(FIRST), repr(LAST)]))
    own = eclipse_rows(run([probe, "global", repr(FIRST), repr(LAST)]))
    failures = []
    if [round(e["jd"]) for e in own] != [round(r["jd"]) for r in ref]:
        failures.append(f"eclipses: library {len(own)}, reference {len(ref)}, not the same days")
    near = eclipse_rows(run([probe, "near"], "".join(f"{r['jd']!r} {r['dt']!r}\n" for r in ref)))
    worst = {k: 0.0 for k in BOUNDS}
    for r, e in zip(ref, near):
        if e["kind"] != r["kind"]:
            failures.append(f"JD {r['jd']:.4f}: kind {e['kind']}, reference {r['kind']}")
        worst["greatest_s"] = max(worst["greatest_s"], abs(e["jd"] - r["jd"]) * 86400.0)
        worst["place_deg"] = max(worst["place_deg"], angle(e["lat"], e["lon"], r["lat"], r["lon"]))
        worst["magnitude"] = max(worst["magnitude"], abs(e["mag"] - r["mag"]))
        worst["gamma"] = max(worst["gamma"], abs(e["gamma"] - r["gamma"]))
        if r["duration"] > 0.0 and e["duration"] > 0.0:
            worst["duration_s"] = max(worst["duration_s"], abs(e["duration"] - r["duration"]))
    errors = []
    for lat, lon, height in PLACES:
        theirs = [line.split() for line in run([reference, "local", repr(FIRST), repr(LAST),
                                                 repr(lat), repr(lon), repr(height)])]
        asks = ""
        for t in theirs:
            dt = min(ref, key=lambda r: abs(r["jd"] - float(t[0])))["dt"]
            asks += f"{t[0]} {dt!r} {lat!r} {lon!r} {height!r}\n"
        for t, line in zip(theirs, run([probe, "local"], asks)):
            if line == "none" or float(t[5]) < 0.01:
                continue
            mine = [float(v) for v in line.split()[1:6]]
            # The reference's C1, C2, C3, C4 beside the library's C1, C2,
            # maximum, C3, C4; each where the reference says it is visible.
            for theirs_at, mine_at, bit in ((t[1], mine[0], 512), (t[2], mine[1], 1024),
                                            (t[0], mine[2], 256), (t[3], mine[3], 2048),
                                            (t[4], mine[4], 4096)):
                if int(t[7]) & bit and float(theirs_at) > 0.0 and mine_at > 0.0:
                    errors.append((mine_at - float(theirs_at)) * 86400.0)
    worst["local_worst_s"] = max(abs(x) for x in errors)
    worst["local_rms_s"] = math.sqrt(sum(x * x for x in errors) / len(errors))
    for key, bound in BOUNDS.items():
        print(f"{key}: {worst[key]:.4g} (bound {bound:g})")
        if not worst[key] <= bound:
            failures.append(f"{key}: {worst[key]:.4g} beyond {bound:g}")
    print(f"{len(ref)} eclipses, {len(errors)} local contacts")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
