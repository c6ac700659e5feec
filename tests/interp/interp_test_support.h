// Shared set-up of the weighting and distribution tests: a run's shared state with gauges and a
// grid, the weighting's state, a console to read back, and bit-for-bit comparisons.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "interp/distribution.h"
#include "interp/weights.h"
#include "rt/io.h"
#include "shed/shed_test_support.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"

namespace interp_testing {

using shed_testing::free_form;
using shed_testing::stop_text_of;

// A gauge: its place in grid units and its values, one per hour.
struct Gauge {
    float x = 0.0f, y = 0.0f;
    std::vector<float> values;
};

inline bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

struct InterpFixture : ::testing::Test {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;
    interp::WeightState state;

    // A grid of ycount rows by xcount columns, every cell inside the watershed, with P and W
    // allocated as the driver allocates them (W for `ng` gauges).
    void set_grid(std::int32_t ycount, std::int32_t xcount, std::int32_t ng) {
        at.ycount = ycount;
        at.xcount = xcount;
        at.al = 1000.0f;
        at.S.allocate(ycount, xcount);
        at.S.fill(1);
        at.P.allocate(ycount, xcount);
        ASSERT_TRUE(interp::allocate_weights(state, ycount, xcount, ng));
    }

    // The event's gauges; RRAIN gets as many hours as the longest list of values.
    void set_gauges(const std::vector<Gauge>& gauges) {
        std::size_t hours = 0;
        for (const Gauge& g : gauges)
            hours = std::max(hours, g.values.size());
        const auto ng = static_cast<std::int32_t>(gauges.size());
        at.XSTA.allocate(ng);
        at.YSTA.allocate(ng);
        at.RRAIN.allocate(ng, static_cast<std::int32_t>(hours));
        at.RRAIN.fill(-1.0f);
        for (std::int32_t n = 1; n <= ng; ++n) {
            const Gauge& g = gauges[static_cast<std::size_t>(n - 1)];
            at.XSTA(n) = g.x;
            at.YSTA(n) = g.y;
            for (std::size_t h = 0; h < g.values.size(); ++h)
                at.RRAIN(n, static_cast<std::int32_t>(h + 1)) = g.values[h];
        }
    }

    std::int32_t gauge_count() const { return static_cast<std::int32_t>(at.XSTA.size()); }

    void weigh(std::int32_t NH) {
        interp::WEIGHT(io, at, state, NH, gauge_count(), at.xcount, at.ycount, 0.0f);
    }
    void distribute(std::int32_t NH) {
        interp::DISTR(io, at, state, NH, at.xcount, at.ycount, gauge_count());
    }

    // The console since the last call.
    std::string take_console() {
        std::string text = console.str();
        console.str("");
        return text;
    }
    std::string info_log() {
        io.flush_all();
        return testing_support::read_file("fort.51");
    }
};

} // namespace interp_testing
