// The transits of Mercury and Venus: contacts, greatest transit and the
// Sun's altitude against the DE431 reference, the search's spans and
// buffer, its refusals, and the almanac's rows of them.
#include <planete/almanac.hpp>
#include <planete/transits.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using planete::AlmanacChunk;
using planete::AlmanacEvent;
using planete::AlmanacKind;
using planete::Body;
using planete::JulianDate;
using planete::ObserverPlace;
using planete::Theory;
using planete::TheoryChoice;
using planete::Transit;

// Near JD 2450000 a double steps by 2^-31 day, about 40 microseconds, so a tolerance or an offset
// of one second is well resolved.
constexpr double second = 1.0 / 86400.0;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The reference: tools/accuracy/transit_reference (the Swiss Ephemeris's
// DE431 places with the discs of <planete/transits.hpp>), each row the
// answer to the line "planet JD [latitude longitude height]" of its name:
//   printf '1 2458799.14\n1 2458799.14 44.43 26.10 80\n' | transit_reference
// ΔT is the reference's own, given to the library.
struct Reference {
    // Printed by SCOPED_TRACE, so a failure inside the loop over the rows says which one it
    // belongs to.
    const char* name;
    Body planet;
    // Only a rough middle for the search span, rounded to 0.01 day. The instants are checked
    // against the array below.
    double near; // the JD of the line
    // Empty for a row seen from the Earth's centre. It selects the overload of transits that
    // all_transits calls.
    std::optional<ObserverPlace> place;
    double delta_t;
    // The order is that of Transit::sun_altitude too, so one index serves both arrays. NaN stands
    // for a contact that does not happen.
    std::array<double, 5> instants; // I, II, greatest, III, IV (JD UT)
    double least;                   // arcseconds
    // NaN throughout for the Earth's centre, which has no horizon, and at a place NaN wherever the
    // contact itself is NaN.
    std::array<double, 5> altitude; // the Sun's at a place (swe_azalt, true altitude)
};

// Latitude is positive to the north and longitude to the east, so Washington's longitude is
// negative and Sydney's latitude is.
constexpr ObserverPlace bucharest{44.43, 26.10, 80.0};
constexpr ObserverPlace washington{38.89, -77.04, 0.0};
constexpr ObserverPlace sydney{-33.87, 151.21, 0.0};
// Chosen for the 1999 transit: parallax raises the least distance from 962.9906" at the Earth's
// centre to 965.4691" here, enough to lose the two inner contacts that the geocentric row has.
constexpr ObserverPlace southern_ocean{-60.0, -145.0, 0.0};
// The altitudes of the geocentric rows. The test reads a NaN here as a demand that the library
// give NaN as well.
constexpr std::array<double, 5> none = {nan, nan, nan, nan, nan};

const Reference references[] = {
    {"Mercury 2019-11-11",
     Body::mercury,
     2458799.14,
     std::nullopt,
     69.349910,
     {2458799.02461742, 2458799.02579133, 2458799.13874937, 2458799.25176797, 2458799.25294207},
     75.9356,
     none},
    {"Mercury 2016-05-09",
     Body::mercury,
     2457518.12,
     std::nullopt,
     68.280977,
     {2457517.96686924, 2457517.96909130, 2457518.12320575, 2457518.27722520, 2457518.27944786},
     318.5395,
     none},
    {"Mercury 2032-11-13",
     Body::mercury,
     2463549.87,
     std::nullopt,
     69.975246,
     {2463549.77856319, 2463549.78000622, 2463549.87097772, 2463549.96198755, 2463549.96343075},
     572.0825,
     none},
    {"Mercury 1999-11-15",
     Body::mercury,
     2451498.40,
     std::nullopt,
     63.789302,
     {2451498.38542962, 2451498.39566595, 2451498.40339890, 2451498.41113830, 2451498.42137474},
     962.9906,
     none},
    {"Venus 2004-06-08",
     Body::venus,
     2453164.85,
     std::nullopt,
     64.620031,
     {2453164.71775483, 2453164.73114257, 2453164.84703954, 2453164.96293490, 2453164.97632324},
     626.8900,
     none},
    {"Venus 2012-06-06",
     Body::venus,
     2456084.56,
     std::nullopt,
     66.726991,
     {2456084.42339328, 2456084.43575552, 2456084.56222397, 2456084.68869015, 2456084.70105257},
     554.3693,
     none},
    {"Venus 2117-12-11",
     Body::venus,
     2494622.62,
     std::nullopt,
     102.149392,
     {2494622.50046520, 2494622.51639216, 2494622.61835732, 2494622.72032767, 2494622.73625486},
     723.6557,
     none},
    {"Mercury 2019-11-11 at Bucharest",
     Body::mercury,
     2458799.14,
     bucharest,
     69.349910,
     {2458799.02455047, 2458799.02572194, 2458799.13857412, 2458799.25163624, 2458799.25281086},
     72.0989,
     {18.6842, 18.4925, -5.2523, -33.9136, -34.2121}},
    {"Mercury 2019-11-11 at Washington",
     Body::mercury,
     2458799.14,
     washington,
     69.349910,
     {2458799.02505412, 2458799.02622702, 2458799.13905548, 2458799.25185683, 2458799.25302806},
     73.4026,
     {7.8995, 8.1834, 29.6923, 31.2607, 31.1483}},
    {"Venus 2012-06-06 at Sydney",
     Body::venus,
     2456084.56,
     sydney,
     66.726991,
     {2456084.42786822, 2456084.44032357, 2456084.56276828, 2456084.68497363, 2456084.69738189},
     571.4685,
     {13.3597, 16.1645, 33.1780, 22.8055, 20.4215}},
    {"Venus 2004-06-08 at Bucharest",
     Body::venus,
     2453164.85,
     bucharest,
     64.620031,
     {2453164.72208098, 2453164.73559347, 2453164.84863598, 2453164.96086953, 2453164.97418824},
     637.1112,
     {27.1724, 30.6348, 58.4616, 66.2393, 64.3340}},
    // Grazing there: the planet never wholly on the disc, no II and III.
    {"Mercury 1999-11-15 at 60 S 145 W",
     Body::mercury,
     2451498.40,
     southern_ocean,
     63.789302,
     {2451498.38726920, nan, 2451498.40332333, nan, 2451498.41938329},
     965.4691,
     {48.5161, nan, 48.4369, nan, 47.9449}},
};

// Gathers the transits of a span by calling the library until it reports the span complete, each
// call starting where the last one said to resume. The room is the size of the buffer per call, so
// a room of 1 forces a resumption between transits, while the default of 8 can hold the six of
// 2000-2030 at once.
std::vector<Transit> all_transits(double start, double end, const TheoryChoice& choice,
                                  const std::optional<ObserverPlace>& place, std::size_t room = 8) {
    std::vector<Transit> found;
    std::vector<Transit> buffer(room);
    double from = start;
    // The bound turns a search that never completes into a wrong result instead of a hang. Six
    // transits taken one at a time stay far below it.
    for (int call = 0; call < 100; ++call) {
        AlmanacChunk chunk{};
        const planete::Status status =
            place ? planete::transits(JulianDate{from}, JulianDate{end}, choice, *place, buffer,
                                      chunk)
                  : planete::transits(JulianDate{from}, JulianDate{end}, choice, buffer, chunk);
        EXPECT_TRUE(status.ok()) << static_cast<int>(status.fault);
        // Only the first chunk.count entries belong to this call. The rest of the buffer may still
        // hold transits of an earlier one and must not be copied.
        found.insert(found.end(), buffer.begin(),
                     buffer.begin() + static_cast<std::ptrdiff_t>(chunk.count));
        // A failed call ends the loop as well, since resuming from its chunk could repeat the same
        // failure up to a hundred times.
        if (chunk.complete || !status.ok()) {
            break;
        }
        from = chunk.resume.days;
    }
    return found;
}

// Contacts and greatest transit within 5 s of the reference (measured: 1.7 s
// at worst, the inner contacts of 1999's near-grazing transit), the least
// distance within 0.1", the Sun's altitude within 0.05°; a contact that the
// reference has not is NaN.
TEST(Transits, AgainstTheDE431Reference) {
    for (const Reference& r : references) {
        SCOPED_TRACE(r.name);
        // With the reference's own ΔT the two sides share one time scale, so a difference in UT
        // comes from the places and the discs and not from two models of ΔT.
        const TheoryChoice choice{Theory::precise, r.delta_t};
        // Six days around the transit are enough to hold its conjunction and far too short for a
        // second one of the same planet.
        const std::vector<Transit> found =
            all_transits(r.near - 3.0, r.near + 3.0, choice, r.place);
        // An assertion rather than an expectation, because found[0] below would read past the end
        // of an empty vector.
        ASSERT_EQ(found.size(), 1u);
        const Transit& t = found[0];
        EXPECT_EQ(t.planet, r.planet);
        EXPECT_EQ(t.at_place, r.place.has_value());
        const std::array<double, 5> instants = {t.contact_1.days, t.contact_2.days, t.greatest.days,
                                                t.contact_3.days, t.contact_4.days};
        for (std::size_t k = 0; k < instants.size(); ++k) {
            SCOPED_TRACE(k);
            // Whether a contact exists is compared first and apart from its value: NaN equals
            // nothing, itself included, so the tolerance check below could not accept a pair of
            // missing contacts.
            EXPECT_EQ(std::isnan(instants[k]), std::isnan(r.instants[k]));
            if (!std::isnan(r.instants[k])) {
                EXPECT_NEAR(instants[k], r.instants[k], 5.0 * second);
                // The instant must be exactly the double nearest a whole second of the civil day.
                // Adding 0.5 counts the day from midnight: 2458799.13874937 becomes .63874937 of a
                // day, or 55187.95 s, which rounds to 55188 s, that is 15:19:48. The expression
                // has to follow the library's rounding bit for bit, as the comparison has no
                // tolerance.
                EXPECT_EQ(instants[k], std::round((instants[k] + 0.5) * 86400.0) / 86400.0 - 0.5);
            }
            // For a geocentric row this requires NaN in all five places, and for the grazing row
            // in the two of the inner contacts.
            EXPECT_EQ(std::isnan(t.sun_altitude[k]), std::isnan(r.altitude[k]));
            if (!std::isnan(r.altitude[k])) {
                EXPECT_NEAR(t.sun_altitude[k], r.altitude[k], 0.05);
            }
        }
        EXPECT_NEAR(t.least_separation, r.least, 0.1);
        // The discs: 959.63" at the Sun's distance, and the planet's radius.
        EXPECT_GT(t.sun_semidiameter, 940.0);
        EXPECT_LT(t.sun_semidiameter, 980.0);
        const bool venus = r.planet == Body::venus;
        // The bounds leave room for both seasons of transits: Mercury's radius is about 6" in May,
        // when it is nearer to the Earth, and about 5" in November.
        EXPECT_GT(t.planet_semidiameter, venus ? 28.0 : 4.5);
        EXPECT_LT(t.planet_semidiameter, venus ? 32.5 : 6.2);
    }
}

// 0h on 1 January 2000. A Julian date ending in .5 is a midnight.
constexpr double year_2000 = 2451544.5;
// 0h on 1 January 2031, 11323 days later: 31 years of 365 days and eight leap days. The span thus
// covers the whole of 2030.
constexpr double year_2031 = 2462867.5;

// 2000-2030: Mercury 2003, 2006, 2016, 2019, Venus 2004, 2012, in time order
// (the catalogues' dates); the same by a buffer of one resumed, and by the
// span cut at a greatest instant and a second after it.
TEST(Transits, SpansAndBuffer) {
    const TheoryChoice choice{Theory::precise};
    const std::vector<Transit> whole = all_transits(year_2000, year_2031, choice, std::nullopt);
    // Each date is the midnight that begins the civil day of greatest transit, so the instant must
    // lie from it to less than one day after it.
    const std::array<std::pair<Body, double>, 6> expected = {{{Body::mercury, 2452766.5},
                                                              {Body::venus, 2453164.5},
                                                              {Body::mercury, 2454047.5},
                                                              {Body::venus, 2456084.5},
                                                              {Body::mercury, 2457517.5},
                                                              {Body::mercury, 2458798.5}}};
    // The sizes are asserted here and below because the loops index two or three vectors with one
    // counter.
    ASSERT_EQ(whole.size(), expected.size());
    for (std::size_t k = 0; k < whole.size(); ++k) {
        EXPECT_EQ(whole[k].planet, expected[k].first) << k;
        EXPECT_GE(whole[k].greatest.days, expected[k].second) << k; // on the civil date
        EXPECT_LT(whole[k].greatest.days, expected[k].second + 1.0) << k;
    }
    const std::vector<Transit> one_by_one =
        all_transits(year_2000, year_2031, choice, std::nullopt, 1);
    ASSERT_EQ(one_by_one.size(), whole.size());
    // The transit of Venus in 2012, with three transits before it and two after, so both parts of
    // the cut span have something to find.
    const double cut = whole[3].greatest.days;
    // Cut exactly at the greatest instant, the transit must turn up in one part and not in both or
    // neither; the size check below catches either error. A second later it must belong to the
    // first part alone. The joined list stays in time order whichever part takes it.
    for (const double b : {cut, cut + second}) {
        std::vector<Transit> parts = all_transits(year_2000, b, choice, std::nullopt);
        const std::vector<Transit> after = all_transits(b, year_2031, choice, std::nullopt);
        parts.insert(parts.end(), after.begin(), after.end());
        ASSERT_EQ(parts.size(), whole.size());
        for (std::size_t k = 0; k < whole.size(); ++k) {
            // Exact equality is possible because the instants are whole seconds: the two searches
            // may start from different samples, yet they have to round to the same second.
            EXPECT_EQ(parts[k].greatest.days, whole[k].greatest.days);
            EXPECT_EQ(one_by_one[k].contact_1.days, whole[k].contact_1.days);
            EXPECT_EQ(parts[k].contact_4.days, whole[k].contact_4.days);
        }
    }
}

// Refused with 201 at 0704:0001, nothing handed over, chunk at the start.
TEST(Transits, Refusals) {
    std::array<Transit, 2> buffer{};
    const TheoryChoice choice{Theory::precise};
    struct Case {
        const char* name;
        double start;
        double end;
        ObserverPlace place;
        std::size_t room;
        double delta_t;
    };
    // Each row has one reason to be refused. The two rows at the ends of the theory keep the span
    // itself a day inside its range; what reaches outside is the search, which samples five days
    // beyond the span.
    const Case cases[] = {
        {"a NaN start", nan, year_2031, bucharest, 2, nan},
        {"a NaN end", year_2000, nan, bucharest, 2, nan},
        {"no room", year_2000, year_2031, bucharest, 0, nan},
        {"before J1000", planete::precise_first_jd + 1.0, year_2000, bucharest, 2, nan},
        {"after J3000", year_2000, planete::precise_last_jd - 1.0, bucharest, 2, nan},
        {"an infinite delta T", year_2000, year_2031, bucharest, 2,
         std::numeric_limits<double>::infinity()},
        {"latitude 91", year_2000, year_2031, {91.0, 0.0, 0.0}, 2, nan},
        {"longitude -181", year_2000, year_2031, {0.0, -181.0, 0.0}, 2, nan},
        {"a NaN height", year_2000, year_2031, {0.0, 0.0, nan}, 2, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last three rows differ from the others in a place that is itself refused, and their
        // latitude is never Bucharest's. Without a place they would be ordinary calls, so the loop
        // runs them only at the place.
        const bool place_case = c.place.latitude != bucharest.latitude;
        for (const bool at_place : {false, true}) {
            if (place_case && !at_place) {
                continue;
            }
            // Filled with values that a refusal must overwrite: a count of 7, a resume date of 0
            // and complete set. A chunk left untouched would fail the checks below.
            AlmanacChunk chunk{7, JulianDate{0.0}, true};
            const TheoryChoice with{Theory::precise, c.delta_t};
            // The length is taken from the row, so the row without room passes an empty span over
            // a real array.
            const std::span<Transit> room(buffer.data(), c.room);
            const planete::Status status =
                at_place ? planete::transits({c.start}, {c.end}, with, c.place, room, chunk)
                         : planete::transits({c.start}, {c.end}, with, room, chunk);
            EXPECT_EQ(status.fault, planete::FaultNumber::argument_refused);
            // The same location is expected from both overloads and for every reason: the place
            // check and the search proper are given one refusal location.
            EXPECT_EQ(status.location.routine, 0x0704);
            EXPECT_EQ(status.location.step, 1);
            EXPECT_EQ(chunk.count, 0u);
            EXPECT_FALSE(chunk.complete);
            // A NaN start cannot be compared with the resume date, as NaN is unequal to itself, so
            // that row passes on the second condition.
            EXPECT_TRUE(chunk.resume.days == c.start || (std::isnan(c.start)));
        }
    }
    // An empty span is done at once.
    AlmanacChunk chunk{};
    // The end lies 31 years before the start. A reversed span counts as empty and succeeds, unlike
    // the refused arguments above.
    EXPECT_TRUE(planete::transits({year_2031}, {year_2000}, choice, buffer, chunk).ok());
    EXPECT_TRUE(chunk.complete);
    EXPECT_EQ(chunk.count, 0u);
}

// The sink's function: the context is the address of the vector that receives the events. The cast
// is unchecked, so the sink must be built with a vector of AlmanacEvent that lives until
// almanac_events returns.
bool collect(void* context, const AlmanacEvent& e) {
    static_cast<std::vector<AlmanacEvent>*>(context)->push_back(e);
    return true;
}

// The almanac lists the transits on the precise theory whatever the theory
// asked: the same greatest instants and least distances as transits with
// the same ΔT (the library's when the program's theory is asked), the
// inferior conjunctions beside them as before, none when the kind is not
// selected or its planet is not.
TEST(Transits, TheAlmanacListsThem) {
    const std::vector<Transit> precise =
        all_transits(year_2000, year_2031, TheoryChoice{Theory::precise}, std::nullopt);
    // A fixed ΔT of 60 s differs from the library's own by several seconds in some of these years,
    // which shows whether the almanac passes the caller's ΔT on.
    const std::vector<Transit> with_delta_t =
        all_transits(year_2000, year_2031, TheoryChoice{Theory::precise, 60.0}, std::nullopt);
    struct Case {
        TheoryChoice choice;
        // Points at one of the two lists above, which outlive the cases.
        const std::vector<Transit>* expected;
    };
    // The first row asks for the default theory and still expects the precise list.
    const Case cases[] = {{TheoryChoice{}, &precise},
                          {TheoryChoice{Theory::precise}, &precise},
                          {TheoryChoice{Theory::precise, 60.0}, &with_delta_t}};
    for (const Case& c : cases) {
        planete::AlmanacSelection selection = planete::almanac_everything();
        // Clearing the kinds leaves the rest of the full selection as it was, the bodies included.
        selection.kinds.fill(false);
        selection.kinds[static_cast<std::size_t>(AlmanacKind::inferior_conjunction)] = true;
        selection.kinds[static_cast<std::size_t>(AlmanacKind::transit)] = true;
        // This kind and occultations are selected although the call gives no place. The loop below
        // checks that no such event appears.
        selection.kinds[static_cast<std::size_t>(AlmanacKind::transit_at_place)] = true;
        selection.kinds[static_cast<std::size_t>(AlmanacKind::occultation)] = true;
        // Kept because the selection is changed twice below, and the last part needs the four
        // kinds again.
        const planete::AlmanacSelection both = selection;
        std::vector<AlmanacEvent> found;
        ASSERT_TRUE(planete::almanac_events({year_2000}, {year_2031}, selection, c.choice,
                                            planete::AlmanacSink{collect, &found})
                        .ok());
        std::vector<AlmanacEvent> listed;
        int conjunctions = 0;
        for (const AlmanacEvent& e : found) {
            EXPECT_NE(e.kind, AlmanacKind::transit_at_place);
            EXPECT_NE(e.kind, AlmanacKind::occultation);
            if (e.kind == AlmanacKind::transit) {
                listed.push_back(e);
            }
            conjunctions += e.kind == AlmanacKind::inferior_conjunction ? 1 : 0;
        }
        // In 11323 days Mercury has about 98 inferior conjunctions, one in 116 days, and Venus
        // about 19, one in 584. More than 100 therefore needs both planets.
        EXPECT_GT(conjunctions, 100);
        ASSERT_EQ(listed.size(), c.expected->size());
        for (std::size_t k = 0; k < listed.size(); ++k) {
            const Transit& t = (*c.expected)[k];
            EXPECT_EQ(listed[k].body, t.planet);
            EXPECT_EQ(listed[k].other, t.planet);
            // Equal to the last bit, so the almanac must report the same whole second as transits
            // does.
            EXPECT_EQ(listed[k].time.days, t.greatest.days);
            // Found from the almanac's own conjunction, not rounded.
            EXPECT_NEAR(listed[k].value, t.least_separation, 1e-3);
            // The eclipse fields do not apply to a transit and must say so with NaN.
            EXPECT_TRUE(std::isnan(listed[k].eclipse.gamma));
        }
        selection.kinds[static_cast<std::size_t>(AlmanacKind::transit)] = false;
        found.clear();
        ASSERT_TRUE(planete::almanac_events({year_2000}, {year_2031}, selection, c.choice,
                                            planete::AlmanacSink{collect, &found})
                        .ok());
        for (const AlmanacEvent& e : found) {
            EXPECT_NE(e.kind, AlmanacKind::transit);
        }
        // Brings the transit kind back before Mercury is taken out, so that only the choice of
        // body can remove events here.
        selection = both;
        selection.bodies[Body::mercury] = false;
        found.clear();
        ASSERT_TRUE(planete::almanac_events({year_2000}, {year_2031}, selection, c.choice,
                                            planete::AlmanacSink{collect, &found})
                        .ok());
        int venus = 0;
        for (const AlmanacEvent& e : found) {
            EXPECT_FALSE(e.kind == AlmanacKind::transit && e.body == Body::mercury);
            venus += e.kind == AlmanacKind::transit ? 1 : 0;
        }
        // Those of 2004 and 2012: dropping Mercury must leave the transits of Venus in place.
        EXPECT_EQ(venus, 2);
    }
}

} // namespace
