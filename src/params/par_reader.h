// The parameter file reader: READ_PAR_PARSER and the working record that its phases share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rt/list_read.h"
#include "rt/records.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace params {

// The line-number variables of the 26 marker lines, in the order the markers are searched.
enum MarkerLine : int {
    GlobalParLine,
    EndGlobalParLine,
    RoutingParLine,
    EndRoutingParLine,
    HydrologicalParLine,
    EndHydrologicalParLine,
    SnowParLine,
    EndSnowParLine,
    InterceptionParLine,
    EndInterceptionParLine,
    MonthlyEvapParLine,
    EndMonthlyEvapParLine,
    OptimizationParLine,
    EndOptimizationParLine,
    APILimitsLine,
    EndAPILimitsLine,
    HydrologicalParLimitsLine,
    EndHydrologicalParLimitsLine,
    GlobalSnowParLimitsLine,
    EndGlobalSnowParLimitsLine,
    SnowParLimitsLine,
    EndSnowParLimitsLine,
    RoutingParLimitsLine,
    EndRoutingParLimitsLine,
    GlobalParLimitsLine,
    EndGlobalParLimitsLine,
    kMarkerCount
};

constexpr std::int32_t kMaxParLines = 1000;
constexpr std::size_t kParLineLength = 512;
constexpr std::size_t kJunkLength = 60;
constexpr std::int32_t kMaxParComments = 100;
constexpr std::size_t kParCommentLength = 72;

// The working record of one READ_PAR_PARSER call: the loaded file, its marker lines and what
// the sections share while they are read. Nothing of it outlives the call.
struct ParReader {
    ParReader(rt::Io& io_, toolkit::AreaTalveros& at_, std::int32_t unit_, std::int32_t file_slot_)
        : io(io_), at(at_), unit(unit_), file_slot(file_slot_) {}

    rt::Io& io;
    toolkit::AreaTalveros& at;
    std::int32_t unit;
    std::int32_t file_slot;

    std::vector<std::string> LINE; // line k of the file at LINE[k - 1], 512 columns
    // How many of LINE[k - 1]'s columns line k of the file fills; the rest is padding, which a
    // look at what a keyword line holds beyond its values need not pass over.
    std::vector<std::size_t> line_lengths;
    // The whole text of each line that holds more than LINE does (anything but blanks beyond its
    // 512 columns), by line number: a keyword line's values must lie within LINE's columns.
    std::map<std::int32_t, std::string> long_lines;
    std::int32_t nlines = 0;
    std::array<std::int32_t, kMarkerCount> markers{};
    std::string JUNK = std::string(kJunkLength, ' ');
    std::int32_t status = 0; // the current section's status: its first failed read, or 0
    // Where the section's first failed read with a status was, and what failed there, for the
    // line that names it when the section's status is tested (failed_line 0: none).
    std::int32_t failed_line = 0;
    rt::ListReadError failed_read;
    // The keyword line read last: its number, the status of its read and what failed there, for
    // a check that follows the line.
    std::int32_t read_line = 0;
    int read_status = 0;
    rt::ListReadError line_read;
    std::int32_t classcount_par = 0;

    // Work values of the phases after the sections.
    std::string pauseflg = "n";    // "y" once a range check asks for a pause or the wetland stop
    std::int32_t glacierclass = 0; // highest class named "glacier", 0 for none
    float hmax = 0.0f;             // largest monthly capacity of the class last derived

    std::vector<rt::ReadTarget> targets; // work list of a keyword read, kept to reuse its memory

    const std::string& line(std::int32_t k) const { return LINE[static_cast<std::size_t>(k - 1)]; }
    std::string_view filled_line(std::int32_t k) const {
        return std::string_view(line(k)).substr(0, line_lengths[static_cast<std::size_t>(k - 1)]);
    }
    std::int32_t marker(MarkerLine m) const { return markers[m]; }
    const std::string& par_file_name() const { return at.FLN(file_slot); }
};

// The first n characters of a file-table entry, as the messages cut it.
inline std::string_view name_cut(const std::string& fln, std::size_t n) {
    return std::string_view(fln).substr(0, n);
}

// Reads the parameter file of slot `file_slot` on `unit` into the parameter tables and
// variables of the shared state, with every check, default, pause and stop of its phases.
void READ_PAR_PARSER(rt::Io& io, toolkit::AreaTalveros& at, std::int32_t unit,
                     std::int32_t file_slot);

// Stops the run when the watershed has too few land-cover classes for the class rules.
void check_land_cover_class_count(ParReader& rd);
// Tests that the file exists, opens it and reports it.
void open_par_file(ParReader& rd);
// Loads every line into LINE and finds the marker lines.
void load_par_file(ParReader& rd);
// Rewinds the file, reports the GlobalParameters line and keeps the header comments.
void read_header_comments(ParReader& rd);

} // namespace params
