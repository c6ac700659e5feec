#include <algorithm>
#include <string>
#include <string_view>

#include "driver/console_lines.h"
#include "driver/stages.h"
#include "gridio/r2c_row.h"
#include "gridio/write_2d_nc.h"
#include "rt/io.h"
#include "toolkit/log_units.h"

namespace driver {

namespace {

using toolkit::kInfoLog;
using toolkit::kWarningsLog;

constexpr int kDefaultOutputUnit = 40;
constexpr std::string_view kSumHeading = " Hour= -999                    Summary of rainfall:";
constexpr std::string_view kMaxHeading = " Hour= -999                    Maximum rainfall:";

// The layout of the blocks, (9999F7.0): no blank between the fields, a new line after 9999.
constexpr gridio::R2CValueLayout kBlockField{false, 7, 0};
constexpr std::int32_t kBlockValuesPerLine = 9999;

// A grid of the information log under its heading, rows from `rows` down to 1 so that the
// block reads as a map. Each row goes out as one write; `line` keeps its size between rows.
void write_grid_block(rt::Io& io, std::string_view heading, const rt::Array2<float>& grid,
                      std::int32_t rows, std::int32_t columns, std::string& line) {
    io.write_line(kInfoLog, heading);
    for (std::int32_t i = rows; i >= 1; --i) {
        line.clear();
        for (std::int32_t j = 1; j <= columns; ++j) {
            gridio::append_r2c_value(line, grid(i, j), kBlockField);
            if (j % kBlockValuesPerLine == 0 && j < columns)
                line += '\n';
        }
        line += '\n';
        io.write(kInfoLog, line);
    }
}

void print_spurious_warning(rt::Io& io) {
    print_lines(io, {"WARNING:", "Spurious precip values removed for", "hourly precip > 100 mm",
                     "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!", ""});
}

} // namespace

void end_of_event_summary(rt::Io& io, AreaTalveros& at, DriverState& d) {
    std::string line;
    write_grid_block(io, kSumHeading, at.PSUM, d.IYR, d.IXR, line);
    write_grid_block(io, kMaxHeading, at.PMIN, d.IYR, d.IXR, line);

    // The hourly and daily modes keep their units 295 and 298 open from event to event; unit 40
    // is open only for the default mode's r2c output, and closing it otherwise does nothing.
    io.close(kDefaultOutputUnit);
    io.put(rt::kConsole);
    io.put(rt::kConsole, "Closed Unit 40  file name ",
           std::string_view(at.FLN(kOutputSlot)).substr(0, 40));

    // The warnings log continues at its end when written again, so it keeps every event's lines.
    io.close(kWarningsLog);

    if (d.spurflg)
        print_spurious_warning(io);

    if (at.netcdfoutflg == "y")
        gridio::WRITE_2D(io, at, d.netcdf, d.FRAME_NC, d.FRAME_NC, -1, kOutputSlot, "pcp", "mm ",
                         6);
}

} // namespace driver
