"""Holds the precise theory's almanac to its goals against JPL's DE431, on a
sample of the report's run (precise_almanac_report.py, which says how each
reference instant is found): the Sun's and the planets' kinds over 1817,
2024, 2025, 2032 (the conjunction of Saturn and Uranus) and 2193 (Neptune's
largest error), the Moon's over 2024-2025 (four eclipses, two of them
total), the day's events of every 13th
local day of 2024 at Cluj, the theory given DE431's own ΔT. Each kind's
largest error must stay within its goal (the Moon's phases also their rms),
each kind must have events, and the reference must find at least 95 % of
them.

First, on two instants, de431_probe's ecliptic places are held against
swetest's, the Swiss Ephemeris's own program.

Usage: /usr/bin/python3 test_precise_almanac_accuracy.py ALMANAC_PROBE
OBSERVER_PROBE DE431_PROBE (DE431_PROBE "missing:PACKAGE" when the build
found no Swiss Ephemeris library). Exit 0 passed, 1 failed, 77 skipped (the
reference's packages missing; under CI=true that is a failure, exit 1).
"""

import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SLOW_YEARS = [1817, 2024, 2025, 2032, 2193]
MOON_YEARS = (2024, 2026)
PLACES = [("Cluj", 46.77, 23.59, 360.0)]
DAY_STEP = 13
FOUND_SHARE = 0.95
SWETEST_INSTANTS = (2378509.25, 2463000.75)  # 1800 January 14, 18h and 2031 April 29, 6h UT


def swetest_ecliptic(jd):
    """swetest's apparent ecliptic longitudes and latitudes (degrees) of the
    nine bodies at the Julian date (UT), in the library's order."""
    done = subprocess.run(["swetest", f"-bj{jd:.10f}", "-ut", "-p234567810", "-fPlb", "-ep"],
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise RuntimeError(f"swetest ended with {done.returncode}: {done.stderr}")
    places = {}
    for line in done.stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and re.fullmatch(r"-?[0-9.]+", fields[1]):
            places[fields[0]] = (float(fields[1]), float(fields[2]))
    names = ["Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Sun", "Moon"]
    return [places[name] for name in names]


def main():
    sys.path.insert(0, HERE)
    from test_precise_accuracy import reference_ready

    almanac_probe, observer_probe, de431_probe = sys.argv[1:4]
    ref, report = reference_ready(de431_probe, ("precise_almanac_reference", "precise_almanac_report"))
    failed = False

    # The probe's ecliptic places against swetest's.
    sky = ref.de431_sky(de431_probe)(list(SWETEST_INSTANTS))
    worst = 0.0
    for k, jd in enumerate(SWETEST_INSTANTS):
        for b, (lon, lat) in enumerate(swetest_ecliptic(jd)):
            worst = max(worst, abs(ref.wrap(lon - sky.lon[k, b])), abs(lat - sky.lat[k, b]))
    ok = worst < 1e-9
    failed |= not ok
    print(f"de431_probe ecliptic against swetest on {len(SWETEST_INSTANTS)} instants: largest difference "
          f"{worst:.1e} degrees{'' if ok else '   <-- differs'}")

    events = report.collect((almanac_probe, observer_probe, de431_probe), SLOW_YEARS, MOON_YEARS, PLACES,
                            DAY_STEP, with_others=False)
    stats = report.summary(events)
    print(f"{'kind':45s} {'events':>6s} {'found':>6s} {'largest':>9s} {'rms':>8s} {'goal':>7s}  worst")
    for name, s in stats.items():
        largest, rms = s["columns"]["precise"]
        bad = s["count"] == 0 or s["searched"] - s["unfound"] < FOUND_SHARE * s["searched"]
        if s["goal"] is not None:
            bad |= not largest <= s["goal"]
        if name == "the Moon's phases":
            bad |= not rms <= ref.PHASES_RMS_GOAL
        failed |= bad
        worst_event = s["worst"]
        where = "" if worst_event is None else f"{report.body_name(worst_event)} JD {worst_event['jd']:.5f}"
        goal = "—" if s["goal"] is None else f"{s['goal']:g}"
        print(f"{name:45s} {s['searched']:6d} {s['searched'] - s['unfound']:6d} {largest:9.4f} {rms:8.4f} "
              f"{goal:>7s}  {s['unit']} {where}{'   <-- beyond the goal' if bad else ''}")
    print(f"the Moon's phases' rms goal: {ref.PHASES_RMS_GOAL:g} s")
    saturn_uranus = [e for e in events if e["kind"] == "planet_conjunction" and (e["body"], e["other"]) == (5, 6)]
    ok = len(saturn_uranus) == 1 and abs(saturn_uranus[0]["jd"] - saturn_uranus[0]["ref"]) * 1440 <= 30.0
    failed |= not ok
    print("the conjunction of Saturn and Uranus of 2032: "
          + ("; ".join(f"library JD {e['jd']:.5f}, DE431 JD {e['ref']:.5f}, "
                       f"{(e['jd'] - e['ref']) * 1440:+.1f} min" for e in saturn_uranus) or "not found")
          + ("" if ok else "   <-- not within 30 min"))
    missing = [e for e in events if math.isnan(e["ref"])]
    for e in missing:
        print(f"no reference instant: {e['kind']} {report.body_name(e)} JD {e['jd']:.5f}")
    print("FAILED" if failed else "passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
