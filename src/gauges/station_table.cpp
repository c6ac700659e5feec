#include "gauges/station_table.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "gauges/conversion_factor.h"
#include "gauges/gauge_limits.h"
#include "gauges/station_statistics.h"
#include "rt/format.h"
#include "rt/io.h"
#include "rt/list_read.h"
#include "rt/text.h"
#include "toolkit/column_metadata.h"
#include "toolkit/keyword_header.h"
#include "toolkit/log_units.h"
#include "toolkit/parse_utilities.h"
#include "toolkit/station_arrays.h"
#include "toolkit/table_header.h"

namespace gauges {

namespace {

constexpr std::string_view kHeaderStop = " Stopped in read_rag_ef";
constexpr std::string_view kLineKind = "a line of a station table";
constexpr std::string_view kForecastMarker = "CMC_glb";
// Interpolation settings of forecast tables, in grid cells, kept for the rest of the run.
constexpr float kForecastRadius = 10.0f;
constexpr float kForecastSmoothing = 1.0f;
constexpr std::string_view kValueRowFormat = "(9999F10.3)";

void open_table(rt::Io& io, const std::string& fln, std::int32_t unit) {
    if (const int found = rt::file_status(fln); found != 0) {
        io.put(rt::kConsole, "ERROR: the data file ", std::string_view(fln));
        io.put(rt::kConsole, "is NOT found");
        io.write_line(rt::kConsole, rt::open_failure_line(fln, found));
        io.stop(" Program STOPPED in read_rag_ef @65");
    }
    if (const int status = io.open(unit, fln, rt::OpenMode::Old); status != 0) {
        io.put(rt::kConsole, "Problems opening ", std::string_view(fln));
        io.write_line(rt::kConsole, rt::open_failure_line(fln, status));
        io.put(rt::kConsole);
        io.stop(" Stopped in read_rag_ef @ 50");
    }
}

// The column line that gave a list last: its line in the file and its count of entries.
struct ColumnLine {
    std::size_t line = 0;
    std::int32_t entries = 0;
};
// By keyword.
using ColumnLines = std::map<std::string, ColumnLine, std::less<>>;

ColumnLines read_table_header(rt::Io& io, const std::string& fln, StationTableState& state,
                              std::int32_t unit) {
    toolkit::INITRAGPARAM(state.header);
    ColumnLines lines;
    toolkit::HeaderWalk walk;
    walk.file_name = fln;
    walk.line_length = toolkit::kTableLineLength;
    walk.stop_text = kHeaderStop;
    walk.line_kind = kLineKind;
    walk.parser = [&](std::string_view keyword, std::int32_t keyLen, std::string& line) {
        return toolkit::PARSERAGPARAM(io, state.header, keyword, keyLen, line);
    };
    walk.column_parser = [&](std::string_view keyword, std::int32_t keyLen, std::string& line) {
        const std::int32_t taken =
            toolkit::PARSERAGCOLUMNMETADATA(io, state.columns, keyword, keyLen, line);
        if (taken == toolkit::kKeywordTaken)
            lines.insert_or_assign(
                std::string(keyword.substr(0, static_cast<std::size_t>(keyLen))),
                ColumnLine{io.line_number(unit), state.columns.columns.columnCount});
        return taken;
    };
    toolkit::read_keyword_header(io, unit, walk);
    return lines;
}

// Forecast tables ("CMC_glb..." exactly, case and all) fix the interpolation settings.
void apply_forecast_settings(rt::Io& io, toolkit::AreaTalveros& at, std::string_view name) {
    if (name.substr(0, kForecastMarker.size()) != kForecastMarker)
        return;
    at.radinfl = kForecastRadius;
    at.smoothdist = kForecastSmoothing;
    io.put(rt::kConsole);
    io.put(rt::kConsole, "NEW <<<<<");
    io.put(rt::kConsole, "radius of influence set to ", at.radinfl);
    io.put(rt::kConsole, "for CMC_glb data");
    io.put(rt::kConsole, "This value is kept for the rest of this run");
    io.put(rt::kConsole, "as it is assumed this is a forecast");
    io.put(rt::kConsole);
}

// Counts the data lines and leaves the table at its first data line; returns the hours of data.
std::int32_t count_hours(rt::Io& io, const std::string& fln, std::int32_t unit,
                         std::int32_t deltat) {
    io.rewind(unit);
    const std::int32_t lines = toolkit::COUNTDATALINESAFTERHEADER(io, unit);
    const std::int64_t hours = static_cast<std::int64_t>(deltat) * lines;
    if (hours > std::numeric_limits<std::int32_t>::max() ||
        hours < std::numeric_limits<std::int32_t>::min()) {
        io.put(rt::kConsole, "ERROR: more hours of data than can be counted in ", rt::trimmed(fln));
        io.put(rt::kConsole, "DeltaT=", deltat, " data lines=", lines);
        io.stop("Program aborted in read_rag_ef: too many hours of data");
    }
    io.rewind(unit);
    toolkit::GOTOSTARTOFDATA(io, unit);
    return static_cast<std::int32_t>(hours);
}

constexpr std::string_view kFactorStop = "Program aborted in read_rag_ef @ 144";

void check_header_values(rt::Io& io, const std::string& fln, float factor, std::int32_t deltat) {
    if (factor == 0.0f) {
        io.write_line(rt::kConsole, factor_line(fln, factor));
        io.put(rt::kConsole, "No Good. Check rag.tb0 file for spelling or value");
        io.put(rt::kConsole);
        io.stop(kFactorStop);
    }
    refuse_negative_factor(io, fln, factor, kFactorStop);
    // The data hours are multiples of deltat: a step below one hour has none.
    if (deltat < 1) {
        io.put(rt::kConsole, "ERROR: :DeltaT must be 1 or more in ", rt::trimmed(fln), deltat);
        io.stop("Program aborted in read_rag_ef: DeltaT below 1");
    }
    if (deltat > kLongestStep) {
        io.put(rt::kConsole, "ERROR: :DeltaT must be", kLongestStep, " hours (a year) or less in ",
               rt::trimmed(fln), deltat);
        io.stop("Program aborted in read_rag_ef: DeltaT beyond a year");
    }
}

// Each data line must hold a value for every station, at least a character and a separator
// each: a table whose lines cannot hold them is refused before the value table is sized.
void check_values_fit(rt::Io& io, std::int32_t unit, std::int32_t ng, std::int32_t lines) {
    if (ng < 1 || lines < 1)
        return;
    const auto values = static_cast<std::uint64_t>(ng) * static_cast<std::uint64_t>(lines);
    if (values <= io.values_left(unit, static_cast<std::uint64_t>(ng)))
        return;
    io.stop(fmt::format("Error reading {}: {} data lines of {} stations are more values than the "
                        "{} characters after the header can hold",
                        io.unit_name(unit), lines, ng, io.chars_left(unit)));
}

// RRAIN and the work arrays; they are reused while this table fits the sizes they were last
// created with and the arrays really are that large (the legacy gauge reader sizes RRAIN too).
void fit_value_table(rt::Io& io, toolkit::AreaTalveros& at, StationTableState& state,
                     std::int32_t ng, std::int32_t nhours) {
    const bool fits = state.value_table_created && ng <= state.value_table_stations &&
                      nhours <= state.value_table_hours && toolkit::holds(at.RRAIN, ng, nhours) &&
                      statistics_arrays_fit(state.statistics, ng);
    if (fits)
        return;
    if (!at.RRAIN.allocate(ng, nhours) || !allocate_statistics_arrays(state.statistics, ng)) {
        io.put(rt::kConsole, "No of stations found =", ng);
        io.put(rt::kConsole, "No of hrs data found =", nhours);
        io.put(rt::kConsole, "Error with allocation of arrays in read_rag_ef");
        io.stop_on_failed_allocation(state.value_table_created
                                         ? "Program stopped in read_rag_ef @ 165"
                                         : "Program stopped in read_rag_ef @ 176");
    }
    state.value_table_created = true;
    state.value_table_stations = ng;
    state.value_table_hours = nhours;
}

void fit_station_descriptors(rt::Io& io, toolkit::AreaTalveros& at, StationTableState& state,
                             std::int32_t ng) {
    const bool fits = state.descriptors_created && ng <= state.descriptor_stations &&
                      toolkit::holds(at.XSTA, ng) && toolkit::holds(at.YSTA, ng) &&
                      toolkit::holds(at.GNAME, ng) && toolkit::holds(at.STA_ELV, ng) &&
                      toolkit::holds(at.EWG, ng) && toolkit::holds(at.SNG, ng);
    if (fits)
        return;
    if (!at.XSTA.allocate(ng) || !at.YSTA.allocate(ng) || !at.GNAME.allocate(ng) ||
        !at.STA_ELV.allocate(ng) || !at.EWG.allocate(ng) || !at.SNG.allocate(ng)) {
        io.put(rt::kConsole, "Error with allocation of station descripters");
        io.put(rt::kConsole, " in read_rag_ef");
        io.stop_on_failed_allocation(state.descriptors_created
                                         ? "Program aborted in read_rag_ef @ 195"
                                         : "Program aborted in read_rag_ef @ 204");
    }
    state.descriptors_created = true;
    state.descriptor_stations = ng;
}

// A list of the column metadata: the keyword of the line that gave it, and that line (a line of
// no entries when the table gives none).
struct ColumnList {
    std::string_view keyword;
    ColumnLine given;
    bool required; // every station needs it: its name and location
};

ColumnList column_list(const ColumnLines& lines, std::string_view keyword, bool required) {
    const auto found = lines.find(keyword);
    return {keyword, found == lines.end() ? ColumnLine{} : found->second, required};
}

// The elevations are those of the later of an elevation line and a units line, which sets every
// elevation to unknown, one per entry of its own.
ColumnList elevation_list(const ColumnLines& lines) {
    const ColumnList elevations = column_list(lines, ":elevation", false);
    const ColumnList units = column_list(lines, ":columnunits", false);
    return units.given.line > elevations.given.line ? units : elevations;
}

// Whether the list is held to the count of stations: a name and a location every station needs;
// the elevations only when the table gives them.
bool held_to_count(const ColumnList& list) {
    return list.required || list.given.entries > 0;
}

[[noreturn]] void stop_on_column_count(rt::Io& io, const std::string& fln, const ColumnList& list,
                                       std::int32_t stations, const ColumnList* count_line) {
    const std::string place = list.given.line == 0
                                  ? std::string(rt::trimmed(fln))
                                  : fmt::format("{}, line {},", rt::trimmed(fln), list.given.line);
    io.put(rt::kConsole, "ERROR: in ", std::string_view(place), " the list ", list.keyword,
           " holds", list.given.entries, " entries for", stations, " stations");
    if (count_line != nullptr)
        io.put(rt::kConsole, "the count of stations is that of the last column line, ",
               count_line->keyword, ", on line", static_cast<std::int32_t>(count_line->given.line));
    io.stop(kHeaderStop);
}

// Every list the reader takes holds exactly one entry per station, as the read sees them: a list
// of more would pair its entries with the wrong stations (a null value before the first name
// gives every station its neighbour's), one of fewer leaves stations without. The lists of the
// previous table are gone once copied, so each table gives its own names and locations. The
// lists nothing reads (units, class counts) are held to nothing, but for the elevations a units
// line sets.
//
// The count of stations is that of the last column line, whatever list it gives. When the lists
// the reader takes agree on another count, that line is the one that disagrees, and the stop names
// it; otherwise it names the first list that holds another count, and the last line too when no
// other list holds its count.
void check_column_lists(rt::Io& io, const std::string& fln, std::int32_t ng,
                        const ColumnLines& lines) {
    if (ng < 1)
        return;
    const ColumnList lists[] = {
        column_list(lines, ":columnname", true),
        column_list(lines, ":columnlocationx", true),
        column_list(lines, ":columnlocationy", true),
        elevation_list(lines),
    };
    // A table without column lines keeps an earlier table's count, and none of its lists.
    const auto last_line =
        std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
            return a.second.line < b.second.line;
        });
    const ColumnList last = last_line == lines.end()
                                ? ColumnList{}
                                : ColumnList{last_line->first, last_line->second, false};
    std::int32_t others = -1; // the count the other lists agree on, -1 before the first
    bool others_agree = true;
    for (const ColumnList& list : lists) {
        if (list.keyword == last.keyword || !held_to_count(list))
            continue;
        others_agree = others_agree && (others == -1 || others == list.given.entries);
        others = list.given.entries;
    }
    if (last.given.line > 0 && others_agree && others > 0 && others != ng)
        stop_on_column_count(io, fln, last, others, nullptr);
    for (const ColumnList& list : lists) {
        if (list.given.entries == ng || !held_to_count(list))
            continue;
        const bool agreed =
            std::any_of(std::begin(lists), std::end(lists), [&](const ColumnList& l) {
                return l.given.entries == ng && l.keyword != last.keyword;
            });
        stop_on_column_count(io, fln, list, ng, agreed || last.given.line == 0 ? nullptr : &last);
    }
}

