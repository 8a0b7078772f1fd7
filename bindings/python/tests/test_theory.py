"""The theory of a call: the program's own by default, every byte as
before; the precise one (VSOP87, the Meeus Moon, IAU 2006/2000B, Delta T)
against python3-ephem's apparent places, given ephem's own Delta T; Delta T
itself; the refusals of a theory, a frame or a Delta T that do not go
together, and of an instant outside the precise theory's years."""

import math

import numpy as np
import pytest
from conftest import CLUJ

import planete

ephem = pytest.importorskip("ephem")

EPHEM_BODIES = {
    "mercury": ephem.Mercury,
    "venus": ephem.Venus,
    "mars": ephem.Mars,
    "jupiter": ephem.Jupiter,
    "saturn": ephem.Saturn,
    "uranus": ephem.Uranus,
    "neptune": ephem.Neptune,
    "sun": ephem.Sun,
    "moon": ephem.Moon,
}
DUBLIN_JD = 2415020.0  # ephem counts days from here
# python3-ephem's apparent places agree with JPL's DE431 to about 0.1' for
# the Sun and the planets and 0.14' for the Moon; the precise theory's own
# error is a few arcseconds (the Moon's about 20"): the sum, with room.
BOUND_ARCSEC = {body: 12.0 for body in EPHEM_BODIES}
BOUND_ARCSEC["moon"] = 30.0

SAMPLE = planete.julian_day(np.array([1850, 1900, 1950, 2000, 2026, 2050, 2100, 2150]), 3, 21, 6)


def separation_arcsec(ra1_h, dec1, ra2_h, dec2):
    a1, d1, a2, d2 = (math.radians(ra1_h * 15.0), math.radians(dec1), math.radians(ra2_h * 15.0), math.radians(dec2))
    c = math.sin(d1) * math.sin(d2) + math.cos(d1) * math.cos(d2) * math.cos(a1 - a2)
    return math.degrees(math.acos(min(1.0, c))) * 3600.0


def test_the_default_is_the_programs_theory_byte_for_byte():
    jd = 2451545.0 + np.linspace(-36525.0, 36525.0, 2001)
    for function in (planete.positions, planete.phases):
        assert function(jd).tobytes() == function(jd, theory="program").tobytes()
    assert planete.observe(jd, *CLUJ).tobytes() == planete.observe(jd, *CLUJ, theory="program").tobytes()
    np.testing.assert_array_equal(planete.delta_t(jd, theory="program"), 0.0)


def test_precise_places_against_ephem_with_its_delta_t():
    largest = {body: 0.0 for body in EPHEM_BODIES}
    for jd in SAMPLE:
        date = ephem.Date(jd - DUBLIN_JD)
        row = planete.positions(jd, theory="precise", delta_t=ephem.delta_t(date))
        assert row["fault"] == 0
        for i, body in enumerate(planete.BODIES):
            reference = EPHEM_BODIES[body]()
            reference.compute(date)
            ra = float(reference.g_ra) * 12.0 / math.pi
            dec = math.degrees(float(reference.g_dec))
            gap = separation_arcsec(row["ra_hours"][i], row["dec_degrees"][i], ra, dec)
            largest[body] = max(largest[body], gap)
    print("largest separation from ephem, arcsec:", {b: round(v, 2) for b, v in largest.items()})
    for body, gap in largest.items():
        assert gap <= BOUND_ARCSEC[body], f"{body}: {gap:.2f}\" from ephem"
    # The program's theory is far off where the precise one is not: Uranus.
    program = planete.positions(SAMPLE)["ra_hours"][:, planete.BODIES.index("uranus")]
    precise = planete.positions(SAMPLE, theory="precise")["ra_hours"][:, planete.BODIES.index("uranus")]
    assert np.abs(program - precise).max() * 15 * 60 > 10.0  # more than 10 minutes of arc


def test_precise_altitudes_against_ephem():
    lat, lon, height = CLUJ
    site = ephem.Observer()
    site.lat, site.lon, site.elevation, site.pressure = str(lat), str(lon), height, 0.0
    for jd in SAMPLE[3:6]:
        site.date = ephem.Date(jd - DUBLIN_JD)
        sky = planete.observe(jd, lat, lon, height, 0.0, theory="precise", delta_t=ephem.delta_t(site.date))
        for i, body in enumerate(planete.BODIES):
            reference = EPHEM_BODIES[body]()
            reference.compute(site)
            gap = abs(sky["altitude_degrees"][i] - math.degrees(float(reference.alt))) * 3600.0
            assert gap <= BOUND_ARCSEC[body] + 40.0, f"{body} at JD {jd}: altitude {gap:.1f}\" from ephem"


