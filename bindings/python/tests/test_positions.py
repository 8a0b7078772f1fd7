"""positions() against planete-tabel's CSV, bit for bit: over centuries of
date-times (their Julian dates through julian_day), and over a range of
Julian dates that reaches the floating faults, where the rows the program
leaves out are the package's faulted elements, with the same number and
location."""

import pickle
import re

import numpy as np
import pytest
from conftest import TABEL_BODIES, assert_bitwise, assert_same_bytes, column, tabel_csv

import planete

FAULT_MESSAGE = re.compile(
    r"^planete-tabel: (\S+): eroare de calcul (\d{3}) \(la ([0-9A-F]{4}):([0-9A-F]{4})\); momentul este omis$"
)
INSTANT = re.compile(r"^(-?\d{4,5})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)(?:\.(\d{1,6}))?$")


def civil_fields(texts):
    """year, month, day, hour, minute (int64) and second (float64) of instants."""
    parts = [INSTANT.match(t).groups() for t in texts]
    whole = np.array([[int(p[i]) for i in range(6)] for p in parts], dtype=np.int64)
    micro = np.array([int((p[6] or "").ljust(6, "0")) for p in parts], dtype=np.int64)
    second = (whole[:, 5] * 1_000_000 + micro) / 1e6  # as planete-tabel makes it
    return whole[:, 0], whole[:, 1], whole[:, 2], whole[:, 3], whole[:, 4], second


def assert_rows_equal(result, rows, what):
    for b, body in enumerate(TABEL_BODIES):
        assert_bitwise(result["ra_hours"][:, b], column(rows, f"{body}_alfa_h"), f"{what}: {body} ra")
        assert_bitwise(result["dec_degrees"][:, b], column(rows, f"{body}_delta_grd"), f"{what}: {body} dec")
    fields = (("magnitude", "magn"), ("r_au", "r_ua"), ("delta_au", "d_ua"), ("phase_angle_degrees", "faza_grd"))
    for p, planet in enumerate(TABEL_BODIES[:7]):
        for field, suffix in fields:
            assert_bitwise(result[field][:, p], column(rows, f"{planet}_{suffix}"), f"{what}: {planet} {field}")


@pytest.mark.parametrize(
    "first,last,step",
    [
        ("1800-01-01T00:00", "2200-01-01T00:00", "7.3d"),  # the centuries of the accuracy report
        ("-4000-01-01T00:00", "8000-01-01T00:00", "97.3d"),  # the Julian calendar and negative years
        ("1582-10-01T00:00", "1582-10-20T00:00", "7h"),  # across the change of calendars
        ("2026-12-22T00:00", "2026-12-22T00:30", "0.5s"),  # fractions of a second
    ],
)
def test_date_times_equal_planete_tabel(first, last, step):
    rows, _ = tabel_csv("--from", first, "--to", last, "--step", step)
    jd = planete.julian_day(*civil_fields([r["instant"] for r in rows]))
    assert_bitwise(jd, column(rows, "jd"), "julian_day of the instants")
    result = planete.positions(jd)
    assert not result["fault"].any()
    assert_rows_equal(result, rows, f"{first}..{last}")
    print(f"{len(rows)} instants {first}..{last} equal to the last bit")