void copy_station_descriptors(toolkit::AreaTalveros& at, toolkit::TB0ColumnMetaData& columns,
                              std::int32_t ng) {
    const bool has_elevations = columns.ELEVATION.allocated();
    for (std::int32_t i = 1; i <= ng; ++i) {
        rt::assign(at.GNAME(i), columns.COLNAME(i));
        at.XSTA(i) = columns.COLLOCX(i);
        at.YSTA(i) = columns.COLLOCY(i);
        at.STA_ELV(i) = has_elevations ? columns.ELEVATION(i) : toolkit::kUnknownElevation;
    }
    columns.COLNAME.deallocate();
    columns.COLLOCX.deallocate();
    columns.COLLOCY.deallocate();
    columns.ELEVATION.deallocate();
}

// One line (9999F10.3) of RRAIN(1..ng, h); `row` is the caller's reused item buffer.
void write_hour_values(rt::Io& io, int unit, const rt::Format& format,
                       const toolkit::AreaTalveros& at, std::int32_t ng, std::int32_t h,
                       std::vector<rt::WriteArg>& row) {
    row.clear();
    for (std::int32_t i = 1; i <= ng; ++i)
        row.emplace_back(at.RRAIN(i, h));
    io.write_formatted(unit, format, row);
}

// The data line a stop is about: the file, the line's number among the data lines and in the
// file, and its text.
struct DataLine {
    std::string_view file_name;
    std::int32_t number;
    std::size_t file_line;
    std::string_view text;
};

