"""almanac() against the library's own events (the accuracy tools' probe,
which writes every event with 17 digits), bit for bit; the kind names
against the library's enumerators; one thread equal to many and a span cut
anywhere equal to the whole; selections; a span with no event of a kind;
the named eclipses; datetime64 instants; pandas, pickle and planete.dask; a
part stopped by a fault; the refusals."""

import os
import pathlib
import pickle
import re
import subprocess

import numpy as np
import pandas as pd
import pytest
from conftest import TIMEOUT, assert_bitwise, assert_same_bytes

import planete
import planete.dask as pdask

HEADER = pathlib.Path(__file__).resolve().parents[3] / "include" / "planete" / "almanac.hpp"
JD_2022 = 2459580.5  # 2022-01-01T00:00
JD_2025 = 2460676.5
ECLIPSES = ("penumbral_eclipse", "partial_eclipse", "total_eclipse")
CONTACTS = [f"{c}_jd" for c in ("penumbral_begin", "partial_begin", "total_begin", "total_end", "partial_end", "penumbral_end")]
# Where the library's figures first fault (found by bisection on its 32-day
# parts): the part from JD 40360256 on.
FIRST_FAULTED_PART = 40360256.0


def probe_events(start, end):
    """The library's events of [start, end) as the probe writes them: rows of
    (kind, body, other, jd, value[, umbral, penumbral, gamma, 6 contacts])."""
    probe = os.environ.get("PLANETE_ALMANAC_PROBE")
    if not probe:
        pytest.fail("PLANETE_ALMANAC_PROBE is not set: run the tests through ctest")
    done = subprocess.run([probe, repr(start), repr(end)], capture_output=True, text=True, timeout=TIMEOUT)
    assert done.returncode == 0, done.stderr
    return [line.split() for line in done.stdout.splitlines()]


# The kinds the probe leaves to their own reports (the transits and the
# eclipses of the Sun, which python3-ephem does not search).
NOT_PROBED = ("transit", "solar_partial_eclipse", "solar_annular_eclipse", "solar_total_eclipse",
              "solar_hybrid_eclipse")


def test_equal_to_the_library_event_for_event():
    rows = planete.almanac(JD_2022, JD_2025)
    rows = rows[~np.isin(rows["kind"], NOT_PROBED)]
    wanted = probe_events(JD_2022, JD_2025)
    assert len(rows) == len(wanted) > 700
    names = ("",) + planete.BODIES
    assert [w[0] for w in wanted] == list(rows["kind"])
    assert [names[int(w[1])] for w in wanted] == list(rows["body"])
    # The library names the body again for a one-body event; the package leaves other empty.
    assert [names[int(w[2])] if w[2] != w[1] else "" for w in wanted] == list(rows["other"])
    assert_bitwise(rows["jd"], [float(w[3]) for w in wanted], "jd")
    assert_bitwise(rows["value"], [float(w[4]) for w in wanted], "value")
    eclipse = np.isin(rows["kind"], ECLIPSES)
    assert set(rows["kind"][eclipse]) == set(ECLIPSES)  # 2022-2024 has all three
    fields = ["umbral_magnitude", "penumbral_magnitude", "gamma_degrees", *CONTACTS]
    for i, name in enumerate(fields):
        assert_bitwise(rows[name][eclipse], [float(w[5 + i]) for w in wanted if len(w) > 5], name)
        assert np.isnan(rows[name][~eclipse]).all(), name
    # ut is jd to the second, and the events come in time order.
    seconds = (rows["jd"] - 2440587.5) * 86400.0
    np.testing.assert_array_equal(rows["ut"].astype(np.int64), np.round(seconds).astype(np.int64))
    assert np.all(np.diff(rows["jd"]) >= 0)
    assert (rows["fault"] == 0).all()


def test_kind_names_are_the_library_enumerators_in_order():
    text = HEADER.read_text(encoding="utf-8")
    body = re.search(r"enum class AlmanacKind : int \{(.*?)\n\};", text, re.S).group(1)
    enumerators = re.findall(r"^\s+([a-z_]+),", body, re.M)
    assert tuple(enumerators) + ("fault",) == planete.ALMANAC_KINDS


@pytest.mark.parametrize("threads", [2, 3, 7, 16, 64])
def test_equal_for_any_number_of_threads(threads):
    start, end = 2451544.5, 2451544.5 + 5 * 365.25  # 2000-2004, 57 parts
    assert_same_bytes(
        planete.almanac(start, end, threads=threads), planete.almanac(start, end, threads=1), f"{threads} threads"
    )


