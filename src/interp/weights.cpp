#include "interp/weights.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "interp/array_cover.h"
#include "interp/nearest_distances.h"
#include "interp/weight_geometry.h"
#include "interp/weight_reports.h"
#include "rt/allocation.h"
#include "rt/io.h"

namespace interp {
namespace {

bool covers(const rt::Array2<float>& a, std::int32_t rows, std::int32_t cols) {
    return a.allocated() && static_cast<std::int64_t>(a.extent(1)) >= rows &&
           static_cast<std::int64_t>(a.extent(2)) >= cols;
}

bool allocate_cell_scratch(WeightState& state, std::int32_t ycount, std::int32_t xcount) {
    return state.near_count.allocate(ycount, xcount) &&
           state.inverse_distance_sum.allocate(ycount, xcount);
}

// NEAREST_DISTANCE with the copy of the positions it was worked out for, none of them worked out.
bool allocate_nearest_distances(WeightState& state, std::int32_t ng) {
    state.nearest_ng = 0;
    return state.NEAREST_DISTANCE.allocate(ng) && state.nearest_x.allocate(ng) &&
           state.nearest_y.allocate(ng);
}

// Room for a box per gauge, so that the calls that follow lay out boxes without allocating.
bool allocate_box_table(WeightState& state, std::int32_t ng) {
    const auto count = static_cast<std::size_t>(std::max(ng, 1));
    return rt::try_allocation({count}, sizeof(GaugeBox), [&] { state.boxes.reserve(count); });
}

// The run's first call: the work arrays for its gauge count and grid.
void allocate_first(rt::Io& io, WeightState& state, std::int32_t ng, std::int32_t xcount,
                    std::int32_t ycount) {
    state.ng_old = ng;
    io.put(rt::kConsole, "Allocating with ", ng, " stations");
    if (!state.DST.allocate(ng))
        io.stop_on_failed_allocation("Error with allocation of dst() in weight");
    if (!allocate_nearest_distances(state, ng))
        io.stop_on_failed_allocation("Error with allocation of nearest_distance() in weight");
    if (!state.WEIGHT_CHECK.allocate(ycount, xcount))
        io.stop_on_failed_allocation("**Allocation failed for weight_check()");
    if (!allocate_cell_scratch(state, ycount, xcount) || !allocate_box_table(state, ng))
        io.stop_on_failed_allocation("**Allocation failed for sta_relv array in weight @ 47**");
}

// More gauges than ever before: W and the work arrays again, for the new count. W keeps at
// least the rows and columns it had, so that the driver's larger grids stay covered. Releasing
// cannot fail here, so only the allocation has a stop.
void reallocate_for(rt::Io& io, WeightState& state, std::int32_t ng, std::int32_t xcount,
                    std::int32_t ycount) {
    const bool ok =
        state.W.allocate(std::max(state.W.rows(), ycount), std::max(state.W.cols(), xcount), ng) &&
        state.DST.allocate(ng) && state.WEIGHT_CHECK.allocate(ycount, xcount) &&
        allocate_cell_scratch(state, ycount, xcount) && allocate_box_table(state, ng) &&
        allocate_nearest_distances(state, ng);
    if (!ok)
        io.stop_on_failed_allocation("Error with re-allocation in weight @ 63");
    state.ng_old = ng;
}

// The grid-shaped work arrays must cover the call's grid, which the driver never changes; a
// caller that widens it between calls gets them anew.
void cover_cells(rt::Io& io, WeightState& state, std::int32_t xcount, std::int32_t ycount) {
    if (covers(state.WEIGHT_CHECK, ycount, xcount) &&
        covers(state.inverse_distance_sum, ycount, xcount))
        return;
    if (!state.WEIGHT_CHECK.allocate(ycount, xcount) ||
        !allocate_cell_scratch(state, ycount, xcount))
        io.stop_on_failed_allocation("Error with re-allocation in weight @ 63");
}

GaugeBox whole_grid(std::int32_t xcount, std::int32_t ycount) {
    GaugeBox b;
    b.row_first = 1;
    b.row_last = ycount;
    b.col_first = 1;
    b.col_last = xcount;
    return b;
}

// The first and last of 1..count at which a gauge on that axis can still be relevant. The
// distance of any cell is at least its distance with the other offset 0, because rounding is
// monotonic, so no cell outside the range can be relevant.
void reach_on_axis(float coordinate, float smoothdist, float reach, std::int32_t count,
                   std::int32_t& first, std::int32_t& last) {
    first = 1;
    last = 0;
    for (std::int32_t c = 1; c <= count; ++c) {
        const float offset = cell_offset(coordinate, c);
        if (distance_from(offset * offset, 0.0f, smoothdist) > reach)
            continue;
        if (last < first)
            first = c;
        last = c;
    }
}

// The cells in which gauge n can be relevant. A coordinate, smoothing or reach that is not
// finite may leave every cell's distance not a number, and so relevant: the whole grid.
GaugeBox reach_box(const toolkit::AreaTalveros& at, std::int32_t n, float reach,
                   std::int32_t xcount, std::int32_t ycount) {
    const float x = at.XSTA(n), y = at.YSTA(n);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(at.smoothdist) ||
        !std::isfinite(reach))
        return whole_grid(xcount, ycount);
    GaugeBox b;
    reach_on_axis(x, at.smoothdist, reach, xcount, b.col_first, b.col_last);
    reach_on_axis(y, at.smoothdist, reach, ycount, b.row_first, b.row_last);
    if (b.empty())
        return GaugeBox{};
    return b;
}

// True when gauges 1..ng stand where they stood when NEAREST_DISTANCE was worked out. The bits
// are compared, so that a coordinate that is not a number still matches itself.
bool nearest_distances_hold(const toolkit::AreaTalveros& at, const WeightState& state,
                            std::int32_t ng) {
    const auto bytes = static_cast<std::size_t>(ng) * sizeof(float);
    return state.nearest_ng == ng && std::memcmp(&at.XSTA(1), &state.nearest_x(1), bytes) == 0 &&
           std::memcmp(&at.YSTA(1), &state.nearest_y(1), bytes) == 0;
}

// Every gauge's distance to its nearest other gauge, reporting or not, for the positions the
// gauges have now.
void work_out_nearest_distances(const toolkit::AreaTalveros& at, WeightState& state,
                                std::int32_t ng) {
    const auto count = static_cast<std::size_t>(ng);
    nearest_distances({&at.XSTA(1), count}, {&at.YSTA(1), count},
                      {&state.NEAREST_DISTANCE(1), count});
    std::copy_n(&at.XSTA(1), ng, &state.nearest_x(1));
    std::copy_n(&at.YSTA(1), ng, &state.nearest_y(1));
    state.nearest_ng = ng;
}

// The radius of influence raised to every gauge's nearest neighbour plus the reach, with the
// notice when the raise changes its whole cells.
float effective_radius(rt::Io& io, const toolkit::AreaTalveros& at, WeightState& state,
                       std::int32_t ng) {
    float R = at.radinfl > 0.0f ? at.radinfl : 0.0f;
    if (!nearest_distances_hold(at, state, ng))
        work_out_nearest_distances(at, state, ng);
    const float before = R;
    for (std::int32_t n = 1; n <= ng; ++n) {
        const float raised = state.NEAREST_DISTANCE(n) + kReachBeyondRadius;
        if (raised > R)
            R = raised;
    }
    if (std::trunc(R) != std::trunc(before)) {
        io.put(rt::kConsole);
        io.put(rt::kConsole, "NEW:");
        io.put(rt::kConsole, "radius of influence ~", R * at.al / 1000.0f, " km");
        io.put(rt::kConsole, "smoothing distance ~", at.smoothdist * at.al / 1000.0f, " km");
        io.put(rt::kConsole, "---------------------------------------");
        io.put(rt::kConsole);
    }
    return R;
}

// Pass 1 over one gauge's box: its distance to each cell goes into the box (the weight comes
// later in its place), and each relevant cell counts the gauge as near or adds its share.
template <bool EqualShares>
void add_gauge_to_cells(const toolkit::AreaTalveros& at, WeightState& state, std::int32_t n,
                        float reach) {
    const GaugeBox& b = state.W.box(n);
    const float x = at.XSTA(n), y = at.YSTA(n), smooth = at.smoothdist;
    const std::int32_t p = at.weight_power;
    const std::int32_t h = b.height();
    float* dst = state.W.values(n);
    for (std::int32_t j = b.col_first; j <= b.col_last; ++j, dst += h) {
        const float xa = cell_offset(x, j);
        const float xa2 = xa * xa;
        std::int32_t* near = &state.near_count(b.row_first, j);
        float* sum = &state.inverse_distance_sum(b.row_first, j);
        for (std::int32_t k = 0; k < h; ++k) {
            const float d = distance_from(xa2, cell_offset(y, b.row_first + k), smooth);
            dst[k] = d;
            if (d > reach)
                continue;
            if (d <= kNearDistance)
                ++near[k];
            else
                sum[k] += EqualShares ? 1.0f : 1.0f / integer_power(d, p);
        }
    }
}

// Pass 2 over one gauge's box: near gauges share their cell equally; where no gauge is near,
// each relevant one takes its normalised share; everything else weighs 0.
template <bool EqualShares>
void weigh_gauge_in_cells(const toolkit::AreaTalveros& at, WeightState& state, std::int32_t n,
                          float reach) {
    const GaugeBox& b = state.W.box(n);
    const std::int32_t p = at.weight_power;
    const std::int32_t h = b.height();
    float* w = state.W.values(n);
    for (std::int32_t j = b.col_first; j <= b.col_last; ++j, w += h) {
        const std::int32_t* near = &state.near_count(b.row_first, j);
        const float* sum = &state.inverse_distance_sum(b.row_first, j);
        for (std::int32_t k = 0; k < h; ++k) {
            const float d = w[k];
            float weight = 0.0f;
            if (d <= kNearDistance)
                weight = 1.0f / static_cast<float>(near[k]);
            else if (!(d > reach) && near[k] == 0)
                weight = (EqualShares ? 1.0f : 1.0f / integer_power(d, p)) / sum[k];
            w[k] = weight;
        }
    }
}

void lay_out_or_stop(rt::Io& io, WeightState& state, std::size_t room) {
    if (!state.W.lay_out(state.boxes, room))
        io.stop_on_failed_allocation("Error with re-allocation in weight @ 63");
}

// One gauge supplies every cell.
void weigh_single_gauge(rt::Io& io, WeightState& state, std::int32_t xcount, std::int32_t ycount) {
    const GaugeBox grid = xcount > 0 && ycount > 0 ? whole_grid(xcount, ycount) : GaugeBox{};
    state.boxes.assign(1, grid);
    lay_out_or_stop(io, state, grid.cells());
    std::fill_n(state.W.values(1), grid.cells(), 1.0f);
}

// Two or more gauges: the boxes of the reporting gauges, then the two passes over them.
void weigh_gauges(rt::Io& io, const toolkit::AreaTalveros& at, WeightState& state, std::int32_t NH,
                  std::int32_t ng, std::int32_t xcount, std::int32_t ycount, float threshold) {
    const float reach = state.radius + kReachBeyondRadius;
    // Room for every gauge's box, reporting or not: the gauges of an event keep their places,
    // so the calls after its first never need more.
    state.boxes.resize(static_cast<std::size_t>(ng));
    std::size_t room = 0;
    for (std::int32_t n = 1; n <= ng; ++n) {
        GaugeBox& b = state.boxes[static_cast<std::size_t>(n - 1)];
        b = reach_box(at, n, reach, xcount, ycount);
        room += b.cells();
        if (!gauge_reports(at, n, NH, threshold))
            b = GaugeBox{};
    }
    lay_out_or_stop(io, state, room);

    state.near_count.fill(0);
    state.inverse_distance_sum.fill(0.0f);
    const bool equal_shares = at.weight_power == 0;
    for (std::int32_t n = 1; n <= ng; ++n) {
        if (equal_shares)
            add_gauge_to_cells<true>(at, state, n, reach);
        else
            add_gauge_to_cells<false>(at, state, n, reach);
    }
    for (std::int32_t n = 1; n <= ng; ++n) {
        if (equal_shares)
            weigh_gauge_in_cells<true>(at, state, n, reach);
        else
            weigh_gauge_in_cells<false>(at, state, n, reach);
    }
}

} // namespace