void put_data_line(rt::Io& io, const DataLine& line) {
    const std::string_view text = rt::shown_line(line.text);
    io.write_line(rt::kConsole,
                  fmt::format("Data line {} (line {}) of {}:{}{}", line.number, line.file_line,
                              rt::trimmed(line.file_name), text.empty() ? "" : " ", text));
}

[[noreturn]] void stop_on_value_count(rt::Io& io, std::int64_t values, std::int32_t ng,
                                      const DataLine& line) {
    io.put(rt::kConsole, "Error:");
    io.put(rt::kConsole, "No of columns of data ",
           static_cast<std::int32_t>(
               std::min<std::int64_t>(values, std::numeric_limits<std::int32_t>::max())));
    io.put(rt::kConsole, "not equal to the no columns in the header", ng);
    io.put(rt::kConsole, "in data line ", line.number);
    put_data_line(io, line);
    io.stop("Program aborted in read_rag @ 276");
}

[[noreturn]] void stop_on_unreadable_value(rt::Io& io, const toolkit::AreaTalveros& at,
                                           std::int32_t ng, const DataLine& line, std::int32_t h,
                                           std::int32_t column) {
    const std::int32_t step = line.number;
    // A run without a legacy gauge file never assigns the start time.
    std::string starttime = at.starttime;
    std::replace(starttime.begin(), starttime.end(), '\0', ' ');
    io.put(rt::kConsole, "In read_rag_ef");
    io.put(rt::kConsole, " NEW format precip file");
    io.put(rt::kConsole, std::string_view(starttime));
    io.put(rt::kConsole, " problems reading the precip at hour ", step);
    io.put(rt::kConsole, " and column", column, "  ng=", ng);
    io.put(rt::kConsole, "Weird hidden characters in the file will             do this");
    io.put(rt::kConsole, "last values read:");
    const rt::Format format(kValueRowFormat);
    std::vector<rt::WriteArg> row;
    row.reserve(static_cast<std::size_t>(ng));
    for (std::int32_t back = 2; back >= 0; --back)
        if (h - back >= 1)
            write_hour_values(io, rt::kConsole, format, at, ng, h - back, row);
    put_data_line(io, line);
    io.put(rt::kConsole);
    io.stop("Program aborted in read_rag_ef @ 368");
}

