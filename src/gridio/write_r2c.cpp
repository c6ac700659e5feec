/*
 * WRITE_R2C writes an r2c grid file over a series of calls on one unit. A call with frame and
 * class index both 0 opens the file and writes the keyword header from the AreaTalveros values,
 * then leaves the unit open. Each later call checks OUTARRAY against the header's counts and
 * writes one block of rows, framed by ":Frame" and ":EndFrame" lines when frames are being
 * counted. The call whose indices reach both totals closes the unit. The row text is built in the
 * caller's R2CWriterState, so one state should go with each file through all its calls.
 */
#include "gridio/write_r2c.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>

#include "gridio/r2c_row.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/log_units.h"

namespace gridio {

namespace {

using toolkit::AreaTalveros;
using toolkit::kInfoLog;
using toolkit::kWarningsLog;

constexpr std::string_view kHashLine = "#";
constexpr std::string_view kRuleLine = "#---------------------------------------";
constexpr std::string_view kSnowWaterEquivalent = "Snow Water Equivalent";

// Header layouts. A key is the keyword blank-padded to its 20 columns (see key()).
constexpr std::string_view kText40 = "(A40)";
// Each key layout is the 20-column key followed by one value field: an I16 integer, an F16.6 real,
// or a 10- or 40-column text (the last after 10 blanks).
constexpr std::string_view kKeyInt = "(A20,I16)";
constexpr std::string_view kKeyReal = "(A20,F16.6)";
constexpr std::string_view kKeyText10 = "(A20,A10)";
constexpr std::string_view kKeyText40 = "(A20,10X,A40)";
// Splits the clock text into yyyy-mm-dd hh:mm, with the dashes, the colon and the two blanks
// supplied by the layout.
constexpr std::string_view kCreationDate = "(A20,A4,'-',A2,'-',A2,2X,A2,':',A2)";
constexpr std::string_view kAttributeLine = "(A14,I5,A6,I5)";
constexpr std::string_view kSampleTime = "(A20,A10,2X,A10)";
constexpr std::string_view kComment = "(A40,F16.7)";
// The frame index goes out twice, then a quoted date and hour; the minutes, seconds and
// milliseconds are always the fixed text ":00:00.000".
constexpr std::string_view kFrameLine =
    R"((A6,2I10,3X,'"',I4,'/',I2.2,'/',I2.2,1X,I2.2,':00:00.000"'))";

// A keyword in an A20 field: padded on the right, since a shorter text would be right-justified.
std::string key(std::string_view keyword) {
    return rt::fixed(keyword, 20);
}

// A 40-column text line, its trailing blanks kept.
std::string line40(std::string_view text) {
    return rt::fixed(text, 40);
}

// A header text as it goes into the file: a text that nothing has assigned holds NUL
// characters, which must never reach a file; blanks stand in for them.
std::string file_text(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\0', ' ');
    return out;
}

// A view of at most the first n characters, so a name shorter than n comes back whole; the view
// points into fln, which must outlive it.
std::string_view name_cut(const std::string& fln, std::size_t n) {
    return std::string_view(fln).substr(0, n);
}

// The local date as yyyymmdd and time as hhmmss.sss, as the clock gives them.
struct ClockText {
    // 9 characters: the 8 digits and the NUL that strftime ends with.
    std::array<char, 9> cday{};
    // 11 characters: hhmmss, the literal ".000" and the NUL; the milliseconds are always written
    // as zero.
    std::array<char, 11> time{};
};

ClockText read_clock() {
    ClockText clock;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant POSIX form, filling the local std::tm instead of returning a shared one.
    localtime_r(&now, &local);
    std::strftime(clock.cday.data(), clock.cday.size(), "%Y%m%d", &local);
    std::strftime(clock.time.data(), clock.time.size(), "%H%M%S.000", &local);
    return clock;
}

// Writes the refusal to both the warnings log and the console, then stops the run; it never
// returns to WRITE_R2C.
[[noreturn]] void stop_programming_error(rt::Io& io) {
    io.put(kWarningsLog, "Error: Programming error");
    io.put(kWarningsLog, "Error: no_frames > 1  and  no_classes > 1");
    io.put(kWarningsLog, "Error: This is not allowed");
    io.put(kWarningsLog, "Error: Program aborted due to programming error");
    io.put(rt::kConsole, "Programming error");
    io.put(rt::kConsole, "no_frames > 1  and  no_classes > 1");
    io.put(rt::kConsole, "This is not allowed");
    io.put(rt::kConsole);
    io.stop("Program aborted due to programming error");
}

[[noreturn]] void stop_open_failure(rt::Io& io, const std::string& fln, std::int32_t unit,
                                    int status) {
    constexpr std::string_view kCauses[] = {
        "Possible cause(s):",
        "file in use by another application",
        "or target directory does not exist",
        "or New event files req`d for the new",
        "wind and temp. difference files",
    };
    // The logs and console get the name cut to 40 characters; open_failure_line below gets the
    // full name.
    const std::string_view name = name_cut(fln, 40);
    io.put(kWarningsLog, "Error: Unable to open file ", name);
    io.put(kWarningsLog, "Error: On unit ", unit);
    io.put(kWarningsLog, "Error: ios = ", status);
    for (const std::string_view cause : kCauses)
        io.put(kWarningsLog, "Error: ", cause);
    io.put(kWarningsLog, "Error: Program aborted in write_r2c @ L83");
    io.put(rt::kConsole);
    io.put(rt::kConsole, "Unable to open file ", name);
    io.put(rt::kConsole, "On unit ", unit);
    io.put(rt::kConsole, "ios = ", status);
    io.write_line(rt::kConsole, rt::open_failure_line(fln, status));
    for (const std::string_view cause : kCauses)
        io.put(rt::kConsole, cause);
    io.stop("in write_r2c @ L83");
}

// Opens the file afresh. A unit still open from an earlier file (the hourly and daily modes
// leave theirs open from one event to the next) is flushed and closed first by the open.
void open_r2c_file(rt::Io& io, const AreaTalveros& at, std::int32_t unit, std::int32_t file_slot) {
    const std::string& fln = at.FLN(file_slot);
    const int status = io.open(unit, fln, rt::OpenMode::Unknown);
    // Any nonzero status stops the run, so a header is only ever written to a unit that opened.
    if (status != 0)
        stop_open_failure(io, fln, unit, status);
    if (at.iopt > 0) {
        io.put(rt::kConsole);
        io.put(kWarningsLog, "Info: In write_r2c opened unit=", unit);
        io.put(kWarningsLog, "Info: filename=", name_cut(fln, 50));
    }
}

void write_projection_lines(rt::Io& io, const AreaTalveros& at, std::int32_t unit) {
    // NUL characters are blanked before the prefix tests, so an unassigned projection matches
    // neither "LatLong" nor "UTM".
    const std::string projection = file_text(at.COORDSYS_TEMP);
    io.putf(unit, kKeyText10, key(":Projection"), projection);
    const bool latlong = projection.starts_with("LatLong");
    // "UTM…" gives Ellipsoid and Zone lines, "LatLong…" gives only Ellipsoid, and any other
    // projection gives neither.
    if (latlong || projection.starts_with("UTM"))
        io.putf(unit, kKeyText10, key(":Ellipsoid"), file_text(at.datum_temp));
    if (!latlong && projection.starts_with("UTM"))
        io.putf(unit, kKeyInt, key(":Zone"), at.zone_temp);
}

void write_comment_lines(rt::Io& io, const AreaTalveros& at, std::int32_t unit) {
    // With no comments, not even the '#' separator line is written.
    if (at.hdrcomment_count <= 0)
        return;
    io.putf(unit, kText40, line40(kHashLine));
    // The layout is built once and reused for every comment line and its console echo.
    const rt::Format layout(kComment);
    // HDRCOMMENT is indexed from 1 to hdrcomment_count inclusive.
    for (std::int32_t i = 1; i <= at.hdrcomment_count; ++i) {
        const std::string comment = file_text(at.HDRCOMMENT(i));
        io.putf(unit, layout, comment, at.HDRCOMMENT_VALUE(i));
        if (at.iopt > 0)
            io.putf(rt::kConsole, layout, comment, at.HDRCOMMENT_VALUE(i));
    }
}

void write_header(rt::Io& io, const AreaTalveros& at, std::int32_t unit, std::int32_t no_frames,
                  std::int32_t no_classes) {
    const auto text40 = [&](std::string_view text) { io.putf(unit, kText40, line40(text)); };

    text40("########################################");
    text40(":FileType r2c  ASCII  EnSim 1.0");
    text40(kHashLine);
    text40("# DataType               2D Rect Cell");
    text40(kHashLine);
    text40(":Application             TALVEROS");
    text40(":Version                 2.1.23");
    io.putf(unit, kKeyText40, key(":WrittenBy"), file_text(at.written_by));
    io.putf(unit, kKeyInt, key(":Weight used"), at.weight_power);
    // The clock is read once, so the date and time parts come from the same instant.
    const ClockText clock = read_clock();
    const std::string_view cday(clock.cday.data(), 8);
    const std::string_view time(clock.time.data(), 10);
    // From the date text: year (0, 4), month (4, 2), day (6, 2); from the time text: hour (0, 2),
    // minute (2, 2). The seconds are dropped.
    io.putf(unit, kCreationDate, key(":CreationDate"), cday.substr(0, 4), cday.substr(4, 2),
            cday.substr(6, 2), time.substr(0, 2), time.substr(2, 2));
    text40(kHashLine);
    text40(kRuleLine);
    text40(kHashLine);
    io.putf(unit, kKeyText40, key(":Name"), file_text(at.header_name));
    text40(kHashLine);
    write_projection_lines(io, at, unit);
    text40(kHashLine);
    io.putf(unit, kKeyReal, key(":xOrigin"), at.xorigin_temp);
    io.putf(unit, kKeyReal, key(":yOrigin"), at.yorigin_temp);
    text40(kHashLine);
    io.putf(unit, kKeyText40, key(":SourceFile"), file_text(at.source_file_name));
    text40(kHashLine);
    // One ":AttributeName" line per class, numbered 1..no_classes; with no_classes 0 or less there
    // are none.
    for (std::int32_t c = 1; c <= no_classes; ++c)
        io.putf(unit, kAttributeLine, ":AttributeName", c, " Class", c);
    text40(kHashLine);
    io.putf(unit, kKeyInt, key(":xCount"), at.xcount_temp);
    io.putf(unit, kKeyInt, key(":yCount"), at.ycount_temp);
    io.putf(unit, kKeyReal, key(":xDelta"), at.xdelta_temp);
    io.putf(unit, kKeyReal, key(":yDelta"), at.ydelta_temp);
    // A file of several frames gets no single ":SampleTime": each of its frames carries its own
    // date and hour in the ":Frame" line.
    if (no_frames <= 1) {
        text40(kHashLine);
        io.putf(unit, kSampleTime, key(":SampleTime"), file_text(at.startdate),
                file_text(at.starttime));
    }
    text40(kHashLine);
    // A zero conversion leaves the line out entirely, rather than writing 0.
    if (at.unit_conversion != 0.0f)
        io.putf(unit, kKeyReal, key(":UnitConversion"), at.unit_conversion);
    // Compared with blank padding, so a header name holding exactly this text followed by blanks
    // also matches.
    if (rt::eq_padded(at.header_name, kSnowWaterEquivalent))
        io.putf(unit, kKeyReal, key(":InitHeatDeficit"), at.init_heat_deficit);
    write_comment_lines(io, at, unit);
    text40(kHashLine);
    text40(":endHeader");
}

// The rows below would read OUTARRAY beyond its extents: the grid it was allocated with is
// smaller than the counts of the file's header.
void check_outarray(rt::Io& io, const AreaTalveros& at, std::int32_t file_slot) {
    // Extents 1 and 2 are the rows and columns of OUTARRAY. For example, extents 100 x 50 with
    // ycount_temp 120 stop the run here, before any row is read.
    const auto rows = static_cast<std::int64_t>(at.OUTARRAY.extent(1));
    const auto columns = static_cast<std::int64_t>(at.OUTARRAY.extent(2));
    // Non-positive counts make write_rows read nothing, so they need no check.
    if (at.ycount_temp <= 0 || at.xcount_temp <= 0 ||
        (rows >= at.ycount_temp && columns >= at.xcount_temp))
        return;
    io.put(rt::kConsole, "write_r2c: ", rt::trimmed(at.FLN(file_slot)), " has", at.ycount_temp,
           "rows and", at.xcount_temp, "columns but outarray only", static_cast<std::int32_t>(rows),
           "rows and", static_cast<std::int32_t>(columns), "columns");
    io.stop("Program aborted in write_r2c: outarray smaller than the grid");
}

void write_rows(rt::Io& io, const AreaTalveros& at, R2CWriterState& state, std::int32_t unit,
                std::int32_t format_code) {
    // The value layout comes from format_code once per frame, not once per row.
    const R2CValueLayout layout = r2c_value_layout(format_code);
    // OUTARRAY keeps a column's rows together, so a grid row steps by the row extent.
    const auto stride = static_cast<std::ptrdiff_t>(at.OUTARRAY.extent(1));
    for (std::int32_t i = 1; i <= at.ycount_temp; ++i) {
        // Clearing keeps the string's capacity, so later rows reuse the grown buffer.
        state.row.clear();
        // With no columns no element address is formed, and a null pointer goes to append_r2c_row
        // instead.
        const float* first = at.xcount_temp > 0 ? &at.OUTARRAY(i, 1) : nullptr;
        // Starts at (i, 1) and steps by the row extent, collecting the xcount_temp values of grid
        // row i.
        append_r2c_row(state.row, first, stride, at.xcount_temp, layout);
        io.write(unit, state.row);
    }
}

void close_r2c_file(rt::Io& io, const AreaTalveros& at, std::int32_t unit, std::int32_t file_slot,
                    std::int32_t no_frames, std::int32_t no_classes, std::int32_t frame_index,
                    std::int32_t class_index) {
    io.close(unit);
    const std::string_view name = name_cut(at.FLN(file_slot), 72);
    // The progress shown is in frames when the file counts frames. For example, with no_frames 24
    // the last call logs "fr #" 24 24; with no_frames 0 and no_classes 3 it logs 3 3.
    const bool frames = no_frames > 0;
    const std::int32_t done = frames ? frame_index : class_index;
    const std::int32_t total = frames ? no_frames : no_classes;
    io.put(kInfoLog, "Closed unit ", unit, " Filename=  ", name, "fr #", done, total);
    io.put(kWarningsLog, "Info: Closed unit ", unit, " Filename= ", name, "fr #", done, total);
}

void write_frame(rt::Io& io, const AreaTalveros& at, R2CWriterState& state, std::int32_t unit,
                 std::int32_t file_slot, std::int32_t no_frames, std::int32_t no_classes,
                 std::int32_t frame_index, std::int32_t class_index, std::int32_t format_code) {
    // True when either index is positive; WRITE_R2C sends only calls whose indices are not both 0.
    const bool rows_due = frame_index > 0 || class_index > 0;
    if (rows_due)
        check_outarray(io, at, file_slot);
    // Only a frame call (class 0) of a file with more than one frame gets the ":Frame" line, while
    // ":EndFrame" below follows every frame call, even when there is a single frame.
    if (frame_index > 0 && class_index == 0 && no_frames > 1)
        io.putf(unit, kFrameLine, ":Frame", frame_index, frame_index, at.year_now, at.month_now,
                at.day_now, at.hour_now);
    if (rows_due)
        write_rows(io, at, state, unit, format_code);
    if (frame_index > 0 && class_index == 0)
        io.write_line(unit, ":EndFrame");
    // For example, no_frames 24 and no_classes 0 close on frame 24, and no_frames 0 and no_classes
    // 3 close on class 3. With no_frames 1, the class calls must also pass frame_index 1, or the
    // file never closes.
    if (frame_index >= no_frames && class_index >= no_classes)
        close_r2c_file(io, at, unit, file_slot, no_frames, no_classes, frame_index, class_index);
}

} // namespace

void WRITE_R2C(rt::Io& io, const AreaTalveros& at, R2CWriterState& state, std::int32_t unit,
               std::int32_t file_slot, std::int32_t no_frames, std::int32_t no_classes,
               std::int32_t frame_index, std::int32_t class_index, std::int32_t format_code) {
    // Checked on every call, the header call included, before anything is opened or written.
    if (no_frames > 1 && no_classes > 1)
        stop_programming_error(io);
    if (frame_index == 0 && class_index == 0) {
        open_r2c_file(io, at, unit, file_slot);
        write_header(io, at, unit, no_frames, no_classes);
        // A header call writes no rows and leaves the unit open for the frame calls.
        return;
    }
    write_frame(io, at, state, unit, file_slot, no_frames, no_classes, frame_index, class_index,
                format_code);
}

} // namespace gridio
