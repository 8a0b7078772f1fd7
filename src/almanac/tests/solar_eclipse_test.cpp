// The eclipses of the Sun from the public header, against written-down
// reference values.
//
// The reference: Debian's Swiss Ephemeris 2.10.03 (libswe-dev, the
// DE431-derived files of swe-basic-data), through
// tools/accuracy/solar_eclipse_reference_probe:
//   global 2415020.5 2488434.5   swe_sol_eclipse_when_glob from 1900-01-01,
//                                swe_sol_eclipse_where at each greatest
//                                eclipse, _when_loc there for the duration,
//                                swe_deltat_ex for its ΔT (given to planete
//                                below, so that the geometry is compared);
//   local FIRST LAST LAT LON H   swe_sol_eclipse_when_loc at the place.
// The path's widths and γ are the Five Millennium Canon's (Espenak & Meeus,
// NASA/TP-2006-214141), which the Swiss Ephemeris does not give.
#include <limits>
#include <planete/solar_eclipse.hpp>

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

using planete::AlmanacChunk;
using planete::JulianDate;
using planete::LocalContact;
using planete::LocalEclipseKind;
using planete::LocalSolarEclipse;
using planete::SolarEclipse;
using planete::SolarEclipseKind;
using planete::TheoryChoice;

constexpr double second = 1.0 / 86400.0;

TheoryChoice with_delta_t(double seconds) {
    return TheoryChoice{planete::Theory::precise, seconds, planete::Frame::apparent};
}

// The great-circle angle between two places, degrees.
double angle(double lat1, double lon1, double lat2, double lon2) {
    const double r = 3.14159265358979323846 / 180.0;
    const double c = std::sin(lat1 * r) * std::sin(lat2 * r) +
                     std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon1 - lon2) * r);
    return std::acos(std::fmin(1.0, c)) / r;
}

std::vector<SolarEclipse> eclipses(double start, double end, const TheoryChoice& choice,
                                   std::size_t room) {
    std::vector<SolarEclipse> found;
    std::vector<SolarEclipse> buffer(room);
    AlmanacChunk chunk{0, JulianDate{start}, false};
    while (!chunk.complete) {
        const planete::Status status =
            planete::solar_eclipses(chunk.resume, JulianDate{end}, choice, buffer, chunk);
        EXPECT_TRUE(status.ok());
        if (!status.ok()) {
            break;
        }
        found.insert(found.end(), buffer.begin(),
                     buffer.begin() + static_cast<std::ptrdiff_t>(chunk.count));
    }
    return found;
}

struct Named {
    const char* name;
    SolarEclipseKind kind;
    double greatest; // the reference's, UT
    double delta_t;  // the reference's, s
    double latitude;
    double longitude;
    double magnitude; // the reference's (NASA's definition, attr[8])
    double duration;  // the reference's at its place of greatest eclipse, s
    double gamma;     // the Canon's
    double width;     // the Canon's, km
};

// solar_eclipse_reference_probe global 2415020.5 2488434.5, the five lines.
constexpr std::array<Named, 5> named = {{
    {"2017-08-21", SolarEclipseKind::total, 2457987.267728503328, 68.847819, 36.953028, -87.659356,
     1.031476, 160.12, 0.4367, 115.0},
    {"2023-10-14", SolarEclipseKind::annular, 2460232.249668011907, 69.117294, 11.369853,
     -83.110268, 0.952828, 316.98, 0.3753, 187.0},
    {"2024-04-08", SolarEclipseKind::total, 2460409.262041421607, 69.074313, 25.285525, -104.154190,
     1.057476, 268.03, 0.3431, 198.0},
    {"2027-02-06", SolarEclipseKind::annular, 2461443.166422400158, 68.800000, -31.290573,
     -48.476709, 0.928871, 470.74, -0.2952, 282.0},
    {"2027-08-02", SolarEclipseKind::total, 2461619.921311907005, 68.800000, 25.492845, 33.167984,
     1.079981, 382.57, 0.1421, 258.0},
}};

