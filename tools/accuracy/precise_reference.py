"""JPL's DE431 and python3-ephem beside the library's two theories, for the
precise theory's part of the accuracy report (report.py) and its test
(test_precise_accuracy.py).

The reference: DE431 as Debian ships it in the Swiss Ephemeris's files
(swe-basic-data, 1800-2400), read by de431_probe through the Swiss
Ephemeris library (libswe-dev); a tool of the report and the test only. For
each instant of universal time it gives its own ΔT and the apparent place at
TT = UT + ΔT (light time, the Sun's deflection, aberration, precession,
nutation: the true equator and equinox of the date) with the distances.

The library, through theory_probe:
  - the precise theory given the reference's own ΔT (TheoryChoice{
    Theory::precise, delta_t}), so that the theory is measured apart from
    the ΔT model;
  - the precise theory with its own ΔT, as a user meets it;
  - the program's theory at the same universal time, which it takes as its
    dynamical time, as a user meets it (its error includes ΔT's).
The second opinion: python3-ephem's apparent place (g_ra, g_dec) at the same
TT as the reference: ephem adds its own ΔT to the universal time it is given,
so it is given the universal time at which its ΔT reaches that TT.

Errors are the angle between two places, in arcseconds, and the difference of
the distances, in km. The probes and ephem run in parallel, in chunks of the
instants, one process each.

Run with /usr/bin/python3 (Debian's interpreter, which has the packages).
"""

import concurrent.futures
import datetime
import math
import multiprocessing
import os
import subprocess

import numpy

from reference import BODIES

AU_KM = 149597870.7
SECONDS_PER_DAY = 86400.0
J2000 = 2451545.0
_DUBLIN_EPOCH = 2415020.0  # ephem counts days from JD 2415020.0
# The library's observed ΔT (src/precise/delta_t.hpp): 1962-01-01 to
# 2022-11-29, 0h UT1.
OBSERVED_DELTA_T = (2437665.5, 2459912.5)
# skyfield's daily ΔT (python3-skyfield's data/iers.npz, from the USNO's
# finals): its values are a prediction from 2022-09-15 (src/precise/delta_t_table.cpp).
SKYFIELD_IERS = "/usr/lib/python3/dist-packages/skyfield/data/iers.npz"
SKYFIELD_PREDICTED_FROM = 2459837.5
WORKERS = os.cpu_count() or 1
# The reference's files begin at 1800 January 1, 0h TT, and the light time
# of a planet (up to 4.2 h for Neptune) reaches before it on that day: the
# first instant compared is 1800 January 2, 0h UT.
FIRST_SERVED = 2378497.5


def julian_date(moment):
    """The Julian date of a datetime (UT, Gregorian)."""
    return J2000 + (moment - datetime.datetime(2000, 1, 1, 12)).total_seconds() / SECONDS_PER_DAY


def decimal_year(jd):
    return 2000.0 + (numpy.asarray(jd) - J2000) / 365.25


def report_years():
    """A year in each decade of 1800-2199: the k-th decade's first year plus
    7k mod 10, so that each century's years end in each digit once and fall
    on every phase of the planets' and the Moon's periods."""
    return [1800 + 10 * k + (7 * k) % 10 for k in range(40)]


def hourly(year):
    """Every hour of a year, 0h UT of January 1 on (of January 2 in 1800):
    Julian dates."""
    first = max(julian_date(datetime.datetime(year, 1, 1)), FIRST_SERVED)
    hours = round((julian_date(datetime.datetime(year + 1, 1, 1)) - first) * 24)
    return [first + h / 24.0 for h in range(hours)]


def run_chunks(command, lines, answers_of, timeout=600):
    """answers_of(standard output) of `command` for the input lines, in their
    order: the lines cut into a chunk per processor, one process each."""
    size = max(1, math.ceil(len(lines) / WORKERS))
    chunks = [lines[k:k + size] for k in range(0, len(lines), size)]

    def run(chunk):
        done = subprocess.run(command, input="\n".join(chunk) + "\n", capture_output=True,
                              text=True, timeout=timeout)
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} ended with {done.returncode}: {done.stderr.strip()}")
        return answers_of(chunk, done.stdout)

    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        return [answer for out in pool.map(run, chunks) for answer in out]


def run_parallel(command, lines):
    """Output lines of `command` for the input lines, one each, in their
    order (run_chunks)."""
    def answers_of(chunk, output):
        out = output.splitlines()
        if len(out) != len(chunk):
            raise RuntimeError(f"{' '.join(command)}: {len(out)} lines for {len(chunk)} instants")
        return out

    return run_chunks(command, lines, answers_of)


def _numbers(lines, columns, what):
    bad = [k for k, line in enumerate(lines) if not line[:1].isdigit() and line[:1] not in "-+n"]
    if bad:
        raise RuntimeError(f"{what}: line {bad[0] + 1} is {lines[bad[0]]!r}")
    values = numpy.fromstring("\n".join(lines), sep=" ")
    if values.size != len(lines) * columns:
        raise RuntimeError(f"{what}: {values.size} numbers for {len(lines)} lines of {columns}")
    return values.reshape(len(lines), columns)


class Places:
    """Places of the nine bodies at n instants, in the library's body order:
    ra (hours), dec (degrees), distance (AU; nan where there is none), each
    an n × 9 array."""

    def __init__(self, table):
        self.ra = table[:, 0::3]
        self.dec = table[:, 1::3]
        self.distance = table[:, 2::3]


