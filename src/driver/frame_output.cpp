#include "driver/frame_output.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "driver/stages.h"
#include "gridio/write_2d_nc.h"
#include "gridio/write_r2c.h"
#include "rt/io.h"

namespace driver {

namespace {

constexpr float kFrameCap = 999.9f;
constexpr std::int32_t kFrameFormat = 9;
constexpr std::int32_t kRecordsPerStep = 4;
constexpr std::int32_t kRecordHours = 6;
constexpr std::int32_t kRecordHoursInStep = kRecordsPerStep * kRecordHours;

bool records_written(const AreaTalveros& at) {
    return at.netcdfoutflg == "y";
}

// The six-hour records of an unsplit step carry its amount spread evenly over its hours, as a
// split step's hours of an amount above the step length are: each hour adds P / deltat to the
// slot it falls in, in hour order.
void spread_step_over_records(const AreaTalveros& at, DriverState& d, std::int32_t rows,
                              std::int32_t cols) {
    const float hours = static_cast<float>(at.deltat);
    const std::int32_t spread = std::min(at.deltat, kRecordHoursInStep);
    for (std::int32_t slot = 1; slot <= kRecordsPerStep; ++slot) {
        const std::int32_t first = (slot - 1) * kRecordHours + 1;
        const std::int32_t adds = std::clamp(spread - first + 1, 0, kRecordHours);
        for (std::int32_t j = 1; j <= cols; ++j) {
            const float* p = &at.P(1, j);
            float* r = &d.OUTARRAY6(1, j, slot);
            for (std::int32_t i = 0; i < rows; ++i) {
                const float share = p[i] / hours;
                float sum = 0.0f;
                for (std::int32_t h = 0; h < adds; ++h)
                    sum = sum + share;
                r[i] = sum;
            }
        }
    }
}

void write_six_hour_records(rt::Io& io, AreaTalveros& at, DriverState& d) {
    const bool written = records_written(at);
    for (at.six_hour_slot = 1; at.six_hour_slot <= kRecordsPerStep; ++at.six_hour_slot) {
        d.FRAME_NC = d.FRAME_NC + 1;
        const std::int32_t slot = at.six_hour_slot;
        // Only the netCDF record reads the copy.
        if (written)
            for (std::int32_t j = 1; j <= d.IXR; ++j)
                std::copy_n(&d.OUTARRAY6(1, j, slot), d.IYR, &at.OUTARRAY(1, j));
        io.put(kTraceUnit, d.NH, d.FRAME_NC, slot, d.OUTARRAY6(1, 1, slot), at.P(1, 1));
        if (written)
            gridio::WRITE_2D(io, at, d.netcdf, d.FRAME_NC, 0, 0, kOutputSlot, "pcp", "mm ",
                             kRecordHours);
    }
    io.put(kTraceUnit, "********************************");
}

// The event total, the run total and the event maximum take the uncapped amount.
void add_step_sums(AreaTalveros& at, DriverState& d) {
    for (std::int32_t j = 1; j <= d.IXR; ++j) {
        const float* p = &at.P(1, j);
        float* psum = &at.PSUM(1, j);
        float* ptotal = &d.PTOTAL(1, j);
        float* pmax = &at.PMIN(1, j);
        for (std::int32_t i = 0; i < d.IYR; ++i) {
            psum[i] = psum[i] + p[i];
            ptotal[i] = ptotal[i] + p[i];
            pmax[i] = p[i] > pmax[i] ? p[i] : pmax[i];
        }
    }
}

} // namespace

void count_and_write_frame(rt::Io& io, const AreaTalveros& at, DriverState& d) {
    d.FRAME_NO1 = d.FRAME_NO1 + 1;
    if (writes_r2c_frames(at))
        gridio::WRITE_R2C(io, at, d.r2c, d.UN, d.FN, d.NHG, 1, d.FRAME_NO1, 0, kFrameFormat);
}

void end_run_silently(rt::Io& io) {
    io.close_all();
    throw rt::Stop{};
}

void write_step_frame(rt::Io& io, AreaTalveros& at, DriverState& d) {
    bool wet = false;
    for (std::int32_t j = 1; j <= d.IXR; ++j) {
        const float* p = &at.P(1, j);
        float* out = &at.OUTARRAY(1, j);
        for (std::int32_t i = 0; i < d.IYR; ++i) {
            out[i] = kFrameCap < p[i] ? kFrameCap : p[i];
            wet = wet || p[i] > 0.0f;
        }
    }
    d.frameflg = wet || d.NH == at.deltat ? "y" : "n";
    if (d.frameflg == "y" || d.runmode == "nul")
        count_and_write_frame(io, at, d);

    // With netCDF output off only the trace line reads the records, and it shows cell (1, 1).
    if (records_written(at))
        spread_step_over_records(at, d, d.IYR, d.IXR);
    else if (d.IYR > 0 && d.IXR > 0)
        spread_step_over_records(at, d, 1, 1);
}

void write_step_records_and_sums(rt::Io& io, AreaTalveros& at, DriverState& d) {
    write_six_hour_records(io, at, d);
    add_step_sums(at, d);
}

} // namespace driver