// Kind, greatest eclipse within 15 s, its place within 0.3°, the central
// duration within 3 s and the magnitude within 0.002 of the reference's;
// γ within 0.001 and the width within 2 km of the Canon's.
TEST(SolarEclipses, TheNamedOnesAsTheReferenceGivesThem) {
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        const std::vector<SolarEclipse> found =
            eclipses(n.greatest - 1.0, n.greatest + 1.0, with_delta_t(n.delta_t), 4);
        ASSERT_EQ(found.size(), 1u);
        const SolarEclipse& e = found[0];
        EXPECT_EQ(e.kind, n.kind);
        EXPECT_TRUE(e.central);
        EXPECT_EQ(e.delta_t, n.delta_t);
        EXPECT_NEAR(e.greatest.days, n.greatest, 15.0 * second);
        EXPECT_EQ(e.greatest.days, std::round((e.greatest.days + 0.5) * 86400.0) / 86400.0 - 0.5);
        EXPECT_LT(angle(e.latitude, e.longitude, n.latitude, n.longitude), 0.3);
        EXPECT_NEAR(e.duration, n.duration, 3.0);
        EXPECT_NEAR(e.magnitude, n.magnitude, 0.002);
        EXPECT_NEAR(e.gamma, n.gamma, 0.001);
        EXPECT_NEAR(e.width, n.width, 2.0);
        EXPECT_GT(e.sun_altitude, 20.0);
        // The central line begins and ends within three hours of greatest.
        EXPECT_LT(e.central_begin.days, e.greatest.days);
        EXPECT_GT(e.central_end.days, e.greatest.days);
        EXPECT_LT(e.central_end.days - e.central_begin.days, 0.25);
    }
}

// 1900-2100 with the library's ΔT: the reference finds 454 eclipses, 155
// partial, 144 annular, 140 total, 15 hybrid. Two of its hybrids are
// annular here, those of 1927-01-03 and 1948-05-09, magnitudes 0.99945 and
// 0.99991 at greatest eclipse (the reference's 0.99925 and 0.99969): the
// reference's Moon, one radius for both shadows, is larger than the Canon's
// umbral k, and its umbra reaches the ground where this one does not.
TEST(SolarEclipses, TwoCenturiesEveryOneOnceWithTheReferencesKinds) {
    const double start = 2415020.5; // 1900-01-01 0h UT
    const double end = 2488434.5;   // 2101-01-01
    const std::vector<SolarEclipse> found = eclipses(start, end, TheoryChoice{}, 64);
    ASSERT_EQ(found.size(), 454u);
    std::array<int, 4> kinds{};
    for (std::size_t k = 0; k < found.size(); ++k) {
        ++kinds[static_cast<std::size_t>(found[k].kind)];
        if (k > 0) {
            // Six lunations apart at least, but the pairs one lunation apart.
            EXPECT_GT(found[k].greatest.days - found[k - 1].greatest.days, 29.0);
        }
        EXPECT_EQ(std::isnan(found[k].width), !found[k].central);
        EXPECT_LT(std::fabs(found[k].gamma), 1.6);
    }
    EXPECT_EQ(kinds[0], 155);     // partial
    EXPECT_EQ(kinds[1], 144 + 2); // annular: the two borderline hybrids
    EXPECT_EQ(kinds[2], 140);     // total
    EXPECT_EQ(kinds[3], 15 - 2);  // hybrid
}

