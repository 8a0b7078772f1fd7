"""observe() and phases() against planete-tabel --loc --faze, bit for bit,
at places north and south with the air of the refraction changed; their
broadcasting over instants and places; the refusals of a bad place."""

import numpy as np
import pytest
from conftest import CLUJ, CLUJ_TEXT, TABEL_BODIES, assert_bitwise, column, tabel_csv

import planete

PLACES = [
    # (lat, lon, height), planete-tabel's --loc, --presiune, --temperatura
    (CLUJ, CLUJ_TEXT, 1010.0, 10.0),
    ((-33.92, 18.42, 15.0), "33.92S,18.42E,15", 950.0, -5.0),
    ((78.22, -15.65, 0.0), "78.22,-15.65", 0.0, 20.0),
]


@pytest.mark.parametrize("place,loc,pressure,temperature", PLACES)
def test_sky_and_phases_equal_planete_tabel(place, loc, pressure, temperature):
    rows, _ = tabel_csv(
        "--loc", loc, "--faze", "--presiune", f"{pressure:g}", "--temperatura", f"{temperature:g}",
        "--from", "JD2460000.5", "--to", "JD2460400.5", "--step", "7.3h",
    )  # fmt: skip
    jd = column(rows, "jd")
    sky = planete.observe(jd, *place, pressure=pressure, temperature=temperature)
    for b, body in enumerate(TABEL_BODIES):
        assert_bitwise(sky["altitude_degrees"][:, b], column(rows, f"{body}_alt_grd"), f"{body} altitude")
        assert_bitwise(sky["azimuth_degrees"][:, b], column(rows, f"{body}_az_grd"), f"{body} azimuth")
    phase = planete.phases(jd)
    for b, body in enumerate(TABEL_BODIES):
        assert_bitwise(phase["diameter_arcsec"][:, b], column(rows, f"{body}_diam_sec"), f"{body} diameter")
        if body == "soare":
            assert np.isnan(phase["elongation_degrees"][:, b]).all()
            continue
        assert_bitwise(phase["elongation_degrees"][:, b], column(rows, f"{body}_elong_grd"), f"{body} elongation")
        assert_bitwise(phase["illuminated_fraction"][:, b], column(rows, f"{body}_iluminat"), f"{body} fraction")
        sides = np.array([r[f"{body}_elong_dir"] for r in rows])
        np.testing.assert_array_equal(phase["east"][:, b], sides == "E", err_msg=f"{body} side")
    assert_bitwise(phase["moon_phase_angle_degrees"], column(rows, "luna_faza_grd"), "the Moon's phase angle")
    print(f"{len(rows)} instants at {loc} equal to the last bit")


def test_faulted_instants_are_marked_in_observe_and_phases():
    rows, _ = tabel_csv(
        "--loc", CLUJ_TEXT, "--faze", "--from", "JD40300000", "--to", "JD40500000", "--step", "2500d",
        allowed_codes=(1,),
    )  # fmt: skip
    jd = 40_300_000 + 2500 * np.arange(81, dtype=np.float64)
    sky = planete.observe(jd, *CLUJ)
    phase = planete.phases(jd)
    faulted = planete.positions(jd)["fault"] != 0
    assert 0 < faulted.sum() < len(jd)
    for result in (sky, phase):
        np.testing.assert_array_equal(result["fault"] != 0, faulted)
    assert np.isnan(sky["altitude_degrees"][faulted]).all()
    assert np.isnan(phase["diameter_arcsec"][faulted]).all()
    assert_bitwise(jd[~faulted], column(rows, "jd"), "instants computed")
    assert_bitwise(sky["altitude_degrees"][~faulted, 8], column(rows, "luna_alt_grd"), "Moon beside the faults")
    with pytest.raises(planete.FloatingFault):
        planete.observe(jd, *CLUJ, errors="raise")
    with pytest.raises(planete.FloatingFault):
        planete.phases(jd, errors="raise")


def test_a_grid_of_instants_by_places():
    jd = 2461397.25 + np.arange(5.0)[:, None] / 7
    lat = np.array([-60.0, 0.0, 46.77, 89.0])
    sky = planete.observe(jd, lat, 23.59)
    assert sky.shape == (5, 4)
    for j in range(4):
        one = planete.observe(jd[:, 0], lat[j], 23.59)
        assert_bitwise(sky["altitude_degrees"][:, j], one["altitude_degrees"], f"place {j}")
    sky_one = planete.observe(2461397.25, 46.77, 23.59)
    assert sky_one["azimuth_degrees"].shape == (9,)


@pytest.mark.parametrize(
    "arguments,keywords,text",
    [
        ((91.0, 0.0), {}, "latitude"),
        ((-90.5, 0.0), {}, "latitude"),
        ((float("nan"), 0.0), {}, "latitude nan"),
        ((np.array([0.0, np.nan]), 0.0), {}, r"latitude nan \(element \(1,\)\)"),
        ((0.0, 180.5), {}, "longitude"),
        ((0.0, float("inf")), {}, "longitude"),
        ((0.0, 0.0), {"height": 10001.0}, "height"),
        ((0.0, 0.0), {"pressure": -1.0}, "pressure"),
        ((0.0, 0.0), {"temperature": 61.0}, "temperature"),
    ],
)
def test_refuses_a_place_out_of_range(arguments, keywords, text):
    with pytest.raises(ValueError, match=text):
        planete.observe(2451545.0, *arguments, **keywords)


@pytest.mark.parametrize(
    "jd,lat,error",
    [
        (np.zeros(3) + 2451545.0, np.zeros(2), ValueError),  # shapes that do not broadcast
        (2451545.0, "46,77", ValueError),  # a text, but not a latitude as --location writes one
        (2451545.0, np.array([1 + 1j]), TypeError),
    ],
)
def test_refuses_shapes_and_dtypes(jd, lat, error):
    with pytest.raises(error):
        planete.observe(jd, lat, 0.0)
