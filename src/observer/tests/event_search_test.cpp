// The scan of a day on tracks whose crossings are known exactly: a body that
// only touches a level between two samples, one that stays a hair below it,
// an extreme just outside the day, and the meridian passage.
#include <gtest/gtest.h>

#include <cmath>

#include <planete/observer.hpp>

#include "observer/event_search.hpp"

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

} // namespace
