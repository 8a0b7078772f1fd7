// compute_instant on several threads at once: every thread gets, bit for
// bit, what one thread gets, faults included, whatever floating-point flags
// the thread had raised before the call.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <thread>
#include <vector>

#include <planete/ephemeris.hpp>

namespace {

struct Result {
    planete::Status status;
    planete::InstantRecord record;
};

// Ordinary instants and faulting ones (207 from near JD 4.04e7, 205 at 1e300).
planete::JulianDate instant(int k) {
    if (k % 13 == 0) {
        return planete::JulianDate{4.6e7 + k};
    }
    if (k % 17 == 0) {
        return planete::JulianDate{1e300};
    }
    return planete::JulianDate{2451545.0 + (k - 2000) * 36.6};
}

void compute(int k, Result& result) {
    result.record = planete::InstantRecord{};
    result.status = planete::compute_instant(instant(k), planete::WarningSink{}, result.record);
}

bool same(const Result& a, const Result& b) {
    if (a.status.fault != b.status.fault || !(a.status.location == b.status.location)) {
        return false;
    }
    return !a.status.ok() || std::memcmp(&a.record, &b.record, sizeof a.record) == 0;
}

TEST(ComputeInstantThreads, EveryThreadGetsWhatOneThreadGets) {
    constexpr int count = 4000;
    std::vector<Result> alone(count);
    for (int k = 0; k < count; ++k) {
        compute(k, alone[static_cast<std::size_t>(k)]);
    }
    int faults = 0;
    for (const Result& r : alone) {
        faults += r.status.ok() ? 0 : 1;
    }
    ASSERT_GT(faults, 300);
    constexpr int threads = 8;
    std::vector<std::vector<Result>> got(threads, std::vector<Result>(count));
    // Steps prime to the count: each thread visits every instant, in its own order.
    constexpr int steps[threads] = {1, 3, 7, 9, 11, 13, 17, 19};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &got, &steps] {
            // Flags left raised by earlier work of the thread must not count.
            std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
            for (int i = 0; i < count; ++i) {
                const int k = (i * steps[t] + t) % count;
                compute(k, got[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)]);
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    for (int t = 0; t < threads; ++t) {
        for (int k = 0; k < count; ++k) {
            ASSERT_TRUE(same(got[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)],
                             alone[static_cast<std::size_t>(k)]))
                << "thread " << t << ", JD " << instant(k).days;
        }
    }
}

} // namespace
