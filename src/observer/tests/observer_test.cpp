// Sidereal time, the observer's geocentre, the rotation to the horizon with
// the parallax, refraction, the Moon's parallax series, phase and
// elongation, each against Meeus's worked examples (Astronomical Algorithms,
// 2nd ed., 1998: 12.a and 12.b, 11.a, 16.a) or python3-ephem 4.1 figures
// (Debian's package, run by /usr/bin/python3); the ephem call is given
// beside each table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <planete/observer.hpp>

#include "common/distances.hpp"
#include "moon/moon_parallax.hpp"

namespace {

using namespace planete;

// Largest |got − want| of a table, printed so that a drift shows before it
// fails.
struct Largest {
    const char* what;
    double value = 0.0;
    void add(double difference) { value = std::fmax(value, std::fabs(difference)); }
    ~Largest() { std::printf("%s: largest difference %.3g\n", what, value); }
};

double angle_difference(double a, double b) { return std::remainder(a - b, 360.0); }

// Meeus, Astronomical Algorithms (1998), examples 12.a and 12.b: mean
// sidereal time at Greenwich on 1987 April 10 at 0h and at 19h21m UT.
TEST(SiderealTime, MeeusExamples) {
    struct Case {
        double jd;
        double hours, minutes, seconds;
    };
    const Case cases[] = {{2446895.5, 13, 10, 46.3668}, {2446896.30625, 8, 34, 57.0896}};
    Largest largest{"GMST, seconds of time"};
    for (const Case& c : cases) {
        const double want = (c.hours + c.minutes / 60.0 + c.seconds / 3600.0) * 15.0;
        const double got = greenwich_mean_sidereal_time(JulianDate{c.jd});
        largest.add(angle_difference(got, want) * 240.0);
        EXPECT_NEAR(angle_difference(got, want) * 240.0, 0.0, 1e-3) << "JD " << c.jd;
    }
}

// ephem's Observer(lon=0).sidereal_time() is apparent sidereal time; the
// equation of the equinoxes keeps it within 1.2 s of the mean time, over
// three centuries where a wrong coefficient of Tu would show by minutes.
TEST(SiderealTime, WithinTheEquationOfTheEquinoxesOfEphem) {
    struct Case {
        double jd;
        double apparent; // degrees
    };
    const Case cases[] = {{2415020.0, 279.69537112806}, {2488070.0, 281.2318924463074}};
    for (const Case& c : cases) {
        const double got = greenwich_mean_sidereal_time(JulianDate{c.jd});
        EXPECT_NEAR(angle_difference(got, c.apparent) * 240.0, 0.0, 1.2) << "JD " << c.jd;
    }
}

TEST(SiderealTime, LocalTimeAndHourAngle) {
    const JulianDate jd{2446896.30625};
    const double gmst = greenwich_mean_sidereal_time(jd);
    EXPECT_NEAR(local_sidereal_time(jd, -77.0), gmst - 77.0, 1e-9);
    EXPECT_NEAR(local_sidereal_time(jd, 300.0), gmst + 300.0 - 360.0, 1e-9);
    // West of the meridian positive, in [−180, 180).
    EXPECT_DOUBLE_EQ(hour_angle(90.0, 4.0), 30.0);
    EXPECT_DOUBLE_EQ(hour_angle(10.0, 23.0), 25.0);
    EXPECT_DOUBLE_EQ(hour_angle(350.0, 1.0), -25.0);
    EXPECT_DOUBLE_EQ(hour_angle(0.0, 12.0), -180.0);
}

// Meeus example 11.a: Palomar, φ = 33°21′22″, 1706 m.
TEST(ObserverGeocentre, MeeusPalomar) {
    const ObserverPlace palomar{33.0 + 21.0 / 60.0 + 22.0 / 3600.0, -116.8625, 1706.0};
    const ObserverGeocentre g = observer_geocentre(palomar);
    EXPECT_NEAR(g.rho_sin_phi, 0.546861, 1e-6);
    EXPECT_NEAR(g.rho_cos_phi, 0.836339, 1e-6);
    // At the poles and on the equator, at sea level: b/a and 1.
    EXPECT_NEAR(observer_geocentre(ObserverPlace{90.0, 0.0, 0.0}).rho_sin_phi, 1.0 - 1.0 / 298.257,
                1e-12);
    EXPECT_NEAR(observer_geocentre(ObserverPlace{0.0, 0.0, 0.0}).rho_cos_phi, 1.0, 1e-15);
}

// ephem's own apparent geocentric place (g_ra, g_dec), earth_distance and
// apparent local sidereal time fed to sky_place must give ephem's
// topocentric altitude and azimuth (pressure 0): the parallax and the
// rotation to the horizon alone, free of the differences of the theories.
//   o = ephem.Observer(); o.lat, o.lon, o.elevation = ...; o.pressure = 0
//   o.date = ...; b = ephem.Moon(); b.compute(o)
//   o.sidereal_time(), b.g_ra, b.g_dec, b.earth_distance, b.alt, b.az
// Dates: 2000/1/1 12:00, 2003/8/28 3:17, 1987/4/10 19:21, 2024/3/15 22:30 UT.
// For the Moon ephem's topocentric place moves by a parallax 0.984 to 1.014
// times the one of its own earth_distance (measured on five dates, e.g.
// (m.dec − m.g_dec) against the shift of this geometry), so the Moon is held
// to 1.5 % of its parallax shift; the Sun and Mars to ephem's rounding.
TEST(SkyPlace, EphemTopocentricAltitudeAndAzimuth) {
    struct Case {
        const char* name;
        double latitude, longitude, height;
        double lst;               // degrees
        double ra, dec, distance; // hours, degrees, AU
        double altitude, azimuth; // degrees
    };
    // clang-format off
    const Case cases[] = {
        {"Cluj moon", 46.77, 23.59, 360.0, 304.047069624, 14.830144554, -10.900661747811, 0.002692199, -3.1674972, 256.4533313},
        {"Cluj sun", 46.77, 23.59, 360.0, 304.047069624, 18.751899713, -23.032417666549, 0.983315051, 17.2235787, 201.8936436},
        {"Cluj mars", 46.77, 23.59, 360.0, 304.047069624, 22.034461358, -13.182424462416, 1.849588513, 25.5177404, 151.2560418},
        {"Longyearbyen moon", 78.22, 15.65, 0.0, 40.838617493, 10.877166166, 12.381148782210, 0.002497986, 4.9589355, 56.0843123},
        {"Longyearbyen sun", 78.22, 15.65, 0.0, 40.838617493, 10.419861561, 9.886831740682, 1.010272384, 4.6798582, 63.1840446},
        {"Longyearbyen mars", 78.22, 15.65, 0.0, 40.838617493, 22.635369891, -15.771038713516, 0.372761518, -9.8957121, 238.9729648},
        {"Sydney moon", -33.87, 151.21, 58.0, 279.946887464, 10.860576009, 10.223469051754, 0.002644241, -28.8724152, 263.3624228},
        {"Sydney sun", -33.87, 151.21, 58.0, 279.946887464, 1.255441125, 7.968243946660, 1.001901388, -11.7883720, 88.2522527},
        {"Sydney mars", -33.87, 151.21, 58.0, 279.946887464, 4.081306530, 21.693651530366, 2.144235849, -53.8895983, 99.4797313},
        {"Quito moon", -0.18, -78.47, 2850.0, 73.043398893, 4.572594732, 26.346493652858, 0.002507743, 62.6878450, 351.1421562},
        {"Quito sun", -0.18, -78.47, 2850.0, 73.043398893, 23.744857202, -1.657428583944, 0.994720459, 13.1267553, 268.3400735},
        {"Quito mars", -0.18, -78.47, 2850.0, 73.043398893, 21.813787335, -14.437001285868, 2.152255058, -15.2785065, 254.9709890},
    };
    // clang-format on
    Largest largest{"topocentric altitude and azimuth, arcseconds"};
    for (const Case& c : cases) {
        const ObserverPlace place{c.latitude, c.longitude, c.height};
        const SkyPlace sky = sky_place(EquatorialPosition{c.ra, c.dec}, c.distance, c.lst, place,
                                       observer_geocentre(place), no_atmosphere);
        const double d_alt = (sky.geometric_altitude - c.altitude) * 3600.0;
        const double d_az = angle_difference(sky.azimuth, c.azimuth) * 3600.0 *
                            std::cos(c.altitude * 3.141592653589793 / 180.0);
        largest.add(d_alt);
        largest.add(d_az);
        const double parallax = std::asin(earth_radius_km / (c.distance * astronomical_unit_km)) *
                                180.0 / 3.141592653589793 * 3600.0;
        const double bound = c.distance < 0.01 ? 0.015 * parallax : 2.0;
        EXPECT_NEAR(d_alt, 0.0, bound) << c.name;
        EXPECT_NEAR(d_az, 0.0, bound) << c.name;
        EXPECT_EQ(sky.altitude, sky.geometric_altitude) << c.name;
    }
}

TEST(SkyPlace, ParallaxLowersTheMoonAndMovesItsRightAscension) {
    // The Moon at 60 Earth radii on the meridian of an equatorial observer,
    // on the celestial equator: overhead, no parallax; on the horizon (hour
    // angle 90°), lowered by atan(1/60) (the horizontal parallax asin(1/60)
    // is that of a body on the observer's own horizon).
    const ObserverPlace equator{0.0, 0.0, 0.0};
    const ObserverGeocentre g = observer_geocentre(equator);
    const double distance = 60.0 * earth_radius_km / astronomical_unit_km;
    const SkyPlace overhead =
        sky_place(EquatorialPosition{6.0, 0.0}, distance, 90.0, equator, g, no_atmosphere);
    EXPECT_NEAR(overhead.geometric_altitude, 90.0, 1e-9);
    EXPECT_NEAR(overhead.distance, 59.0 * earth_radius_km / astronomical_unit_km, 1e-12);
    const SkyPlace setting =
        sky_place(EquatorialPosition{0.0, 0.0}, distance, 90.0, equator, g, no_atmosphere);
    const double parallax = std::atan(1.0 / 60.0) * 180.0 / 3.141592653589793;
    EXPECT_NEAR(setting.geometric_altitude, -parallax, 1e-9);
    EXPECT_NEAR(setting.azimuth, 270.0, 1e-9);
    EXPECT_NEAR(setting.hour_angle, 90.0 + parallax, 1e-9);
    EXPECT_NEAR(setting.right_ascension, -parallax / 15.0 + 24.0, 1e-9);
}

// Refraction at the geometric altitude, arcminutes, with ephem's for the
// same air: its altitude of the Sun over Quito on 2000-03-20 with
// o.pressure = 1010, o.temp = 10 less that with o.pressure = 0. ephem uses
// a model of its own; Saemundsson's stays within 0.35' of it at the
// horizon and 0.2' above 2°.
TEST(Refraction, AgainstEphem) {
    struct Case {
        double altitude;   // geometric, degrees
        double refraction; // arcminutes
    };
    const Case cases[] = {
        {-0.319193, 31.5835}, {0.014207, 28.5474}, {0.514306, 24.6904}, {2.014605, 16.8159},
        {5.015206, 9.5248},   {10.016221, 5.2264}, {20.018289, 2.6503}, {44.981888, 0.9680},
        {69.986339, 0.3524},  {79.652696, 0.1766},
    };
    Largest largest{"refraction against ephem, arcminutes"};
    for (const Case& c : cases) {
        const double got = refraction(c.altitude, standard_atmosphere) * 60.0;
        largest.add(got - c.refraction);
        EXPECT_NEAR(got, c.refraction, c.altitude < 2.0 ? 0.35 : 0.2) << "altitude " << c.altitude;
    }
    // 1030 hPa and −20 °C at 2.181305°: ephem gives 18.3114'.
    EXPECT_NEAR(refraction(2.1813045812609047, Atmosphere{1030.0, -20.0}) * 60.0, 18.3114, 0.25);
}

TEST(Refraction, MeeusExampleAndTheHorizonRule) {
    // Meeus example 16.a: Bennett's refraction at the apparent altitude 0.5°
    // is 28.754'; Saemundsson's at the geometric altitude beneath agrees to
    // 0.1'.
    EXPECT_NEAR(refraction(0.5 - 28.754 / 60.0, standard_atmosphere) * 60.0, 28.754, 0.1);
    // The rule of the Astronomical Almanac's risings and settings: a body 34'
    // below the geometric horizon appears on it.
    const double h = -34.0 / 60.0;
    EXPECT_NEAR((h + refraction(h, standard_atmosphere)) * 60.0, 0.0, 0.5);
    // Nothing at the zenith; nothing without air.
    EXPECT_NEAR(refraction(90.0, standard_atmosphere), 0.0, 1e-6);
    EXPECT_EQ(refraction(10.0, no_atmosphere), 0.0);
}

// The air of the defaults and the extremes the programs accept.
constexpr Atmosphere refraction_airs[] = {
    standard_atmosphere, {1200.0, -100.0}, {1200.0, 60.0}, {1.0, 60.0}};

TEST(Refraction, BelowTheHorizonContinuousAndFading) {
    // Saemundsson's value above −1°, a straight fall to 0 at −6°, nothing
    // below: the apparent altitude rises with the geometric one everywhere.
    for (const Atmosphere& air : refraction_airs) {
        const double held = refraction(refraction_fade_top, air);
        double previous = -91.0;
        for (double h = -90.0; h <= 90.0; h += 0.001) {
            const double apparent = h + refraction(h, air);
            ASSERT_GT(apparent, previous) << "altitude " << h << ", " << air.pressure << " hPa";
            previous = apparent;
        }
        // Continuous at both ends of the fade, linear between them.
        EXPECT_NEAR(refraction(-1.0 - 1e-9, air), held, 1e-9);
        EXPECT_NEAR(refraction(-1.0 + 1e-9, air), held, 1e-9);
        EXPECT_NEAR(refraction(-6.0 + 1e-9, air), 0.0, 1e-9);
        EXPECT_NEAR(refraction(-3.5, air), held / 2.0, 1e-12);
        EXPECT_NEAR(refraction(-2.0, air), held * 4.0 / 5.0, 1e-12);
        // Nothing at the twilight levels and below.
        for (const double h : {-6.0, -6.0001, -12.0, -18.0, -45.0, -90.0}) {
            EXPECT_EQ(refraction(h, air), 0.0) << "altitude " << h;
        }
    }
}

// Above −1° the formula itself, as it stood before the fade: its steps 1,
// 2 and 4 written out here again.
TEST(Refraction, AboveMinusOneDegreeTheFormulaAlone) {
    constexpr double pi = 3.141592653589793;
    Largest largest{"refraction above -1 degree against the formula, degrees"};
    for (const Atmosphere& air : refraction_airs) {
        for (double h = -1.0; h <= 90.0; h += 0.01) {
            const double arcmin = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * pi / 180.0) + 0.0019279;
            const double want = std::max(arcmin, 0.0) * (air.pressure / 1010.0) *
                                (283.0 / (273.0 + air.temperature)) / 60.0;
            const double got = refraction(h, air);
            largest.add(got - want);
            ASSERT_NEAR(got, want, 1e-12) << "altitude " << h;
        }
    }
    // The value held at −1° for the usual air: 38.8'.
    EXPECT_NEAR(refraction(-1.0, standard_atmosphere) * 60.0, 38.797, 0.001);
}

