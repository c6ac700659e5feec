// The compact weights and the distribution against the plain dense loops, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dense_reference.h"
#include "interp_test_support.h"

namespace {

using interp_testing::Gauge;
using interp_testing::InterpFixture;
using interp_testing::same_bits;

struct Layout {
    const char* name;
    unsigned seed;
    std::int32_t ng, rows, cols;
    float radinfl, smoothdist;
    std::int32_t weight_power = 0;
    bool on_points = false; // gauges stand on cell points (whole grid units)
    bool twins = false;     // gauge 2 stands where gauge 1 does
    bool placeless = false; // gauge 3 has no place (its coordinate is not a number)
    float spill = 2.0f;     // how far gauges may stand outside the grid, in cells
};

// Seeded gauges over the layout's grid; about a third miss each hour, a different third at the
// second hour, so the two calls weigh different sets.
std::vector<Gauge> gauges_of(const Layout& l) {
    std::mt19937 rng(l.seed);
    std::uniform_real_distribution<float> x(-l.spill, static_cast<float>(l.cols) + l.spill);
    std::uniform_real_distribution<float> y(-l.spill, static_cast<float>(l.rows) + l.spill);
    std::uniform_real_distribution<float> amount(0.0f, 20.0f);
    std::vector<Gauge> gauges(static_cast<std::size_t>(l.ng));
    for (std::size_t n = 0; n < gauges.size(); ++n) {
        Gauge& g = gauges[n];
        g.x = x(rng);
        g.y = y(rng);
        if (l.on_points) {
            g.x = std::round(g.x);
            g.y = std::round(g.y);
        }
        g.values = {n % 3 == 1 ? -1.0f : amount(rng), n % 3 == 2 ? -1.0f : amount(rng)};
    }
    if (l.twins && gauges.size() > 1) {
        gauges[1].x = gauges[0].x;
        gauges[1].y = gauges[0].y;
    }
    if (l.placeless && gauges.size() > 2)
        gauges[2].x = std::numeric_limits<float>::quiet_NaN();
    return gauges;
}

struct CompactWeights : InterpFixture {
    dense_reference::DenseWeights dense;

    void start(const Layout& l) {
        at = toolkit::AreaTalveros{};
        state = interp::WeightState{};
        set_grid(l.rows, l.cols, l.ng);
        set_gauges(gauges_of(l));
        at.radinfl = l.radinfl;
        at.smoothdist = l.smoothdist;
        at.weight_power = l.weight_power;
        ASSERT_TRUE(dense.allocate(l.rows, l.cols, l.ng));
    }

    void expect_same_weights(const Layout& l) {
        int differing = 0;
        for (std::int32_t n = 1; n <= l.ng; ++n)
            for (std::int32_t j = 1; j <= l.cols; ++j)
                for (std::int32_t i = 1; i <= l.rows; ++i)
                    if (!same_bits(state.W(i, j, n), dense.W(i, j, n)) && differing++ < 3)
                        ADD_FAILURE()
                            << "W(" << i << ", " << j << ", " << n << "): " << state.W(i, j, n)
                            << " against " << dense.W(i, j, n);
        EXPECT_EQ(differing, 0);
    }

    // P from the compact weights and from the dense ones, both twice over without a reset.
    void expect_same_grids(const Layout& l, std::int32_t NH) {
        rt::Array2<float> expected;
        ASSERT_TRUE(expected.allocate(l.rows, l.cols));
        at.P.fill(0.0f);
        for (int twice = 0; twice < 2; ++twice) {
            dense_reference::distr(dense, at, NH, l.cols, l.rows, l.ng);
        }
        std::copy(at.P.begin(), at.P.end(), expected.begin());
        at.P.fill(0.0f);
        distribute(NH);
        distribute(NH);
        int differing = 0;
        for (std::int32_t j = 1; j <= l.cols; ++j)
            for (std::int32_t i = 1; i <= l.rows; ++i)
                if (!same_bits(at.P(i, j), expected(i, j)) && differing++ < 3)
                    ADD_FAILURE() << "P(" << i << ", " << j << "): " << at.P(i, j) << " against "
                                  << expected(i, j);
        EXPECT_EQ(differing, 0);
    }
};

TEST_F(CompactWeights, MatchTheDenseLoopsBitForBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Layout layouts[] = {
        {"missing gauges", 1, 12, 15, 20, 4.0f, 0.0f},
        {"two gauges at one place", 2, 6, 10, 12, 0.0f, 0.0f, 0, false, true},
        {"gauges on cell points", 3, 8, 12, 9, 3.0f, 0.0f, 0, true},
        {"smoothing 1.5", 4, 10, 14, 14, 2.5f, 1.5f},
        {"smoothing 1.5 on cell points", 5, 10, 14, 14, 2.5f, 1.5f, 0, true, true},
        {"default radius", 6, 7, 11, 13, 1.0e6f, 0.0f},
        {"a single gauge", 7, 1, 6, 8, 3.0f, 0.0f},
        {"inverse distance squared", 8, 9, 13, 12, 5.0f, 0.5f, 2},
        {"inverse distance, power -1", 9, 9, 13, 12, 5.0f, 0.0f, -1},
        {"a gauge without a place", 10, 5, 9, 10, 3.0f, 0.0f, 0, false, false, true},
        {"gauges far outside the grid", 11, 14, 10, 10, 1.0f, 0.0f, 0, false, false, false, 25.0f},
        {"radius not a number", 12, 6, 10, 10, nan, 0.0f},
        {"negative radius", 13, 6, 10, 10, -5.0f, 0.25f},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        start(l);
        for (std::int32_t NH : {1, 2}) {
            SCOPED_TRACE("hour " + std::to_string(NH));
            weigh(NH);
            dense_reference::weight(dense, at, NH, l.ng, l.cols, l.rows, 0.0f);
            expect_same_weights(l);
            expect_same_grids(l, NH);
        }
    }
}

TEST_F(CompactWeights, AGaugeWithoutAPlaceIsRelevantAndFarInEveryCell) {
    // With a smoothing of a whole cell no gauge is near, so every cell takes equal shares.
    const Layout l{"", 10, 5, 9, 10, 3.0f, 1.0f, 0, false, false, true};
    start(l);
    at.RRAIN.fill(1.0f);
    weigh(1);
    for (std::int32_t j = 1; j <= l.cols; ++j)
        for (std::int32_t i = 1; i <= l.rows; ++i)
            EXPECT_GT(state.W(i, j, 3), 0.0f) << i << ", " << j;
}

} // namespace
