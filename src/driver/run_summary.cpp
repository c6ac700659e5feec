#include <string_view>

#include "driver/row_order_cells.h"
#include "driver/stages.h"
#include "gridio/write_r2c.h"
#include "rt/io.h"
#include "rt/text.h"

namespace driver {

namespace {

constexpr std::int32_t kRunTotalSlot = 599; // also its unit
constexpr std::int32_t kClimateSlot = 699;  // also its unit
constexpr std::string_view kRunTotalName = "debug\\pluvex_sum.r2c";
constexpr std::string_view kClimateName = "model\\climate_pcp.r2c";
constexpr std::string_view kSummarySource = "multiple_events";
constexpr std::int32_t kClimateYear = 2020;

// Both files describe every event at once: no comment lines, a source that names no event.
void set_summary_header(AreaTalveros& at, std::int32_t slot, std::string_view name) {
    at.hdrcomment_count = 0;
    rt::assign(at.FLN(slot), name);
    rt::assign(at.source_file_name, kSummarySource);
}

// Cells outside the precipitation grid stay 0.0: the files cover the header's counts, which an
// old-format grid description may make larger than the precipitation grid.
void clear_frame(AreaTalveros& at) {
    at.OUTARRAY.fill(0.0f);
}

void write_run_total(rt::Io& io, AreaTalveros& at, DriverState& d) {
    set_summary_header(at, kRunTotalSlot, kRunTotalName);
    clear_frame(at);
    for (std::int32_t j = 1; j <= d.IXR; ++j)
        for (std::int32_t i = 1; i <= d.IYR; ++i)
            at.OUTARRAY(i, j) = d.PTOTAL(i, j);
    gridio::WRITE_R2C(io, at, d.r2c, kRunTotalSlot, kRunTotalSlot, 1, 1, 0, 0, 1);
    gridio::WRITE_R2C(io, at, d.r2c, kRunTotalSlot, kRunTotalSlot, 1, 1, 1, 1, 10);
    io.put(rt::kConsole, "Wrote: ", std::string_view(at.FLN(kRunTotalSlot)).substr(0, 60));
}

// The mean of every event's k-th step: cells numbered row by row from row 1. The sums hold a
// column for every step an event reached; a step beyond them has summed nothing.
void fill_climate_frame(AreaTalveros& at, const DriverState& d, std::int32_t k) {
    const auto events = static_cast<float>(at.ni);
    const auto columns = static_cast<std::int64_t>(d.IXR);
    const bool summed = k <= static_cast<std::int64_t>(d.PCLIMATE.extent(2));
    for_each_cell_in_tiles(d.IYR, d.IXR, [&](std::int32_t i, std::int32_t j) {
        const std::int64_t l = static_cast<std::int64_t>(i) * columns + j + 1;
        at.OUTARRAY(i + 1, j + 1) = summed ? d.PCLIMATE(l, k) / events : 0.0f;
    });
}

void write_climatology(rt::Io& io, AreaTalveros& at, DriverState& d) {
    set_summary_header(at, kClimateSlot, kClimateName);
    io.put(rt::kConsole, "writing the header in",
           std::string_view(at.FLN(kClimateSlot)).substr(0, 40));
    const std::int32_t n = data_step_count(d.NHG, at.deltat);
    gridio::WRITE_R2C(io, at, d.r2c, kClimateSlot, kClimateSlot, n, 1, 0, 0, 1);
    clear_frame(at);
    d.FRAME_NO1 = 0;
    for (std::int32_t k = 1; k <= n; ++k) {
        climatology_frame_date(at, d, k);
        fill_climate_frame(at, d, k);
        ++d.FRAME_NO1;
        gridio::WRITE_R2C(io, at, d.r2c, kClimateSlot, kClimateSlot, n, 1, d.FRAME_NO1, 0, 9);
    }
    io.put(rt::kConsole, "Wrote: ", std::string_view(at.FLN(kClimateSlot)).substr(0, 60), 3);
}

} // namespace

// Days are counted on from 2020-01-01 through the following years, so steps past the end of
// 2020 get real dates rather than a day of the year that no month holds.
void climatology_frame_date(AreaTalveros& at, DriverState& d, std::int32_t k) {
    set_frame_date(at, d, date_after_hours({kClimateYear, 1, 1, 0}, 24 * std::int64_t{k}));
}

void run_summary_files(rt::Io& io, AreaTalveros& at, DriverState& d) {
    write_run_total(io, at, d);
    write_climatology(io, at, d);
}

} // namespace driver