// The Moon's horizontal parallax against ephem's distance:
//   m = ephem.Moon(); m.compute(date)
//   degrees(asin(6378.14 / (m.earth_distance * 149597870.7)))
// The almanac states 0.003° for its series over 1950-2050.
TEST(MoonParallax, AgainstEphemDistance) {
    struct Case {
        double jd;
        double parallax; // degrees
    };
    const Case cases[] = {
        {2433447.75, 0.908150},   {2451545.0, 0.908076}, {2451564.697222, 1.013009},
        {2460385.4375, 0.959624}, {2470171.5, 0.923601}, {2415020.5, 0.992043},
    };
    Largest largest{"Moon's horizontal parallax, degrees"};
    for (const Case& c : cases) {
        const double got = moon_horizontal_parallax(JulianDate{c.jd});
        largest.add(got - c.parallax);
        EXPECT_NEAR(got, c.parallax, 0.003) << "JD " << c.jd;
    }
    const double d = moon_distance(JulianDate{2451545.0}) * astronomical_unit_km;
    EXPECT_NEAR(d, earth_radius_km / std::sin(0.908076 * 3.141592653589793 / 180.0), 1200.0);
}

// Records made of ephem's places (g_ra, g_dec, earth_distance), so that the
// phase and elongation routine is judged on its own:
//   s = ephem.Sun(); s.compute(date); m = ephem.Moon(); m.compute(date)
//   m.moon_phase (the illuminated fraction), degrees(m.elong) (signed,
//   east positive).
// 2000/1/6 18:14 (new), 1/14 13:34 (first quarter), 1/21 4:41 (full, the
// eclipse), 1/28 7:57 (last quarter), 2024/3/15 22:30, and Meeus's example
// 48.a date 1992/4/12 0h (he finds k = 0.6786). The Moon's distance is the
// parallax series' (0.2 % from ephem's), which moves the fraction by up to
// 0.001.
TEST(Phase, MoonAgainstEphem) {
    struct Case {
        double jd;
        double sun_ra, sun_dec, sun_distance;
        double moon_ra, moon_dec;
        double fraction;
        double elongation; // signed
    };
    // clang-format off
    const Case cases[] = {
        {2451550.259722, 19.137823489, -22.510349258, 0.983346462, 19.124473349, -20.895914953, 0.000212, -1.625238},
        {2451558.065278, 19.703690800, -21.361050905, 0.983578801, 1.589971354, 4.347561875, 0.501947, 89.992584},
        {2451564.695139, 20.175686947, -20.055956819, 0.984015048, 8.171483251, 19.761348920, 0.999994, 179.699509},
        {2451571.831250, 20.673500874, -18.345263025, 0.984783292, 14.471339334, -9.071840296, 0.501373, -90.003288},
        {2460385.437500, 23.744857202, -1.657428584, 0.994730115, 4.572594732, 26.346493653, 0.373312, 75.056389},
        {2448724.500000, 1.377231520, 8.696702067, 1.002497792, 8.979818397, 13.765101568, 0.679044, 110.795677},
    };
    // clang-format on
    Largest largest{"Moon's illuminated fraction"};
    for (const Case& c : cases) {
        InstantRecord record{};
        record.sun = EquatorialPosition{c.sun_ra, c.sun_dec};
        record.sun_distance = c.sun_distance;
        record.moon = EquatorialPosition{c.moon_ra, c.moon_dec};
        PhaseRecord phases{};
        phase_and_elongation(JulianDate{c.jd}, record, phases);
        largest.add(phases.moon.illuminated_fraction - c.fraction);
        EXPECT_NEAR(phases.moon.illuminated_fraction, c.fraction, 0.002) << "JD " << c.jd;
        EXPECT_NEAR(phases.moon.elongation, std::fabs(c.elongation), 0.01) << "JD " << c.jd;
        // At new and full moon east and west are a matter of a few arcminutes
        // of latitude and of definition; elsewhere they must agree.
        if (std::fabs(c.elongation) > 5.0 && std::fabs(c.elongation) < 175.0) {
            EXPECT_EQ(phases.moon.waxing, c.elongation > 0.0) << "JD " << c.jd;
        }
        EXPECT_NEAR(std::cos(phases.moon.phase_angle * 3.141592653589793 / 180.0),
                    2.0 * c.fraction - 1.0, 0.004)
            << "JD " << c.jd;
    }
}

