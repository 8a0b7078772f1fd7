// The scan of a day on tracks whose crossings are known exactly: a body that
// only touches a level between two samples, one that stays a hair below it,
// an extreme just outside the day, and the meridian passage.
#include <gtest/gtest.h>

#include <cmath>

#include <planete/observer.hpp>

#include "ephemeris/body_place.hpp"
#include "observer/event_search.hpp"
#include "observer/place_nodes.hpp"

namespace {

using namespace planete;

constexpr double day_start = 2451545.0;
constexpr double second = 1.0 / 86400.0;

// value = peak − curvature·(t − t0)², degrees and hours; the hour angle
// passes 0 at t0 and turns at 15° an hour.
struct Parabola {
    double t0;        // Julian date
    double peak;      // degrees
    double curvature; // degrees per hour²
};

void evaluate_parabola(const void* context, double jd, TrackPoint& point) {
    const Parabola& p = *static_cast<const Parabola*>(context);
    const double hours = (jd - p.t0) * 24.0;
    point.value = p.peak - p.curvature * hours * hours;
    point.hour_angle = std::remainder(15.0 * hours, 360.0);
    if (point.hour_angle >= 180.0) {
        point.hour_angle -= 360.0;
    }
}

CrossingList crossings_of(const Parabola& parabola, double level) {
    const Track track{evaluate_parabola, &parabola};
    TrackSamples samples{};
    sample_track(track, day_start, samples);
    CrossingList crossings{};
    level_crossings(track, samples, level, crossings);
    return crossings;
}

TEST(EventSearch, GrazingPairBetweenTwoSamplesIsFound) {
    // The peak half-way between two hourly samples and 0.01° above the
    // level: the two crossings lie 2·√(0.01/4) h = 6 minutes apart and both
    // samples beside them are 1° below.
    const double level = -0.8333;
    const Parabola p{day_start + 10.5 / 24.0, level + 0.01, 4.0};
    const CrossingList c = crossings_of(p, level);
    ASSERT_EQ(c.count, 2);
    const double half_width = std::sqrt(0.01 / 4.0) / 24.0;
    EXPECT_TRUE(c.item[0].upward);
    EXPECT_FALSE(c.item[1].upward);
    EXPECT_NEAR(c.item[0].jd, p.t0 - half_width, second);
    EXPECT_NEAR(c.item[1].jd, p.t0 + half_width, second);
}

TEST(EventSearch, PeakJustBelowTheLevelGivesNoCrossing) {
    const double level = -6.0;
    const Parabola p{day_start + 10.5 / 24.0, level - 1e-6, 4.0};
    EXPECT_EQ(crossings_of(p, level).count, 0);
}

TEST(EventSearch, ExtremeBeforeTheDayKeepsOnlyItsCrossingInside) {
    // The peak 10 minutes before the day begins: the setting half of the
    // pair falls inside the day, the rising half outside.
    const double level = 0.0;
    const Parabola p{day_start - 10.0 / 1440.0, 0.3, 1.0};
    const CrossingList c = crossings_of(p, level);
    ASSERT_EQ(c.count, 1);
    EXPECT_FALSE(c.item[0].upward);
    EXPECT_NEAR(c.item[0].jd, p.t0 + std::sqrt(0.3) / 24.0, second);
}

TEST(EventSearch, OrdinaryPairAndMeridianPassage) {
    const double level = -0.5667;
    const Parabola p{day_start + 0.4321, 40.0, 0.5};
    const CrossingList c = crossings_of(p, level);
    ASSERT_EQ(c.count, 2);
    const double half_width = std::sqrt((40.0 - level) / 0.5) / 24.0;
    EXPECT_NEAR(c.item[0].jd, p.t0 - half_width, second);
    EXPECT_NEAR(c.item[1].jd, p.t0 + half_width, second);
    const Track track{evaluate_parabola, &p};
    TrackSamples samples{};
    sample_track(track, day_start, samples);
    CrossingList passages{};
    meridian_passages(track, samples, passages);
    // Once, at t0: the turn from +180° to −180° twelve hours away is not a
    // passage.
    ASSERT_EQ(passages.count, 1);
    EXPECT_NEAR(passages.item[0].jd, p.t0, second);
}

// The estimate saves values, never moves an instant: with an estimate a
// little off the track (as an interpolation is), off by more than it may
// be (a miss), or on the wrong side at a sample, the crossings and passages
// are the plain
// bisection's to the bit; and the exact values it needs are few. (An
// estimate farther off than estimate_tolerance near a crossing is outside
// the search's promise.)
struct Shifted {
    Parabola exact;
    double shift_days; // the estimate is the exact track this much later
    mutable int exact_values;
};

void evaluate_shifted(const void* context, double jd, TrackPoint& point) {
    const Shifted& s = *static_cast<const Shifted*>(context);
    ++s.exact_values;
    evaluate_parabola(&s.exact, jd, point);
}

void estimate_shifted(const void* context, double jd, TrackPoint& point) {
    const Shifted& s = *static_cast<const Shifted*>(context);
    evaluate_parabola(&s.exact, jd - s.shift_days, point);
}

TEST(EventSearch, AnEstimateGivesThePlainBisectionsInstants) {
    const double level = -0.5667;
    // The last start puts the rising exactly on the 10 h sample, where a
    // shifted estimate has it on the other side.
    const double rising_on_a_sample =
        day_start + 10.0 / 24.0 + std::sqrt((40.0 - level) / 0.5) / 24.0;
    for (const double t0 :
         {day_start + 0.4321, day_start + 10.5 / 24.0, day_start + 0.01, rising_on_a_sample}) {
        // Within estimate_tolerance, and beyond it (0.2 s: the estimate misses,
        // the plain bisection decides).
        for (const double shift_seconds : {0.0, 0.004, -0.03, 0.03, 0.2, -0.2}) {
            const Parabola p{t0, 40.0, 0.5};
            const Track plain{evaluate_parabola, &p};
            TrackSamples plain_samples{};
            sample_track(plain, day_start, plain_samples);
            CrossingList wanted{};
            level_crossings(plain, plain_samples, level, wanted);
            CrossingList wanted_passages{};
            meridian_passages(plain, plain_samples, wanted_passages);

            const Shifted shifted{p, shift_seconds * second, 0};
            const Track estimated{evaluate_shifted, &shifted, estimate_shifted};
            TrackSamples samples{};
            sample_track(estimated, day_start, samples);
            EXPECT_EQ(shifted.exact_values, 0) << "the samples are the estimate's";
            CrossingList got{};
            level_crossings(estimated, samples, level, got);
            CrossingList passages{};
            meridian_passages(estimated, samples, passages);
            ASSERT_EQ(got.count, wanted.count) << t0 << " " << shift_seconds;
            for (int k = 0; k < got.count; ++k) {
                const auto i = static_cast<std::size_t>(k);
                EXPECT_EQ(got.item[i].jd, wanted.item[i].jd) << t0 << " " << shift_seconds;
                EXPECT_EQ(got.item[i].upward, wanted.item[i].upward);
            }
            ASSERT_EQ(passages.count, wanted_passages.count) << t0 << " " << shift_seconds;
            for (int k = 0; k < passages.count; ++k) {
                const auto i = static_cast<std::size_t>(k);
                EXPECT_EQ(passages.item[i].jd, wanted_passages.item[i].jd);
            }
            const int crossings = got.count + passages.count;
            if (std::fabs(shift_seconds) < 0.05) {
                // Two exact values confirm each crossing; the bisection would need 12.
                EXPECT_LE(shifted.exact_values, 3 * crossings) << t0 << " " << shift_seconds;
            }
        }
    }
}

// The interpolation of five exact places over a day's 28 hours stays well
// within what the estimate may miss by: estimate_tolerance of the fastest
// body's motion across the sky (the Moon's hour angle, 15°/h, and its
// rise), here bounded by 0.1″ in right ascension and declination and 1e-7
// of the distance (a ten-thousandth of an arcsecond of the Moon's
// parallax), for every body and both theories.
TEST(PlaceNodes, InterpolationStaysWithinATenthOfAnArcsecond) {
    for (const TheoryChoice choice : {TheoryChoice{}, TheoryChoice{Theory::precise}}) {
        for (const double day : {2451545.0 - 36525.0 * 1.5, 2461397.3, 2451545.0 + 36525.0 * 1.5}) {
            for (const Body body : all_bodies) {
                PlaceNodes nodes{};
                fill_place_nodes(
                    day,
                    [&](double jd, BodyPlace& place) {
                        body_place(body, JulianDate{jd}, choice, {}, place);
                    },
                    nodes);
                double worst_arcsec = 0.0;
                for (double hours = -2.0; hours <= 26.0; hours += 0.37) {
                    const double jd = day + hours / 24.0;
                    BodyPlace exact{};
                    body_place(body, JulianDate{jd}, choice, {}, exact);
                    const BodyPlace estimate = interpolated_place(nodes, jd);
                    double d_alpha =
                        15.0 * (estimate.position.right_ascension - exact.position.right_ascension);
                    d_alpha = std::remainder(d_alpha, 360.0) *
                              std::cos(exact.position.declination * 3.14159265358979 / 180.0);
                    const double d_delta =
                        estimate.position.declination - exact.position.declination;
                    worst_arcsec = std::max(
                        worst_arcsec, 3600.0 * std::max(std::fabs(d_alpha), std::fabs(d_delta)));
                    EXPECT_NEAR(estimate.distance / exact.distance, 1.0, 1e-7);
                    EXPECT_NEAR(estimate.equation_of_equinoxes, exact.equation_of_equinoxes, 1e-7);
                }
                EXPECT_LT(worst_arcsec, 0.1) << body_facts(body).identifier << " " << day;
            }
        }
    }
}

} // namespace
