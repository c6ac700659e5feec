#include "gauges/station_statistics.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "rt/format.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/station_arrays.h"

namespace gauges {

namespace {

// The rows of units 50, 52 and 53 and every heading show at most this many stations.
constexpr std::int32_t kShownStations = 200;
// An event of this many hours or more is a long one: its sums go to unit 54 at once.
constexpr std::int32_t kLongEventHours = 1000;
// A long event's station with fewer values than this shows no sum on unit 54.
constexpr std::int32_t kLongEventMinimumValues = 360;
constexpr std::int32_t kEventsPerYear = 12;
// A row of unit 54 holds its number and this many sums on its first line; the sums after them go
// on in lines of sums alone, this many to a line, as the second format reverts to a new line.
constexpr std::int32_t kSumsPerLine = 9999;
constexpr std::string_view kSumsRowFormat = "(I5,9999F10.1)";
constexpr std::string_view kMoreSumsFormat = "(9999F10.1)";
constexpr float kNoValue = -1.0f;

[[noreturn]] void stop_on_data_flags(rt::Io& io) {
    io.put(rt::kConsole, "Allocation failed for dataflag.");
    io.put(rt::kConsole, "arrays in read_rag ");
    io.stop_on_failed_allocation("Program aborted in read_rag @ 162");
}

void open_station_list(rt::Io& io) {
    // Written from its start every time: an event that flags nothing leaves no older lines.
    if (const int status = io.open(kStationListUnit, kStationListName, rt::OpenMode::Replace);
        status != 0) {
        io.put(rt::kConsole, "Error opening met-stations_with_data.xyz");
        io.write_line(rt::kConsole, rt::open_failure_line(kStationListName, status));
        io.stop("program aborted in read_rag @ 170");
    }
}

// A later table may have more columns than the first: the flags grow, keeping their positions.
void fit_data_flags(rt::Io& io, StationStatistics& stats, std::int32_t ng) {
    const auto have = static_cast<std::int32_t>(stats.DATAFLAG.size());
    if (stats.DATAFLAG.allocated() && have >= ng)
        return;
    rt::Array1<std::uint8_t> kept;
    std::swap(kept, stats.DATAFLAG);
    if (!stats.DATAFLAG.allocate(ng))
        stop_on_data_flags(io);
    std::copy(kept.begin(), kept.end(), stats.DATAFLAG.begin());
}

// STATION_N, STATION_SUM (summed in hour order) and the flag of every station.
void count_station_values(const toolkit::AreaTalveros& at, StationStatistics& stats,
                          std::int32_t ng, std::int32_t nhours) {
    std::fill_n(stats.STATION_N.begin(), ng, 0);
    std::fill_n(stats.STATION_SUM.begin(), ng, 0.0f);
    const std::int32_t steps = nhours / at.deltat;
    std::int32_t* counts = stats.STATION_N.data();
    float* sums = stats.STATION_SUM.data();
    for (std::int32_t k = 1; k <= steps && ng > 0; ++k) {
        const float* values = &at.RRAIN(1, k * at.deltat);
        for (std::int32_t i = 0; i < ng; ++i) {
            if (values[i] >= 0.0f) {
                ++counts[i];
                sums[i] += values[i];
            }
        }
    }
    for (std::int32_t i = 1; i <= ng; ++i) {
        std::string& flag = stats.STA_DATA_FLG(i);
        if (static_cast<std::int64_t>(at.deltat) * stats.STATION_N(i) == nhours) {
            flag = "a";
        } else if (stats.STATION_N(i) > 0) {
            flag = "P";
        } else {
            flag = "N";
            stats.STATION_SUM(i) = kNoValue;
        }
    }
}

void write_headings(rt::Io& io, const toolkit::AreaTalveros& at, std::int32_t shown) {
    std::vector<rt::WriteArg> names;
    names.reserve(static_cast<std::size_t>(shown));
    for (std::int32_t i = 1; i <= shown; ++i)
        names.emplace_back(std::string_view(at.GNAME(i)).substr(0, 9));
    const rt::Format wide("('   ID',9999A10)");
    io.write_formatted(kSumsUnit, wide, names);
    io.put(kSumsUnit, "p = partial  n = no data this event");
    io.put(kSumsUnit, "Please see pluvex_recl.txt");
    io.put(kSumsUnit, "for the # entrees each event");
    io.write_formatted(kCountsUnit, wide, names);
    io.write_formatted(kYearlyUnit, wide, names);

    for (std::int32_t i = 1; i <= shown; ++i)
        names[static_cast<std::size_t>(i - 1)] = std::string_view(at.GNAME(i)).substr(0, 4);
    io.write_formatted(kFlagsUnit, rt::Format("('   ID',9999A5)"), names);
}

void write_event_rows(rt::Io& io, const toolkit::AreaTalveros& at, const StationStatistics& stats,
                      std::int32_t shown) {
    std::vector<rt::WriteArg> row;
    row.reserve(1 + 2 * static_cast<std::size_t>(shown));
    row.emplace_back(at.id);
    for (std::int32_t i = 1; i <= shown; ++i) {
        row.emplace_back(stats.STATION_SUM(i));
        row.emplace_back(std::string_view(stats.STA_DATA_FLG(i)));
    }
    io.write_formatted(kSumsUnit, rt::Format("(I5,9999(F9.1,A1))"), row);

    row.resize(1);
    for (std::int32_t i = 1; i <= shown; ++i)
        row.emplace_back(stats.STATION_N(i));
    io.write_formatted(kCountsUnit, rt::Format("(I5,9999I10)"), row);

    row.resize(1);
    for (std::int32_t i = 1; i <= shown; ++i)
        row.emplace_back(std::string_view(stats.STA_DATA_FLG(i)));
    io.write_formatted(kFlagsUnit, rt::Format("(I5,9999A5)"), row);
}

// One row of unit 54: a number, then the sums of all ng stations. Left to its own format, a row
// of more sums than the first line holds would put the next sum under the number's I5.
void write_sums_row(rt::Io& io, std::int32_t number, const rt::Array1<float>& sums,
                    std::int32_t ng) {
    const std::int32_t first_line = std::min(ng, kSumsPerLine);
    std::vector<rt::WriteArg> row;
    row.reserve(1 + static_cast<std::size_t>(first_line));
    row.emplace_back(number);
    for (std::int32_t i = 1; i <= first_line; ++i)
        row.emplace_back(sums(i));
    io.write_formatted(kYearlyUnit, rt::Format(kSumsRowFormat), row);
    if (ng <= first_line)
        return;
    row.clear();
    for (std::int32_t i = first_line + 1; i <= ng; ++i)
        row.emplace_back(sums(i));
    io.write_formatted(kYearlyUnit, rt::Format(kMoreSumsFormat), row);
}

void write_long_or_yearly_sums(rt::Io& io, const toolkit::AreaTalveros& at,
                               StationStatistics& stats, std::int32_t ng, std::int32_t nhours) {
    if (nhours >= kLongEventHours) {
        for (std::int32_t i = 1; i <= ng; ++i)
            if (stats.STATION_N(i) < kLongEventMinimumValues)
                stats.STATION_SUM(i) = kNoValue;
        write_sums_row(io, at.id, stats.STATION_SUM, ng);
        return;
    }
    for (std::int32_t i = 1; i <= ng; ++i)
        stats.STA_YR_SUM(i) += stats.STATION_SUM(i);
    if (at.id % kEventsPerYear == 0) {
        write_sums_row(io, at.id / kEventsPerYear, stats.STA_YR_SUM, ng);
        stats.STA_YR_SUM.fill(0.0f);
    }
}

} // namespace

void start_station_statistics(rt::Io& io, StationStatistics& stats, std::int32_t ng) {
    if (!stats.DATAFLAG.allocate(ng))
        stop_on_data_flags(io);
    open_station_list(io);
}

bool statistics_arrays_fit(const StationStatistics& stats, std::int32_t ng) {
    return toolkit::holds(stats.STATION_SUM, ng) && toolkit::holds(stats.STATION_N, ng) &&
           toolkit::holds(stats.STA_DATA_FLG, ng) && toolkit::holds(stats.STA_YR_SUM, ng);
}

bool allocate_statistics_arrays(StationStatistics& stats, std::int32_t ng) {
    rt::Array1<float> yearly;
    std::swap(yearly, stats.STA_YR_SUM);
    if (!stats.STATION_SUM.allocate(ng) || !stats.STATION_N.allocate(ng) ||
        !stats.STA_DATA_FLG.allocate(ng) || !stats.STA_YR_SUM.allocate(ng))
        return false;
    const std::size_t kept = std::min(yearly.size(), stats.STA_YR_SUM.size());
    std::copy_n(yearly.begin(), kept, stats.STA_YR_SUM.begin());
    return true;
}

void write_station_statistics(rt::Io& io, const toolkit::AreaTalveros& at, StationStatistics& stats,
                              std::int32_t ng, std::int32_t nhours) {
    const std::int32_t shown = std::min(ng, kShownStations);
    if (at.id == 1) {
        write_headings(io, at, shown);
        std::fill_n(stats.STA_YR_SUM.begin(), ng, 0.0f);
    }
    count_station_values(at, stats, ng, nhours);
    write_event_rows(io, at, stats, shown);
    fit_data_flags(io, stats, ng);
    for (std::int32_t i = 1; i <= ng; ++i)
        if (stats.STATION_N(i) > 1)
            stats.DATAFLAG(i) = 1;
    write_long_or_yearly_sums(io, at, stats, ng, nhours);
}

void write_stations_with_data(rt::Io& io, const toolkit::AreaTalveros& at,
                              const StationStatistics& stats, std::int32_t ng, bool first_call) {
    if (!first_call || !io.is_open(kStationListUnit))
        open_station_list(io);
    const auto flagged = std::min(ng, static_cast<std::int32_t>(stats.DATAFLAG.size()));
    for (std::int32_t i = 1; i <= flagged; ++i)
        if (stats.DATAFLAG(i) != 0)
            io.put(kStationListUnit, at.XSTA(i), at.YSTA(i), std::string_view(at.GNAME(i)), i);
    io.close(kStationListUnit);
}

} // namespace gauges