def test_delta_t_and_its_override():
    jd = planete.julian_day(np.array([1962, 2000, 2016]), 1, 1)
    # The IERS EOP 14 C04 values of those days (TT - UT1 = 32.184 + TAI-UTC - (UT1-UTC)).
    np.testing.assert_allclose(planete.delta_t(jd), [34.03, 63.83, 68.10], atol=0.05)
    np.testing.assert_array_equal(planete.delta_t(jd, delta_t=69.0), 69.0)
    # The override moves the whole row as Delta T moves TT: 0 s is the
    # precise theory at TT = UT, and a minute moves the Moon by about 33".
    base = planete.positions(jd[1], theory="precise", delta_t=0.0)
    later = planete.positions(jd[1], theory="precise", delta_t=60.0)
    moon = planete.BODIES.index("moon")
    gap = separation_arcsec(base["ra_hours"][moon], base["dec_degrees"][moon], later["ra_hours"][moon], later["dec_degrees"][moon])
    assert 20.0 < gap < 45.0
    assert planete.positions(jd[1], theory="precise").tobytes() == planete.positions(
        jd[1], theory="precise", delta_t=float(planete.delta_t(jd[1]))
    ).tobytes()


def test_the_icrs_frame_differs_from_the_apparent_by_precession():
    jd = planete.julian_day(2026, 12, 22)
    apparent = planete.positions(jd, theory="precise")
    icrs = planete.positions(jd, theory="precise", frame="icrs")
    mars = planete.BODIES.index("mars")
    gap = separation_arcsec(apparent["ra_hours"][mars], apparent["dec_degrees"][mars], icrs["ra_hours"][mars], icrs["dec_degrees"][mars])
    # 27 years of general precession, 50.3" a year, less the aberration's and nutation's few tens.
    assert 1100.0 < gap < 1500.0


@pytest.mark.parametrize(
    "keywords,error,text",
    [
        ({"theory": "vsop"}, ValueError, "theory must be one of 'program', 'precise', got 'vsop'"),
        ({"theory": None}, ValueError, "theory must be one of"),
        ({"delta_t": 69.0}, ValueError, "delta_t is the precise theory's"),
        ({"frame": "icrs"}, ValueError, "frame 'icrs' is the precise theory's"),
        ({"theory": "precise", "frame": "j2000"}, ValueError, "frame must be one of 'apparent', 'icrs'"),
        ({"theory": "precise", "delta_t": float("nan")}, ValueError, "delta_t nan: a finite number of seconds"),
        ({"theory": "precise", "delta_t": 1e6}, ValueError, "at most 86400"),
        ({"theory": "precise", "delta_t": "69"}, TypeError, "delta_t must be a number of seconds"),
        ({"theory": "precise", "delta_t": True}, TypeError, "delta_t must be a number of seconds"),
    ],
)
def test_refusals_of_what_does_not_go_together(keywords, error, text):
    with pytest.raises(error, match=text.replace("(", r"\(").replace(")", r"\)")):
        planete.positions(2451545.0, **keywords)


def test_an_instant_outside_the_precise_years_is_marked_or_refused():
    jd = np.array([2451545.0, planete.PRECISE_LAST_JD + 10.0, planete.PRECISE_FIRST_JD - 10.0])
    rows = planete.positions(jd, theory="precise")
    assert list(rows["fault"]) == [0, 201, 201]
    assert np.isnan(rows["ra_hours"][1:]).all() and not np.isnan(rows["ra_hours"][0]).any()
    with pytest.raises(ValueError, match=r"element \(1,\)\): outside the precise theory's range"):
        planete.positions(jd, theory="precise", errors="raise")
    # The program's theory computes them as before.
    assert (planete.positions(jd)["fault"] == 0).all()


def test_the_dask_helpers_take_the_theory():
    import dask
    import dask.array as da

    import planete.dask as pdask

    jd = 2451545.0 + np.arange(1000) * 3.7
    with dask.config.set(scheduler="synchronous"):
        lazy = pdask.positions(da.from_array(jd, chunks=300), theory="precise", delta_t=65.0)
        assert lazy.compute().tobytes() == planete.positions(jd, theory="precise", delta_t=65.0).tobytes()
        sky = pdask.observe(da.from_array(jd, chunks=300), 46.77, 23.59, theory="precise").compute()
        assert sky.tobytes() == planete.observe(jd, 46.77, 23.59, theory="precise").tobytes()
    with pytest.raises(ValueError, match="delta_t is the precise theory's"):
        pdask.phases(da.from_array(jd, chunks=300), delta_t=60.0)


