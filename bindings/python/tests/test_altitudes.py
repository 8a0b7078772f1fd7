"""day_events(altitudes=...) and next_event(): against planete-tabel
--altitude and --next row for row and bit for bit, against python3-ephem's
next_rising and next_setting with its horizon at the same levels
(use_center, pressure 0 for the geometric levels) and its next rising,
transit and setting, with either theory; the levels never reached, the
shapes and the refusals."""

import os
import sys

import numpy as np
import pytest
from conftest import CLUJ, CLUJ_TEXT, TABEL_BODIES, tabel_csv

import planete

ephem = pytest.importorskip("ephem")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "support"))
import ephem_levels  # noqa: E402

DUBLIN_JD = ephem_levels.DUBLIN_JD
EPHEM_BODIES = {"sun": ephem.Sun, "moon": ephem.Moon, "venus": ephem.Venus, "mars": ephem.Mars, "jupiter": ephem.Jupiter}
BODY_NAMES = dict(zip(planete.BODIES, TABEL_BODIES))
# Minutes from ephem: the program's theory (docs/ACCURACY.md, "Altitude
# levels and the next event": the measured maxima, rounded up) and the precise one (its places
# within seconds of arc of ephem's, given ephem's Delta T).
PROGRAM_MINUTES = {"sun": 0.6, "moon": 3.4, "venus": 1.4, "mars": 2.8, "jupiter": 2.8}
PRECISE_MINUTES = 0.2
# The next events: the rise, set and transit bounds of the day's events
# (tools/accuracy/observer_bounds.json).
NEXT_MINUTES = {"sun": 1.7, "moon": 1.1, "venus": 0.78, "mars": 0.67, "jupiter": 3.2}


def tabel_kind(kind, level):
    if kind in planete.LEVEL_KINDS:
        return {
            "ascent": f"urcare_{level:.1f}",
            "descent": f"coborare_{level:.1f}",
            "always_above_level": f"mereu_deasupra_{level:.1f}_grd",
            "always_below_level": f"mereu_sub_{level:.1f}_grd",
        }[kind]
    return None


def test_the_levels_equal_planete_tabel():
    # A year at Cluj and a year at Longyearbyen: the levels' rows among the
    # others, in the same order, with the same instants and azimuths.
    for place, text, offset, offset_text in ((CLUJ, CLUJ_TEXT, 2, "+02:00"), ((78.22, 15.65, 10.0), "78.22,15.65,10", 1, "+01:00")):
        rows, _ = tabel_csv("--events", "--location", text, "--utc-offset", offset_text, "--from", "2026-01-01", "--to", "2026-12-31",
                            "--altitude", "-8,6,-0.5", "--pressure", "990", "--temperature", "-5")
        days = np.arange(np.datetime64("2026-01-01"), np.datetime64("2027-01-01"))
        events = planete.day_events(days, *place[:2], offset, height=place[2], pressure=990.0, temperature=-5.0, altitudes=[-8, 6, -0.5])
        assert events.dtype == planete.ALTITUDE_EVENT_DTYPE
        assert len(events) == len(rows)
        levels = 0
        for i, (e, r) in enumerate(zip(events, rows)):
            assert BODY_NAMES[e["body"]] == r["corp"], i
            if e["kind"] in planete.LEVEL_KINDS:
                levels += 1
                assert tabel_kind(e["kind"], e["level_degrees"]) == r["eveniment"], i
            else:
                assert np.isnan(e["level_degrees"]), i
            if np.isnat(e["ut"]):
                assert r["ut"] == "", i
            else:
                assert (str(e["ut"]), repr(float(e["azimuth_degrees"]))) == (r["ut"], r["azimut_grd"]), i
        assert levels > 2 * 365


def ephem_crossings(place, body, level, start, pressure):
    """ephem's crossings of the level by the centre in [start, start + 1)
    (tests/support/ephem_levels.py), or "above" / "below"."""
    return ephem_levels.crossings(ephem, place, EPHEM_BODIES[body], level, start, pressure)