// A data line holds a value for every station as the read sees them, or ends with a slash that
// leaves the stations after its values without one.
bool holds_a_value_per_station(const rt::LineValues& seen, std::int32_t ng) {
    return seen.values == ng || (seen.ended_by_slash && seen.values < ng);
}

// Whether a data line longer than a table's lines may be loses what its read takes where it is cut
// (`cut` is what the part left holds): its ng values (or the slash that ends fewer), or the end of
// one, or a value after them, which the count of the line's values sees. A slash after them, and
// what follows it, may be cut off. Most long lines are padding, looked at once.
bool cut_loses_values(std::string_view line, std::int32_t ng, const rt::LineValues& cut) {
    return rt::cut_loses_values(line, toolkit::kTableLineLength, static_cast<std::uint64_t>(ng),
                                cut);
}

// One free-form read per data line straight into RRAIN(1..ng, h).
void read_data_lines(rt::Io& io, toolkit::AreaTalveros& at, std::string_view fln, std::int32_t unit,
                     std::int32_t ng, std::int32_t nhours) {
    rt::RecordSource& table = *io.reader(unit);
    std::vector<rt::ReadTarget> targets(static_cast<std::size_t>(ng));
    const std::int32_t steps = nhours / at.deltat;
    for (std::int32_t k = 1; k <= steps; ++k) {
        const std::int32_t h = k * at.deltat;
        std::string_view line;
        // A line that cannot be read must not pass for the previous one.
        if (table.next_record(line) != rt::kReadOk) {
            io.write_line(rt::kConsole, "ERROR: Premature EndOfFile encountered");
            io.stop(" Stopped in read_rag_ef @ 266");
        }
        const std::string_view whole = line;
        line = line.substr(0, std::min(line.size(), toolkit::kTableLineLength));
        const DataLine data_line{fln, k, io.line_number(unit), line};
        rt::LineValues seen = rt::count_line_values(line);
        if (whole.size() > line.size() && cut_loses_values(whole, ng, seen))
            io.stop_on_long_line(unit, toolkit::kTableLineLength, kLineKind);
        // A decimal comma or a thousands separator makes two values of one, which may even make up
        // the line's count.
        if (!seen.joined.empty())
            io.stop_on_ambiguous_comma(unit, {data_line.file_line, std::move(seen.joined)},
                                       fmt::format("data line {}", k));
        if (!holds_a_value_per_station(seen, ng))
            stop_on_value_count(io, seen.values, ng, data_line);
        // A value the line leaves out (a null value, or one after a slash) is missing, never
        // what an earlier table left in the reused value table.
        for (std::int32_t i = 1; i <= ng; ++i) {
            at.RRAIN(i, h) = kMissingValue;
            targets[static_cast<std::size_t>(i - 1)] = &at.RRAIN(i, h);
        }
        rt::TextSource source(line);
        rt::ListReadError error;
        if (rt::list_read(source, targets, &error) != rt::kReadOk)
            stop_on_unreadable_value(io, at, ng, data_line, h, error.item);
    }
}

