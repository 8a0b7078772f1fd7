"""Holds the library's observer figures to the accuracy docs/ACCURACY.md states: on a
fixed sample of 1008 instant-and-place pairs (1950-2050, nine places from
60 S to 80 N) the altitude, azimuth and RA/Dec errors of each body, and on
54 whole local days (the nine places on six dates, solstices among them) the
event-time errors of each body, stay within tools/accuracy/observer_bounds.json
(written by tools/accuracy/observer_report.py from whole years) plus a 5 % margin.
Events near a grazing or circumpolar limit are counted, not bounded (see
observer_reference.py); Longyearbyen at both solstices is among the days.

Usage: /usr/bin/python3 test_observer_accuracy.py PATH_TO_OBSERVER_PROBE
Exit 0 passed, 1 failed, 77 skipped (python3-ephem, or the packages of the
position reference, missing; under CI=true that is a failure, exit 1).
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MARGIN = 1.05
J1950 = 2433282.5
# Every 36.2319 days (a step on no period of the Moon or a planet) with a
# fraction that walks through the hours; the places in turn.
SKY_STEP = 36.23187
SKY_SIZE = 1008
# Six dates of 2000, the solstices and equinoxes among them, at 0h UT.
DAYS = [2451563.5, 2451623.5, 2451716.5, 2451810.5, 2451899.5, 2451960.5]


def sky_sample(places):
    return [(J1950 + k * SKY_STEP, places[k % len(places)]) for k in range(SKY_SIZE)]


def day_sample(places):
    return [(p, d) for p in places for d in DAYS]


def main():
    sys.path.insert(0, HERE)
    from test_accuracy import skip
    try:
        import observer_reference as ref
    except ImportError as e:
        skip(f"reference package missing: {e.name} "
             "(apt-get install python3-ephem python3-skyfield python3-numpy)")
    with open(os.path.join(HERE, "observer_bounds.json")) as f:
        bounds = json.load(f)
    position_bound = ref.position_bounds(HERE)
    probe = sys.argv[1]

    failed = False
    sky = ref.sky_errors(probe, sky_sample(ref.PLACES))
    print(f"{'body':8s} {'quantity':10s} {'largest':>9s} {'bound':>8s}   at")
    for body in ref.BODIES:
        for quantity in ("alt", "az", "radec"):
            value, case = ref.largest(sky[body][quantity])
            bound = bounds["sky_arcmin"][quantity][body]
            ok = value <= bound * MARGIN
            failed |= not ok
            print(f"{ref.NAMES[body]:8s} {quantity + ' arcmin':10s} {value:9.3f} {bound:8.3g}   "
                  f"{case}{'' if ok else '   <-- beyond the bound'}")
    events, unbounded = ref.event_errors(probe, day_sample(ref.PLACES), position_bound)
    for body in ref.BODIES:
        for group, values in events[body].items():
            if not values:
                continue
            value, case = ref.largest(values)
            bound = bounds["event_minutes"][group][body]
            ok = value <= bound * MARGIN
            failed |= not ok
            print(f"{ref.NAMES[body]:8s} {group + ' min':10s} {value:9.3f} {bound:8.3g}   "
                  f"{case}{'' if ok else '   <-- beyond the bound'}")
    print(f"events counted, not bounded: {len(unbounded)}")
    for case, what, clear in unbounded:
        print(f"  {case}: {what} (the day's extreme {clear * 60:+.1f}' from the level)")
    # Longyearbyen by name: the Sun always up on 2000-06-21, never up on
    # 2000-12-21 at the horizon and at -6 degrees, the same in both programs
    # (a disagreement there would be listed above as unbounded).
    polar = [u for u in unbounded if u[0].startswith("Longyearbyen 24517165")
             or u[0].startswith("Longyearbyen 24518995")]
    polar_sun = [u for u in polar if " Sun " in u[0]]
    if polar_sun:
        print(f"FAILED: the Sun at Longyearbyen on a solstice differs: {polar_sun}")
        failed = True
    print("FAILED" if failed else "passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
