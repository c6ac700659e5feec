// The gauge weighting: the weight of every gauge of the event in every cell of the grid, from
// the gauges that report at a data step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interp/compact_weights.h"
#include "rt/array.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace interp {

// Lines of the first call's trace on the information log; the rest is cut, with a note.
constexpr std::int32_t kWeightTraceLimit = 1'000'000;

// What the weighting keeps for the whole run; held by the driver beside the shared state.
struct WeightState {
    std::string firstpass = "y"; // "y" until the run's first call ends
    std::int32_t ng_old = 0;     // gauge count the work arrays were last allocated for

    // The weights, W(row, column, gauge). They replace a dense array: the driver readies them
    // with allocate_weights wherever it would allocate W, and DISTR reads them.
    CompactWeights W;

    rt::Array1<float> DST;              // distance plus smoothing, current cell to each gauge
    rt::Array1<float> NEAREST_DISTANCE; // each gauge's distance to its nearest other gauge
    rt::Array2<float> WEIGHT_CHECK;     // (row, column) sum of the cell's weights

    // The gauge positions NEAREST_DISTANCE was worked out for, gauges 1..nearest_ng (0: not
    // yet). Gauges stay where they are within an event, so the pass over every pair of gauges
    // runs again only when the count or a position differs.
    rt::Array1<float> nearest_x, nearest_y;
    std::int32_t nearest_ng = 0;

    // Per cell, over the reporting gauges relevant to it: how many are near, and the sum of
    // the inverse-distance shares of the far ones. They stand in for the relevance flags of
    // every cell and gauge, which the boxes of W make unnecessary.
    rt::Array2<std::int32_t> near_count;
    rt::Array2<float> inverse_distance_sum;
    std::vector<GaugeBox> boxes; // the boxes a call lays out, one per gauge

    float radius = 0.0f; // the effective radius of the last call, in cells

    // Trace lines written before the cut; tests lower it to see the cut on a small grid.
    std::int32_t trace_limit = kWeightTraceLimit;
};

// The driver's allocation of W(rows, cols, ng): readies the compact weights with those extents,
// all 0. Call it where a dense W would be allocated (at the first event, and again when an
// event brings more gauges or hours); it allocates only a table of ng boxes. False when that
// memory cannot be had, for the driver to stop with its own text.
bool allocate_weights(WeightState& state, std::int32_t rows, std::int32_t cols, std::int32_t ng);

// d raised to the integer power p in single precision; exactly 1.0 for p = 0, whatever d.
float integer_power(float d, std::int32_t p);

// Computes W for gauges 1..ng over rows 1..ycount and columns 1..xcount from the gauges whose
// RRAIN(n, NH) is at least `threshold`, with its notices, trace, check and dump lines.
void WEIGHT(rt::Io& io, toolkit::AreaTalveros& at, WeightState& state, std::int32_t NH,
            std::int32_t ng, std::int32_t xcount, std::int32_t ycount, float threshold);

} // namespace interp