def test_precise_day_events_against_ephem():
    # Rise, transit and set of the Sun, the Moon and Mars at Cluj, 2026-12-22
    # (UTC+2): ephem's next_rising, next_transit and next_setting with the
    # horizon of the library's events (-0:34 for the upper limb, ephem's
    # pressure 0), with ephem's own Delta T.
    lat, lon, height = CLUJ
    site = ephem.Observer()
    site.lat, site.lon, site.elevation, site.pressure, site.horizon = str(lat), str(lon), height, 0.0, "-0:34"
    day = np.datetime64("2026-12-22")
    start = planete.julian_day(day) - 2.0 / 24.0
    rows = planete.day_events(day, lat, lon, 2, height, theory="precise", delta_t=ephem.delta_t(ephem.Date(start - DUBLIN_JD)))
    program = planete.day_events(day, lat, lon, 2, height)
    for body in ("sun", "moon", "mars"):
        for kind, method in (("rise", "next_rising"), ("transit", "next_transit"), ("set", "next_setting")):
            ours = rows[(rows["body"] == body) & (rows["kind"] == kind)]["jd"]
            assert ours.size == 1, (body, kind)
            site.date = ephem.Date(ours[0] - DUBLIN_JD - 0.2)
            target = EPHEM_BODIES[body]()
            if kind == "transit":
                found = site.next_transit(target)
            else:
                found = getattr(site, method)(target, use_center=(body == "mars"))
            reference = float(found) + DUBLIN_JD
            gap_min = abs(ours[0] - reference) * 1440.0
            # The program's theory, for scale, is off by up to a few minutes.
            assert gap_min <= 0.2, f"{body} {kind}: {gap_min:.3f} min from ephem"
    assert not np.array_equal(rows["jd"], program["jd"])


def test_precise_day_events_outside_the_years_are_fault_rows():
    rows = planete.day_events(["2026-12-22", "0900-01-01"], 46.77, 23.59, theory="precise")
    assert (rows["fault"][rows["kind"] == "fault"] == 201).all() and (rows["kind"] == "fault").sum() == 1
    with pytest.raises(ValueError, match="outside the precise theory's range"):
        planete.day_events("0900-01-01", 46.77, 23.59, theory="precise", errors="raise")


def test_precise_almanac_phases_against_ephem():
    # The full moons of 2024 by python3-ephem (ephem.next_full_moon from each
    # found one) and by the precise theory with ephem's own Delta T.
    start, end = planete.julian_day(2024, 1, 1), planete.julian_day(2025, 1, 1)
    middle = ephem.Date((start + end) / 2 - DUBLIN_JD)
    rows = planete.almanac(start, end, kinds="full_moon", theory="precise", delta_t=ephem.delta_t(middle))
    program = planete.almanac(start, end, kinds="full_moon")
    date = ephem.Date(start - DUBLIN_JD)
    reference = []
    while True:
        date = ephem.next_full_moon(date)
        if float(date) + DUBLIN_JD >= end:
            break
        reference.append(float(date) + DUBLIN_JD)
    assert len(rows) == len(reference) == len(program) == 12
    gaps = np.abs(rows["jd"] - np.array(reference)) * 86400.0
    print("precise full moons of 2024 against ephem, largest:", round(gaps.max(), 1), "s")
    assert gaps.max() <= 45.0
    assert (np.abs(program["jd"] - np.array(reference)) * 86400.0).max() > gaps.max()
    assert "perihelion" not in set(planete.almanac(start, end, theory="precise")["kind"])
    with pytest.raises(ValueError, match="outside the precise theory's years"):
        planete.almanac(planete.PRECISE_FIRST_JD, planete.PRECISE_FIRST_JD + 40.0, theory="precise")



# The largest gap of a true perihelion or aphelion from python3-ephem's, in
# days, and of its distance, AU: the flatter the distance at its extreme, the
# less its instant is fixed (measured over 2000-2040: Mercury 0.3 h, Venus
# 4.5 h, Mars 3.5 h, Jupiter 2.1 h, Saturn 14 h, Uranus 4.8 d; the
# distances within 3e-6 AU), with room.
APSIS_BOUND_DAYS = {"mercury": 1 / 24, "venus": 0.5, "mars": 0.5, "jupiter": 0.5, "saturn": 2.0, "uranus": 15.0}
APSIS_BOUND_AU = 1e-5
LIGHT_DAYS_PER_AU = 499.004784 / 86400.0
# ephem's distance is a single-precision float (steps of 1e-6 AU at Saturn):
# for Mercury to Mars its daily samples still turn cleanly at each extreme;
# for the slow planets an extreme is the vertex of a parabola fitted to its
# daily values over this many days either side.
FITTED_DAYS = {"jupiter": 100.0, "saturn": 250.0, "uranus": 500.0}