// A buffer of one eclipse resumed gives the eclipses of a larger one, and
// the span cut anywhere gives them once; refusals leave the chunk empty.
TEST(SolarEclipses, TheBufferResumesAndTheRefusals) {
    const double start = 2460310.5; // 2024-01-01
    const double end = 2461771.5;   // 2028-01-01
    const std::vector<SolarEclipse> whole = eclipses(start, end, TheoryChoice{}, 16);
    const std::vector<SolarEclipse> one = eclipses(start, end, TheoryChoice{}, 1);
    ASSERT_EQ(whole.size(), 8u); // 2024-04-08 ... 2027-08-02, two a year
    ASSERT_EQ(one.size(), whole.size());
    const double cut = 2461443.166; // within the day of the eclipse of 2027-02-06
    std::vector<SolarEclipse> parts = eclipses(start, cut, TheoryChoice{}, 16);
    const std::vector<SolarEclipse> rest = eclipses(cut, end, TheoryChoice{}, 16);
    parts.insert(parts.end(), rest.begin(), rest.end());
    ASSERT_EQ(parts.size(), whole.size());
    for (std::size_t k = 0; k < whole.size(); ++k) {
        EXPECT_EQ(one[k].greatest.days, whole[k].greatest.days);
        EXPECT_EQ(one[k].magnitude, whole[k].magnitude);
        EXPECT_EQ(parts[k].greatest.days, whole[k].greatest.days);
    }
    std::array<SolarEclipse, 2> room{};
    AlmanacChunk chunk{};
    const double nan = std::nan("");
    for (const std::array<double, 2>& span :
         {std::array<double, 2>{nan, end},
          std::array<double, 2>{start, std::numeric_limits<double>::infinity()},
          std::array<double, 2>{2086000.0, 2087000.0}}) {
        const planete::Status status = planete::solar_eclipses(
            JulianDate{span[0]}, JulianDate{span[1]}, TheoryChoice{}, room, chunk);
        EXPECT_EQ(status.fault, planete::FaultNumber::argument_refused);
        EXPECT_EQ(status.location.routine, 0x0711);
        EXPECT_EQ(status.location.step, 1);
        EXPECT_EQ(chunk.count, 0u);
        EXPECT_FALSE(chunk.complete);
    }
    EXPECT_EQ(planete::solar_eclipses(JulianDate{start}, JulianDate{end}, TheoryChoice{},
                                      std::span<SolarEclipse>{}, chunk)
                  .fault,
              planete::FaultNumber::argument_refused);
}

bool collect(void* context, const planete::AlmanacEvent& event) {
    static_cast<std::vector<planete::AlmanacEvent>*>(context)->push_back(event);
    return true;
}

// The almanac lists the eclipses of solar_eclipses (the library's ΔT) under
// either theory, to the second, at the end of the kinds, the Sun's and the
// Moon's, with the magnitude as value; without the Sun among the bodies,
// none.
TEST(SolarEclipses, TheAlmanacListsThemUnderEitherTheory) {
    const double start = 2460310.5; // 2024-01-01
    const double end = 2461771.5;   // 2028-01-01
    const std::vector<SolarEclipse> wanted = eclipses(start, end, TheoryChoice{}, 16);
    const std::array<planete::AlmanacKind, 4> kinds = {
        planete::AlmanacKind::solar_partial_eclipse, planete::AlmanacKind::solar_annular_eclipse,
        planete::AlmanacKind::solar_total_eclipse, planete::AlmanacKind::solar_hybrid_eclipse};
    for (const TheoryChoice& choice : {TheoryChoice{}, with_delta_t(std::nan(""))}) {
        for (const bool sun : {true, false}) {
            planete::AlmanacSelection selection = planete::almanac_everything();
            selection.bodies[planete::Body::sun] = sun;
            std::vector<planete::AlmanacEvent> events;
            ASSERT_TRUE(planete::almanac_events(JulianDate{start}, JulianDate{end}, selection,
                                                choice, planete::AlmanacSink{collect, &events})
                            .ok());
            std::vector<planete::AlmanacEvent> solar;
            for (const planete::AlmanacEvent& e : events) {
                if (static_cast<int>(e.kind) >=
                    static_cast<int>(planete::AlmanacKind::solar_partial_eclipse)) {
                    solar.push_back(e);
                } else {
                    EXPECT_TRUE(std::isnan(e.solar.magnitude));
                }
            }
            ASSERT_EQ(solar.size(), sun ? wanted.size() : 0u);
            for (std::size_t k = 0; k < solar.size(); ++k) {
                EXPECT_EQ(solar[k].kind, kinds[static_cast<std::size_t>(wanted[k].kind)]);
                EXPECT_EQ(solar[k].body, planete::Body::sun);
                EXPECT_EQ(solar[k].other, planete::Body::moon);
                EXPECT_EQ(solar[k].time.days, wanted[k].greatest.days);
                // The searches of greatest eclipse begin at different new
                // moons: the same figures to 1e-7, not to the bit.
                EXPECT_NEAR(solar[k].value, wanted[k].magnitude, 1e-7);
                EXPECT_NEAR(solar[k].solar.gamma, wanted[k].gamma, 1e-7);
                EXPECT_TRUE(std::isnan(solar[k].eclipse.gamma));
            }
        }
    }
    EXPECT_STREQ(planete::almanac_kind_identifiers[static_cast<std::size_t>(kinds[2])],
                 "solar_total_eclipse");
}