void echo_values(rt::Io& io, const toolkit::AreaTalveros& at, std::int32_t ng,
                 std::int32_t nhours) {
    io.putf(toolkit::kInfoLog, "(/,' echo input data:')");
    const rt::Format format(kValueRowFormat);
    std::vector<rt::WriteArg> row;
    row.reserve(static_cast<std::size_t>(ng));
    const std::int32_t steps = nhours / at.deltat;
    for (std::int32_t k = 1; k <= steps; ++k)
        write_hour_values(io, toolkit::kInfoLog, format, at, ng, k * at.deltat, row);
}

} // namespace

void READ_RAG_EF(rt::Io& io, toolkit::AreaTalveros& at, StationTableState& state, std::int32_t unit,
                 std::int32_t file_slot, std::int32_t& nhours, float& conv, std::int32_t& ng) {
    const std::string& fln = at.FLN(file_slot);
    open_table(io, fln, unit);
    const ColumnLines column_lines = read_table_header(io, fln, state, unit);

    const toolkit::TB0Param& header = state.header.tb0;
    at.deltat = header.deltaT;
    const float factor = header.unitConversion;
    ng = state.columns.columns.columnCount;
    const std::string_view name_local = header.name;

    if (state.first_call)
        start_station_statistics(io, state.statistics, ng);
    apply_forecast_settings(io, at, name_local);
    io.put(rt::kConsole, "ng of precip stations found =", ng);

    nhours = count_hours(io, fln, unit, at.deltat);
    io.put(rt::kConsole, "# stations=", ng);
    io.put(rt::kConsole, "# hours of data=", nhours);
    io.put(rt::kConsole, "DeltaT=", at.deltat);
    io.put(rt::kConsole, "UnitConversion=", factor);
    io.put(rt::kConsole);
    check_header_values(io, fln, factor, at.deltat);
    // Before anything is sized for the stations, and before the data are measured against their
    // count: a repeat count on the last column line may announce many more than the other lists
    // hold, and then the lists that disagree are what the stop must name.
    check_column_lists(io, fln, ng, column_lines);
    check_values_fit(io, unit, ng, nhours / at.deltat);

    fit_value_table(io, at, state, ng, nhours);
    fit_station_descriptors(io, at, state, ng);
    copy_station_descriptors(at, state.columns.columns, ng);

    read_data_lines(io, at, fln, unit, ng, nhours);
    warn_of_values_beyond_range(io, fln, convert_step_values(at, ng, nhours, factor), factor);
    // The values carry the table's factor now; the caller must not apply it again.
    conv = 1.0f;

    io.put(rt::kConsole, "no stations =", ng);
    write_station_statistics(io, at, state.statistics, ng, nhours);
    if (at.iopt > 0)
        echo_values(io, at, ng, nhours);
    io.close(unit);
    write_stations_with_data(io, at, state.statistics, ng, state.first_call);
    state.first_call = false;
}

} // namespace gauges
