#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "driver/row_order_cells.h"
#include "driver/stages.h"
#include "interp/distribution.h"
#include "interp/weights.h"
#include "rt/io.h"

namespace driver {

namespace {

// Which gauges report in the step: a value of 0.0 or more reports; a negative one, or one that
// is not a number, is missing. A gauge that turns to a value that is not a number thus leaves
// the weights at once, instead of carrying that value into every cell it weighs.
struct StepReports {
    bool anydata = false;
    bool newwts = false;
    float step_max = 0.0f;
};

StepReports reporting_tests(const AreaTalveros& at, std::int32_t NG, std::int32_t NH,
                            std::int32_t deltat) {
    StepReports r;
    const bool has_previous = NH > deltat;
    for (std::int32_t n = 1; n <= NG; ++n) {
        const float x = at.RRAIN(n, NH);
        const bool reports = x >= 0.0f;
        if (has_previous && reports != (at.RRAIN(n, NH - deltat) >= 0.0f))
            r.newwts = true;
        if (reports)
            r.anydata = true;
        if (x > r.step_max) // false for a value that is not a number
            r.step_max = x;
    }
    return r;
}

// A threshold that is not a number counts as exceeded.
std::string_view split_flag(const AreaTalveros& at, float step_max) {
    if (at.smrflg != "y")
        return at.smrflg;
    const bool exceeded = step_max > at.disaggregate || std::isnan(at.disaggregate);
    return exceeded && at.deltat > 1 ? "y" : "n";
}

// The progress test divides by NHG / 10 and then by NHG / 12; an event of fewer than 10 hours
// would divide by 0, so it reports every step, as one of 10 or 11 hours does.
bool progress_due(std::int32_t NH, std::int32_t NHG) {
    const std::int32_t tenth = NHG / 10;
    if (tenth == 0 || NH % tenth == 0)
        return true;
    const std::int32_t twelfth = NHG / 12;
    return twelfth > 0 && NH % twelfth == 0;
}

void write_progress_line(rt::Io& io, const AreaTalveros& at, const DriverState& d) {
    io.putf(rt::kConsole, "(A19,6I8)", "distributing hour #", d.NH, d.day_of_year, at.year_now,
            at.month_now, at.day_now, at.hour_now);
}

// DISTR fills the watershed grid, which an old-format description may make larger than the
// precipitation grid; what lies outside the precipitation grid must show in no frame or sum.
void clear_outside_precipitation_grid(AreaTalveros& at, const DriverState& d) {
    const auto rows = static_cast<std::int32_t>(at.P.extent(1));
    const auto cols = static_cast<std::int32_t>(at.P.extent(2));
    for (std::int32_t j = 1; j <= cols; ++j) {
        const std::int32_t first_row = j > d.IXR ? 1 : d.IYR + 1;
        for (std::int32_t i = first_row; i <= rows; ++i)
            at.P(i, j) = 0.0f;
    }
}

// Raises the sea-level values again with each cell's elevation, over the watershed grid as far
// as P and ELEV_GRID both reach.
void adjust_for_elevation(AreaTalveros& at, const DriverState& d) {
    const auto rows = static_cast<std::int32_t>(std::min(
        {static_cast<std::size_t>(std::max(at.ycount, 0)), at.P.extent(1), d.ELEV_GRID.extent(1)}));
    const auto cols = static_cast<std::int32_t>(std::min(
        {static_cast<std::size_t>(std::max(at.xcount, 0)), at.P.extent(2), d.ELEV_GRID.extent(2)}));
    const float rlapse = at.rlapse;
    for (std::int32_t j = 1; j <= cols; ++j) {
        float* p = &at.P(1, j);
        const float* elev = &d.ELEV_GRID(1, j);
        for (std::int32_t i = 0; i < rows; ++i) {
            const float factor = elev[i] * rlapse + 1.0f;
            const float v = p[i] * factor;
            p[i] = v < 0.0f ? 0.0f : v;
        }
    }
}

// The climatology sums take a column per step number, added as the events need them: an event
// longer than the columns held gets room for all its steps at the first step beyond them (the
// sums kept), so the columns grow once per longer event, never step by step; the cells are those of
// the precipitation grid.
void ensure_climatology_room(rt::Io& io, DriverState& d, std::int64_t cells, std::int32_t steps) {
    const auto have_cells = static_cast<std::int64_t>(d.PCLIMATE.extent(1));
    const auto have_steps = static_cast<std::int64_t>(d.PCLIMATE.extent(2));
    if (d.PCLIMATE.allocated() && have_cells >= cells && have_steps >= steps)
        return;
    rt::Array2<float> grown;
    const std::int64_t new_cells = std::max(have_cells, cells);
    const std::int64_t new_steps = std::max<std::int64_t>(have_steps, steps);
    if (!grown.allocate(new_cells, new_steps))
        io.stop_on_failed_allocation("Error with allocation of Pclimate array in pluvex @ 280");
    for (std::int64_t s = 1; s <= have_steps; ++s)
        std::copy_n(&d.PCLIMATE(1, s), have_cells, &grown(1, s));
    std::swap(d.PCLIMATE, grown);
}

// Cell k of the climatology is row i, column j of the precipitation grid, k = (i-1)*IXR + j.
void add_to_climatology(rt::Io& io, const AreaTalveros& at, DriverState& d) {
    const std::int32_t step = d.NH / at.deltat;
    const std::int64_t cells = static_cast<std::int64_t>(d.IYR) * d.IXR;
    if (cells <= 0)
        return;
    if (step > static_cast<std::int64_t>(d.PCLIMATE.extent(2)) ||
        cells > static_cast<std::int64_t>(d.PCLIMATE.extent(1)))
        ensure_climatology_room(io, d, cells, std::max(step, data_step_count(d.NHG, at.deltat)));
    float* sums = &d.PCLIMATE(1, step);
    const float* p = &at.P(1, 1);
    const std::size_t p_rows = at.P.extent(1);
    const auto columns = static_cast<std::size_t>(d.IXR);
    for_each_cell_in_tiles(d.IYR, d.IXR, [&](std::int32_t i, std::int32_t j) {
        const auto row = static_cast<std::size_t>(i);
        const auto column = static_cast<std::size_t>(j);
        sums[row * columns + column] += p[row + p_rows * column];
    });
}

} // namespace

void distribute_step(rt::Io& io, AreaTalveros& at, DriverState& d) {
    if (at.iopt > 0 && progress_due(d.NH, d.NHG))
        write_progress_line(io, at, d);

    at.P.fill(0.0f);

    const StepReports reports = reporting_tests(at, d.NG, d.NH, at.deltat);
    d.disflg = split_flag(at, reports.step_max);

    if (reports.anydata) {
        if (reports.newwts || d.NH == at.deltat || d.NH == at.hour1)
            interp::WEIGHT(io, at, d.weights, d.NH, d.NG, at.xcount, at.ycount, 0.0f);
        interp::DISTR(io, at, d.weights, d.NH, at.xcount, at.ycount, d.NG);
    }
    if (d.elevflg)
        adjust_for_elevation(at, d);
    if (static_cast<std::int64_t>(at.P.extent(1)) > d.IYR ||
        static_cast<std::int64_t>(at.P.extent(2)) > d.IXR)
        clear_outside_precipitation_grid(at, d);

    add_to_climatology(io, at, d);
}

} // namespace driver
