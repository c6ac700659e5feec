// Each gauge's nearest other gauge against measuring every ordered pair, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <vector>

#include "interp/nearest_distances.h"
#include "interp_test_support.h"

namespace {

using interp_testing::same_bits;

// Marks a gauge without a place.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// A place at infinity.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The plain way: from every gauge to every other, the distance's own root, the least kept.
std::vector<float> every_pair(const std::vector<float>& x, const std::vector<float>& y) {
    // Each gauge starts at kNoNeighbour. A separation that is not below it, NaN included, leaves
    // it as it is.
    std::vector<float> nearest(x.size(), interp::kNoNeighbour);
    for (std::size_t n = 0; n < x.size(); ++n)
        for (std::size_t m = 0; m < x.size(); ++m) {
            const float dx = x[n] - x[m];
            const float dy = y[n] - y[m];
            // Each pair takes its own square root, so the reference rounds exactly as the distance
            // itself does. A gap of 6e19 squares past the float range, giving infinity. A gap of
            // 1e-30 squares to 0, giving 0.
            const float separation = std::sqrt(dx * dx + dy * dy);
            // Strict less-than skips the gauge itself and keeps the first of equal separations.
            if (m != n && separation < nearest[n])
                nearest[n] = separation;
        }
    return nearest;
}

struct Points {
    const char* what;
    std::vector<float> x, y;
};

// Seeded points on a small grid, some of them twins and one without a place, enough of them
// to fill the pass's lanes several times over with a remainder.
Points seeded(const char* what, unsigned seed, std::size_t count) {
    // A fixed seed makes every run draw the same points.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coordinate(-2.0f, 14.0f);
    Points p{what, {}, {}};
    for (std::size_t k = 0; k < count; ++k) {
        p.x.push_back(coordinate(rng));
        p.y.push_back(coordinate(rng));
    }
    // From index 7, every 11th point copies the point 5 before it, making twins at distance 0.
    for (std::size_t k = 7; k < count; k += 11) {
        p.x[k] = p.x[k - 5];
        p.y[k] = p.y[k - 5];
    }
    // The middle gauge loses its place through a NaN latitude.
    p.y[count / 2] = kNaN;
    return p;
}

TEST(NearestDistances, MatchMeasuringEveryPair) {
    const Points cases[] = {
        {"two gauges", {0.5f, 3.5f}, {1.0f, 5.0f}},
        {"twins and a third", {2.0f, 2.0f, 7.0f}, {3.0f, 3.0f, 3.0f}},
        {"negative and positive zero", {0.0f, -0.0f, 1.0f}, {-0.0f, 0.0f, 1.0f}},
        {"a gauge without a place", {1.0f, kNaN, 4.0f}, {1.0f, 2.0f, 5.0f}},
        {"no gauge with a place", {kNaN, kNaN, kNaN}, {1.0f, 2.0f, kNaN}},
        {"an infinite coordinate", {1.0f, kInf, 2.0f}, {1.0f, 0.0f, 1.0f}},
        {"squares beyond the floats", {-3.0e19f, 3.0e19f, 3.1e19f}, {0.0f, 0.0f, 0.0f}},
        {"only squares beyond the floats", {-3.0e19f, 3.0e19f}, {0.0f, 0.0f}},
        {"offsets below the normal floats", {1.0e-30f, 2.0e-30f, 5.0f}, {0.0f, 0.0f, 5.0f}},
        {"rounding near a tie", {0.1f, 0.3f, 0.5f, 0.7f}, {0.2f, 0.4f, 0.6f, 0.8f}},
        seeded("17 gauges", 1, 17),
        seeded("300 gauges", 2, 300),
    };
    for (const Points& c : cases) {
        SCOPED_TRACE(c.what);
        // Prefilled with -7 so that any entry the pass leaves unwritten shows up.
        std::vector<float> nearest(c.x.size(), -7.0f);
        interp::nearest_distances(c.x, c.y, nearest);
        const std::vector<float> expected = every_pair(c.x, c.y);
        // Bits are compared, so -0 against +0 and one NaN against another are checked exactly as
        // written.
        for (std::size_t n = 0; n < nearest.size(); ++n)
            EXPECT_TRUE(same_bits(nearest[n], expected[n]))
                << "gauge " << n + 1 << ": " << nearest[n] << " against " << expected[n];
    }
}

TEST(NearestDistances, AGaugeAloneHasNoNeighbour) {
    // With a single gauge there is no other to measure against.
    std::vector<float> nearest = {-7.0f};
    interp::nearest_distances(std::vector<float>{3.0f}, std::vector<float>{4.0f}, nearest);
    EXPECT_EQ(nearest[0], interp::kNoNeighbour);
}

} // namespace
