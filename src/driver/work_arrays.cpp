#include <algorithm>

#include "driver/stages.h"
#include "interp/weights.h"
#include "rt/io.h"

namespace driver {

namespace {

// The loops of the data steps run over the watershed grid, which an old-format description may
// make larger than the precipitation grid: the grids cover both.
std::int32_t grid_rows(const AreaTalveros& at, const DriverState& d) {
    return std::max(d.IYR, at.ycount);
}
std::int32_t grid_columns(const AreaTalveros& at, const DriverState& d) {
    return std::max(d.IXR, at.xcount);
}

[[noreturn]] void stop_on_work_arrays(rt::Io& io) {
    io.put(rt::kConsole, "Allocation failed for temp,p,psum etc.");
    io.put(rt::kConsole, "arrays in pluvex ");
    io.stop_on_failed_allocation("Program aborted in pluvex @ 443");
}

// The weights and the per-gauge data flags, for the event's gauges.
bool allocate_gauge_arrays(DriverState& d, std::int32_t rows, std::int32_t cols) {
    return interp::allocate_weights(d.weights, rows, cols, d.NG) && d.DATAFLAG.allocate(d.NG);
}

void allocate_first_event(rt::Io& io, AreaTalveros& at, DriverState& d) {
    const std::int32_t rows = grid_rows(at, d);
    const std::int32_t cols = grid_columns(at, d);
    const bool done = at.P.allocate(rows, cols) && at.PSUM.allocate(rows, cols) &&
                      d.PTOTAL.allocate(rows, cols) && at.PMIN.allocate(rows, cols) &&
                      allocate_gauge_arrays(d, rows, cols) && d.UNUSED.allocate(rows, cols);
    if (!done)
        stop_on_work_arrays(io);
    at.P.fill(0.0f);
    io.put(rt::kConsole, "allocations for");
    io.put(rt::kConsole, d.NG, " stations");
    io.put(rt::kConsole, d.NHG, " no of hours of data");
    io.put(rt::kConsole, d.IYR, " rows");
    io.put(rt::kConsole, d.IXR, " columns");
    d.ng_alloc = d.NG;
    d.nhg_alloc = d.NHG;
    if (!at.OUTARRAY.allocate(rows, cols) || !d.OUTARRAY6.allocate(rows, cols, 4))
        io.stop_on_failed_allocation("Error with allocation of outarray in pluvex");
}

void reallocate_gauge_arrays(rt::Io& io, AreaTalveros& at, DriverState& d) {
    d.DATAFLAG.deallocate();
    if (!allocate_gauge_arrays(d, grid_rows(at, d), grid_columns(at, d)))
        stop_on_work_arrays(io);
    d.nhg_alloc = d.NHG;
    d.ng_alloc = d.NG;
    io.put(rt::kConsole, "reallocations for");
    io.put(rt::kConsole, d.NG, " stations");
    io.put(rt::kConsole, d.NHG, " no of hours of data");
}

} // namespace

// The grids keep their first-event extents for the run, since the precipitation grid is read
// once; only the per-gauge arrays follow a later event's larger counts.
void event_work_arrays(rt::Io& io, AreaTalveros& at, DriverState& d) {
    if (!at.P.allocated())
        allocate_first_event(io, at, d);
    else if (d.NG > d.ng_alloc || d.NHG > d.nhg_alloc)
        reallocate_gauge_arrays(io, at, d);
    io.put(rt::kConsole, "Finished allocations");
}

} // namespace driver