// The path of 2024-04-08 every 30 minutes (the reference's ΔT): the central
// line within 15 km of the reference's (the Moon's 3″ rms are 6 km; the line
// runs faster at its low-Sun ends) (solar_eclipse_reference_probe line
// 2460409.262041421607 30, swe_sol_eclipse_where), between the two limits;
// the width between the limits near greatest eclipse; the ends at the limb
// (no central point); a buffer of two points resumed gives the same points.
TEST(SolarEclipsePath, TheCentralLineOf2024AndItsLimits) {
    struct Point {
        double jd;
        double latitude;
        double longitude;
    };
    constexpr std::array<Point, 6> reference = {{
        {2460409.208333333023, 1.702190, -129.717852},
        {2460409.229166666511, 11.431574, -117.237098},
        {2460409.250000000000, 20.309801, -108.791184},
        {2460409.270833333489, 28.881850, -100.534369},
        {2460409.291666666977, 37.314241, -89.783852},
        {2460409.312500000466, 45.355759, -71.294168},
    }};
    const TheoryChoice choice = with_delta_t(69.074313);
    const std::vector<SolarEclipse> found = eclipses(2460409.0, 2460410.0, choice, 1);
    ASSERT_EQ(found.size(), 1u);
    const auto path = [&](std::size_t room) {
        std::vector<planete::EclipsePathPoint> points;
        std::vector<planete::EclipsePathPoint> buffer(room);
        AlmanacChunk chunk{0, JulianDate{-std::numeric_limits<double>::infinity()}, false};
        while (!chunk.complete) {
            EXPECT_TRUE(planete::solar_eclipse_path(found[0], 30.0 / 1440.0, chunk.resume, choice,
                                                    buffer, chunk)
                            .ok());
            points.insert(points.end(), buffer.begin(),
                          buffer.begin() + static_cast<std::ptrdiff_t>(chunk.count));
        }
        return points;
    };
    const std::vector<planete::EclipsePathPoint> points = path(64);
    ASSERT_EQ(points.size(), reference.size() + 2); // and the two ends
    EXPECT_TRUE(std::isnan(points.front().central_latitude));
    EXPECT_TRUE(std::isnan(points.back().central_latitude));
    EXPECT_LT(points.front().time.days, found[0].central_begin.days);
    EXPECT_GT(points.back().time.days, found[0].central_end.days);
    const double km_per_degree = 6371.0 * 3.14159265358979323846 / 180.0;
    for (std::size_t k = 0; k < reference.size(); ++k) {
        const planete::EclipsePathPoint& p = points[k + 1];
        SCOPED_TRACE(k);
        EXPECT_NEAR(p.time.days, reference[k].jd, 1e-9);
        EXPECT_LT(angle(p.central_latitude, p.central_longitude, reference[k].latitude,
                        reference[k].longitude) *
                      km_per_degree,
                  15.0);
        EXPECT_GT(p.north_latitude, p.central_latitude);
        EXPECT_LT(p.south_latitude, p.central_latitude);
        // Across a path of 100 to 200 km.
        const double across =
            angle(p.north_latitude, p.north_longitude, p.south_latitude, p.south_longitude) *
            km_per_degree;
        EXPECT_GT(across, 100.0);
        EXPECT_LT(across, 260.0);
    }
    const std::vector<planete::EclipsePathPoint> resumed = path(2);
    ASSERT_EQ(resumed.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(resumed[k].time.days, points[k].time.days);
        EXPECT_EQ(std::isnan(resumed[k].central_longitude),
                  std::isnan(points[k].central_longitude));
        if (!std::isnan(points[k].central_longitude)) {
            EXPECT_EQ(resumed[k].central_longitude, points[k].central_longitude);
        }
    }
    // A partial eclipse has no path: 2025-03-29.
    const std::vector<SolarEclipse> partial = eclipses(2460763.0, 2460765.0, TheoryChoice{}, 1);
    ASSERT_EQ(partial.size(), 1u);
    ASSERT_EQ(partial[0].kind, SolarEclipseKind::partial);
    std::array<planete::EclipsePathPoint, 4> room{};
    AlmanacChunk chunk{};
    ASSERT_TRUE(planete::solar_eclipse_path(partial[0], 0.01,
                                            JulianDate{-std::numeric_limits<double>::infinity()},
                                            TheoryChoice{}, room, chunk)
                    .ok());
    EXPECT_TRUE(chunk.complete);
    EXPECT_EQ(chunk.count, 0u);
    EXPECT_EQ(planete::solar_eclipse_path(found[0], 0.0,
                                          JulianDate{-std::numeric_limits<double>::infinity()},
                                          choice, room, chunk)
                  .fault,
              planete::FaultNumber::argument_refused);
}