bool allocate_weights(WeightState& state, std::int32_t rows, std::int32_t cols, std::int32_t ng) {
    return state.W.allocate(rows, cols, ng);
}

float integer_power(float d, std::int32_t p) {
    if (p == 0)
        return 1.0f;
    float result = 1.0f;
    float base = d;
    for (std::uint32_t e = p < 0 ? 0u - static_cast<std::uint32_t>(p)
                                 : static_cast<std::uint32_t>(p);
         e != 0; e >>= 1) {
        if (e & 1u)
            result *= base;
        base *= base;
    }
    return p < 0 ? 1.0f / result : result;
}

void WEIGHT(rt::Io& io, toolkit::AreaTalveros& at, WeightState& state, std::int32_t NH,
            std::int32_t ng, std::int32_t xcount, std::int32_t ycount, float threshold) {
    const bool first_call = state.firstpass == "y";
    if (first_call)
        allocate_first(io, state, ng, xcount, ycount);
    if (ng != state.ng_old)
        io.put(rt::kConsole, "ng,ng_old", ng, state.ng_old);
    if (ng > state.ng_old)
        reallocate_for(io, state, ng, xcount, ycount);
    require_cover(io, "weight", "w", {state.W.rows(), state.W.cols(), state.W.gauges()},
                  {ycount, xcount, ng});
    cover_cells(io, state, xcount, ycount);

    if (ng == 1) {
        weigh_single_gauge(io, state, xcount, ycount);
        state.firstpass = "n";
        return;
    }

    state.radius = effective_radius(io, at, state, ng);
    if (first_call)
        write_weight_trace(io, at, state, NH, ng, xcount, ycount, threshold);
    weigh_gauges(io, at, state, NH, ng, xcount, ycount, threshold);

    if (at.iopt > 0) {
        check_weights(io, at, state, ng, xcount, ycount);
        if (first_call)
            dump_weights(io, state, ng, xcount, ycount);
        io.put(rt::kConsole, "New weights hr= ", NH);
    }
    state.firstpass = "n";
}

} // namespace interp