def ephem_distance(body, jd):
    """ephem's distance from the Sun and from the Earth, AU."""
    b = EPHEM_BODIES[body]()
    b.compute(ephem.Date(jd - DUBLIN_JD))
    return b.sun_distance, b.earth_distance


def light_corrected(body, jd):
    """ephem's distance is the planet's when its light left it: its extreme
    at jd is that of the planet at jd less the light time."""
    return jd - ephem_distance(body, jd)[1] * LIGHT_DAYS_PER_AU


def ephem_apsides(body, start, end):
    """The extremes of ephem's distance from the Sun, sampled daily and
    refined by golden section: (jd, is_aphelion, AU)."""
    days = np.arange(start - 1.0, end + 1.0)
    r = np.array([ephem_distance(body, jd)[0] for jd in days])
    found = []
    for k in range(1, len(days) - 1):
        aphelion = r[k] > r[k - 1] and r[k] >= r[k + 1]
        if not (aphelion or (r[k] < r[k - 1] and r[k] <= r[k + 1])):
            continue
        sign = 1.0 if aphelion else -1.0
        a, b = days[k - 1], days[k + 1]
        while b - a > 1e-6:
            c, d = b - 0.618 * (b - a), a + 0.618 * (b - a)
            if sign * ephem_distance(body, c)[0] > sign * ephem_distance(body, d)[0]:
                b = d
            else:
                a = c
        jd = light_corrected(body, (a + b) / 2)
        if start <= jd < end:
            found.append((jd, aphelion, ephem_distance(body, (a + b) / 2)[0]))
    return found


def fitted_apsis(body, near):
    """The extreme of ephem's distance near an instant: (jd, AU) of the
    vertex of the parabola fitted to its daily values."""
    days = np.arange(near - FITTED_DAYS[body], near + FITTED_DAYS[body] + 1.0)
    r = np.array([ephem_distance(body, jd)[0] for jd in days])
    c2, c1, c0 = np.polyfit(days - near, r, 2)
    vertex = -c1 / (2.0 * c2)
    return light_corrected(body, near + vertex), c0 - c1 * c1 / (4.0 * c2)


def test_precise_true_perihelia_and_aphelia_against_ephem():
    # Every local extreme of the distance from the Sun, perihelia and
    # aphelia in turn: Mercury's to Mars's one for one with ephem's,
    # Jupiter's to Uranus's at the vertices of ephem's distance. The
    # program's theory lists the mean elements' instead, never these.
    start, end = planete.julian_day(2000, 1, 1), planete.julian_day(2041, 1, 1)
    middle = ephem.Date((start + end) / 2 - DUBLIN_JD)
    kinds = ["true_perihelion", "true_aphelion"]
    rows = planete.almanac(start, end, kinds=kinds, theory="precise", delta_t=ephem.delta_t(middle))
    assert len(planete.almanac(start, start + 400.0, kinds=kinds)) == 0
    for body, bound in APSIS_BOUND_DAYS.items():
        mine = rows[rows["body"] == body]
        assert all(a["kind"] != b["kind"] for a, b in zip(mine[:-1], mine[1:])), body
        if body in FITTED_DAYS:
            reference = [(*fitted_apsis(body, m["jd"]), m["kind"] == "true_aphelion") for m in mine]
            assert len(mine) > 0, body
        else:
            reference = [(jd, distance, aphelion) for jd, aphelion, distance in ephem_apsides(body, start, end)]
            assert len(mine) == len(reference), body
        gaps = [abs(m["jd"] - jd) for m, (jd, _, _) in zip(mine, reference)]
        print(body, len(mine), "apsides, largest gap from ephem:", round(max(gaps) * 24.0, 2), "h")
        for m, (jd, distance, aphelion) in zip(mine, reference):
            assert m["kind"] == ("true_aphelion" if aphelion else "true_perihelion"), (body, jd)
            assert abs(m["jd"] - jd) <= bound, (body, m["jd"], jd)
            assert abs(m["value"] - distance) <= APSIS_BOUND_AU, (body, m["value"], distance)