// The outline of the partial eclipse of 2024-04-08 (the reference's ΔT):
// its first and last instants on the Earth within 30 s of the reference's
// (swe_sol_eclipse_when_glob from 2460400.0: tret[2] 2460409.154361973517,
// tret[3] 2460409.369543784764); at greatest eclipse the penumbra's limits
// beyond the umbra's on either side, and the rising and setting curves on
// the limb (the Sun on the horizon there) at the first and last instants.
TEST(SolarEclipsePath, ThePenumbraOf2024) {
    const TheoryChoice choice = with_delta_t(69.074313);
    const std::vector<SolarEclipse> found = eclipses(2460409.0, 2460410.0, choice, 1);
    ASSERT_EQ(found.size(), 1u);
    std::vector<planete::PenumbraPoint> points;
    std::array<planete::PenumbraPoint, 8> buffer{};
    AlmanacChunk chunk{0, JulianDate{-std::numeric_limits<double>::infinity()}, false};
    while (!chunk.complete) {
        ASSERT_TRUE(planete::solar_eclipse_penumbra(found[0], 10.0 / 1440.0, chunk.resume, choice,
                                                    buffer, chunk)
                        .ok());
        points.insert(points.end(), buffer.begin(),
                      buffer.begin() + static_cast<std::ptrdiff_t>(chunk.count));
    }
    ASSERT_GT(points.size(), 20u);
    EXPECT_NEAR(points.front().time.days, 2460409.154361973517, 30.0 * second);
    EXPECT_NEAR(points.back().time.days, 2460409.369543784764, 30.0 * second);
    std::vector<planete::EclipsePathPoint> umbra(64);
    AlmanacChunk umbra_chunk{};
    ASSERT_TRUE(planete::solar_eclipse_path(found[0], 10.0 / 1440.0,
                                            JulianDate{-std::numeric_limits<double>::infinity()},
                                            choice, umbra, umbra_chunk)
                    .ok());
    int compared = 0;
    for (const planete::PenumbraPoint& p : points) {
        for (std::size_t k = 0; k < umbra_chunk.count; ++k) {
            const planete::EclipsePathPoint& u = umbra[k];
            if (u.time.days == p.time.days && !std::isnan(u.north_latitude) &&
                !std::isnan(p.north_latitude) && !std::isnan(p.south_latitude)) {
                EXPECT_GT(p.north_latitude, u.north_latitude + 10.0);
                EXPECT_LT(p.south_latitude, u.south_latitude - 10.0);
                ++compared;
            }
        }
        EXPECT_EQ(std::isnan(p.limb_latitude[0]), std::isnan(p.limb_latitude[1]));
    }
    EXPECT_GT(compared, 5);
    for (const planete::PenumbraPoint* p : {&points[1], &points[points.size() - 2]}) {
        ASSERT_FALSE(std::isnan(p->limb_latitude[0]));
        for (std::size_t side = 0; side < 2; ++side) {
            planete::LocalSolarEclipse local{};
            ASSERT_TRUE(planete::local_solar_eclipse(
                            found[0].greatest,
                            {p->limb_latitude[side], p->limb_longitude[side], 0.0}, choice, local)
                            .ok());
            // On the penumbra's edge at the horizon: a contact there, then.
            bool at_horizon = false;
            for (std::size_t c = 0; c < local.times.size(); ++c) {
                at_horizon =
                    at_horizon || (std::fabs(local.times[c].days - p->time.days) < 120.0 * second &&
                                   std::fabs(local.sun_altitude[c]) < 1.5);
            }
            EXPECT_TRUE(at_horizon) << side;
        }
    }
}

