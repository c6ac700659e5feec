// Per-event statistics of the station-table events: sums, counts and flags per station on the
// four diagnostic files, the twelve-event and long-event sums, and the list of stations that ever
// had data ("met-stations_with_data.xyz").
#pragma once

#include <cstdint>
#include <string_view>

#include "gauges/gauge_state.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace gauges {

// Diagnostic files the driver opens for the run.
constexpr int kSumsUnit = 50;   // "debug\pluvex_cumm.txt"
constexpr int kCountsUnit = 52; // "debug\pluvex_recl.txt"
constexpr int kFlagsUnit = 53;  // "debug\pluvex_flag.txt"
constexpr int kYearlyUnit = 54; // "debug\pluvex_yrly.txt"
constexpr int kStationListUnit = 99;
constexpr std::string_view kStationListName = "met-stations_with_data.xyz";

// First call of the run: creates the per-column data flags (all false) for ng stations and
// opens the station list.
void start_station_statistics(rt::Io& io, StationStatistics& stats, std::int32_t ng);

// True when the per-station work arrays hold at least ng entries.
bool statistics_arrays_fit(const StationStatistics& stats, std::int32_t ng);

// Creates the per-station work arrays anew with ng entries; the yearly sums gathered so far are
// kept (new stations start at 0.0). False when the memory cannot be had.
bool allocate_statistics_arrays(StationStatistics& stats, std::int32_t ng);

// The event's statistics of stations 1..ng over its nhours hours of RRAIN, written to units 50,
// 52, 53 and 54; updates the data flags and the yearly sums.
void write_station_statistics(rt::Io& io, const toolkit::AreaTalveros& at, StationStatistics& stats,
                              std::int32_t ng, std::int32_t nhours);

// Rewrites the station list with every flagged station among 1..ng. On the first call the list
// is still open from start_station_statistics.
void write_stations_with_data(rt::Io& io, const toolkit::AreaTalveros& at,
                              const StationStatistics& stats, std::int32_t ng, bool first_call);

} // namespace gauges
