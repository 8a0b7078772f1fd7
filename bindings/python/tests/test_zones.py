"""tz= of day_events, planete.dask.day_events and planete.plot against
planete-tabel --time-zone and the standard library's zoneinfo: the year of
both changes of 2027 in Europe/Bucharest row for row, the days of 23 and 25
hours, the night of a change drawn, an aware day, and the refusals."""

import datetime
from zoneinfo import ZoneInfo

import numpy as np
import pytest
from conftest import CLUJ, CLUJ_TEXT, assert_same_bytes, tabel_csv
from test_events import BODY_NAMES, KINDS, as_tabel_rows

import planete

ZONE = "Europe/Bucharest"
BUCHAREST = ZoneInfo(ZONE)
UTC = datetime.timezone.utc


def test_a_year_in_a_zone_equals_planete_tabel():
    rows, _ = tabel_csv("--events", "--location", CLUJ_TEXT, "--time-zone", ZONE, "--from", "2027-01-01",
                        "--to", "2027-12-31")
    days = np.arange(np.datetime64("2027-01-01"), np.datetime64("2028-01-01"))
    events = planete.day_events(days, *CLUJ[:2], height=CLUJ[2], tz=ZONE)
    got = as_tabel_rows(events)
    assert len(got) == len(rows)
    for i, (g, w) in enumerate(zip(got, rows)):
        assert g == {k: w[k] for k in g}, f"row {i}"
    # The zone's wall clock at each event, and the day of each event its local date.
    timed = events[~np.isnat(events["ut"])]
    for e in timed:
        local = e["ut"].astype(object).replace(tzinfo=UTC).astimezone(BUCHAREST)
        assert e["local_time"].astype(object) == local.replace(tzinfo=None)
        assert e["day"].astype(object) == local.date()
    print(f"{len(rows)} rows of 2027 in {ZONE} equal planete-tabel's")


@pytest.mark.parametrize("day,hours", [("2027-03-28", 23), ("2027-10-31", 25), ("2027-07-01", 24)])
def test_a_days_events_are_those_of_its_hours(day, hours):
    start = datetime.datetime.fromisoformat(day).replace(tzinfo=BUCHAREST)
    end = (datetime.datetime.fromisoformat(day) + datetime.timedelta(days=1)).replace(tzinfo=BUCHAREST)
    assert (end - start.astimezone(UTC)).total_seconds() == hours * 3600
    events = planete.day_events(day, *CLUJ[:2], height=CLUJ[2], tz=BUCHAREST)
    timed = events[~np.isnat(events["ut"])]
    # The same events as the UT days around it, within the local day's hours.
    utc = planete.day_events(np.arange(np.datetime64(day) - 1, np.datetime64(day) + 2), *CLUJ[:2],
                             height=CLUJ[2])
    first = np.datetime64(start.astimezone(UTC).replace(tzinfo=None), "s")
    last = np.datetime64(end.astimezone(UTC).replace(tzinfo=None), "s")
    inside = utc[(utc["ut"] >= first) & (utc["ut"] < last)]
    assert [(e["body"], e["kind"]) for e in timed] == [(e["body"], e["kind"]) for e in inside]
    worst = np.abs((timed["ut"] - inside["ut"]).astype(np.int64)).max()
    print(f"{day}: {len(timed)} events in {hours} h, largest difference {worst} s")
    assert worst <= 2


def test_an_aware_day_is_its_own_local_date_and_must_agree_with_tz():
    late = datetime.datetime(2027, 7, 1, tzinfo=BUCHAREST)
    events = planete.day_events([late], *CLUJ[:2], tz=ZONE)
    assert set(events["day"].astype(str)) == {"2027-07-01"}
    same = planete.day_events("2027-07-01", *CLUJ[:2], tz=ZONE)
    assert_same_bytes(events, same, "the aware day")
    # A fixed offset equal to the zone's there agrees; another does not.
    plus3 = datetime.timezone(datetime.timedelta(hours=3))
    assert len(planete.day_events(datetime.datetime(2027, 7, 1, tzinfo=plus3), *CLUJ[:2], tz=ZONE)) == len(same)
    with pytest.raises(ValueError, match="not that of tz 'Europe/Bucharest'"):
        planete.day_events(datetime.datetime(2027, 7, 1, tzinfo=UTC), *CLUJ[:2], tz=ZONE)


def test_the_refusals():
    with pytest.raises(ValueError, match="utc_offset and tz exclude each other"):
        planete.day_events("2027-07-01", *CLUJ[:2], utc_offset=2, tz=ZONE)
    with pytest.raises(ValueError, match="no such zone"):
        planete.day_events("2027-07-01", *CLUJ[:2], tz="Europe/Nowhere")
    with pytest.raises(TypeError, match="a zone name or a zoneinfo.ZoneInfo"):
        planete.day_events("2027-07-01", *CLUJ[:2], tz=2)
    with pytest.raises(ValueError, match="no whole number of minutes"):
        planete.day_events("1880-07-01", *CLUJ[:2], tz=ZONE)  # the local mean time, +1:44:24
    with pytest.raises(ValueError, match="years 1 to 9999"):
        planete.day_events("-0100-07-01", *CLUJ[:2], tz="UTC")


