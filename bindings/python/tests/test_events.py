"""day_events() against planete-tabel --evenimente, row for row and bit for
bit: a year at Cluj and a year inside the polar circle (the midnight Sun and
the polar night); a DataFrame as pandas makes it; a day stopped by a fault;
the refusals."""

import numpy as np
import pandas as pd
import pytest
from conftest import CLUJ, CLUJ_TEXT, TABEL_BODIES, tabel_csv

import planete

KINDS = {
    "rise": "rasarit",
    "transit": "culminatie",
    "set": "apus",
    "astronomical_dawn": "zori_astronomici",
    "nautical_dawn": "zori_nautici",
    "civil_dawn": "zori_civili",
    "civil_dusk": "amurg_civil",
    "nautical_dusk": "amurg_nautic",
    "astronomical_dusk": "amurg_astronomic",
    "always_above_horizon": "mereu_deasupra_orizontului",
    "always_below_horizon": "mereu_sub_orizont",
}
for level in (6, 12, 18):
    KINDS[f"always_above_-{level}deg"] = f"mereu_deasupra_-{level}_grd"
    KINDS[f"always_below_-{level}deg"] = f"mereu_sub_-{level}_grd"
BODY_NAMES = dict(zip(planete.BODIES, TABEL_BODIES))


def as_tabel_rows(events):
    """The package's rows written as planete-tabel writes them."""
    rows = []
    for e in events:
        state = np.isnat(e["ut"])
        rows.append(
            {
                "data": str(e["day"]),
                "corp": BODY_NAMES[e["body"]],
                "eveniment": KINDS[e["kind"]],
                "ut": "" if state else str(e["ut"]),
                "ora_locala": "" if state else str(e["local_time"])[11:],
                "azimut_grd": "" if state else repr(float(e["azimuth_degrees"])),
                "alt_grd": repr(float(e["altitude_degrees"])) if e["kind"] == "transit" else "",
            }
        )
    return rows


@pytest.mark.parametrize(
    "place,loc,offset,offset_text",
    [
        (CLUJ, CLUJ_TEXT, 2, "+02:00"),
        ((78.22, 15.65, 10.0), "78.22,15.65,10", 1, "+01:00"),  # Longyearbyen, inside the polar circle
        ((-77.85, 166.67, 0.0), "77.85S,166.67E", 13, "+13:00"),  # Antarctica, the far side of the day line
    ],
)
def test_a_year_equals_planete_tabel(place, loc, offset, offset_text):
    rows, _ = tabel_csv("--evenimente", "--loc", loc, "--fus", offset_text, "--from", "2026-01-01", "--to", "2026-12-31")
    days = np.arange(np.datetime64("2026-01-01"), np.datetime64("2027-01-01"))
    events = planete.day_events(days, *place[:2], offset, height=place[2])
    wanted_columns = list(rows[0].keys())
    got = [{k: r[k] for k in wanted_columns} for r in as_tabel_rows(events)]
    assert len(got) == len(rows)
    for i, (g, w) in enumerate(zip(got, rows)):
        assert g == w, f"row {i}"
    kinds = set(events["kind"])
    if place[0] > 66:
        assert {"always_above_horizon", "always_below_horizon"} <= kinds  # the midnight Sun, the polar night
    print(f"{len(rows)} rows at {loc} equal; columns {wanted_columns}")


def test_transit_altitude_is_the_apparent_one():
    events = planete.day_events("2026-12-22", *CLUJ[:2], 2, height=CLUJ[2], pressure=900.0, temperature=-10.0)
    transits = events[events["kind"] == "transit"]
    assert len(transits) >= 9
    assert np.isnan(events["altitude_degrees"][events["kind"] != "transit"]).all()
    # The Sun at its transit on the solstice: 90 - 46.77 - 23.43 degrees and a little refraction.
    sun = transits[transits["body"] == "sun"]["altitude_degrees"][0]
    assert 19.7 < sun < 19.9
    geometric = planete.day_events("2026-12-22", *CLUJ[:2], 2, height=CLUJ[2], pressure=0.0)
    plain = geometric[geometric["kind"] == "transit"]["altitude_degrees"]
    np.testing.assert_array_equal(transits["altitude_degrees"], plain + planete.refraction(plain, 900.0, -10.0))


def test_a_dataframe_as_pandas_makes_it():
    events = planete.day_events(["2026-06-21", "2026-06-22"], *CLUJ[:2], 3)
    frame = pd.DataFrame(events)
    assert list(frame.columns) == list(planete.EVENT_DTYPE.names)
    assert str(frame["ut"].dtype).startswith("datetime64")
    assert str(frame["day"].dtype).startswith("datetime64")
    sunrise = frame[(frame.body == "sun") & (frame.kind == "rise")]
    assert len(sunrise) == 2
    assert ((sunrise.local_time - sunrise.ut) == pd.Timedelta(hours=3)).all()


def test_a_faulted_day_is_marked_and_the_others_go_on():
    days = np.array(["2026-01-01", "112000-01-01", "2026-01-02"], dtype="M8[D]")
    events = planete.day_events(days, *CLUJ[:2])
    faulted = events[events["kind"] == "fault"]
    assert len(faulted) == 1 and faulted["day"][0] == days[1]
    assert faulted["fault"][0] in (200, 205, 207)
    assert set(events["day"]) == set(days)
    with pytest.raises(planete.FloatingFault) as caught:
        planete.day_events(days, *CLUJ[:2], errors="raise")
    assert caught.value.index == 1


@pytest.mark.parametrize(
    "arguments,keywords,error,text",
    [
        (("2026-01-01", 91.0, 0.0), {}, ValueError, "latitude"),
        (("2026-01-01", float("nan"), 0.0), {}, ValueError, "latitude"),
        (("2026-01-01", np.array([1.0, 2.0]), 0.0), {}, ValueError, "one place"),
        (("2026-01-01", 0.0, 0.0, 15), {}, ValueError, "utc_offset"),
        (("2026-01-01", 0.0, 0.0, 0.01), {}, ValueError, "utc_offset"),
        (("2026-02-30", 0.0, 0.0), {}, (TypeError, ValueError), "day"),
        ((np.array(["2026-01-01T06"], dtype="M8[h]"), 0.0, 0.0), {}, ValueError, "whole day"),
        ((np.array([1.5]), 0.0, 0.0), {}, TypeError, "days"),
        ((np.array(["NaT"], dtype="M8[D]"), 0.0, 0.0), {}, ValueError, "NaT"),
    ],
)
def test_refusals(arguments, keywords, error, text):
    with pytest.raises(error, match=text):
        planete.day_events(*arguments, **keywords)
