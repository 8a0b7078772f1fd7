"""planete.solar_eclipses, local_solar_eclipse, solar_eclipse_path,
solar_eclipse_penumbra and plot.eclipse_path as the package gives them: the eclipses of 2024-2027 by
name with the reference's figures (Debian's Swiss Ephemeris through
tools/accuracy/solar_eclipse_reference_probe: `global 2415020.5 2488434.5`
for the global ones, `local FIRST LAST LAT LON H` for Dallas; the reference's
ΔT given), the almanac's rows of the same eclipses, the local circumstances
at Dallas and Madrid, the path inside its limits and cut at the antimeridian,
the refusals."""

import numpy as np
import pytest

import planete
import planete.plot

SECOND = 1.0 / 86400.0

# kind, greatest eclipse (JD of UT), the reference's ΔT, latitude,
# longitude, central duration (s).
NAMED = [
    ("total", 2460409.262041421607, 69.074313, 25.285525, -104.154190, 268.03),
    ("annular", 2461443.166422400158, 68.8, -31.290573, -48.476709, 470.74),
    ("total", 2461619.921311907005, 68.8, 25.492845, 33.167984, 382.57),
]


@pytest.mark.parametrize("kind, greatest, delta_t, lat, lon, duration", NAMED)
def test_the_named_eclipses(kind, greatest, delta_t, lat, lon, duration):
    rows = planete.solar_eclipses(greatest - 1, greatest + 1, delta_t=delta_t)
    assert rows.dtype == planete.SOLAR_ECLIPSE_DTYPE and rows.size == 1
    e = rows[0]
    assert e["kind"] == kind and e["central"]
    assert abs(e["jd"] - greatest) < 15 * SECOND
    assert e["ut"] == np.datetime64(round((e["jd"] - 2440587.5) * 86400), "s")
    assert abs(e["latitude"] - lat) < 0.3 and abs(e["longitude"] - lon) < 0.3
    assert abs(e["duration_s"] - duration) < 3
    assert e["delta_t"] == delta_t
    assert e["central_begin_jd"] < e["jd"] < e["central_end_jd"]


def test_four_years_and_the_almanac():
    start, end = planete.julian_day(2024, 1, 1), planete.julian_day(2028, 1, 1)
    rows = planete.solar_eclipses(start, end)
    assert list(rows["kind"]) == ["total", "annular", "partial", "partial", "annular", "total",
                                  "annular", "total"]
    assert np.all(np.diff(rows["jd"]) > 29)
    partial = rows["kind"] == "partial"
    assert np.isnan(rows["duration_s"][partial]).all() and np.isnan(rows["width_km"][partial]).all()
    assert (rows["width_km"][~partial] > 50).all()
    almanac = planete.almanac(start, end)
    solar = almanac[np.char.startswith(almanac["kind"], "solar_")]
    assert list(solar["ut"]) == list(rows["ut"])
    assert [k.split("_")[1] for k in solar["kind"]] == list(rows["kind"])
    assert set(solar["body"]) == {"sun"} and set(solar["other"]) == {"moon"}
    np.testing.assert_allclose(solar["value"], rows["magnitude"], atol=1e-7)


def test_local_circumstances():
    # Dallas in 2024, the reference's contacts C1, C2, maximum, C3, C4.
    dallas = [2460409.224519046955, 2460409.278282150161, 2460409.279617781285,
              2460409.280952872708, 2460409.335204299074]
    rows = planete.local_solar_eclipse(2460409, 2460410, 32.78, -96.80, 0.0, delta_t=69.074313)
    assert rows.dtype == planete.LOCAL_SOLAR_ECLIPSE_DTYPE and rows.size == 1
    r = rows[0]
    assert r["kind"] == "total" and r["seen"] and r["obscuration"] == 1.0
    got = [r[f"{c}_jd"] for c in ("c1", "c2", "maximum", "c3", "c4")]
    np.testing.assert_allclose(got, dallas, atol=10 * SECOND, rtol=0)
    assert (r["sun_altitude"] > 50).all() and np.isnan(r["sunrise_jd"]) and np.isnan(r["sunset_jd"])
    # Madrid sees the two of 2026-2027 that reach it, both partial: that of
    # 2026-08-12 just outside the path (the reference: magnitude 0.999407,
    # `local 2461260 2461270 40.42 -3.70 650`).
    madrid = planete.local_solar_eclipse(planete.julian_day(2026, 1, 1), planete.julian_day(2028, 1, 1),
                                         40.42, -3.70, 650.0)
    assert list(madrid["kind"]) == ["partial", "partial"]
    assert madrid["seen"].all() and np.isnan(madrid["c2_jd"]).all()
    assert abs(madrid["magnitude"][0] - 0.999407) < 0.002 and madrid["magnitude"][1] > 0.8