@pytest.mark.parametrize("theory", ["program", "precise"])
def test_the_crossings_agree_with_ephem(theory):
    # Cluj in the four seasons of 2026 at UT+0, the blue hour, the horizon's
    # centre, the golden hour and 20 degrees; geometric and apparent (the
    # refractions of the two agree above a few degrees).
    largest = 0.0
    for day in ("2026-03-20", "2026-06-21", "2026-09-23", "2026-12-22"):
        start = planete.julian_day(np.datetime64(day))
        extra = {"delta_t": ephem.delta_t(ephem.Date(start - DUBLIN_JD))} if theory == "precise" else {}
        for pressure, levels in ((0.0, [-8.0, -0.5, 6.0, 20.0]), (1010.0, [6.0, 20.0])):
            rows = planete.day_events(day, *CLUJ[:2], 0, CLUJ[2], pressure=pressure, altitudes=levels, theory=theory, **extra)
            for body in EPHEM_BODIES:
                for level in levels:
                    mine = rows[(rows["body"] == body) & (rows["level_degrees"] == level) & np.isin(rows["kind"], ["ascent", "descent"])]
                    wanted = ephem_crossings(CLUJ, body, level, start, pressure)
                    wanted = [] if isinstance(wanted, str) else wanted
                    what = f"{theory} {day} {body} level {level} pressure {pressure}"
                    assert [k == "ascent" for k in mine["kind"]] == [up for _, up in wanted], what
                    states = rows[(rows["body"] == body) & (rows["level_degrees"] == level) & ~np.isin(rows["kind"], ["ascent", "descent"])]
                    assert len(states) == (0 if wanted else 1), what
                    for jd, (want, _) in zip(mine["jd"], wanted):
                        minutes = abs(jd - want) * 1440.0
                        largest = max(largest, minutes)
                        assert minutes < (PRECISE_MINUTES if theory == "precise" else PROGRAM_MINUTES[body]), what
    print(f"{theory}: largest difference from ephem {largest:.3f} minutes")


def test_levels_never_reached_and_the_states():
    # The Sun above 30 degrees at Cluj in December, and below the horizon at
    # Longyearbyen; the midnight Sun over -8 degrees.
    rows = planete.day_events("2026-12-22", *CLUJ[:2], 2, CLUJ[2], altitudes=[30, -70])
    sun = rows[rows["body"] == "sun"]
    assert list(sun[np.isin(sun["kind"], planete.LEVEL_KINDS)][["kind", "level_degrees"]].tolist()) == [
        ("always_below_level", 30.0), ("always_above_level", -70.0)]
    for day, level, kind, side in (("2026-12-22", 0.0, "always_below_level", "below"),
                                   ("2026-06-21", -8.0, "always_above_level", "above")):
        rows = planete.day_events(day, 78.22, 15.65, 1, altitudes=[level], pressure=0.0)
        sun = rows[(rows["body"] == "sun") & np.isin(rows["kind"], planete.LEVEL_KINDS)]
        assert sun["kind"].tolist() == [kind]
        assert np.isnat(sun["ut"]).all() and np.isnan(sun["jd"]).all()
        assert ephem_crossings((78.22, 15.65, 0.0), "sun", level, planete.julian_day(np.datetime64(day)) - 1 / 24, 0.0) == side


def test_without_altitudes_the_rows_are_the_old_ones():
    days = np.arange(np.datetime64("2026-12-01"), np.datetime64("2026-12-08"))
    plain = planete.day_events(days, *CLUJ[:2], 2, CLUJ[2])
    assert plain.dtype == planete.EVENT_DTYPE
    more = planete.day_events(days, *CLUJ[:2], 2, CLUJ[2], altitudes=[-8, 6])
    kept = more[~np.isin(more["kind"], planete.LEVEL_KINDS)]
    assert kept[list(planete.EVENT_DTYPE.names)].astype(planete.EVENT_DTYPE).tobytes() == plain.tobytes()


@pytest.mark.parametrize("theory", ["program", "precise"])
def test_the_next_events_agree_with_ephem(theory):
    after = np.array(["2026-01-05T03:17", "2026-04-11T12:00", "2026-07-30T21:45", "2026-11-02T08:08"], dtype="M8[s]")
    site = ephem.Observer()
    site.lat, site.lon, site.elevation, site.pressure, site.horizon = str(CLUJ[0]), str(CLUJ[1]), CLUJ[2], 0.0, "-0:34"
    largest = 0.0
    for body in EPHEM_BODIES:
        extra = {"delta_t": ephem.delta_t(ephem.Date("2026/7/1"))} if theory == "precise" else {}
        rows = planete.next_event(body, after, *CLUJ[:2], CLUJ[2], theory=theory, **extra)
        assert rows.shape == (4, 3) and rows.dtype == planete.NEXT_EVENT_DTYPE
        assert rows["found"].all() and (rows["state"] == "").all()
        for i, moment in enumerate(after):
            for k, kind in enumerate(("rise", "transit", "set")):
                row = rows[i, k]
                assert (row["body"], row["kind"]) == (body, kind)
                site.date = ephem.Date(str(moment).replace("-", "/").replace("T", " "))
                target = EPHEM_BODIES[body]()
                found = site.next_transit(target) if kind == "transit" else \
                    getattr(site, "next_rising" if kind == "rise" else "next_setting")(target, use_center=body not in ("sun", "moon"))
                minutes = abs(row["jd"] - (float(found) + DUBLIN_JD)) * 1440.0
                largest = max(largest, minutes)
                assert minutes < (PRECISE_MINUTES if theory == "precise" else NEXT_MINUTES[body]), (body, kind, str(moment))
    print(f"next events, {theory}: largest difference from ephem {largest:.3f} minutes")


