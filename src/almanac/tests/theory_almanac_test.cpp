// The almanac with the theory choice: the program's theory through the new
// forms, the precise theory's phases and seasons against python3-ephem, its
// kinds and eclipses, and the spans it refuses.
#include <planete/almanac.hpp>
#include <planete/observer.hpp>
#include <planete/theory.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "precise/precise_instant.hpp"

namespace {

using planete::AlmanacEvent;
using planete::AlmanacKind;
using planete::Body;
using planete::JulianDate;
using planete::Theory;
using planete::TheoryChoice;

constexpr double second = 1.0 / 86400.0;
constexpr double minute = 1.0 / 1440.0;

constexpr TheoryChoice precise{Theory::precise};

bool collect(void* context, const AlmanacEvent& e) {
    static_cast<std::vector<AlmanacEvent>*>(context)->push_back(e);
    return true;
}

planete::AlmanacSelection only(std::initializer_list<AlmanacKind> kinds) {
    planete::AlmanacSelection selection = planete::almanac_everything();
    selection.kinds.fill(false);
    for (const AlmanacKind k : kinds) {
        selection.kinds[static_cast<std::size_t>(k)] = true;
    }
    return selection;
}

std::vector<AlmanacEvent> events(double start, double end,
                                 const planete::AlmanacSelection& selection,
                                 const TheoryChoice& choice) {
    std::vector<AlmanacEvent> found;
    const planete::Status status =
        planete::almanac_events(JulianDate{start}, JulianDate{end}, selection, choice,
                                planete::AlmanacSink{collect, &found});
    EXPECT_TRUE(status.ok()) << static_cast<int>(status.fault);
    return found;
}

std::uint64_t bits(double x) {
    std::uint64_t u = 0;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Every field, NaN included, to the bit.
bool same_bits(const AlmanacEvent& a, const AlmanacEvent& b) {
    const planete::LunarEclipse& p = a.eclipse;
    const planete::LunarEclipse& q = b.eclipse;
    const std::array<double, 9> fa = {
        p.umbral_magnitude,     p.penumbral_magnitude, p.gamma,
        p.penumbral_begin.days, p.partial_begin.days,  p.total_begin.days,
        p.total_end.days,       p.partial_end.days,    p.penumbral_end.days};
    const std::array<double, 9> fb = {
        q.umbral_magnitude,     q.penumbral_magnitude, q.gamma,
        q.penumbral_begin.days, q.partial_begin.days,  q.total_begin.days,
        q.total_end.days,       q.partial_end.days,    q.penumbral_end.days};
    for (std::size_t k = 0; k < fa.size(); ++k) {
        if (bits(fa[k]) != bits(fb[k])) {
            return false;
        }
    }
    return a.kind == b.kind && a.body == b.body && a.other == b.other &&
           bits(a.time.days) == bits(b.time.days) && bits(a.value) == bits(b.value);
}

constexpr double year_2000 = 2451544.5; // 2000-01-01 0h UT
constexpr double year_2005 = 2453371.5; // 2005-01-01 0h UT

// The program's theory through the forms with a choice: TheoryChoice{} (and
// the program's theory with a ΔT and a frame, which it does not use) gives
// the events of the forms without one, every field to the bit, over a year
// of every kind and body, by the sink and by a small buffer.
TEST(TheoryAlmanac, TheProgramTheoryIsTheOldFormsToTheBit) {
    std::vector<AlmanacEvent> old_events;
    ASSERT_TRUE(planete::almanac_events(JulianDate{year_2000}, JulianDate{year_2000 + 366.0},
                                        planete::almanac_everything(),
                                        planete::AlmanacSink{collect, &old_events})
                    .ok());
    ASSERT_GT(old_events.size(), 200u);
    const TheoryChoice choices[] = {TheoryChoice{},
                                    TheoryChoice{Theory::program, 69.0, planete::Frame::icrs}};
    for (const TheoryChoice& choice : choices) {
        const std::vector<AlmanacEvent> sunk =
            events(year_2000, year_2000 + 366.0, planete::almanac_everything(), choice);
        ASSERT_EQ(sunk.size(), old_events.size());
        for (std::size_t k = 0; k < sunk.size(); ++k) {
            EXPECT_TRUE(same_bits(sunk[k], old_events[k])) << k;
        }
        // The buffer form, resumed until complete.
        std::vector<AlmanacEvent> buffered;
        std::array<AlmanacEvent, 40> room{};
        planete::AlmanacChunk chunk{0, JulianDate{year_2000}, false};
        while (!chunk.complete) {
            ASSERT_TRUE(planete::almanac_events(chunk.resume, JulianDate{year_2000 + 366.0},
                                                planete::almanac_everything(), choice, room, chunk)
                            .ok());
            buffered.insert(buffered.end(), room.begin(),
                            room.begin() + static_cast<std::ptrdiff_t>(chunk.count));
        }
        ASSERT_EQ(buffered.size(), old_events.size());
        for (std::size_t k = 0; k < buffered.size(); ++k) {
            EXPECT_TRUE(same_bits(buffered[k], old_events[k])) << k;
        }
    }
}

// python3-ephem 4.1.4 (Debian), in TT: each instant of ephem.next_new_moon,
// next_first_quarter_moon, next_full_moon, next_last_quarter_moon (the
// phases) and of next_vernal_equinox, next_summer_solstice,
// next_autumnal_equinox, next_winter_solstice (the seasons), called from
// '2000/1/1' on and again from each result until 2005/1/1, as
//   float(d) + 2415020.0 + ephem.delta_t(d) / 86400.0
// (ephem's Dublin Julian date of UT and its own ΔT), in time order. The
// test takes them back to UT with the library's ΔT, so that the theories
// are compared and not the ΔT models.
constexpr std::array<double, 247> ephem_phases_tt = {
    2451550.2602186, 2451558.0661657, 2451564.6955013, 2451571.8317858, 2451580.0446855,
    2451587.4739534, 2451594.1859387, 2451601.6628991, 2451609.7206863, 2451616.7915879,
    2451623.6982126, 2451631.5150830, 2451639.2590784, 2451646.0634769, 2451653.2379045,
    2451661.3132746, 2451668.6757842, 2451675.3344196, 2451682.8163126, 2451690.9972801,
    2451698.0104240, 2451704.6460260, 2451712.4361813, 2451720.5424519, 2451727.3062321,
    2451734.0373947, 2451742.0807460, 2451749.9605034, 2451756.6015331, 2451763.5435508,
    2451771.7178515, 2451779.2859302, 2451785.9308040, 2451793.1864105, 2451801.3179867,
    2451808.5620956, 2451815.3291821, 2451822.9585218, 2451830.8708620, 2451837.8334375,
    2451844.8326994, 2451852.8110553, 2451860.3858996, 2451867.1427339, 2451874.4669292,
    2451882.6642053, 2451889.8776950, 2451896.5294289, 2451904.2240946, 2451912.4393253,
    2451919.3510299, 2451926.0247843, 2451934.0471611, 2451942.0857532, 2451948.8005116,
    2451955.6420896, 2451963.8487311, 2451971.5862971, 2451978.2250955, 2451985.3654375,
    2451993.5569947, 2452000.9516078, 2452007.6409249, 2452015.1473401, 2452023.1435256,
    2452030.2143335, 2452037.0788859, 2452044.9247679, 2452052.6160343, 2452059.4237493,
    2452066.5697213, 2452074.6453731, 2452081.9991740, 2452088.6392951, 2452096.1283529,
    2452104.2821071, 2452111.3232414, 2452117.9230694, 2452125.7477720, 2452133.8293226,
    2452140.6224555, 2452147.3304684, 2452155.4056109, 2452163.2920802, 2452169.9364051,
    2452176.8971672, 2452185.0763081, 2452192.6810396, 2452199.3085969, 2452206.6245998,
    2452214.7375659, 2452222.0155081, 2452228.7785122, 2452236.4734766, 2452244.3681435,
    2452251.3283101, 2452258.3669896, 2452266.3732662, 2452273.9455711, 2452280.6637396,
    2452288.0622762, 2452296.2413874, 2452303.4524822, 2452310.0653505, 2452317.8208011,
    2452326.0019506, 2452332.8873266, 2452339.5594557, 2452347.5858281, 2452355.6036760,
    2452362.2680243, 2452369.1458979, 2452377.3070835, 2452385.0342946, 2452391.6256833,
    2452398.8035081, 2452406.9487142, 2452414.3216077, 2452420.9946593, 2452428.5042917,
    2452436.4913745, 2452443.5210676, 2452450.4051481, 2452458.2224519, 2452465.9354745,
    2452472.7001136, 2452479.8805955, 2452487.9327238, 2452495.3029447, 2452501.9259275,
    2452509.4377076, 2452517.6057788, 2452524.6328936, 2452531.2563225, 2452539.0835544,
    2452547.2110675, 2452553.9712687, 2452560.7320176, 2452568.8063219, 2452576.7282868,
    2452583.3579968, 2452590.3702934, 2452598.5657986, 2452606.1579230, 2452612.8162796,
    2452620.1594707, 2452628.2994811, 2452635.5222744, 2452642.3499391, 2452650.0526879,
    2452657.9505059, 2452664.8570966, 2452671.9510078, 2452679.9668365, 2452687.4946116,
    2452694.1992878, 2452701.6083591, 2452709.8030184, 2452716.9414036, 2452723.5779243,
    2452731.3053950, 2452739.4869801, 2452746.3171938, 2452753.0134998, 2452761.0110079,
    2452768.9960220, 2452775.6507071, 2452782.5220319, 2452790.6812056, 2452798.3532758,
    2452804.9701249, 2452812.1152991, 2452820.2775948, 2452827.6065256, 2452834.3072576,
    2452841.7932546, 2452849.7873463, 2452856.8115627, 2452863.7008821, 2452871.5342096,
    2452879.2273634, 2452886.0244145, 2452893.1925678, 2452901.2944097, 2452908.6321200,
    2452915.2988642, 2452922.8114860, 2452931.0224628, 2452938.0356782, 2452944.6844775,
    2452952.5516953, 2452960.6777568, 2452967.4583556, 2452974.2201727, 2452982.3595679,
    2452990.2383456, 2452996.9056160, 2453003.9197051, 2453012.1536449, 2453019.6991000,
    2453026.3791497, 2453033.7529915, 2453041.8666464, 2453049.0698891, 2453055.8880225,
    2453063.6424340, 2453071.4689813, 2453078.3762362, 2453085.4461161, 2453093.4923104,
    2453100.9609822, 2453107.6577196, 2453115.0571261, 2453123.2316050, 2453130.3572975,
    2453136.9618957, 2453144.7034710, 2453152.8319868, 2453159.6810007, 2453166.3356972,
    2453174.3526683, 2453182.2979226, 2453188.9652560, 2453195.8157124, 2453203.9755706,
    2453211.6515604, 2453218.2543247, 2453225.4182561, 2453233.5589860, 2453240.9256239,
    2453247.5995222, 2453255.1330606, 2453263.1042348, 2453270.1629561, 2453277.0488515,
    2453284.9256209, 2453292.6175892, 2453299.4164938, 2453306.6308723, 2453314.7461701,
    2453322.1029592, 2453328.7440477, 2453336.3391293, 2453344.5373613, 2453351.5625774,
    2453358.1949233, 2453366.1301480};
constexpr std::array<double, 20> ephem_seasons_tt = {
    2451623.8169089, 2451716.5756374, 2451810.2282352, 2451900.0683111, 2451989.0636785,
    2452081.8187321, 2452175.4621642, 2452265.3072402, 2452354.3035891, 2452447.0594737,
    2452540.7059630, 2452630.5522963, 2452719.5422899, 2452812.2997866, 2452905.9499110,
    2452995.7949403, 2453084.7844649, 2453177.5403568, 2453271.1882318, 2453361.0295532};

// An instant of TT back to UT with the library's ΔT.
double ut_of(double tt) {
    double ut = tt;
    for (int k = 0; k < 3; ++k) {
        ut = tt - planete::theory_delta_t(JulianDate{ut}, precise) * second;
    }
    return ut;
}

// The largest departure from ephem's instants of a run of events, in time
// order, of `kinds` in their cycle.
double largest_departure(const std::vector<AlmanacEvent>& found, std::span<const double> reference,
                         std::span<const AlmanacKind> kinds, AlmanacKind first) {
    EXPECT_EQ(found.size(), reference.size());
    const auto cycle_start = std::find(kinds.begin(), kinds.end(), first) - kinds.begin();
    double largest = 0.0;
    for (std::size_t k = 0; k < std::min(found.size(), reference.size()); ++k) {
        const AlmanacKind expected =
            kinds[(static_cast<std::size_t>(cycle_start) + k) % kinds.size()];
        EXPECT_EQ(found[k].kind, expected) << k;
        largest = std::max(largest, std::fabs(found[k].time.days - ut_of(reference[k])));
    }
    return largest;
}

// The precise phases and seasons of 2000-2004 against ephem's, with the
// library's ΔT: every one found, in its order, the phases within 45 s and
// the seasons within 30 s.
TEST(TheoryAlmanac, PrecisePhasesAndSeasonsNearEphem) {
    constexpr std::array<AlmanacKind, 4> phases = {
        AlmanacKind::new_moon, AlmanacKind::first_quarter, AlmanacKind::full_moon,
        AlmanacKind::last_quarter};
    constexpr std::array<AlmanacKind, 4> seasons = {
        AlmanacKind::march_equinox, AlmanacKind::june_solstice, AlmanacKind::september_equinox,
        AlmanacKind::december_solstice};
    const std::vector<AlmanacEvent> found_phases =
        events(year_2000, year_2005,
               only({AlmanacKind::new_moon, AlmanacKind::first_quarter, AlmanacKind::full_moon,
                     AlmanacKind::last_quarter}),
               precise);
    const double phase_error =
        largest_departure(found_phases, ephem_phases_tt, phases, AlmanacKind::new_moon);
    std::vector<AlmanacEvent> found_seasons;
    for (const AlmanacEvent& e :
         events(year_2000, year_2005,
                only({AlmanacKind::march_equinox, AlmanacKind::june_solstice,
                      AlmanacKind::september_equinox, AlmanacKind::december_solstice}),
                precise)) {
        found_seasons.push_back(e);
    }
    const double season_error =
        largest_departure(found_seasons, ephem_seasons_tt, seasons, AlmanacKind::march_equinox);
    std::printf("largest departure from ephem: phases %.1f s, seasons %.1f s\n",
                phase_error / second, season_error / second);
    EXPECT_LE(phase_error, 45.0 * second);
    EXPECT_LE(season_error, 30.0 * second);
    // The program's theory, on UT as dynamical time, is about ΔT late: the
    // precise theory is not it.
    const std::vector<AlmanacEvent> program_phases = events(
        year_2000, year_2000 + 60.0, only({AlmanacKind::new_moon, AlmanacKind::full_moon}), {});
    ASSERT_FALSE(program_phases.empty());
    EXPECT_GT(std::fabs(program_phases[0].time.days - ut_of(ephem_phases_tt[0])), 45.0 * second);
}

// Under the precise theory the kinds of the mean elements are not listed,
// the true distance's extremes are (and only there); the others are, with
// the Moon's distance of ELP (the program's four-term parallax series is
// hundreds of km apart), the seasons' declination at 0 (but for the Sun's
// latitude, about 1") or ±ε of the date, and the eclipses of 2000-2004 of
// the same kinds as the program's within minutes of them (the program is
// about ΔT late).
TEST(TheoryAlmanac, PreciseKindsAndEclipses) {
    const std::vector<AlmanacEvent> program =
        events(year_2000, year_2005, planete::almanac_everything(), {});
    const std::vector<AlmanacEvent> theory =
        events(year_2000, year_2005, planete::almanac_everything(), precise);
    const auto count = [](const std::vector<AlmanacEvent>& list, AlmanacKind kind) {
        return std::count_if(list.begin(), list.end(),
                             [kind](const AlmanacEvent& e) { return e.kind == kind; });
    };
    for (const AlmanacKind kind : {AlmanacKind::perihelion, AlmanacKind::aphelion}) {
        EXPECT_GT(count(program, kind), 0);
        EXPECT_EQ(count(theory, kind), 0);
    }
    for (const AlmanacKind kind : {AlmanacKind::true_perihelion, AlmanacKind::true_aphelion}) {
        EXPECT_EQ(count(program, kind), 0);
    }
    // A place's transits and occultations are never the almanac's (it has
    // no place).
    for (const AlmanacKind kind : {AlmanacKind::transit_at_place, AlmanacKind::occultation}) {
        EXPECT_EQ(count(program, kind), 0);
        EXPECT_EQ(count(theory, kind), 0);
    }
    for (std::size_t k = 0; k < planete::almanac_kind_identifiers.size(); ++k) {
        const auto kind = static_cast<AlmanacKind>(k);
        // The first hybrid eclipse of the Sun after 2000 is that of 2005-04-08.
        if (kind != AlmanacKind::perihelion && kind != AlmanacKind::aphelion &&
            kind != AlmanacKind::transit_at_place && kind != AlmanacKind::occultation &&
            kind != AlmanacKind::solar_hybrid_eclipse) {
            EXPECT_GT(count(theory, kind), 0) << planete::almanac_kind_identifiers[k];
        }
    }
    std::vector<AlmanacEvent> program_eclipses;
    std::vector<AlmanacEvent> theory_eclipses;
    for (const AlmanacEvent& e : program) {
        if (!std::isnan(e.eclipse.gamma)) {
            program_eclipses.push_back(e);
        }
    }
    for (const AlmanacEvent& e : theory) {
        if (!std::isnan(e.eclipse.gamma)) {
            theory_eclipses.push_back(e);
        }
        if (e.kind == AlmanacKind::march_equinox || e.kind == AlmanacKind::september_equinox) {
            EXPECT_NEAR(e.value, 0.0, 3e-4);
        }
        if (e.kind == AlmanacKind::june_solstice || e.kind == AlmanacKind::december_solstice) {
            EXPECT_NEAR(std::fabs(e.value), planete::ecliptic_obliquity(e.time, precise), 3e-4);
        }
    }
    ASSERT_EQ(theory_eclipses.size(), program_eclipses.size());
    ASSERT_GE(theory_eclipses.size(), 10u);
    for (std::size_t k = 0; k < theory_eclipses.size(); ++k) {
        EXPECT_EQ(theory_eclipses[k].kind, program_eclipses[k].kind) << k;
        EXPECT_NEAR(theory_eclipses[k].time.days, program_eclipses[k].time.days, 4.0 * minute) << k;
        EXPECT_NEAR(theory_eclipses[k].eclipse.umbral_magnitude,
                    program_eclipses[k].eclipse.umbral_magnitude, 0.05)
            << k;
    }
    // ELP's perigees of 2000-2004 against the program's: between 356,000
    // and 371,000 km, and distinct from the parallax series' distances.
    double largest_difference = 0.0;
    std::size_t perigees = 0;
    for (const AlmanacEvent& e : theory) {
        if (e.kind != AlmanacKind::perigee) {
            continue;
        }
        ++perigees;
        EXPECT_GT(e.value, 356000.0);
        EXPECT_LT(e.value, 371000.0);
        for (const AlmanacEvent& p : program) {
            if (p.kind == AlmanacKind::perigee && std::fabs(p.time.days - e.time.days) < 1.0) {
                largest_difference = std::max(largest_difference, std::fabs(p.value - e.value));
            }
        }
    }
    EXPECT_GT(perigees, 60u);
    EXPECT_GT(largest_difference, 50.0);
}

// The true perihelia and aphelia are every local extreme of the distance
// from the Sun: each event's value is the distance of the planet's series at
// its instant (before the rounding to the second), an hour either side both farther (perihelion) or
// both nearer (aphelion), the two kinds in turn for each planet; and where Neptune's distance is
// nearly flat, its small turns are listed too: from 2040 to 2056 the perihelion of 2042, then an
// aphelion in 2049 and a perihelion in 2050 0.00002 AU apart.
TEST(TheoryAlmanac, TrueApsidesAreEveryExtremeOfTheDistance) {
    const auto selection = only({AlmanacKind::true_perihelion, AlmanacKind::true_aphelion});
    const double jd_2040 = 2466154.5;
    std::vector<AlmanacEvent> found = events(year_2000, year_2005, selection, precise);
    const std::vector<AlmanacEvent> neptune_years =
        events(jd_2040, jd_2040 + 16.0 * 365.25, selection, precise);
    found.insert(found.end(), neptune_years.begin(), neptune_years.end());
    planete::PlanetTable<int> last_kind{};
    last_kind.slot.fill(-1);
    for (const AlmanacEvent& e : found) {
        const planete::PlanetIndex p = planete::planet_of(e.body);
        const auto r = [&](double jd) {
            double distance = 0.0;
            EXPECT_TRUE(
                planete::precise::precise_sun_distance(p, JulianDate{jd}, precise, distance).ok());
            return distance;
        };
        const double sign = e.kind == AlmanacKind::true_perihelion ? 1.0 : -1.0;
        EXPECT_NEAR(e.value, r(e.time.days), 1e-9) << e.time.days; // the unrounded instant's
        EXPECT_GT(sign * (r(e.time.days - 1.0 / 24.0) - e.value), 0.0) << e.time.days;
        EXPECT_GT(sign * (r(e.time.days + 1.0 / 24.0) - e.value), 0.0) << e.time.days;
        if (e.time.days < jd_2040) {
            EXPECT_NE(last_kind[p], static_cast<int>(e.kind)) << e.time.days;
            last_kind[p] = static_cast<int>(e.kind);
        }
    }
    std::vector<AlmanacEvent> neptune;
    std::copy_if(neptune_years.begin(), neptune_years.end(), std::back_inserter(neptune),
                 [](const AlmanacEvent& e) { return e.body == Body::neptune; });
    ASSERT_EQ(neptune.size(), 3u);
    const double jd_2042 = 2466885.5;
    const double jd_2049 = 2469442.5;
    const double jd_2050 = 2469807.5;
    EXPECT_EQ(neptune[0].kind, AlmanacKind::true_perihelion);
    EXPECT_EQ(neptune[1].kind, AlmanacKind::true_aphelion);
    EXPECT_EQ(neptune[2].kind, AlmanacKind::true_perihelion);
    EXPECT_TRUE(neptune[0].time.days >= jd_2042 && neptune[0].time.days < jd_2042 + 365.0);
    EXPECT_TRUE(neptune[1].time.days >= jd_2049 && neptune[1].time.days < jd_2049 + 365.0);
    EXPECT_TRUE(neptune[2].time.days >= jd_2050 && neptune[2].time.days < jd_2050 + 365.0);
    EXPECT_NEAR(neptune[1].value - neptune[2].value, 0.0, 1e-4);
    EXPECT_GT(neptune[1].value - neptune[0].value, 0.005);
}

// Spans whose samples (three days before start to three after end, in TT)
// leave the precise years, an infinite ΔT and a theory that Theory does not
// name are refused with 201 at 0701:0001 by both forms, nothing handed
// over; the spans just inside are searched. ΔT 0 puts the borders at the
// Julian dates themselves.
TEST(TheoryAlmanac, SpansOutsideThePreciseYearsAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double first = planete::precise_first_jd;
    const double last = planete::precise_last_jd;
    const TheoryChoice zero{Theory::precise, 0.0};
    struct Case {
        double start, end;
        TheoryChoice choice;
        bool refused;
    };
    const Case cases[] = {
        {first + 3.0, first + 10.0, zero, false},
        {first + 2.99, first + 10.0, zero, true},
        {last - 10.0, last - 3.0, zero, false},
        {last - 10.0, last - 2.99, zero, true},
        {first - 400.0, first + 400.0, precise, true},
        {last - 400.0, last + 400.0, precise, true},
        {2451544.5, 2451575.5, TheoryChoice{Theory::precise, inf}, true},
        {2451544.5, 2451575.5, TheoryChoice{static_cast<Theory>(7)}, true},
        // A span far outside, which the program's theory searches.
        {1000000.0, 1000030.0, precise, true},
    };
    const planete::FaultLocation where{0x0701, 1};
    for (const Case& c : cases) {
        std::vector<AlmanacEvent> found;
        const planete::Status sunk = planete::almanac_events(
            JulianDate{c.start}, JulianDate{c.end}, planete::almanac_everything(), c.choice,
            planete::AlmanacSink{collect, &found});
        std::array<AlmanacEvent, 64> room{};
        planete::AlmanacChunk chunk{5, JulianDate{0.0}, true};
        const planete::Status buffered =
            planete::almanac_events(JulianDate{c.start}, JulianDate{c.end},
                                    planete::almanac_everything(), c.choice, room, chunk);
        if (c.refused) {
            EXPECT_EQ(sunk.fault, planete::FaultNumber::argument_refused) << c.start;
            EXPECT_EQ(sunk.location, where) << c.start;
            EXPECT_TRUE(found.empty());
            EXPECT_EQ(buffered.fault, planete::FaultNumber::argument_refused) << c.start;
            EXPECT_EQ(buffered.location, where) << c.start;
            EXPECT_EQ(chunk.count, 0u);
            EXPECT_FALSE(chunk.complete);
            EXPECT_EQ(chunk.resume.days, c.start);
        } else {
            EXPECT_TRUE(sunk.ok()) << c.start;
            EXPECT_FALSE(found.empty()) << c.start;
            EXPECT_TRUE(buffered.ok()) << c.start;
            EXPECT_TRUE(chunk.complete);
        }
    }
    // The program's theory searches the far span.
    std::vector<AlmanacEvent> found;
    EXPECT_TRUE(planete::almanac_events(JulianDate{1000000.0}, JulianDate{1000030.0},
                                        planete::almanac_everything(), TheoryChoice{},
                                        planete::AlmanacSink{collect, &found})
                    .ok());
    EXPECT_FALSE(found.empty());
}

} // namespace
