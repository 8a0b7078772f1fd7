"""Regenerates the refraction part of the accuracy report: the section
between its markers in docs/ACCURACY.md, the library's refraction beside
python3-ephem's for 1010 hPa and 10 degrees C from 1 degree above the
horizon to -18 degrees.

ephem takes no geometric altitude: its refraction at a geometric altitude h
is the Sun's apparent altitude over Quito (0 N, 78.5 W, sea level) on the
evening of 2000-03-20 with o.pressure = 1010, o.temp = 10 less its altitude
with o.pressure = 0, at the instant, found by bisection, when the latter is h.

Usage: /usr/bin/python3 tools/accuracy/refraction_report.py PATH_TO_OBSERVER_PROBE
(the probe is built with the tests: build/tools/accuracy/observer_probe).
"""

import math
import os
import subprocess
import sys

import ephem

BEGIN = "<!-- refraction: begin -->"
END = "<!-- refraction: end -->"
HERE = os.path.dirname(os.path.abspath(__file__))
PRESSURE, TEMPERATURE = 1010.0, 10.0
# Geometric altitudes, degrees, and what stands there.
ALTITUDES = [
    (1.0, ""),
    (0.0, "the horizon"),
    (-34 / 60, "a rise or set of a planet's centre, −0°34′"),
    (-50 / 60, "sunrise and sunset, the Sun's centre at −0°50′"),
    (-1.0, "the end of Saemundsson's formula"),
    (-2.0, ""),
    (-3.0, ""),
    (-4.0, ""),
    (-5.0, ""),
    (-6.0, "civil twilight"),
    (-9.0, ""),
    (-12.0, "nautical twilight"),
    (-18.0, "astronomical twilight"),
]


def sun_altitude(date, pressure):
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = "0", "-78.5", 0
    o.pressure, o.temp, o.date = pressure, TEMPERATURE, date
    sun = ephem.Sun()
    sun.compute(o)
    return math.degrees(sun.alt)


def ephem_refraction(h):
    """ephem's refraction (degrees) at the geometric altitude h, the Sun
    setting over Quito."""
    early, late = ephem.Date("2000/3/20 22:00"), ephem.Date("2000/3/21 02:00")
    for _ in range(60):
        middle = ephem.Date((early + late) / 2)
        if sun_altitude(middle, 0) > h:
            early = middle
        else:
            late = middle
    date = ephem.Date((early + late) / 2)
    return sun_altitude(date, PRESSURE) - sun_altitude(date, 0)


def library_refraction(probe, altitudes):
    requests = "".join(f"refraction {h!r} {PRESSURE!r} {TEMPERATURE!r}\n" for h in altitudes)
    done = subprocess.run([probe], input=requests, capture_output=True, text=True, check=True, timeout=60)
    return [float(line) for line in done.stdout.split()]


def main():
    probe = sys.argv[1]
    ours = library_refraction(probe, [h for h, _ in ALTITUDES])
    lines = [BEGIN, "", "## Refraction", "",
             f"The altitudes with a place are apparent: the geometric altitude plus the refraction "
             f"(`refraction` in `<planete/observer.hpp>`). Above a geometric altitude of −1° it is "
             f"Saemundsson's formula; below, the value of −1° falls in a straight line to nothing at "
             f"−6° and stays nothing, a convention rather than a model (a line of sight that far "
             f"down meets the ground from any place on land), which keeps the apparent altitude "
             f"continuous and increasing and makes it the geometric one at the Sun's twilight levels. "
             f"Beside python3-ephem {ephem.__version__} for {PRESSURE:g} hPa and {TEMPERATURE:g} °C "
             f"(its refraction at a geometric altitude: the Sun setting over Quito on 2000-03-20, "
             f"its altitude with that air less the one without, at the instant when the latter is "
             f"the altitude; `tools/accuracy/refraction_report.py` makes this table), degrees:", "",
             "| geometric altitude | planete | python3-ephem | difference | |",
             "|---:|---:|---:|---:|---|"]
    for (h, what), mine in zip(ALTITUDES, ours):
        theirs = ephem_refraction(h)
        if abs(theirs) < 5e-5:
            theirs = 0.0
        difference = round(mine - theirs, 3) + 0.0  # no "-0.000"
        lines.append(f"| {h:+.2f}° | {mine:.3f} | {theirs:.3f} | {difference:+.3f} | {what} |")
    lines += ["",
              "Above −1° the two agree to within 0.35′ (the unit test `Refraction.AgainstEphem` "
              "holds ten altitudes from −0.3° to 80°). Below, ephem applies its formula for apparent altitudes outside its range: "
              "its refraction grows to 1.5° near −4° and then falls to nothing by −9°. Neither "
              "is a measurement there; the table shows how far a comparison with ephem moves "
              "a body below the horizon.", "", END]
    section = "\n".join(lines)
    path = os.path.join(HERE, "..", "..", "docs", "ACCURACY.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if BEGIN in text:
        text = text[:text.index(BEGIN)] + section + text[text.index(END) + len(END):]
    else:
        text = text.rstrip("\n") + "\n\n" + section + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print(section)


if __name__ == "__main__":
    main()