def test_dask_takes_the_zone():
    da = pytest.importorskip("dask.array")
    days = np.arange(np.datetime64("2027-10-29"), np.datetime64("2027-11-02"))
    frame = planete.dask.day_events(da.from_array(days, chunks=2), *CLUJ[:2], tz=ZONE).compute()
    eager = planete.to_frame(planete.day_events(days, *CLUJ[:2], tz=ZONE))
    assert frame.reset_index(drop=True).equals(eager.reset_index(drop=True))
    with pytest.raises(ValueError, match="exclude each other"):
        planete.dask.day_events(da.from_array(days, chunks=2), *CLUJ[:2], utc_offset=2, tz=ZONE)


@pytest.mark.parametrize("day", ["2027-03-27", "2027-10-30"])
def test_the_night_of_a_change(day):
    plot = pytest.importorskip("planete.plot")
    start, end = plot.night_span(*CLUJ[:2], day, height=CLUJ[2], tz=ZONE)
    events = planete.day_events([day, str(np.datetime64(day) + 1)], *CLUJ[:2], height=CLUJ[2], tz=ZONE)
    sun = events[events["body"] == "sun"]
    assert start == sun[sun["kind"] == "set"]["ut"][0]
    assert end == sun[sun["kind"] == "rise"]["ut"][1]
    figure = plot.night(*CLUJ[:2], day, height=CLUJ[2], tz=ZONE, step_minutes=10)
    axes = figure.axes[0]
    label = axes.get_xlabel()
    assert label == f"local time ({ZONE}, EEST/EET)" or label == f"local time ({ZONE}, EET/EEST)"
    # Each curve runs in UT without a fold, its ticks in the zone's wall clock.
    times = axes.get_lines()[1].get_xdata()
    assert (np.diff(np.asarray(times, dtype="M8[s]").astype(np.int64)) > 0).all()
    assert np.asarray(times, dtype="M8[s]")[0] == start
    figure.canvas.draw()
    ticks = [t.get_text() for t in axes.get_xticklabels()]
    wall = [datetime.datetime.fromtimestamp(float(x) * 86400, UTC).astimezone(BUCHAREST).strftime("%H:%M")
            for x in axes.get_xticks()]
    assert ticks == wall



# Days of a change at Cluj with a level crossed only in the hour that the
# day gains or loses (found against planete-tabel over 2020-2030): the
# Moon's and the Sun's in the repeated hour of a day of 25 hours, Neptune's
# and Venus's only after a day of 23 hours has ended, and Mars's half a
# second before that end.
@pytest.mark.parametrize(
    "day,level,body",
    [("2026-10-25", 57.0, "moon"), ("2022-10-30", -57.0, "sun"), ("2022-03-27", -47.0, "neptune"),
     ("2025-03-30", -37.0, "venus"), ("2021-03-28", 16.0, "mars")],
)
def test_the_levels_of_a_day_of_a_change_equal_planete_tabel(day, level, body):
    levels = [level, 6.0]
    rows, _ = tabel_csv("--events", "--location", CLUJ_TEXT, "--time-zone", ZONE, "--from", day, "--to", day,
                        "--altitude", ",".join(f"{v:g}" for v in levels))
    events = planete.day_events(day, *CLUJ[:2], height=CLUJ[2], tz=ZONE, altitudes=levels)
    got = [(BODY_NAMES[e["body"]], tabel_kind(e), "" if np.isnat(e["ut"]) else str(e["ut"]),
            "" if np.isnat(e["ut"]) else str(e["local_time"])[11:]) for e in events]
    wanted = [(r["corp"], r["eveniment"], r["ut"], r["ora_locala"]) for r in rows]
    assert got == wanted
    # The body's level is either crossed on the day or on one side of it.
    named = [g for g in got if g[0] == BODY_NAMES[body] and f"_{level:.1f}" in g[1]]
    states = [g for g in named if not g[2]]
    assert named and (not states or len(named) == 1), named
    print(f"{day}: {len(got)} rows equal planete-tabel's; {body} at {level}: {named}")


def tabel_kind(e):
    """A row's kind as planete-tabel's CSV writes it."""
    level = e["level_degrees"]
    names = {"ascent": f"urcare_{level:.1f}", "descent": f"coborare_{level:.1f}",
             "always_above_level": f"mereu_deasupra_{level:.1f}_grd", "always_below_level": f"mereu_sub_{level:.1f}_grd"}
    return names.get(e["kind"]) or KINDS[e["kind"]]