def test_next_events_equal_planete_tabel_and_the_polar_cases():
    rows, _ = tabel_csv("--next", "2026-12-22T18:00", "--location", CLUJ_TEXT, "--utc-offset", "+02:00", "--bodies", "luna")
    moon = planete.next_event("moon", np.datetime64("2026-12-22T16:00"), *CLUJ[:2], CLUJ[2])
    assert sorted((r["eveniment"], r["ut"], r["azimut_grd"]) for r in rows) == sorted(
        ({"rise": "rasarit", "transit": "culminatie", "set": "apus"}[e["kind"]], str(e["ut"]), repr(float(e["azimuth_degrees"]))) for e in moon)
    # Jupiter never sets at the North Pole from mid-2026 to mid-2027; the
    # Sun's next dawns there after midsummer come in the spring.
    polar = planete.next_event("jupiter", np.datetime64("2026-06-21"), 90.0, 0.0)
    assert polar["found"].tolist() == [False, True, False]
    assert polar["state"].tolist() == ["always_above", "", "always_above"]
    assert np.isnat(polar["ut"][0]) and np.isnan(polar["jd"][2])
    dawn = planete.next_event("sun", 2461212.5, 90.0, 0.0, kinds=["civil_dawn", "rise"])
    assert dawn["found"].all() and (dawn["jd"][0] < dawn["jd"][1])
    # An event's own instant gives the next one.
    rise = planete.next_event("sun", 2461396.5, *CLUJ[:2], kinds="rise")
    again = planete.next_event("sun", rise["jd"], *CLUJ[:2], kinds="rise")
    assert 0.99 < float(again["jd"][0] - rise["jd"][0]) < 1.01


def test_refusals():
    cases = [
        (lambda: planete.day_events("2026-12-22", *CLUJ[:2], altitudes=[91]), ValueError, "from -90 to 90"),
        (lambda: planete.day_events("2026-12-22", *CLUJ[:2], altitudes=[float("nan")]), ValueError, "from -90 to 90"),
        (lambda: planete.day_events("2026-12-22", *CLUJ[:2], altitudes=[-8, -8.0]), ValueError, "given twice"),
        (lambda: planete.day_events("2026-12-22", *CLUJ[:2], altitudes=[[1, 2]]), ValueError, "a sequence of levels"),
        (lambda: planete.next_event("pluto", 2461396.5, *CLUJ[:2]), ValueError, "body must be one of"),
        (lambda: planete.next_event("mars", 2461396.5, *CLUJ[:2], kinds="civil_dusk"), ValueError, "the Sun's"),
        (lambda: planete.next_event("mars", 2461396.5, *CLUJ[:2], kinds=[]), ValueError, "at least one kind"),
        (lambda: planete.next_event("mars", 2461396.5, 95.0, 0.0), ValueError, "lat"),
        (lambda: planete.next_event("mars", 1e6, *CLUJ[:2], theory="precise", errors="raise"), ValueError, "precise theory's range"),
    ]
    for call, error, text in cases:
        with pytest.raises(error, match=text):
            call()
    marked = planete.next_event("mars", [2461396.5, 1e6], *CLUJ[:2], theory="precise")
    assert marked["fault"].tolist() == [[0, 0, 0], [201, 201, 201]]
    assert marked["found"].tolist() == [[True] * 3, [False] * 3]


def test_dask_day_events_take_the_levels():
    da = pytest.importorskip("dask.array")
    pdask = pytest.importorskip("planete.dask")
    days = np.arange(np.datetime64("2026-12-01"), np.datetime64("2026-12-11"))
    lazy = pdask.day_events(da.from_array(days, chunks=4), *CLUJ[:2], 2, CLUJ[2], altitudes=[-8, 6])
    wanted = planete.to_frame(planete.day_events(days, *CLUJ[:2], 2, CLUJ[2], altitudes=[-8, 6], threads=1))
    got = lazy.compute().reset_index(drop=True)
    assert list(got.columns) == list(wanted.columns)
    assert got.equals(wanted.reset_index(drop=True))