// The elements of 2024-04-08 18:00 TT (ΔT 70.6 s) beside NASA's published
// ones (eclipse.gsfc.nasa.gov, "Besselian Elements", from DE405 and
// k = 0.272281 for the umbra): x0 −0.318244, y0 0.219764, d0 7.58620°,
// μ0 89.59122°, l1 0.535814, l2 −0.010272, tan f1 0.0046683, tan f2
// 0.0046450; within the Moon's theory (3″ rms: 0.001 Earth radii on the
// plane) and the penumbra's k (0.2725076 here, 0.272488 there). NASA's μ
// is of the ephemeris meridian, 1.002738·ΔT east of Greenwich's: here it is
// Greenwich's.
TEST(BesselianElements, OfTheEclipseOf2024AsNasaGivesThem) {
    planete::BesselianElements e{};
    const double jd = 2460409.25 - 70.6 * second;
    ASSERT_TRUE(planete::besselian_elements(JulianDate{jd}, with_delta_t(70.6), e).ok());
    EXPECT_NEAR(e.x, -0.318244, 0.002);
    EXPECT_NEAR(e.y, 0.219764, 0.002);
    EXPECT_NEAR(e.d, 7.58620, 0.001);
    EXPECT_NEAR(e.mu, 89.59122 - 1.002738 * 70.6 / 240.0, 0.002);
    EXPECT_NEAR(e.l1, 0.535814, 0.0002);
    EXPECT_NEAR(e.l2, -0.010272, 0.0002);
    EXPECT_NEAR(e.tan_f1, 0.0046683, 2e-7);
    EXPECT_NEAR(e.tan_f2, 0.0046450, 2e-7);
    EXPECT_EQ(planete::besselian_elements(JulianDate{2086000.0}, TheoryChoice{}, e).fault,
              planete::FaultNumber::argument_refused);
}

struct Local {
    const char* name;
    double near;
    double delta_t;
    planete::ObserverPlace place;
    LocalEclipseKind kind;
    std::array<double, 5> times; // C1, C2, maximum, C3, C4; 0 where none
    double magnitude;
};

// solar_eclipse_reference_probe local FIRST LAST LAT LON H: C1 tret[1], C2
// tret[2], maximum tret[0], C3 tret[3], C4 tret[4], magnitude attr[0].
constexpr std::array<Local, 4> places = {{
    {"Dallas 2024",
     2460409.262,
     69.074313,
     {32.78, -96.80, 0.0},
     LocalEclipseKind::total,
     {2460409.224519046955, 2460409.278282150161, 2460409.279617781285, 2460409.280952872708,
      2460409.335204299074},
     1.015193},
    {"Luxor 2027",
     2461619.921,
     68.8,
     {25.69, 32.64, 0.0},
     LocalEclipseKind::total,
     {2461619.861318417359, 2461619.918151954189, 2461619.920357675292, 2461619.922558766324,
      2461619.976798721589},
     1.035612},
    {"Madrid 2027",
     2461619.921,
     68.8,
     {40.42, -3.70, 650.0},
     LocalEclipseKind::partial,
     {2461619.823263033293, 0.0, 2461619.868940945715, 0.0, 2461619.918592497241},
     0.879379},
    {"New York 2024",
     2460409.262,
     69.074313,
     {40.71, -74.0, 0.0},
     LocalEclipseKind::partial,
     {2460409.257369696628, 0.0, 2460409.309448061511, 0.0, 2460409.358622669242},
     0.910819},
}};

// The contacts within 10 s and the magnitude within 0.002 of the
// reference's, the Sun up, the contacts of the kind and no others.
TEST(LocalSolarEclipse, FourPlacesAsTheReferenceGivesThem) {
    for (const Local& p : places) {
        SCOPED_TRACE(p.name);
        LocalSolarEclipse e{};
        ASSERT_TRUE(
            planete::local_solar_eclipse(JulianDate{p.near}, p.place, with_delta_t(p.delta_t), e)
                .ok());
        EXPECT_EQ(e.kind, p.kind);
        EXPECT_TRUE(e.seen);
        for (std::size_t k = 0; k < p.times.size(); ++k) {
            SCOPED_TRACE(k);
            if (p.times[k] == 0.0) {
                EXPECT_TRUE(std::isnan(e.times[k].days));
                EXPECT_TRUE(std::isnan(e.sun_altitude[k]));
            } else {
                EXPECT_NEAR(e.times[k].days, p.times[k], 10.0 * second);
                EXPECT_GT(e.sun_altitude[k], 0.0);
                EXPECT_GE(e.sun_azimuth[k], 0.0);
                EXPECT_LT(e.sun_azimuth[k], 360.0);
            }
        }
        EXPECT_NEAR(e.magnitude, p.magnitude, 0.002);
        EXPECT_GT(e.obscuration, 0.0);
        EXPECT_LE(e.obscuration, 1.0);
        EXPECT_EQ(e.obscuration == 1.0, p.kind == LocalEclipseKind::total);
        EXPECT_TRUE(std::isnan(e.sunrise.days));
        EXPECT_TRUE(std::isnan(e.sunset.days));
    }
}