@pytest.mark.parametrize("border", [JD_2022 + 0.3, 2459600.0, 2459601.0 + 1e-9, 2459896.71])
def test_a_span_cut_anywhere_equals_the_whole(border):
    # Off the grid, on it, just after it, and within the eclipse of 2022-11-08.
    whole = planete.almanac(JD_2022, JD_2025, threads=4)
    parts = np.concatenate([planete.almanac(JD_2022, border, threads=1), planete.almanac(border, JD_2025, threads=1)])
    assert_same_bytes(parts, whole, f"cut at {border}")


@pytest.mark.parametrize(
    "bodies,kinds",
    [
        (["mars"], None),
        (("moon", "mars"), None),
        ("sun", None),
        (None, ["full_moon", "total_eclipse"]),
        (["mercury", "venus"], ["planet_conjunction", "greatest_elongation_east"]),
        (None, "moon_conjunction"),
    ],
)
def test_a_selection_is_the_whole_filtered(bodies, kinds):
    whole = planete.almanac(JD_2022, JD_2025)
    chosen = planete.almanac(JD_2022, JD_2025, bodies=bodies, kinds=kinds)
    b = planete.BODIES if bodies is None else np.atleast_1d(bodies)
    k = planete.ALMANAC_KINDS if kinds is None else np.atleast_1d(kinds)
    kept = whole[np.isin(whole["body"], b) & np.isin(whole["other"], [*b, ""]) & np.isin(whole["kind"], k)]
    assert len(chosen) > 0
    assert_same_bytes(chosen, kept, f"bodies {bodies}, kinds {kinds}")


def test_a_span_with_no_event_of_a_kind():
    # 2023 had a penumbral and a partial eclipse of the Moon, no total one;
    # no Mars opposition either (December 2022, January 2025).
    year = (planete.julian_day(2023, 1, 1), planete.julian_day(2024, 1, 1))
    none = planete.almanac(*year, kinds=["total_eclipse", "opposition"], bodies=["moon", "mars"])
    assert none.dtype == planete.ALMANAC_DTYPE and none.shape == (0,)
    assert len(pd.DataFrame(none)) == 0
    everything = planete.almanac(*year)
    assert "total_eclipse" not in set(everything["kind"])
    assert {"penumbral_eclipse", "partial_eclipse"} <= set(everything["kind"])
    assert planete.almanac(*year, bodies=[]).shape == (0,)
    assert planete.almanac(JD_2022, JD_2022).shape == (0,)


@pytest.mark.parametrize(
    "day,kind,near",
    [
        ("2022-11-08", "total_eclipse", "2022-11-08T10:59"),
        ("2023-10-28", "partial_eclipse", "2023-10-28T20:14"),
        ("2024-03-25", "penumbral_eclipse", "2024-03-25T07:13"),
    ],
)
def test_named_eclipses(day, kind, near):
    start = np.datetime64(day) - np.timedelta64(1, "D")
    rows = planete.almanac(start, start + np.timedelta64(3, "D"), kinds=ECLIPSES)
    assert list(rows["kind"]) == [kind] and (rows["body"][0], rows["other"][0]) == ("moon", "")
    # Within the published accuracy of greatest eclipse (4.3 min).
    assert abs(rows["ut"][0] - np.datetime64(near, "s")) <= np.timedelta64(5 * 60, "s")
    e = rows[0]
    contacts = np.array([e[c] for c in CONTACTS])
    has = {"penumbral_eclipse": [1, 0, 0, 0, 0, 1], "partial_eclipse": [1, 1, 0, 0, 1, 1], "total_eclipse": [1] * 6}[kind]
    np.testing.assert_array_equal(~np.isnan(contacts), np.array(has, dtype=bool))
    present = contacts[~np.isnan(contacts)]
    assert np.all(np.diff(present) > 0) and present[0] < e["jd"] < present[-1]
    assert (e["umbral_magnitude"] < 0) == (kind == "penumbral_eclipse") and e["penumbral_magnitude"] > 0
    wanted_value = e["penumbral_magnitude"] if kind == "penumbral_eclipse" else e["umbral_magnitude"]
    assert e["value"] == wanted_value


