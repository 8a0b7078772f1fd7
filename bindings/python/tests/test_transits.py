"""transits() and occultations() as the package gives them: the transits of
2000-2030 and 2019-11-11 at a place against the DE431 reference, the
occultations of a year at a place against swe_lun_occult_when_loc, the
almanac's transit rows at the same instants, the refusals."""

import numpy as np
import pytest

import planete

SECOND = 1.0 / 86400.0
BUCHAREST = (44.43, 26.10, 80.0)


def test_the_transits_of_2000_to_2030_in_time_order():
    found = planete.transits(np.datetime64("2000-01-01"), np.datetime64("2031-01-01"))
    assert found.dtype == planete.TRANSIT_DTYPE
    assert [(p, str(t)[:10]) for p, t in zip(found["planet"], found["greatest_ut"])] == [
        ("mercury", "2003-05-07"), ("venus", "2004-06-08"), ("mercury", "2006-11-08"),
        ("venus", "2012-06-06"), ("mercury", "2016-05-09"), ("mercury", "2019-11-11")]
    assert not found["at_place"].any()
    assert np.isnan(found["sun_altitude_degrees"]).all()
    # The almanac's transit rows: the same instants and least distances.
    rows = planete.almanac(np.datetime64("2000-01-01"), np.datetime64("2031-01-01"),
                           kinds="transit", bodies=["mercury", "venus"])
    assert list(rows["ut"]) == list(found["greatest_ut"])
    np.testing.assert_allclose(rows["value"], found["least_separation_arcsec"], atol=1e-3)


def test_mercury_2019_at_bucharest_against_de431():
    # tools/accuracy/transit_reference, the line "1 2458799.14 44.43 26.10 80":
    # ΔT 69.349910 s; I, II, greatest, III, IV (JD UT), least 72.0989"; the
    # Sun's altitude at each contact (swe_azalt).
    found = planete.transits(2458790.0, 2458810.0, *BUCHAREST, delta_t=69.349910)
    assert len(found) == 1 and found["at_place"][0] and found["planet"][0] == "mercury"
    t = found[0]
    reference = [2458799.02455047, 2458799.02572194, 2458799.13857412, 2458799.25163624, 2458799.25281086]
    got = [t[f] for f in ("contact_1_jd", "contact_2_jd", "greatest_jd", "contact_3_jd", "contact_4_jd")]
    np.testing.assert_allclose(got, reference, atol=5 * SECOND, rtol=0)
    assert t["least_separation_arcsec"] == pytest.approx(72.0989, abs=0.1)
    np.testing.assert_allclose(t["sun_altitude_degrees"], [18.6842, 18.4925, -5.2523, -33.9136, -34.2121], atol=0.05)


def test_the_occultations_of_2008_at_bucharest_against_swe():
    # tools/accuracy/occultation_reference 2451544.5 2462502.5 44.43 26.10 80
    # (swe_lun_occult_when_loc, DE431): in 2008 Mars (2454597.041543),
    # Neptune (2454613.636822, 2454695.239153) and Venus (2454802.210519);
    # greatest within a minute with the library's ΔT.
    found = planete.occultations(np.datetime64("2008-01-01"), np.datetime64("2009-01-01"), *BUCHAREST)
    assert found.dtype == planete.OCCULTATION_DTYPE
    expected = [("mars", 2454597.041543), ("neptune", 2454613.636822),
                ("neptune", 2454695.239153), ("venus", 2454802.210519)]
    assert list(found["planet"]) == [p for p, _ in expected]
    np.testing.assert_allclose(found["greatest_jd"], [jd for _, jd in expected], atol=60 * SECOND, rtol=0)
    for o in found:
        assert o["first_contact_jd"] < o["greatest_jd"] < o["last_contact_jd"]
        assert o["disappearance_jd"] <= o["hidden_jd"] < o["uncovered_jd"] <= o["reappearance_jd"]
        assert not o["graze"]
        assert 0.0 <= o["moon_illuminated_fraction"] <= 1.0
        assert ((o["position_angle_degrees"] >= 0) & (o["position_angle_degrees"] < 360)).all()


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: planete.transits(2458799.0, 2458790.0), "reversed"),
        (lambda: planete.transits(2086290.0, 2086400.0), "precise theory's years"),
        (lambda: planete.transits(2458790.0, 2458810.0, lat=44.0), "lat and lon go together"),
        (lambda: planete.transits(2458790.0, 2458810.0, 91.0, 0.0), "lat"),
        (lambda: planete.occultations(2458790.0, 2458810.0, 0.0, 181.0), "lon"),
        (lambda: planete.occultations(2458790.0, 2458810.0, 0.0, 0.0, delta_t=1e9), "delta_t"),
        (lambda: planete.occultations(2458790.0, 2458810.0, [1.0, 2.0], 0.0), "one number"),
    ],
)
def test_refusals(call, message):
    with pytest.raises(ValueError, match=message):
        call()
