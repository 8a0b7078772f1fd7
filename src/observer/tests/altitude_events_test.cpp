// The crossings of altitude levels and the next event after an instant,
// from the library's public header. The comparison with python3-ephem's
// next_rising and next_setting at the same levels is made at planete-tabel
// and at the package (apps/planete-tabel/tests/test_altitude_cli.py,
// bindings/python/tests/test_altitudes.py); here the routines are held
// to the day's own events, which share their search, and to the edges.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <planete/observer.hpp>

namespace {

using namespace planete;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr ObserverPlace cluj{46.77, 23.59, 360.0};
constexpr ObserverPlace longyearbyen{78.22, 15.65, 0.0};
constexpr double cluj_2000_01_01 = 2451544.5 - 2.0 / 24.0; // 0h at UT+2
constexpr double one_second = 1.0 / 86400.0;

const TheoryChoice choices[] = {TheoryChoice{}, TheoryChoice{Theory::precise, nan, Frame::icrs}};

struct Day {
    const char* name;
    ObserverPlace place;
    double start;
};

const Day days[] = {
    {"Cluj 2000-01-01", cluj, cluj_2000_01_01},
    {"Cluj 2024-06-21", cluj, 2460482.5 - 3.0 / 24.0},
    {"Longyearbyen 2000-06-21 (midnight Sun)", longyearbyen, 2451716.5},
    {"Longyearbyen 2000-12-21 (polar night)", longyearbyen, 2451899.5},
    {"Spitsbergen 2000-02-16 (the Sun up 45 minutes)", {78.30, 11.15, 0.0}, 2451590.5},
};

// The twilight levels are geometric altitudes of the Sun's centre: asked
// as levels without air they give the day's dawns and dusks to the bit, and
// their states; with air too, refraction being nothing from -6 degrees down.
TEST(AltitudeCrossings, TheTwilightLevelsAreTheDaysDawnsAndDusks) {
    constexpr std::array<EventKind, 3> dawn = {EventKind::civil_dawn, EventKind::nautical_dawn,
                                               EventKind::astronomical_dawn};
    constexpr std::array<EventKind, 3> dusk = {EventKind::civil_dusk, EventKind::nautical_dusk,
                                               EventKind::astronomical_dusk};
    for (const TheoryChoice& choice : choices) {
        for (const Day& day : days) {
            DayEvents events{};
            ASSERT_TRUE(body_day_events(Body::sun, {day.start}, choice, day.place, events).ok());
            for (const Atmosphere& air : {no_atmosphere, standard_atmosphere}) {
                std::array<LevelCrossings, 3> levels{};
                ASSERT_TRUE(altitude_crossings(Body::sun, {day.start}, choice, day.place, air,
                                               twilight_altitudes, levels)
                                .ok())
                    << day.name;
                for (std::size_t t = 0; t < levels.size(); ++t) {
                    std::vector<SkyEvent> wanted;
                    for (int i = 0; i < events.count; ++i) {
                        const SkyEvent& e = events.events[static_cast<std::size_t>(i)];
                        if (e.kind == dawn[t] || e.kind == dusk[t]) {
                            wanted.push_back(e);
                        }
                    }
                    const LevelCrossings& got = levels[t];
                    EXPECT_TRUE(got.complete);
                    EXPECT_EQ(got.state, events.twilight[t]) << day.name << " level " << t;
                    ASSERT_EQ(static_cast<std::size_t>(got.count), wanted.size())
                        << day.name << " level " << t;
                    for (std::size_t k = 0; k < wanted.size(); ++k) {
                        const LevelCrossing& c = got.crossing[k];
                        EXPECT_EQ(c.time.days, wanted[k].time.days) << day.name << " level " << t;
                        EXPECT_EQ(c.upward, wanted[k].kind == dawn[t]);
                        EXPECT_EQ(c.azimuth, wanted[k].azimuth);
                        EXPECT_EQ(c.altitude, wanted[k].altitude);
                    }
                }
            }
        }
    }
}

// A level is the apparent altitude of the centre: at each crossing the
// geometric altitude plus the refraction of the air given is the level
// (within the altitude that a second of search moves, under 0.005 degrees),
// and the crossings alternate up and down, in time order, inside the day.
TEST(AltitudeCrossings, EachCrossingStandsAtItsLevel) {
    constexpr std::array<double, 6> levels = {-8.0, -0.5, 0.0, 6.0, 20.0, 45.0};
    for (const TheoryChoice& choice : choices) {
        for (const Day& day : days) {
            for (const Body body : all_bodies) {
                for (const Atmosphere& air :
                     {no_atmosphere, standard_atmosphere, Atmosphere{1200.0, -40.0}}) {
                    std::array<LevelCrossings, levels.size()> got{};
                    ASSERT_TRUE(
                        altitude_crossings(body, {day.start}, choice, day.place, air, levels, got)
                            .ok());
                    for (std::size_t i = 0; i < levels.size(); ++i) {
                        const LevelCrossings& level = got[i];
                        EXPECT_TRUE(level.complete);
                        EXPECT_EQ(level.state == DayState::crosses, level.count > 0);
                        for (int k = 0; k < level.count; ++k) {
                            const LevelCrossing& c = level.crossing[static_cast<std::size_t>(k)];
                            const double apparent = c.altitude + refraction(c.altitude, air);
                            EXPECT_NEAR(apparent, levels[i], 0.005)
                                << day.name << " body " << int(body) << " level " << levels[i];
                            EXPECT_GE(c.time.days, day.start);
                            EXPECT_LT(c.time.days, day.start + 1.0);
                            if (k > 0) {
                                const LevelCrossing& before =
                                    level.crossing[static_cast<std::size_t>(k - 1)];
                                EXPECT_LT(before.time.days, c.time.days);
                                EXPECT_NE(before.upward, c.upward);
                            }
                        }
                    }
                }
            }
        }
    }
}

// Levels not reached: above the day's culmination, below its lowest point,
// the midnight Sun and the polar night; and a level crossed twice, up
// before down, the Sun's highest altitude lying between.
TEST(AltitudeCrossings, LevelsNotReachedAndLevelsCrossedTwice) {
    const struct {
        const char* name;
        Body body;
        ObserverPlace place;
        double start;
        double level;
        DayState state;
        int count;
    } cases[] = {
        // The Sun culminates at 20.6 degrees at Cluj on 2000-01-01.
        {"the Sun at Cluj, above its culmination", Body::sun, cluj, cluj_2000_01_01, 25.0,
         DayState::always_below, 0},
        {"the Sun at Cluj, below its lowest", Body::sun, cluj, cluj_2000_01_01, -70.0,
         DayState::always_above, 0},
        {"the Sun at Cluj, golden hour", Body::sun, cluj, cluj_2000_01_01, 6.0, DayState::crosses,
         2},
        {"the Sun at Cluj, blue hour", Body::sun, cluj, cluj_2000_01_01, -8.0, DayState::crosses,
         2},
        {"the midnight Sun", Body::sun, longyearbyen, 2451716.5, 0.0, DayState::always_above, 0},
        {"the polar night", Body::sun, longyearbyen, 2451899.5, -5.0, DayState::always_below, 0},
        {"the Moon, below all day at Longyearbyen", Body::moon, longyearbyen, 2451716.5, 0.0,
         DayState::always_below, 0},
        {"the Moon at Cluj", Body::moon, cluj, cluj_2000_01_01, 10.0, DayState::crosses, 2},
    };
    for (const auto& c : cases) {
        std::array<LevelCrossings, 1> got{};
        const std::array<double, 1> level = {c.level};
        ASSERT_TRUE(
            altitude_crossings(c.body, {c.start}, c.place, standard_atmosphere, level, got).ok());
        EXPECT_EQ(got[0].state, c.state) << c.name;
        ASSERT_EQ(got[0].count, c.count) << c.name;
        if (c.count == 2) {
            EXPECT_TRUE(got[0].crossing[0].upward) << c.name;
            EXPECT_FALSE(got[0].crossing[1].upward) << c.name;
            EXPECT_LT(got[0].crossing[0].azimuth, 180.0) << c.name << ": rising in the east";
            EXPECT_GT(got[0].crossing[1].azimuth, 180.0) << c.name << ": setting in the west";
        }
    }
}

// The Moon's level is its centre, its rise its upper limb: at the rise's
// own geometric level the centre comes up later, by the time the Moon takes
// to climb its semidiameter (about a minute at Cluj).
TEST(AltitudeCrossings, TheMoonsLevelIsItsCentre) {
    DayEvents events{};
    ASSERT_TRUE(body_day_events(Body::moon, {cluj_2000_01_01}, cluj, events).ok());
    const std::array<double, 1> level = {horizon_altitude};
    std::array<LevelCrossings, 1> got{};
    ASSERT_TRUE(
        altitude_crossings(Body::moon, {cluj_2000_01_01}, cluj, no_atmosphere, level, got).ok());
    ASSERT_EQ(got[0].count, 2);
    int checked = 0;
    for (int i = 0; i < events.count; ++i) {
        const SkyEvent& e = events.events[static_cast<std::size_t>(i)];
        if (e.kind == EventKind::rise || e.kind == EventKind::set) {
            const LevelCrossing& c = got[0].crossing[e.kind == EventKind::rise ? 0 : 1];
            const double minutes = (c.time.days - e.time.days) * 1440.0;
            EXPECT_EQ(c.upward, e.kind == EventKind::rise);
            if (e.kind == EventKind::rise) {
                EXPECT_GT(minutes, 0.3);
                EXPECT_LT(minutes, 3.0);
            } else {
                EXPECT_LT(minutes, -0.3);
                EXPECT_GT(minutes, -3.0);
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
}

TEST(AltitudeCrossings, RefusesWhatIsNoLevelOrNoAir) {
    const std::array<double, 2> two = {-8.0, 6.0};
    const std::array<double, 1> beyond = {90.5};
    const std::array<double, 1> not_a_level = {nan};
    std::array<LevelCrossings, 2> room{};
    const struct {
        const char* name;
        double start;
        ObserverPlace place;
        Atmosphere air;
        std::span<const double> levels;
        std::span<LevelCrossings> out;
    } cases[] = {
        {"a list short of the levels", cluj_2000_01_01, cluj, standard_atmosphere, two,
         std::span(room).first(1)},
        {"a level above the zenith", cluj_2000_01_01, cluj, standard_atmosphere, beyond,
         std::span(room).first(1)},
        {"a level that is no number", cluj_2000_01_01, cluj, standard_atmosphere, not_a_level,
         std::span(room).first(1)},
        {"a negative pressure", cluj_2000_01_01, cluj, {-1.0, 10.0}, two, room},
        {"a temperature at the absolute zero", cluj_2000_01_01, cluj, {1010.0, -273.0}, two, room},
        {"a day that is no number", nan, cluj, standard_atmosphere, two, room},
        {"a latitude beyond the pole",
         cluj_2000_01_01,
         {91.0, 0.0, 0.0},
         standard_atmosphere,
         two,
         room},
        {"a day beyond the precise years", 1e7, cluj, standard_atmosphere, two, room},
    };
    for (const auto& c : cases) {
        const TheoryChoice precise{Theory::precise, nan, Frame::apparent};
        const Status status =
            altitude_crossings(Body::sun, {c.start}, precise, c.place, c.air, c.levels, c.out);
        EXPECT_EQ(status.fault, FaultNumber::argument_refused) << c.name;
        EXPECT_EQ(status.location, (FaultLocation{0x0603, 1})) << c.name;
    }
    // No level at all is no fault.
    EXPECT_TRUE(
        altitude_crossings(Body::sun, {cluj_2000_01_01}, cluj, standard_atmosphere, {}, {}).ok());
}

// The next event after the start of a day is that day's first of its kind;
// after it, the next day's, within the search's second.
TEST(NextDayEvent, IsTheFirstOfItsKindAfterTheInstant) {
    for (const TheoryChoice& choice : choices) {
        for (const Body body : all_bodies) {
            DayEvents today{};
            DayEvents tomorrow{};
            ASSERT_TRUE(body_day_events(body, {cluj_2000_01_01}, choice, cluj, today).ok());
            ASSERT_TRUE(
                body_day_events(body, {cluj_2000_01_01 + 1.0}, choice, cluj, tomorrow).ok());
            for (const EventKind kind : {EventKind::rise, EventKind::transit, EventKind::set}) {
                const SkyEvent* first = nullptr;
                const SkyEvent* second = nullptr;
                for (const DayEvents* day : {&today, &tomorrow}) {
                    for (int i = 0; i < day->count; ++i) {
                        const SkyEvent& e = day->events[static_cast<std::size_t>(i)];
                        if (e.kind == kind) {
                            (first == nullptr ? first : second) = &e;
                            if (second != nullptr) {
                                break;
                            }
                        }
                    }
                    if (second != nullptr) {
                        break;
                    }
                }
                ASSERT_NE(second, nullptr) << int(body) << " kind " << int(kind);
                NextEvent next{};
                ASSERT_TRUE(next_day_event(body, kind, {cluj_2000_01_01}, choice, cluj, next).ok());
                ASSERT_TRUE(next.found);
                EXPECT_EQ(next.state, DayState::crosses);
                EXPECT_EQ(next.event.time.days, first->time.days) << int(body);
                EXPECT_EQ(next.event.kind, kind);
                EXPECT_EQ(next.event.body, body);
                ASSERT_TRUE(next_day_event(body, kind, first->time, choice, cluj, next).ok());
                ASSERT_TRUE(next.found);
                EXPECT_NEAR(next.event.time.days, second->time.days, 2.0 * one_second)
                    << int(body) << " kind " << int(kind);
            }
        }
    }
}

// Near the poles the next rising may be months away, or beyond the search.
TEST(NextDayEvent, FarAwayOrNotAtAll) {
    // The polar night at Longyearbyen ends with a sunrise on 2001-02-16 or 17.
    NextEvent next{};
    ASSERT_TRUE(next_day_event(Body::sun, EventKind::rise, {2451899.5}, longyearbyen, next).ok());
    ASSERT_TRUE(next.found);
    EXPECT_GT(next.event.time.days, 2451954.5);
    EXPECT_LT(next.event.time.days, 2451958.5);
    DayEvents day{};
    for (double d = 2451899.5; d < next.event.time.days - 1.0; d += 1.0) {
        ASSERT_TRUE(body_day_events(Body::sun, {d}, longyearbyen, day).ok());
        EXPECT_EQ(day.horizon[Body::sun], DayState::always_below) << d;
    }
    // Neptune, 17 degrees south in 2000, never rises at the pole.
    const ObserverPlace pole{90.0, 0.0, 0.0};
    ASSERT_TRUE(next_day_event(Body::neptune, EventKind::rise, {2451544.5}, pole, next).ok());
    EXPECT_FALSE(next.found);
    EXPECT_EQ(next.state, DayState::always_below);
    // The Sun's civil dawn at the pole in the summer half: not within the year.
    ASSERT_TRUE(next_day_event(Body::sun, EventKind::civil_dawn, {2451716.5}, pole, next).ok());
    EXPECT_TRUE(next.found);
    EXPECT_GT(next.event.time.days, 2451716.5 + 200.0);
}

TEST(NextDayEvent, RefusesWhatIsNoEventOrNoInstant) {
    const struct {
        const char* name;
        Body body;
        EventKind kind;
        double after;
        ObserverPlace place;
        TheoryChoice choice;
    } cases[] = {
        {"a twilight of Mars", Body::mars, EventKind::civil_dusk, cluj_2000_01_01, cluj, {}},
        {"no kind", Body::sun, static_cast<EventKind>(event_kind_count), cluj_2000_01_01, cluj, {}},
        {"an instant that is no number", Body::sun, EventKind::rise, nan, cluj, {}},
        {"a longitude beyond", Body::sun, EventKind::rise, cluj_2000_01_01, {0.0, 181.0, 0.0}, {}},
        {"beyond the precise years",
         Body::sun,
         EventKind::rise,
         1e7,
         cluj,
         {Theory::precise, nan, Frame::apparent}},
    };
    for (const auto& c : cases) {
        NextEvent next{};
        const Status status = next_day_event(c.body, c.kind, {c.after}, c.choice, c.place, next);
        EXPECT_EQ(status.fault, FaultNumber::argument_refused) << c.name;
        EXPECT_EQ(status.location, (FaultLocation{0x0604, 1})) << c.name;
        EXPECT_FALSE(next.found) << c.name;
    }
}

} // namespace