def test_faults_are_the_rows_left_out():
    # From JD 4.0e7 to 4.4e7: the first faults near 4.04e7 and more beyond.
    first, last, step = 40_000_000, 44_000_000, 997
    rows, err = tabel_csv("--from", f"JD{first}", "--to", f"JD{last}", "--step", f"{step}d", allowed_codes=(1,))
    jd = first + step * np.arange((last - first) // step + 1, dtype=np.float64)
    result = planete.positions(jd)
    faulted = result["fault"] != 0
    messages = [FAULT_MESSAGE.match(line) for line in err.splitlines()]
    assert all(messages), err
    assert faulted.sum() == len(messages) > 0
    assert 0 < len(rows) < len(jd)
    # The instants the program left out, with their fault number and location.
    assert_bitwise(jd[faulted], [float(m.group(1)[2:]) for m in messages], "faulted instants")
    np.testing.assert_array_equal(result["fault"][faulted], [int(m.group(2)) for m in messages])
    np.testing.assert_array_equal(result["fault_routine"][faulted], [int(m.group(3), 16) for m in messages])
    np.testing.assert_array_equal(result["fault_step"][faulted], [int(m.group(4), 16) for m in messages])
    assert set(np.unique(result["fault"][faulted])) <= {200, 205, 207}
    # The others are the program's rows, bit for bit; a faulted one is all NaN.
    assert_bitwise(jd[~faulted], column(rows, "jd"), "computed instants")
    assert_rows_equal(result[~faulted], rows, "beside the faults")
    for field in ("ra_hours", "dec_degrees", "magnitude", "r_au", "delta_au", "phase_angle_degrees"):
        assert np.isnan(result[field][faulted]).all(), field
    print(f"{int(faulted.sum())} faulted of {len(jd)}, each as planete-tabel reports it")


def test_errors_raise_stops_at_the_first_fault():
    jd = np.array([[2451545.0, 4.2e7], [4.3e7, 2451546.0]])
    marked = planete.positions(jd)
    with pytest.raises(planete.FloatingFault) as caught:
        planete.positions(jd, errors="raise")
    fault = caught.value
    assert fault.index == (0, 1)
    assert (fault.number, fault.routine, fault.step) == (
        marked["fault"][0, 1],
        marked["fault_routine"][0, 1],
        marked["fault_step"][0, 1],
    )
    assert f"{fault.number:03d} at {fault.routine:04X}:{fault.step:04X}" in str(fault)
    # It crosses processes whole, as Dask moves it from a worker.
    again = pickle.loads(pickle.dumps(fault))
    assert (type(again), str(again), again.index, again.number) == (type(fault), str(fault), fault.index, fault.number)


def test_shapes_scalars_and_pickling():
    jd = 2451545.0 + np.arange(12.0).reshape(3, 4)
    result = planete.positions(jd)
    assert result.shape == (3, 4)
    assert result["ra_hours"].shape == (3, 4, 9)
    assert result["magnitude"].shape == (3, 4, 7)
    one = planete.positions(2451545.0)
    assert one["ra_hours"].shape == (9,)
    assert_same_bytes(np.asarray(one), result[0, 0], "a scalar instant")
    again = pickle.loads(pickle.dumps(result))
    assert_same_bytes(again, result, "after pickling")
    # datetime64 instants mean their own (proleptic Gregorian) time.
    assert_same_bytes(planete.positions(np.datetime64("2000-01-01T12:00")), np.asarray(one), "datetime64")


def test_columns_for_pandas():
    import pandas as pd

    result = planete.positions(2451545.0 + np.arange(3.0))
    frame = pd.DataFrame(planete.columns(result))
    assert list(frame.columns[:2]) == ["mercury_ra_hours", "venus_ra_hours"]
    assert_bitwise(frame["mars_magnitude"].to_numpy(), result["magnitude"][:, 2], "mars magnitude column")
    assert_bitwise(frame["moon_dec_degrees"].to_numpy(), result["dec_degrees"][:, 8], "moon column")


@pytest.mark.parametrize(
    "value,error",
    [
        (np.array(["2451545"]), ValueError),  # a text, but of no instant (JD2451545 is one)
        (np.array([1 + 2j]), TypeError),  # complex
        (np.array([True]), TypeError),  # booleans are not instants
        (None, TypeError),
    ],
)
def test_refuses_what_is_not_an_instant(value, error):
    with pytest.raises(error, match="jd|moments"):
        planete.positions(value)


@pytest.mark.parametrize(
    "keywords,error,text",
    [
        ({"threads": 0}, ValueError, "threads"),
        ({"threads": 257}, ValueError, "threads"),
        ({"threads": 2.0}, TypeError, "threads"),
        ({"errors": "ignore"}, ValueError, "errors"),
    ],
)
def test_refuses_bad_options(keywords, error, text):
    with pytest.raises(error, match=text):
        planete.positions(2451545.0, **keywords)