def test_datetime_instants_equal_julian_dates():
    import datetime

    by_jd = planete.almanac(JD_2022, JD_2022 + 90)
    assert_same_bytes(planete.almanac(np.datetime64("2022-01-01"), np.datetime64("2022-04-01")), by_jd, "datetime64")
    aware = datetime.datetime(2022, 1, 1, 2, tzinfo=datetime.timezone(datetime.timedelta(hours=2)))
    assert_same_bytes(planete.almanac(aware, datetime.date(2022, 4, 1)), by_jd, "datetime objects")


def test_pandas_pickle_and_dask():
    rows = planete.almanac(JD_2022, JD_2025)
    frame = pd.DataFrame(rows)
    assert list(frame.columns) == list(planete.ALMANAC_DTYPE.names)
    assert str(frame["ut"].dtype).startswith("datetime64")
    assert len(frame[frame.kind == "full_moon"]) == 37
    assert_same_bytes(pickle.loads(pickle.dumps(rows)), rows, "pickled")
    lazy = pdask.almanac(JD_2022, JD_2025, part_days=100)
    # Borders every 96 days (three library parts) on the grid from JD 0.
    borders = np.arange(np.floor(JD_2022 / 96) + 1, np.ceil(JD_2025 / 96)) * 96
    assert lazy.npartitions == len(borders) + 1 > 10
    computed = lazy.compute(scheduler="synchronous").reset_index(drop=True)
    pd.testing.assert_frame_equal(computed, planete.to_frame(rows))


def test_a_faulted_part_is_marked_and_the_others_go_on():
    # The last part before the last date computed in full samples days
    # beyond it, and faults; the parts before it are found.
    start, end = FIRST_FAULTED_PART - 200.0, planete.LAST_COMPUTABLE_JD
    rows = planete.almanac(start, end)
    faulted = rows["kind"] == "fault"
    np.testing.assert_array_equal(rows["jd"][faulted], [FIRST_FAULTED_PART])
    assert (rows["fault"][faulted] == 207).all()
    assert np.isnat(rows["ut"][faulted]).all() and np.isnan(rows["value"][faulted]).all()
    assert (rows["body"][faulted] == "").all()
    assert_same_bytes(rows[~faulted], planete.almanac(start, FIRST_FAULTED_PART), "the parts before the fault")
    assert (rows["fault"][~faulted] == 0).all() and (~faulted).sum() > 10
    assert_same_bytes(planete.almanac(start, end, threads=3), rows, "three threads")
    with pytest.raises(planete.FloatingFault) as caught:
        planete.almanac(start, end, errors="raise")
    assert caught.value.index == int(np.flatnonzero(faulted)[0])
    assert caught.value.jd == f"JD {FIRST_FAULTED_PART!r}"


@pytest.mark.parametrize(
    "arguments,keywords,error,text",
    [
        ((JD_2025, JD_2022), {}, ValueError, "reversed"),
        ((np.datetime64("2023-01-01"), np.datetime64("2022-01-01")), {}, ValueError, "reversed"),
        ((float("nan"), JD_2025), {}, ValueError, "finite"),
        ((JD_2022, float("inf")), {}, ValueError, "finite"),
        ((np.datetime64("NaT"), JD_2025), {}, ValueError, "NaT"),
        ((np.array([JD_2022, JD_2025]), JD_2025), {}, ValueError, "one instant"),
        ((JD_2022, [JD_2025]), {}, ValueError, "one instant"),
        (("2022-01-32", JD_2025), {}, ValueError, "day 32"),
        (("2022-01-01T", JD_2025), {}, ValueError, "not an instant"),
        ((True, JD_2025), {}, TypeError, "Julian date or a datetime64"),
        ((JD_2022, JD_2025), {"bodies": ["pluto"]}, ValueError, "pluto"),
        ((JD_2022, JD_2025), {"kinds": ["fault"]}, ValueError, "fault"),
        ((JD_2022, JD_2025), {"kinds": [3]}, ValueError, "3"),
        ((JD_2022, JD_2025), {"threads": 0}, ValueError, "threads"),
        ((JD_2022, JD_2025), {"errors": "ignore"}, ValueError, "errors"),
    ],
)
def test_refusals(arguments, keywords, error, text):
    with pytest.raises(error, match=text):
        planete.almanac(*arguments, **keywords)


@pytest.mark.parametrize(
    "arguments,keywords,text",
    [((JD_2025, JD_2022), {}, "reversed"), ((JD_2022, JD_2025), {"part_days": 0}, "part_days")],
)
def test_dask_refusals(arguments, keywords, text):
    with pytest.raises(ValueError, match=text):
        pdask.almanac(*arguments, **keywords)
