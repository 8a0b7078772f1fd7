// The occultations of the planets by the Moon at a place: contacts against
// the Swiss Ephemeris's search on DE431, every occultation of a decade at one
// place found and none more, the limb and the phase, the spans, the buffer
// and the refusals.
#include <planete/occultations.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include <gtest/gtest.h>

namespace {

using planete::AlmanacChunk;
using planete::Body;
using planete::JulianDate;
using planete::ObserverPlace;
using planete::Occultation;
using planete::Theory;
using planete::TheoryChoice;

constexpr double second = 1.0 / 86400.0;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

constexpr ObserverPlace bucharest{44.43, 26.10, 80.0};
constexpr ObserverPlace washington{38.89, -77.04, 0.0};
constexpr ObserverPlace sydney{-33.87, 151.21, 0.0};

std::vector<Occultation> all_occultations(double start, double end, const TheoryChoice& choice,
                                          const ObserverPlace& place, std::size_t room = 16) {
    std::vector<Occultation> found;
    std::vector<Occultation> buffer(room);
    double from = start;
    for (int call = 0; call < 1000; ++call) {
        AlmanacChunk chunk{};
        const planete::Status status =
            planete::occultations(JulianDate{from}, JulianDate{end}, choice, place, buffer, chunk);
        EXPECT_TRUE(status.ok()) << static_cast<int>(status.fault);
        found.insert(found.end(), buffer.begin(),
                     buffer.begin() + static_cast<std::ptrdiff_t>(chunk.count));
        if (chunk.complete || !status.ok()) {
            break;
        }
        from = chunk.resume.days;
    }
    return found;
}

// The reference: tools/accuracy/occultation_reference (swe_lun_occult_when_loc
// of the Swiss Ephemeris on DE431), the line of each case from
//   occultation_reference 2451544.5 2462502.5 LATITUDE LONGITUDE HEIGHT
// for the case's place: greatest, the contacts of the discs c1 (first), c2
// (wholly hidden), c3 (coming out), c4 (last), the reference's ΔT, given to
// the library, and the Moon's illuminated fraction (swe_pheno_ut).
struct Reference {
    const char* name;
    Body planet;
    ObserverPlace place;
    double greatest;
    std::array<double, 4> contacts;
    double delta_t;
    double illuminated;
};

const Reference references[] = {
    {"Mercury 2003-11-24 at Bucharest",
     Body::mercury,
     bucharest,
     2452938.06238310,
     {2452938.03920574, 2452938.03937487, 2452938.08454759, 2452938.08470432},
     64.557110,
     0.0002},
    {"Venus 2004-05-22 at Bucharest",
     Body::venus,
     bucharest,
     2453147.01443904,
     {2453146.98390406, 2453146.98571079, 2453147.04309081, 2453147.04488964},
     64.614637,
     0.0487},
    {"Mars 2008-06-10 at Sydney, the Moon rising",
     Body::mars,
     sydney,
     2454625.52258468,
     {2454625.50738874, 2454625.50756111, 2454625.53816005, 2454625.53834513},
     65.597346,
     0.2358},
    {"Jupiter 2001-09-12 at Bucharest",
     Body::jupiter,
     bucharest,
     2452165.06253129,
     {2452165.05069550, 2452165.05164283, 2452165.07324770, 2452165.07416419},
     64.240623,
     0.3102},
    {"Saturn 2001-09-10 at Washington",
     Body::saturn,
     washington,
     2452163.07937363,
     {2452163.05328479, 2452163.05385090, 2452163.10363723, 2452163.10414872},
     64.239529,
     0.5240},
    {"Uranus 2007-02-16 at Washington",
     Body::uranus,
     washington,
     2454150.21582847,
     {2454150.20049688, 2454150.20067438, 2454150.23105991, 2454150.23123892},
     65.188062,
     0.0156},
    {"Neptune 2000-01-08 at Sydney",
     Body::neptune,
     sydney,
     2451551.78071185,
     {2451551.76544294, 2451551.76559301, 2451551.79528456, 2451551.79542388},
     63.834524,
     0.0211},
};

// Every contact and greatest within 45 s of the reference (measured over
// 1990-2029 at three places: 27 s at worst away from the limb, report
// tools/accuracy/transit_report.py), the disc's contacts around the centre's,
// the limb of a waxing Moon dark at the disappearance and bright at the
// reappearance (a waning one the other way), the phase within 0.005.
TEST(Occultations, AgainstTheSwissEphemeris) {
    for (const Reference& r : references) {
        SCOPED_TRACE(r.name);
        std::vector<Occultation> found = all_occultations(
            r.greatest - 1.0, r.greatest + 1.0, TheoryChoice{Theory::precise, r.delta_t}, r.place);
        std::erase_if(found, [&r](const Occultation& o) { return o.planet != r.planet; });
        ASSERT_EQ(found.size(), 1u);
        const Occultation& o = found[0];
        EXPECT_EQ(o.planet, r.planet);
        EXPECT_FALSE(o.graze);
        EXPECT_NEAR(o.greatest.days, r.greatest, 45.0 * second);
        const std::array<double, 4> contacts = {o.first_contact.days, o.hidden.days,
                                                o.uncovered.days, o.last_contact.days};
        for (std::size_t k = 0; k < contacts.size(); ++k) {
            EXPECT_NEAR(contacts[k], r.contacts[k], 45.0 * second) << k;
        }
        EXPECT_LE(o.first_contact.days, o.disappearance.days);
        EXPECT_LE(o.disappearance.days, o.hidden.days);
        EXPECT_LT(o.hidden.days, o.greatest.days);
        EXPECT_LT(o.greatest.days, o.uncovered.days);
        EXPECT_LE(o.uncovered.days, o.reappearance.days);
        EXPECT_LE(o.reappearance.days, o.last_contact.days);
        EXPECT_LT(o.least_separation, o.moon_semidiameter - o.planet_semidiameter);
        EXPECT_NEAR(o.moon_illuminated_fraction, r.illuminated, 0.005);
        if (r.illuminated > 0.01) { // beside a new moon either limb is dark
            EXPECT_EQ(o.bright_limb[0], !o.moon_waxing);
            EXPECT_EQ(o.bright_limb[1], o.moon_waxing);
        }
        // The Moon moves east: the planet goes behind its eastern limb (the
        // path's tilt and the chord's place within 100° of the east point)
        // and comes out at the western one.
        const auto from = [](double angle, double point) {
            return std::fabs(std::remainder(angle - point, 360.0));
        };
        EXPECT_LT(from(o.position_angle[0], 90.0), 100.0);
        EXPECT_LT(from(o.position_angle[1], 270.0), 100.0);
        EXPECT_GE(o.position_angle[0], 0.0);
        EXPECT_LT(o.position_angle[1], 360.0);
        // Seen: the Moon's upper limb above the horizon at one end at least.
        EXPECT_TRUE(o.planet_altitude[0] > -0.6 || o.planet_altitude[1] > -0.6);
    }
}

// Bucharest 2000-2009: the reference's 16 occultations (the call above over
// the decade), each found once within a minute, none more, with the
// library's own ΔT; the same by a buffer of one resumed and by the decade cut
// at a greatest instant and a second after it.
TEST(Occultations, EveryOneOfADecadeAndNoneMore) {
    struct Event {
        Body planet;
        double greatest;
    };
    const Event reference[] = {
        {Body::jupiter, 2452165.062531}, {Body::saturn, 2452217.401610},
        {Body::saturn, 2452244.643867},  {Body::mercury, 2452938.062383},
        {Body::venus, 2453147.014439},   {Body::mars, 2453944.276345},
        {Body::saturn, 2454161.628388},  {Body::uranus, 2454177.754773},
        {Body::saturn, 2454243.342812},  {Body::venus, 2454270.146236},
        {Body::saturn, 2454270.771938},  {Body::mars, 2454458.673299},
        {Body::mars, 2454597.041543},    {Body::neptune, 2454613.636822},
        {Body::neptune, 2454695.239153}, {Body::venus, 2454802.210519},
    };
    constexpr double year_2000 = 2451544.5;
    constexpr double year_2010 = 2455197.5;
    const TheoryChoice choice{Theory::precise};
    const std::vector<Occultation> found =
        all_occultations(year_2000, year_2010, choice, bucharest);
    ASSERT_EQ(found.size(), std::size(reference));
    for (std::size_t k = 0; k < found.size(); ++k) {
        EXPECT_EQ(found[k].planet, reference[k].planet) << k;
        EXPECT_NEAR(found[k].greatest.days, reference[k].greatest, 60.0 * second) << k;
    }
    const std::vector<Occultation> one_by_one =
        all_occultations(year_2000, year_2010, choice, bucharest, 1);
    ASSERT_EQ(one_by_one.size(), found.size());
    const double cut = found[8].greatest.days;
    for (const double b : {cut, cut + second}) {
        std::vector<Occultation> parts = all_occultations(year_2000, b, choice, bucharest);
        const std::vector<Occultation> after = all_occultations(b, year_2010, choice, bucharest);
        parts.insert(parts.end(), after.begin(), after.end());
        ASSERT_EQ(parts.size(), found.size());
        for (std::size_t k = 0; k < found.size(); ++k) {
            EXPECT_EQ(parts[k].greatest.days, found[k].greatest.days);
            EXPECT_EQ(one_by_one[k].first_contact.days, found[k].first_contact.days);
        }
    }
}

// A graze: the planet's disc never wholly behind the Moon, no inner
// contacts. The place: on the southern limit of the occultation of Saturn
// of 2001-09-10 seen at Washington, moved until the least distance lies
// between the difference and the sum of the semidiameters.
TEST(Occultations, AGrazeIsSaidSo) {
    const TheoryChoice choice{Theory::precise, 64.239529};
    int grazes = 0;
    for (double latitude = 38.0; latitude <= 60.0 && grazes == 0; latitude += 0.02) {
        const std::vector<Occultation> found =
            all_occultations(2452162.5, 2452163.5, choice, ObserverPlace{latitude, -77.04, 0.0});
        for (const Occultation& o : found) {
            if (!o.graze) {
                continue;
            }
            ++grazes;
            EXPECT_GT(o.least_separation, o.moon_semidiameter - o.planet_semidiameter);
            EXPECT_LT(o.least_separation, o.moon_semidiameter + o.planet_semidiameter);
            EXPECT_TRUE(std::isnan(o.hidden.days));
            EXPECT_TRUE(std::isnan(o.uncovered.days));
            EXPECT_LT(o.first_contact.days, o.greatest.days);
            EXPECT_LT(o.greatest.days, o.last_contact.days);
            EXPECT_EQ(std::isnan(o.disappearance.days), o.least_separation > o.moon_semidiameter);
        }
    }
    EXPECT_EQ(grazes, 1);
}

// Refused with 201 at 0705:0001, nothing handed over, chunk at the start.
TEST(Occultations, Refusals) {
    std::array<Occultation, 2> buffer{};
    struct Case {
        const char* name;
        double start;
        double end;
        ObserverPlace place;
        std::size_t room;
        double delta_t;
    };
    const Case cases[] = {
        {"a NaN start", nan, 2451600.0, bucharest, 2, nan},
        {"a NaN end", 2451544.5, nan, bucharest, 2, nan},
        {"no room", 2451544.5, 2451600.0, bucharest, 0, nan},
        {"before J1000", planete::precise_first_jd + 1.0, 2451544.5, bucharest, 2, nan},
        {"after J3000", 2451544.5, planete::precise_last_jd - 1.0, bucharest, 2, nan},
        {"an infinite delta T", 2451544.5, 2451600.0, bucharest, 2,
         std::numeric_limits<double>::infinity()},
        {"latitude -91", 2451544.5, 2451600.0, {-91.0, 0.0, 0.0}, 2, nan},
        {"longitude 181", 2451544.5, 2451600.0, {0.0, 181.0, 0.0}, 2, nan},
        {"an infinite height", 2451544.5, 2451600.0, {0.0, 0.0, HUGE_VAL}, 2, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlmanacChunk chunk{5, JulianDate{0.0}, true};
        const planete::Status status =
            planete::occultations({c.start}, {c.end}, TheoryChoice{Theory::precise, c.delta_t},
                                  c.place, std::span<Occultation>(buffer.data(), c.room), chunk);
        EXPECT_EQ(status.fault, planete::FaultNumber::argument_refused);
        EXPECT_EQ(status.location.routine, 0x0705);
        EXPECT_EQ(status.location.step, 1);
        EXPECT_EQ(chunk.count, 0u);
        EXPECT_FALSE(chunk.complete);
        EXPECT_TRUE(chunk.resume.days == c.start || std::isnan(c.start));
    }
}

} // namespace
