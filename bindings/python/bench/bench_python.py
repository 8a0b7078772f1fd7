"""The Python package's benchmark: not a test, nothing is asserted.

Build both sides Release, into a folder of their own:

    cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPLANETE_BENCHMARK=ON -DPLANETE_TESTS=OFF
    cmake --build build-bench -j
    /usr/bin/python3 bindings/python/bench/bench_python.py build-bench

It prints, each figure the median of several passes:
- 10^6 instants through planete.positions on one thread, against the C++
  loop over compute_instant on the same instants into an array of records
  (build-bench/bindings/python/compute_instant_loop), both pinned to one CPU;
- the same instants on all the CPUs of the affinity mask against one;
- python3-ephem on 10^4 of these instants (the nine bodies' places, and their
  altitudes from a place) against planete.positions and planete.observe on
  one thread;
- a year of events at Cluj (rise, transit and set of the nine bodies, the
  Sun's three twilights) by python3-ephem against planete.day_events.
and the CPU and the load of the machine, which the figures depend on.
"""

import os
import statistics
import subprocess
import sys
import time

import numpy as np

COUNT = 1_000_000
FIRST = 2451545.0 - 36524.5  # two centuries around 2000
STEP = 73049.0 / COUNT
CLUJ = (46.77, 23.59, 360.0)


def median_time(function, repetitions):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def machine():
    model = next(
        (line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo") if line.startswith("model name")), "?"
    )
    load = open("/proc/loadavg").read().split()[:3]
    return f"{model}, {len(os.sched_getaffinity(0))} CPUs in the affinity mask, load average {' '.join(load)}"


def ephem_places(jd):
    import ephem

    bodies = [ephem.Mercury(), ephem.Venus(), ephem.Mars(), ephem.Jupiter(), ephem.Saturn(), ephem.Uranus(),
              ephem.Neptune(), ephem.Sun(), ephem.Moon()]  # fmt: skip
    for day in jd:
        date = ephem.Date(day - 2415020.0)
        for body in bodies:
            body.compute(date)  # ephem computes when a figure is asked for
            body.ra, body.dec, body.mag  # noqa: B018


def ephem_altitudes(jd):
    import ephem

    bodies = [ephem.Mercury(), ephem.Venus(), ephem.Mars(), ephem.Jupiter(), ephem.Saturn(), ephem.Uranus(),
              ephem.Neptune(), ephem.Sun(), ephem.Moon()]  # fmt: skip
    place = ephem.Observer()
    place.lat, place.lon, place.elevation = str(CLUJ[0]), str(CLUJ[1]), CLUJ[2]
    for day in jd:
        place.date = ephem.Date(day - 2415020.0)
        for body in bodies:
            body.compute(place)
            body.alt  # noqa: B018 (the altitude, as planete.observe gives it)


def ephem_year_of_events(days):
    import ephem

    bodies = [ephem.Mercury(), ephem.Venus(), ephem.Mars(), ephem.Jupiter(), ephem.Saturn(), ephem.Uranus(),
              ephem.Neptune(), ephem.Sun(), ephem.Moon()]  # fmt: skip
    place = ephem.Observer()
    place.lat, place.lon, place.elevation = str(CLUJ[0]), str(CLUJ[1]), CLUJ[2]
    place.pressure = 0
    twilight = ephem.Observer()
    twilight.lat, twilight.lon, twilight.elevation = place.lat, place.lon, place.elevation
    twilight.pressure = 0
    for day in days:
        start = ephem.Date(day - 2415020.0)
        for body in bodies:
            place.date = start
            for step in (place.next_rising, place.next_transit, place.next_setting):
                try:
                    step(body)
                except (ephem.AlwaysUpError, ephem.NeverUpError):
                    pass
        for level in ("-6", "-12", "-18"):
            twilight.horizon = level
            twilight.date = start
            for step in (twilight.next_rising, twilight.next_setting):
                try:
                    step(bodies[7], use_center=True)
                except (ephem.AlwaysUpError, ephem.NeverUpError):
                    pass


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    sys.path.insert(0, os.path.join(build, "bindings", "python"))
    import planete

    loop = os.path.join(build, "bindings", "python", "compute_instant_loop")
    every_cpu = sorted(os.sched_getaffinity(0))
    one_cpu = every_cpu[len(every_cpu) // 2]
    print(f"machine: {machine()}")
    jd = FIRST + np.arange(COUNT, dtype=np.float64) * STEP

    os.sched_setaffinity(0, {one_cpu})
    done = subprocess.run(
        ["taskset", "-c", str(one_cpu), loop, str(COUNT), repr(FIRST), repr(STEP), "7"],
        capture_output=True, text=True, check=True, timeout=600,
    )  # fmt: skip
    cpp = float(done.stdout.split()[0])
    one = median_time(lambda: planete.positions(jd, threads=1), 7)
    print(f"10^6 instants, one thread (CPU {one_cpu}): C++ loop {cpp:.3f} s ({cpp / COUNT * 1e9:.0f} ns an instant), "
          f"planete.positions {one:.3f} s: {one / cpp:.3f} times the C++ loop")  # fmt: skip
    small = jd[:: COUNT // 10_000][:10_000]
    ours_places = median_time(lambda: planete.positions(small, threads=1), 7)
    ephem_p = median_time(lambda: ephem_places(small), 3)
    ours_sky = median_time(lambda: planete.observe(small, *CLUJ, threads=1), 7)
    ephem_s = median_time(lambda: ephem_altitudes(small), 3)
    days = 2451910.5 + np.arange(365.0)  # 2001, local days of UT
    dates = np.arange(np.datetime64("2001-01-01"), np.datetime64("2002-01-01"))
    ours_year = median_time(lambda: planete.day_events(dates, *CLUJ[:2], 0, CLUJ[2], threads=1), 5)
    ephem_y = median_time(lambda: ephem_year_of_events(days), 3)

    os.sched_setaffinity(0, set(every_cpu))
    many = median_time(lambda: planete.positions(jd), 7)
    print(f"10^6 instants on all {len(every_cpu)} CPUs: {many:.4f} s, {one / many:.2f} times one thread")
    print(f"10^4 instants, nine bodies' places: ephem {ephem_p:.3f} s ({ephem_p / 1e4 * 1e6:.0f} us an instant), "
          f"planete.positions {ours_places:.4f} s: ephem takes {ephem_p / ours_places:.1f} times as long")  # fmt: skip
    print(f"10^4 instants, nine bodies' altitudes at Cluj: ephem {ephem_s:.3f} s ({ephem_s / 1e4 * 1e6:.0f} us an "
          f"instant), planete.observe {ours_sky:.4f} s: ephem takes {ephem_s / ours_sky:.1f} times as long")  # fmt: skip
    print(f"a year of events at Cluj (2001): ephem {ephem_y:.3f} s, planete.day_events {ours_year:.3f} s: "
          f"ephem takes {ephem_y / ours_year:.2f} times as long")  # fmt: skip
    print(f"machine after: {machine()}")


if __name__ == "__main__":
    main()