// Planets from ephem's places (b.g_ra, b.g_dec, b.earth_distance) on
// 2000/1/1 12:00 and 2024/3/15 22:30: the elongation degrees(b.elong)
// (negative west, the morning sky; ephem forms it in its own frame, within
// 0.01° of the angle between the places) and the diameter b.size
// (arcseconds, from ephem's own radii: within 1 % of the IAU ones but for
// Venus, whose radius there is some 85 km larger, 1.4 %).
TEST(Phase, PlanetsAgainstEphem) {
    struct Case {
        double jd;
        PlanetIndex p;
        double ra, dec, distance;
        double elongation; // signed, degrees
        double size;       // arcseconds
    };
    struct SunCase {
        double jd, ra, dec, distance;
    };
    const SunCase suns[] = {{2451545.0, 18.751899713, -23.032417667, 0.983327806},
                            {2460385.4375, 23.744857202, -1.657428584, 0.994730115}};
    // clang-format off
    const Case cases[] = {
        {2451545.0, PlanetIndex::mercury, 18.138318517, -24.418908198, 1.415528536, -8.53742, 4.761},
        {2451545.0, PlanetIndex::venus, 15.992859114, -18.448937487, 1.137694001, -38.85069, 14.872},
        {2451545.0, PlanetIndex::mars, 22.034461358, -13.182424462, 1.849606872, 47.60164, 5.061},
        {2451545.0, PlanetIndex::jupiter, 1.591190044, 8.594293267, 4.621137619, 104.87323, 42.574},
        {2451545.0, PlanetIndex::saturn, 2.584359653, 12.614767531, 8.652755737, 119.98796, 19.138},
        {2451545.0, PlanetIndex::uranus, 21.164996973, -17.020272223, 20.727191925, 34.44482, 3.400},
        {2451545.0, PlanetIndex::neptune, 20.362208888, -19.213166133, 31.024427414, 22.82498, 2.201},
        {2460385.4375, PlanetIndex::mercury, 0.639720256, 4.774228955, 1.134340763, 14.87317, 5.942},
        {2460385.4375, PlanetIndex::venus, 22.484438820, -10.791856712, 1.565571904, -20.87775, 10.808},
        {2460385.4375, PlanetIndex::mars, 21.813787335, -14.437001286, 2.152243853, -31.33632, 4.349},
        {2460385.4375, PlanetIndex::jupiter, 2.790856919, 15.230616450, 5.607785702, 48.22931, 35.083},
        {2460385.4375, PlanetIndex::saturn, 22.918405415, -8.679854822, 10.677755356, -14.19683, 15.509},
        {2460385.4375, PlanetIndex::uranus, 3.181255769, 17.495824458, 20.165899277, 54.25285, 3.495},
        {2460385.4375, PlanetIndex::neptune, 23.867182476, -2.189225053, 30.895963669, 1.90926, 2.210},
    };
    // clang-format on
    Largest largest{"planet elongation, degrees"};
    for (const Case& c : cases) {
        const SunCase& sun = suns[c.jd == suns[0].jd ? 0 : 1];
        InstantRecord record{};
        record.sun = EquatorialPosition{sun.ra, sun.dec};
        record.sun_distance = sun.distance;
        record.planets[c.p] = EquatorialPosition{c.ra, c.dec};
        record.geometry[c.p] = PlanetGeometry{1.0, c.distance, 60.0};
        PhaseRecord phases{};
        phase_and_elongation(JulianDate{c.jd}, record, phases);
        const PlanetAspect& aspect = phases.planets[c.p];
        largest.add(aspect.elongation - std::fabs(c.elongation));
        EXPECT_NEAR(aspect.elongation, std::fabs(c.elongation), 0.01)
            << "planet " << static_cast<int>(c.p);
        EXPECT_EQ(aspect.east, c.elongation > 0.0) << "planet " << static_cast<int>(c.p);
        EXPECT_NEAR(aspect.illuminated_fraction, 0.75, 1e-12) << "planet " << static_cast<int>(c.p);
        EXPECT_NEAR(phases.apparent_diameter[static_cast<Body>(c.p)] * 3600.0 / c.size, 1.0,
                    c.p == PlanetIndex::venus ? 0.015 : 0.01)
            << "planet " << static_cast<int>(c.p);
    }
}

// ephem's sizes of the Sun and the Moon on 2000/1/1 12:00 (s.size, m.size,
// arcseconds) from the whole chain: the Sun's distance from compute_instant,
// the Moon's from the parallax series.
TEST(Phase, SunAndMoonDiameters) {
    InstantRecord record{};
    const Status status = compute_instant(JulianDate{2451545.0}, WarningSink{}, record);
    ASSERT_TRUE(status.ok());
    PhaseRecord phases{};
    phase_and_elongation(JulianDate{2451545.0}, record, phases);
    EXPECT_NEAR(phases.apparent_diameter[Body::sun] * 3600.0, 1951.80, 1.0);
    EXPECT_NEAR(phases.apparent_diameter[Body::moon] * 3600.0, 1783.58, 6.0);
}

} // namespace
