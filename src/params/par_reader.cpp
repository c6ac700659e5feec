/*
 * Reads a parameter file whole, then hands it to the section readers and later phases in a fixed
 * order. READ_PAR_PARSER checks the class count and opens the file. It loads up to 1000 lines into
 * the ParReader's LINE, noting which line holds each of the 26 section markers. It then echoes the
 * header, keeps its '#' comments, and runs the thirteen section readers followed by the phases
 * declared in par_phases.h. Every phase reads and writes the same ParReader and AreaTalveros, so
 * each later phase works on what the earlier ones left.
 */
#include "params/par_reader.h"

#include <algorithm>
#include <string_view>

#include "params/par_phases.h"
#include "params/par_tables.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/log_units.h"

namespace params {

namespace {

// One entry for each section start or end marker, listed in the same order as MarkerLine.
struct Marker {
    std::string_view text;
    std::size_t columns; // compared from column 1; columns beyond the text must be blank
    MarkerLine line;     // the variable that gets the number of the line holding it
};

// In search order; the first marker a line matches takes it. ":GlobalParameters" is compared over
// 19 columns, so that a line such as ":GlobalParameters," (a spreadsheet's row) is not taken for
// it.
constexpr Marker kMarkers[kMarkerCount] = {
    {":GlobalParameters", 19, GlobalParLine},
    {":EndGlobalParameters", 20, EndGlobalParLine},
    {":RoutingParameters", 18, RoutingParLine},
    {":EndRoutingParameters", 21, EndRoutingParLine},
    {":HydrologicalParam", 18, HydrologicalParLine},
    {":EndHydrologicalParam", 21, EndHydrologicalParLine},
    {":SnowParameters", 15, SnowParLine},
    {":EndSnowParameters", 18, EndSnowParLine},
    {":InterceptionCapacity", 21, InterceptionParLine},
    {":EndInterceptionCapacity", 24, EndInterceptionParLine},
    {":MonthlyEvap", 12, MonthlyEvapParLine},
    {":EndMonthlyEvap", 15, EndMonthlyEvapParLine},
    {":OptimizationSwitches", 21, OptimizationParLine},
    {":EndOptimizationSwitches", 24, EndOptimizationParLine},
    {":APILimits", 10, APILimitsLine},
    {":EndAPILimits", 13, EndAPILimitsLine},
    {":HydrologicalParLimits", 22, HydrologicalParLimitsLine},
    {":EndHydrologicalParLimits", 25, EndHydrologicalParLimitsLine},
    {":GlobalSnowParLimits", 20, GlobalSnowParLimitsLine},
    {":EndGlobalSnowParLimits", 23, EndGlobalSnowParLimitsLine},
    {":SnowParLimits", 14, SnowParLimitsLine},
    {":EndSnowParLimits", 17, EndSnowParLimitsLine},
    {":RoutingParLimits", 17, RoutingParLimitsLine},
    {":EndRoutingParLimits", 20, EndRoutingParLimitsLine},
    {":GlobalParLimits", 16, GlobalParLimitsLine},
    {":EndGlobalParLimits", 19, EndGlobalParLimitsLine},
};

// A line matches when it begins with the text and the next columns minus size characters are
// blank. For example, ":GlobalParameters" has 17 characters, so columns 18 and 19 must be blank.
bool matches_marker(std::string_view line, const Marker& m) {
    return line.starts_with(m.text) &&
           rt::is_blank(line.substr(m.text.size(), m.columns - m.text.size()));
}

// Each match overwrites the slot, so if several lines hold the same marker, the last one read
// wins. A marker that is never found keeps the 0 that load_par_file set.
void find_marker(ParReader& rd, std::string_view line) {
    for (const Marker& m : kMarkers) {
        if (matches_marker(line, m)) {
            rd.markers[m.line] = rd.nlines;
            return;
        }
    }
}

// LINE holds 1000 lines; a longer file is refused rather than read in part.
[[noreturn]] void stop_too_many_lines(ParReader& rd) {
    rt::Io& io = rd.io;
    io.put(rt::kConsole);
    io.put(rt::kConsole, "Fatal error");
    io.put(rt::kConsole, "file name ", name_cut(rd.par_file_name(), 40));
    io.put(rt::kConsole, "has more than 1000 lines, the most a par file may have");
    io.put(rt::kConsole);
    io.stop("Program aborted in read_par_parser: more than 1000 lines");
}

// Comments beyond the hundredth are dropped, each with its own warning and pause, so a header with
// 105 '#' lines pauses five times. The count is raised before indexing, so the kept comments sit
// at 1 through 100.
void keep_header_comment(ParReader& rd, const std::string& line) {
    rt::Io& io = rd.io;
    toolkit::AreaTalveros& at = rd.at;
    if (at.parcomment_count >= kMaxParComments) {
        io.put(rt::kConsole, "max number of comments in the parfile ");
        io.put(rt::kConsole, "GlobalParameter section exceeds 100");
        io.put(rt::kConsole, "Rest of comments are not passed on");
        io.pause("Hit enter to continue");
        return;
    }
    std::string& entry = at.PARFILECOMMENT(++at.parcomment_count);
    // Only the first 72 columns of each comment are kept.
    rt::assign(entry, std::string_view(line).substr(0, kParCommentLength));
    io.put(rt::kConsole, entry);
}

void finish(ParReader& rd) {
    rd.io.put(toolkit::kTraceLog, "Finished read_par_parser before return @ 9989");
}

} // namespace

void check_land_cover_class_count(ParReader& rd) {
    toolkit::AreaTalveros& at = rd.at;
    // Three classes are needed only when wetflg is exactly "y", otherwise two. This runs before
    // the file is opened, so a watershed with too few classes stops without touching the par file.
    const std::int32_t needed = at.wetflg == "y" ? 3 : 2;
    if (at.classcount >= needed)
        return;
    rt::Io& io = rd.io;
    io.put(rt::kConsole);
    io.put(rt::kConsole, "Fatal error");
    io.put(rt::kConsole, "classcount =", at.classcount);
    io.put(rt::kConsole, "in the watershed file ", name_cut(at.FLN(1), 40));
    io.put(rt::kConsole, "the par file needs at least 2 land-cover classes, 3 with wetflg = y");
    io.put(rt::kConsole);
    io.stop("Program aborted in read_par_parser: too few land-cover classes");
}

void open_par_file(ParReader& rd) {
    rt::Io& io = rd.io;
    const std::string& name = rd.par_file_name();
    // A nonzero file_status stops the run before any open is tried. A later open failure gets its
    // own shorter message.
    if (const int found = rt::file_status(name); found != 0) {
        io.put(rt::kConsole);
        io.put(rt::kConsole, "Fatal error");
        io.put(rt::kConsole, "Attempting to open the par file");
        io.put(rt::kConsole, "file name ", name_cut(name, 40));
        io.put(rt::kConsole, "but it is not found (in this location)");
        io.put(rt::kConsole, "check for correct keyword and/or file name");
        io.write_line(rt::kConsole, rt::open_failure_line(name, found));
        io.put(rt::kConsole);
        io.stop("Program aborted in read_par_parser @ 280");
    }
    rd.status = io.open(rd.unit, name, rt::OpenMode::Unknown);
    if (rd.status != 0) {
        io.put(rt::kConsole, " Error opening", name_cut(name, 40));
        io.put(rt::kConsole, "on unit=", rd.unit);
        io.write_line(rt::kConsole, rt::open_failure_line(name, rd.status));
        io.put(rt::kConsole);
        io.stop(" Program aborted in read_par_parser @ 289");
    }
    io.put(rt::kConsole, "Opened unit", rd.unit, "fln=", name_cut(name, 30));
}

void load_par_file(ParReader& rd) {
    // All per-file state is reset first, so the lines, lengths, long lines and markers describe
    // only this file.
    rd.nlines = 0;
    rd.markers.fill(0);
    rd.LINE.clear();
    rd.line_lengths.clear();
    rd.long_lines.clear();
    std::string buffer(kParLineLength, ' ');
    while (!rd.io.at_eof(rd.unit)) {
        // The limit is tested before the count is raised, so exactly 1000 lines load and a 1001st
        // record stops the run.
        if (rd.nlines == kMaxParLines)
            stop_too_many_lines(rd);
        ++rd.nlines;
        rd.io.read_record_or_stop(rd.unit, buffer);
        const std::string_view record = rd.io.record_read_last(rd.unit);
        // LINE gets the buffer while line_lengths is capped at 512. For example, a 600-character
        // record is stored with length 512, and its full text also goes into long_lines when
        // columns past 512 hold anything but blanks.
        if (rt::holds_text_beyond(record, kParLineLength))
            rd.long_lines.emplace(rd.nlines, record);
        rd.line_lengths.push_back(std::min(record.size(), kParLineLength));
        rd.LINE.push_back(buffer);
        find_marker(rd, buffer);
    }
}

void read_header_comments(ParReader& rd) {
    rd.io.rewind(rd.unit);
    rd.io.put(rt::kConsole, "GlobalParLine - line", rd.marker(GlobalParLine));
    for (std::int32_t i = 1; i <= rd.marker(GlobalParLine); ++i) {
        const std::string& line = rd.line(i);
        rd.io.put(rt::kConsole, std::string_view(line).substr(0, 50));
        // Only lines with '#' in column 1 are kept as comments.
        if (line[0] == '#')
            keep_header_comment(rd, line);
    }
}

void READ_PAR_PARSER(rt::Io& io, toolkit::AreaTalveros& at, std::int32_t unit,
                     std::int32_t file_slot) {
    ParReader rd(io, at, unit, file_slot);
    allocate_parameter_tables(io, at);
    check_land_cover_class_count(rd);
    // Cleared before the sections run, so a value left in the shared state from an earlier call
    // does not carry into this one.
    at.ddsflg = 0;
    open_par_file(rd);
    load_par_file(rd);
    read_header_comments(rd);

    // The sections run in marker order, each one bounded by the start and end lines that
    // load_par_file recorded.
    global_parameters(rd);
    routing_parameters(rd);
    land_cover_parameters(rd);
    snow_parameters(rd);
    interception_capacity(rd);
    monthly_evaporation(rd);
    optimization_switches(rd);
    api_limits(rd);
    land_cover_parameter_limits(rd);
    global_snow_parameter_limits(rd);
    snow_parameter_limits(rd);
    routing_parameter_limits(rd);
    global_parameter_limits(rd);

    // These phases work on the values all thirteen sections have read, so they must come after
    // them.
    close_and_copy_routing_to_cells(rd);
    check_parameter_ranges(rd);
    apply_class_conventions(rd);
    derive_tables_and_late_checks(rd);
    apply_optimisation_overrides(rd);
    compute_latitude_tables(rd);
    finish(rd);
}

} // namespace params