// In progress at sunrise: 2027-08-02 from 28° N 40° W, C1 before the Sun
// rises (the reference: C1 2461619.814197852742 not visible, C4
// 2461619.890173147898 visible); in progress at sunset: 2024-04-08 from
// A Coruña (43.36° N 8.41° W, C1 2460409.293012875598 visible, C4
// 2460409.364361687098 not). At night: Sydney; nowhere near: 80° S.
TEST(LocalSolarEclipse, AtSunriseAtSunsetAndNone) {
    struct Horizon {
        double near;
        double delta_t;
        planete::ObserverPlace place;
        double c1;
        double c4;
        bool rises; // in progress at sunrise, else at sunset
    };
    const std::array<Horizon, 2> cases = {{
        {2461619.921, 68.8, {28.0, -40.0, 0.0}, 2461619.814197852742, 2461619.890173147898, true},
        {2460409.262,
         69.074313,
         {43.36, -8.41, 0.0},
         2460409.293012875598,
         2460409.364361687098,
         false},
    }};
    LocalSolarEclipse e{};
    const auto at = [](LocalContact c) { return static_cast<std::size_t>(c); };
    for (const Horizon& h : cases) {
        SCOPED_TRACE(h.rises ? "sunrise" : "sunset");
        ASSERT_TRUE(
            planete::local_solar_eclipse(JulianDate{h.near}, h.place, with_delta_t(h.delta_t), e)
                .ok());
        EXPECT_EQ(e.kind, LocalEclipseKind::partial);
        EXPECT_TRUE(e.seen);
        const double c1 = e.times[at(LocalContact::first)].days;
        const double c4 = e.times[at(LocalContact::fourth)].days;
        EXPECT_NEAR(c1, h.c1, 10.0 * second);
        EXPECT_NEAR(c4, h.c4, 10.0 * second);
        EXPECT_EQ(e.sun_altitude[at(LocalContact::first)] > 0.0, !h.rises);
        EXPECT_EQ(e.sun_altitude[at(LocalContact::fourth)] > 0.0, h.rises);
        const double crossing = h.rises ? e.sunrise.days : e.sunset.days;
        EXPECT_GT(crossing, c1);
        EXPECT_LT(crossing, c4);
        EXPECT_TRUE(std::isnan(h.rises ? e.sunset.days : e.sunrise.days));
    }

    // Sydney is within the penumbra's cone beyond the Earth, at night.
    ASSERT_TRUE(planete::local_solar_eclipse(JulianDate{2460409.262}, {-33.87, 151.21, 0.0},
                                             TheoryChoice{}, e)
                    .ok());
    EXPECT_EQ(e.kind, LocalEclipseKind::partial);
    EXPECT_FALSE(e.seen);
    for (const double altitude : e.sun_altitude) {
        EXPECT_TRUE(std::isnan(altitude) || altitude < -30.0);
    }
    ASSERT_TRUE(
        planete::local_solar_eclipse(JulianDate{2460409.262}, {-80.0, 0.0, 0.0}, TheoryChoice{}, e)
            .ok());
    EXPECT_EQ(e.kind, LocalEclipseKind::none);
    EXPECT_FALSE(e.seen);
    EXPECT_TRUE(std::isnan(e.times[at(LocalContact::maximum)].days));
    const planete::Status refused =
        planete::local_solar_eclipse(JulianDate{2460409.262}, {91.0, 0.0, 0.0}, TheoryChoice{}, e);
    EXPECT_EQ(refused.fault, planete::FaultNumber::argument_refused);
    EXPECT_EQ(refused.location.routine, 0x0712);
}

} // namespace