def test_the_path_and_the_antimeridian():
    path = planete.solar_eclipse_path(2461619.921, step_minutes=10)
    assert path.dtype == planete.ECLIPSE_PATH_DTYPE and path.size > 10
    inner = ~np.isnan(path["central_latitude"])
    assert (path["north_latitude"][inner] > path["central_latitude"][inner]).all()
    assert (path["south_latitude"][inner] < path["central_latitude"][inner]).all()
    assert np.isnan(path["central_latitude"][[0, -1]]).all()
    # The total eclipse of 2016-03-09 crosses the antimeridian; the
    # reference's central line (`line 2457456.5814699074 20`) on both sides.
    crossing = planete.solar_eclipse_path(2457456.58, step_minutes=5)
    lon = crossing["central_longitude"]
    jumps = np.abs(np.diff(lon[~np.isnan(lon)])) > 180
    assert jumps.sum() == 1
    for jd, lat_ref, lon_ref in [(2457456.625000000466, 21.905987, 170.100318),
                                 (2457456.638888889458, 26.522421, -177.757269)]:
        i = int(np.argmin(np.abs(crossing["jd"] - jd)))
        assert abs(crossing["jd"][i] - jd) < 1e-6
        assert abs(crossing["central_latitude"][i] - lat_ref) < 0.3
        assert abs(crossing["central_longitude"][i] - lon_ref) < 0.3
    runs = planete.plot.path_segments(crossing["central_latitude"], lon)
    assert len(runs) == 2
    assert all(np.abs(np.diff(r[1])).max() < 180 for r in runs)


def test_the_penumbra():
    # 2024-04-08 with the reference's Delta T: the partial eclipse's first
    # and last instants on the Earth (swe_sol_eclipse_when_glob tret[2],
    # tret[3]: 2460409.154361973517, 2460409.369543784764).
    rows = planete.solar_eclipse_penumbra(2460409.262, step_minutes=10, delta_t=69.074313)
    assert rows.dtype == planete.PENUMBRA_DTYPE
    assert abs(rows["jd"][0] - 2460409.154361973517) < 30 * SECOND
    assert abs(rows["jd"][-1] - 2460409.369543784764) < 30 * SECOND
    path = planete.solar_eclipse_path(2460409.262, step_minutes=10, delta_t=69.074313)
    both = np.intersect1d(rows["jd"], path["jd"][~np.isnan(path["north_latitude"])])
    assert both.size > 5
    for jd in both:
        p = rows[rows["jd"] == jd][0]
        u = path[path["jd"] == jd][0]
        assert np.isnan(p["north_latitude"]) or p["north_latitude"] > u["north_latitude"]
        assert np.isnan(p["south_latitude"]) or p["south_latitude"] < u["south_latitude"]
    assert (~np.isnan(rows["limb1_latitude"])).sum() > 10


def test_the_picture_and_the_refusals(tmp_path):
    figure = planete.plot.eclipse_path(np.datetime64("2027-08-02T10:07"), step_minutes=5)
    labels = [line.get_label() for line in figure.axes[0].get_lines()]
    assert {"central line", "greatest eclipse", "limits of the penumbra",
            "eclipse at sunrise or sunset"} <= set(labels)
    assert "6m23s" in figure.axes[0].get_title()
    figure.savefig(tmp_path / "path.png")
    assert (tmp_path / "path.png").stat().st_size > 10000
    with pytest.raises(ValueError):
        planete.solar_eclipses(planete.julian_day(900, 1, 1), planete.julian_day(901, 1, 1))
    with pytest.raises(ValueError):
        planete.solar_eclipses(2460410, 2460409)
    with pytest.raises(ValueError):
        planete.local_solar_eclipse(2460409, 2460410, 91.0, 0.0)
    with pytest.raises(ValueError):
        planete.solar_eclipse_path(2460420.0)  # no eclipse near
    assert planete.solar_eclipse_path(2460763.95).size == 0  # 2025-03-29, partial
