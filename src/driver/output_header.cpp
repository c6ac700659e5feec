/*
 * Prepares an event's gridded output. It fills the shared record's header fields and interpolation
 * comments, picks the mode's output unit and slot, writes an r2c header when the output is of that
 * kind and zeroes the accumulation grids. It then checks and applies the conversion factor. The
 * header takes CONV before it is applied and reset to 1.0, and the comparison must see CONV before
 * that reset.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "driver/stages.h"
#include "gridio/write_r2c.h"
#include "rt/io.h"
#include "rt/text.h"

namespace driver {

namespace {

constexpr std::int32_t kCommentEntries = 4;

struct OutputFile {
    std::string_view runmode;
    std::int32_t unit;
    std::int32_t slot;
};

constexpr std::array<OutputFile, 2> kModeOutputs = {{{"dhp", 295, 65}, {"ddp", 298, 68}}};
constexpr OutputFile kDefaultOutput = {"", 40, kOutputSlot};

// A station table carries no sample time of its own: the header shows the event's start. A
// legacy file's values stand; anything never assigned shows as blanks.
void set_sample_time(AreaTalveros& at) {
    if (gauges_from_station_table(at)) {
        // Example: year1 2004, mo1 7, day1 3 and hour1 6 give "2004/07/03" and "06:00:00".
        rt::assign(at.startdate, fmt::format("{:04d}/{:02d}/{:02d}", at.year1, at.mo1, at.day1));
        rt::assign(at.starttime, fmt::format("{:02d}:00:00", at.hour1));
    }
    std::replace(at.startdate.begin(), at.startdate.end(), '\0', ' ');
    std::replace(at.starttime.begin(), at.starttime.end(), '\0', ' ');
}

void set_header_values(AreaTalveros& at, const DriverState& d) {
    rt::assign(at.written_by, "pluvex.exe");
    rt::assign(at.header_name, "Precipitation");
    rt::assign(at.COORDSYS_TEMP, at.COORDSYS1);
    at.zone_temp = at.zone1;
    rt::assign(at.datum_temp, at.datum1);
    at.xorigin_temp = at.xorigin;
    at.yorigin_temp = at.yorigin;
    at.xcount_temp = at.xcount;
    at.ycount_temp = at.ycount;
    at.xdelta_temp = at.xdelta;
    at.ydelta_temp = at.ydelta;
    rt::assign(at.source_file_name, at.FLN(kGaugeSlot));
    at.unit_conversion = d.CONV;
    set_sample_time(at);
}

// The interpolation settings in the header, turned back from cells into kilometres.
void set_header_comments(rt::Io& io, AreaTalveros& at, const DriverState& d) {
    // Four entries are always allocated; the count is set again at the end to three or four.
    at.hdrcomment_count = kCommentEntries;
    if (!at.HDRCOMMENT.allocate(kCommentEntries) || !at.HDRCOMMENT_VALUE.allocate(kCommentEntries))
        io.stop_on_failed_allocation("**Allocation failed for hdrcomments in pluvex @ 777**");
    rt::assign(at.HDRCOMMENT(1), "#precip lapse rate   1/m        ");
    rt::assign(at.HDRCOMMENT(2), "#radius of influence  km        ");
    rt::assign(at.HDRCOMMENT(3), "#smoothing distance   km        ");
    // The lapse rate shows only with elevflg, the case in which prepare_gauge_values reduces the
    // values to sea level.
    at.HDRCOMMENT_VALUE(1) = d.elevflg ? at.rlapse : 0.0f;
    // Example: radinfl 4 cells with al 500.0 gives 2.0 km.
    at.HDRCOMMENT_VALUE(2) = at.radinfl * at.al / 1000.0f;
    at.HDRCOMMENT_VALUE(3) = at.smoothdist * at.al / 1000.0f;
    if (d.ELV_MAX_FLAG) {
        rt::assign(at.HDRCOMMENT(4), "#elv_max_used                 ");
        at.HDRCOMMENT_VALUE(4) = 0.0f;
    }
    at.hdrcomment_count = d.ELV_MAX_FLAG ? 4 : 3;
}

void choose_output(DriverState& d) {
    OutputFile chosen = kDefaultOutput;
    // The last exact match wins, and any other mode takes unit 40 and the default output slot.
    // This overwrites the gauge unit and slot that select_gauge_input left in UN and FN.
    for (const OutputFile& file : kModeOutputs)
        if (d.runmode == file.runmode)
            chosen = file;
    d.UN = chosen.unit;
    d.FN = chosen.slot;
}

// A netCDF output gets no r2c header; its writer makes the file at the first record.
void write_output_header(rt::Io& io, AreaTalveros& at, DriverState& d) {
    if (writes_r2c_frames(at)) {
        io.put(rt::kConsole, "writing the header in", std::string_view(at.FLN(d.FN)).substr(0, 40));
        gridio::WRITE_R2C(io, at, d.r2c, d.UN, d.FN, d.NHG, 1, 0, 0, 1);
    }
    // Freed whatever the output kind, so set_header_comments must run again before each header.
    at.HDRCOMMENT.deallocate();
    at.HDRCOMMENT_VALUE.deallocate();
}

void zero_grid(rt::Array2<float>& grid, std::int32_t rows, std::int32_t cols) {
    // Each column's rows are filled as one contiguous run starting at row 1.
    for (std::int32_t j = 1; j <= cols; ++j)
        std::fill_n(&grid(1, j), rows, 0.0f);
}

void reset_accumulators(AreaTalveros& at, DriverState& d) {
    zero_grid(at.PSUM, d.IYR, d.IXR);
    zero_grid(at.PMIN, d.IYR, d.IXR);
    // Zeroed only for the first event, so PTOTAL sums over every event of the run.
    if (at.id == 1)
        zero_grid(d.PTOTAL, d.IYR, d.IXR);
}

// The readers hand back the factor still to apply (1.0 once they applied their file's own), so
// a first event file with another factor means the two files disagree.
void check_conversion_factor(rt::Io& io, const DriverState& d) {
    // The comparison is exact: any difference warns and waits for enter, and the run then goes on
    // with CONV.
    if (d.CONV1 == d.CONV)
        return;
    io.putf(rt::kConsole, "(A,A,A,F6.2,A,F6.2,A)", " ",
            "WARNING: event and rain file values of conv", "     do not match. From event", d.CONV1,
            " from raing", d.CONV, "     The value from the .RAG file is used");
    io.put(rt::kConsole);
    io.pause(" In pluvex @ line ~141. Hit enter to continue");
}

void apply_conversion_factor(AreaTalveros& at, DriverState& d) {
    if (d.CONV == 1.0f)
        return;
    // Example: CONV 25.4 turns 0.1 into 2.54 for every gauge and hour up to NHG; resetting CONV to
    // 1.0 makes a second call do nothing.
    for (std::int32_t h = 1; h <= d.NHG; ++h)
        for (std::int32_t n = 1; n <= d.NG; ++n)
            at.RRAIN(n, h) = at.RRAIN(n, h) * d.CONV;
    d.CONV = 1.0f;
}

} // namespace

void event_output_header(rt::Io& io, AreaTalveros& at, DriverState& d) {
    set_header_values(at, d);
    set_header_comments(io, at, d);
    choose_output(d);
    write_output_header(io, at, d);
    reset_accumulators(at, d);
    check_conversion_factor(io, d);
    io.putf(rt::kConsole, "(A,I5,A,I5)", " file length =", d.NHG, "hours    # gauges =", d.NG);
    apply_conversion_factor(at, d);
}

} // namespace driver
