#!/usr/bin/python3
"""The crossings of altitude levels (day_events(altitudes=...)) and the next
rising, transit and setting (next_event) against python3-ephem, and their
cost: the figures of docs/ACCURACY.md and docs/PERFORMANCE.md, sections
"Altitude levels and the next event".

ephem's crossings: tests/support/ephem_levels.py (pressure 0 for the
geometric levels, 1010 hPa and 10 C for the apparent ones). The next events: horizon
-0:34, the upper limb of the Sun and the Moon, the planets' centre.

Usage: PYTHONPATH=BUILD/bindings/python altitude_report.py [DAY_STEP]
"""

import math
import os
import signal
import sys
import time

import ephem
import numpy as np

import planete

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
import ephem_levels  # noqa: E402

DUBLIN_JD = ephem_levels.DUBLIN_JD
BODIES = {"sun": ephem.Sun, "moon": ephem.Moon, "mercury": ephem.Mercury, "venus": ephem.Venus, "mars": ephem.Mars,
          "jupiter": ephem.Jupiter, "saturn": ephem.Saturn}
PLACES = {"Cluj": (46.77, 23.59, 360.0), "Quito": (-0.22, -78.51, 2850.0), "Sydney": (-33.87, 151.21, 0.0),
          "Tromso": (69.65, 18.96, 0.0)}
GEOMETRIC = [-18.0, -8.0, -0.5, 6.0, 20.0]
APPARENT = [6.0, 20.0]
MATCH_DAYS = 30.0 / 1440.0


def observer(place, horizon, pressure):
    return ephem_levels.observer(ephem, place, horizon, pressure)


class EphemHang(Exception):
    """ephem's search that does not come back (it loops on some days of the
    Moon far north)."""


def _hang(*_):
    raise EphemHang()


def ephem_crossings(place, body, level, start, pressure):
    found = ephem_levels.crossings(ephem, place, BODIES[body], level, start, pressure)
    return [] if isinstance(found, str) else found


def compare_levels(days, step):
    """{(body, kind of level): [differences, minutes]} and the unmatched count."""
    errors, unmatched, total = {}, 0, 0
    for name, place in PLACES.items():
        for pressure, levels in ((0.0, GEOMETRIC), (1010.0, APPARENT)):
            rows = planete.day_events(days, place[0], place[1], 0, place[2], pressure=pressure, altitudes=levels)
            rows = rows[np.isin(rows["kind"], ["ascent", "descent"])]
            for day in days:
                start = float(planete.julian_day(day))
                mine_day = rows[rows["day"] == day]
                for body in BODIES:
                    for level in levels:
                        mine = mine_day[(mine_day["body"] == body) & (mine_day["level_degrees"] == level)]
                        wanted = ephem_crossings(place, body, level, start, pressure)
                        key = (body, "apparent" if pressure else "geometric")
                        used = set()
                        for jd, kind in zip(mine["jd"], mine["kind"]):
                            total += 1
                            near = [(abs(jd - w), i) for i, (w, up) in enumerate(wanted) if up == (kind == "ascent") and i not in used]
                            if near and min(near)[0] < MATCH_DAYS:
                                gap, i = min(near)
                                used.add(i)
                                errors.setdefault(key, []).append(gap * 1440.0)
                            else:
                                unmatched += 1
                        unmatched += len(wanted) - len(used)
        print(f"  {name} done", file=sys.stderr)
    return errors, unmatched, total


def compare_next(instants):
    errors = {}
    signal.signal(signal.SIGALRM, _hang)
    for name in ("Cluj", "Sydney", "Tromso"):
        place = PLACES[name]
        o = observer(place, "-0:34", 0.0)
        for body in BODIES:
            rows = planete.next_event(body, instants, place[0], place[1], place[2], pressure=0.0)
            for i, after in enumerate(instants):
                for k, kind in enumerate(("rise", "transit", "set")):
                    row = rows[i, k]
                    o.date = ephem.Date(float(after) - DUBLIN_JD)
                    signal.alarm(5)
                    try:
                        if kind == "transit":
                            when = o.next_transit(BODIES[body]())
                        else:
                            search = o.next_rising if kind == "rise" else o.next_setting
                            when = search(BODIES[body](), use_center=body not in ("sun", "moon"))
                    except (ephem.CircumpolarError, EphemHang):
                        continue
                    finally:
                        signal.alarm(0)
                    if not row["found"]:
                        continue
                    gap = abs(row["jd"] - (float(when) + DUBLIN_JD)) * 1440.0
                    if gap < 30.0:
                        errors.setdefault((body, kind), []).append(gap)
    return errors


def table(errors, head):
    print(f"| {head} | max | rms | n |")
    print("|---|---|---|---|")
    for key in sorted(errors):
        e = np.array(errors[key])
        print(f"| {' '.join(key)} | {e.max():.2f} | {math.sqrt((e * e).mean()):.2f} | {e.size} |")


def main():
    day_step = int(sys.argv[1]) if len(sys.argv) > 1 else 11
    days = np.arange(np.datetime64("2000-01-01"), np.datetime64("2031-01-01"), day_step)
    errors, unmatched, total = compare_levels(days, day_step)
    print(f"levels: {len(days)} days 2000-2030 (every {day_step}th) at {', '.join(PLACES)}; "
          f"{total} crossings, {unmatched} unmatched within 30 minutes")
    table(errors, "body, levels")
    instants = planete.julian_day(days) + 0.37
    table(compare_next(instants), "body, next")
    # The cost: a year of days at Cluj, one thread, best of three.
    year = np.arange(np.datetime64("2026-01-01"), np.datetime64("2027-01-01"))
    for what, call in (
        ("day_events", lambda: planete.day_events(year, 46.77, 23.59, threads=1)),
        ("day_events, 2 levels", lambda: planete.day_events(year, 46.77, 23.59, threads=1, altitudes=[-8, 6])),
        ("day_events, 8 levels", lambda: planete.day_events(year, 46.77, 23.59, threads=1, altitudes=[-18, -12, -8, -4, 0, 6, 20, 40])),
        ("next_event sun rise/transit/set", lambda: planete.next_event("sun", planete.julian_day(year), 46.77, 23.59, threads=1)),
        ("next_event moon rise/transit/set", lambda: planete.next_event("moon", planete.julian_day(year), 46.77, 23.59, threads=1)),
    ):
        best = min(timed(call) for _ in range(3))
        print(f"| {what} | {best:.3f} s | {best / len(year) * 1e3:.3f} ms a day |")


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


if __name__ == "__main__":
    main()
