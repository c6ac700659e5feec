/*
 * Writes the weighting's reports to the information log and the console. write_weight_trace
 * measures each reporting gauge's distance to every cell, keeps it in state.DST, and collects
 * lines from append_trace_line into large chunks before writing. check_weights adds each gauge's
 * boxed weights into WEIGHT_CHECK and flags watershed cells whose total falls outside 0.99 to
 * 1.01. dump_weights prints W for every gauge. Both read W, so they must run after the weights are
 * worked out.
 */
#include "interp/weight_reports.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "interp/array_cover.h"
#include "interp/weight_geometry.h"
#include "rt/format.h"
#include "rt/io.h"
#include "toolkit/log_units.h"

namespace interp {
namespace {

// The trace goes to the log in pieces of about this size, not a write per line.
constexpr std::size_t kTraceChunk = 1 << 20;

} // namespace

// The fields of (' IS,J,I,xsta,ysta,xa,yb,dst(IS)/',3I4,5F10.2), laid out directly: the trace
// runs to a million lines, where walking the format for each would cost more than the weights.
void append_trace_line(std::string& out, std::int32_t n, std::int32_t j, std::int32_t i,
                       const std::array<float, 5>& reals) {
    out += " IS,J,I,xsta,ysta,xa,yb,dst(IS)/";
    for (const std::int32_t k : {n, j, i})
        rt::write_int_field(out, k, 4);
    for (const float x : reals)
        rt::write_fixed_field(out, x, 10, 2);
    out += '\n';
}

void write_weight_trace(rt::Io& io, const toolkit::AreaTalveros& at, WeightState& state,
                        std::int32_t NH, std::int32_t ng, std::int32_t xcount, std::int32_t ycount,
                        float threshold) {
    std::string buffer;
    buffer.reserve(kTraceChunk + 256);
    std::int64_t lines = 0;
    for (std::int32_t i = 1; i <= ycount; ++i) {
        for (std::int32_t j = 1; j <= xcount; ++j) {
            for (std::int32_t n = 1; n <= ng; ++n) {
                if (!gauge_reports(at, n, NH, threshold))
                    continue;
                // The limit is checked before a line is built, so exactly trace_limit lines are
                // written. The pending buffer goes out first, so the note follows the last line.
                if (lines == state.trace_limit) {
                    io.write(toolkit::kInfoLog, buffer);
                    io.put(toolkit::kInfoLog, "weight trace cut after ", state.trace_limit,
                           " lines");
                    return;
                }
                const float xa = cell_offset(at.XSTA(n), j);
                const float yb = cell_offset(at.YSTA(n), i);
                // cell_offset and distance_from are the ones the weighting uses, so the traced
                // distance matches it to the bit.
                state.DST(n) = distance_from(xa * xa, yb, at.smoothdist);
                append_trace_line(buffer, n, j, i, {at.XSTA(n), at.YSTA(n), xa, yb, state.DST(n)});
                ++lines;
                // Writes once the buffer reaches kTraceChunk. The 256 extra bytes reserved hold
                // the line that crosses the mark without the buffer growing.
                if (buffer.size() >= kTraceChunk) {
                    io.write(toolkit::kInfoLog, buffer);
                    buffer.clear();
                }
            }
        }
    }
    io.write(toolkit::kInfoLog, buffer);
}

void check_weights(rt::Io& io, const toolkit::AreaTalveros& at, WeightState& state, std::int32_t ng,
                   std::int32_t xcount, std::int32_t ycount) {
    // S must span the whole grid, because S(i, j) is read for every cell below.
    require_cover(
        io, "weight", "s",
        {static_cast<std::int64_t>(at.S.extent(1)), static_cast<std::int64_t>(at.S.extent(2))},
        {ycount, xcount});
    io.put(toolkit::kInfoLog, "weight check:");
    // Gauge after gauge, so each cell adds its weights in gauge order; the zeros outside a
    // gauge's box add nothing.
    state.WEIGHT_CHECK.fill(0.0f);
    for (std::int32_t n = 1; n <= ng; ++n) {
        state.W.for_each_column(
            n, ycount, xcount,
            [&](std::int32_t j, std::int32_t first, std::int32_t last, const float* w) {
                // for_each_column passes each column of gauge n's box as rows first..last, with w
                // holding those rows' weights in order.
                float* sum = &state.WEIGHT_CHECK(first, j);
                for (std::int32_t k = 0; k <= last - first; ++k)
                    sum[k] += w[k];
            });
    }
    for (std::int32_t i = 1; i <= ycount; ++i) {
        for (std::int32_t j = 1; j <= xcount; ++j) {
            if (at.S(i, j) <= 0)
                continue;
            const float sum = state.WEIGHT_CHECK(i, j);
            // Cells with S <= 0 were skipped above. For example, weights 0.5, 0.3 and 0.195 sum to
            // 0.995 and pass, while a sum of 0.98 is reported.
            if (sum > 1.01f || sum < 0.99f)
                io.put(rt::kConsole, "wt_check", i, j, static_cast<std::int32_t>(at.S(i, j)), sum);
        }
    }
}

void dump_weights(rt::Io& io, const WeightState& state, std::int32_t ng, std::int32_t xcount,
                  std::int32_t ycount) {
    const rt::Format row_format("(999F5.2)");
    // One argument per column, reused for every row. The max keeps a negative xcount from giving a
    // huge size.
    std::vector<rt::WriteArg> row(static_cast<std::size_t>(std::max(xcount, 0)));
    for (std::int32_t n = 1; n <= ng; ++n) {
        io.put(toolkit::kInfoLog, "recalculated weight for gauge no", n);
        for (std::int32_t i = ycount; i >= 1; --i) {
            for (std::int32_t j = 1; j <= xcount; ++j)
                row[static_cast<std::size_t>(j - 1)] = state.W(i, j, n);
            io.write_formatted(toolkit::kInfoLog, row_format, row);
        }
        io.put(toolkit::kInfoLog);
    }
}

} // namespace interp
