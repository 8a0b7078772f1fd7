#!/usr/bin/python3
"""Greatest eclipse of the Moon against DE431.

    eclipse_de431.py DE431_PROBE ALMANAC.csv [ALMANAC.csv ...]

Reads the eclipses of planete-tabel --almanac CSV files (the same eclipses,
in the same order, in every file; the first one's instants are where the
reference is searched) and finds the reference's greatest eclipse near each:
the least angle between the Moon's apparent place and the point opposite the
Sun's apparent place, from de431_probe's places (UT, with the reference's
Delta T) a minute apart over 80 minutes, the Moon's offset from that point in
the plane tangent there fitted by cubics in time and its least length
searched to 0.1 s. Prints for each file the largest, rms and mean difference
of its instants (library − reference) in seconds, against the reference's UT
and with the instants read as TT against the reference's TT (for the
program's theory, which takes UT as the dynamical time). A tool of the
report, never linked into planete.
"""
import csv
import subprocess
import sys

import numpy as np

MINUTES = 40  # the reference's places from 40 minutes before to 40 after


def jd_of(ut):
    """The Julian date of a CSV instant YYYY-MM-DDTHH:MM:SS (Gregorian)."""
    day, time = ut.split("T")
    y, m, d = map(int, day.split("-"))
    hh, mm, ss = map(int, time.split(":"))
    a = (14 - m) // 12
    yy = y + 4800 - a
    mo = m + 12 * a - 3
    jdn = d + (153 * mo + 2) // 5 + 365 * yy + yy // 4 - yy // 100 + yy // 400 - 32045
    return jdn - 0.5 + (hh * 3600 + mm * 60 + ss) / 86400.0


def eclipses(path):
    with open(path, newline="") as f:
        return np.array([jd_of(r["ut"]) for r in csv.DictReader(f)
                         if r["eveniment"].startswith("eclipsa")])


def unit(ra_hours, dec_degrees):
    a = np.radians(ra_hours * 15.0)
    d = np.radians(dec_degrees)
    return np.stack([np.cos(d) * np.cos(a), np.cos(d) * np.sin(a), np.sin(d)], -1)


def reference(probe, near):
    """The reference's greatest eclipses (JD of UT) near the instants, and its
    Delta T there (s)."""
    offsets = np.arange(-MINUTES, MINUTES + 1) / 1440.0
    jds = (near[:, None] + offsets[None, :]).ravel()
    lines = subprocess.run([probe], input="".join(f"{j:.9f}\n" for j in jds),
                           capture_output=True, text=True, check=True).stdout.split("\n")
    values = np.array([[float(x) for x in line.split()] for line in lines if line])
    n = len(near)
    delta_t = values[:, 0].reshape(n, -1)[:, MINUTES]
    sun = unit(values[:, 22], values[:, 23]).reshape(n, -1, 3)  # the 8th body, the Sun
    moon = unit(values[:, 25], values[:, 26]).reshape(n, -1, 3)  # the 9th, the Moon
    fine = np.linspace(offsets[0], offsets[-1], 48001)
    greatest = np.empty(n)
    for k in range(n):
        axis = -sun[k]
        middle = axis[MINUTES]
        e1 = np.cross([0.0, 0.0, 1.0], middle)
        e1 /= np.linalg.norm(e1)
        e2 = np.cross(middle, e1)

        def tangent(v):
            return np.stack([v @ e1, v @ e2], -1) / (v @ middle)[:, None]

        d = tangent(moon[k]) - tangent(axis)
        x = np.polyval(np.polyfit(offsets, d[:, 0], 3), fine)
        y = np.polyval(np.polyfit(offsets, d[:, 1], 3), fine)
        greatest[k] = near[k] + fine[np.argmin(x * x + y * y)]
    return greatest, delta_t


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    probe, paths = sys.argv[1], sys.argv[2:]
    sets = [eclipses(p) for p in paths]
    greatest, delta_t = reference(probe, sets[0])
    for path, instants in zip(paths, sets):
        ut = (instants - greatest) * 86400.0
        for name, x in (("against UT", ut), ("read as TT", ut - delta_t)):
            print(f"{path}: {len(x)} eclipses, {name}: max |d| {np.abs(x).max():.1f} s, "
                  f"rms {np.sqrt((x * x).mean()):.1f} s, mean {x.mean():+.1f} s")


if __name__ == "__main__":
    main()