def de431(probe, jds):
    """(ΔT in seconds, Places) of the reference at the Julian dates (UT)."""
    table = _numbers(run_parallel([probe], [f"{jd:.10f}" for jd in jds]), 1 + 3 * len(BODIES), "de431_probe")
    return table[:, 0], Places(table[:, 1:])


def precise(probe, jds, delta_t=None):
    """The precise theory's Places at the Julian dates (UT), with ΔT the
    given seconds per instant, or the library's own (delta_t None)."""
    if delta_t is None:
        delta_t = library_delta_t(probe, jds)
    lines = [f"{jd:.10f} {dt:.17g}" for jd, dt in zip(jds, delta_t)]
    return Places(_numbers(run_parallel([probe, "precise"], lines), 3 * len(BODIES), "theory_probe"))


def program(probe, jds):
    """The program's theory's Places at the Julian dates (UT, its time)."""
    lines = [f"{jd:.10f}" for jd in jds]
    return Places(_numbers(run_parallel([probe, "program"], lines), 3 * len(BODIES), "theory_probe"))


def library_delta_t(probe, jds):
    """The library's ΔT, seconds, at the Julian dates (UT)."""
    lines = [f"{jd:.10f}" for jd in jds]
    return _numbers(run_parallel([probe, "delta_t"], lines), 1, "theory_probe")[:, 0]


def _ephem_chunk(args):
    import ephem

    jds, delta_t = args
    bodies = [getattr(ephem, name)() for name in
              ("Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Sun", "Moon")]
    out = numpy.empty((len(jds), 3 * len(bodies)))
    for k, (jd, dt) in enumerate(zip(jds, delta_t)):
        tt = jd - _DUBLIN_EPOCH + dt / SECONDS_PER_DAY
        ut = tt - dt / SECONDS_PER_DAY
        for _ in range(4):  # ephem's ΔT changes by far less than a second in a minute
            ut = tt - ephem.delta_t(ephem.Date(ut)) / SECONDS_PER_DAY
        date = ephem.Date(ut)
        for b, body in enumerate(bodies):
            body.compute(date)
            out[k, 3 * b:3 * b + 3] = (math.degrees(float(body.g_ra)) / 15.0, math.degrees(float(body.g_dec)),
                                       float(body.earth_distance))
    return out


def ephem_places(jds, delta_t):
    """python3-ephem's apparent Places at TT = jd + delta_t (seconds)."""
    size = max(1, math.ceil(len(jds) / (4 * WORKERS)))
    chunks = [(list(jds[k:k + size]), list(delta_t[k:k + size])) for k in range(0, len(jds), size)]
    with multiprocessing.get_context("fork").Pool(WORKERS) as pool:
        return Places(numpy.concatenate(pool.map(_ephem_chunk, chunks)))


def ephem_delta_t(jds):
    """python3-ephem's ΔT, seconds, at the Julian dates (UT)."""
    import ephem

    return numpy.array([ephem.delta_t(ephem.Date(jd - _DUBLIN_EPOCH)) for jd in jds])


def skyfield_delta_t():
    """skyfield's daily ΔT before its prediction: (Julian dates UT1, seconds)."""
    data = numpy.load(SKYFIELD_IERS)
    tt = data["tt_jd_minus_arange"] + numpy.arange(len(data["tt_jd_minus_arange"]))
    dt = data["delta_t_1e7"] / 1e7
    ut = tt - dt / SECONDS_PER_DAY
    keep = ut < SKYFIELD_PREDICTED_FROM
    return ut[keep], dt[keep]


def separation_arcsec(a, b):
    """The angle between the places of two Places, arcseconds, n × 9."""
    ra1, ra2 = numpy.radians(a.ra * 15.0), numpy.radians(b.ra * 15.0)
    d1, d2 = numpy.radians(a.dec), numpy.radians(b.dec)
    s = numpy.sin((d2 - d1) / 2) ** 2 + numpy.cos(d1) * numpy.cos(d2) * numpy.sin((ra2 - ra1) / 2) ** 2
    return numpy.degrees(2 * numpy.arcsin(numpy.minimum(1.0, numpy.sqrt(s)))) * 3600.0


# The Sun's semidiameter at 1 AU, arcseconds (15′59.63″, the Astronomical
# Almanac's).
SUN_SEMIDIAMETER_1AU = 959.63


def behind_the_sun(places):
    """Whether each body is behind the Sun's disc (n × 9): its centre within
    the Sun's semidiameter of the Sun's and farther than the Sun. There no
    one sees it, and the Sun's deflection of its light, which grows without
    bound towards the disc's centre, is a convention that the references
    differ on."""
    sun = BODIES.index("soare")
    ra1, d1 = numpy.radians(places.ra * 15.0), numpy.radians(places.dec)
    ra2, d2 = numpy.radians(places.ra[:, sun:sun + 1] * 15.0), numpy.radians(places.dec[:, sun:sun + 1])
    s = numpy.sin((d2 - d1) / 2) ** 2 + numpy.cos(d1) * numpy.cos(d2) * numpy.sin((ra2 - ra1) / 2) ** 2
    elongation = numpy.degrees(2 * numpy.arcsin(numpy.minimum(1.0, numpy.sqrt(s)))) * 3600.0
    distance = places.distance[:, sun:sun + 1]
    return (elongation < SUN_SEMIDIAMETER_1AU / distance) & (places.distance > distance)


def distance_km(a, b):
    """The difference of the distances of two Places, km, n × 9."""
    return (a.distance - b.distance) * AU_KM
