// What the station-table reader keeps from one event to the next: its header records, the sizes
// it last created its arrays with, its first-call marker and the per-station statistics.
#pragma once

#include <cstdint>

#include "rt/array.h"
#include "toolkit/header_records.h"

namespace gauges {

// Per-station statistics of the station-table events. DATAFLAG is this reader's own; the driver
// keeps flags of its own under the same name.
struct StationStatistics {
    rt::Array1<float> STATION_SUM;      // the event's sum of values >= 0; -1.0 when none
    rt::Array1<std::int32_t> STATION_N; // the event's data steps with a value >= 0
    rt::TextArray<1> STA_DATA_FLG{1};   // "a" every step, "P" some steps, "N" none
    rt::Array1<float> STA_YR_SUM;       // sum of STATION_SUM since the last yearly row
    rt::Array1<std::uint8_t> DATAFLAG;  // by column: more than one value in some event (1)
};

struct StationTableState {
    toolkit::RagParam header;           // reset at every call, except its name
    toolkit::RagColumnMetaData columns; // never reset; its lists are freed once copied
    // Sizes the value table and work arrays were last created with.
    bool value_table_created = false;
    std::int32_t value_table_stations = 0;
    std::int32_t value_table_hours = 0;
    // Station count the station descriptors were last created with.
    bool descriptors_created = false;
    std::int32_t descriptor_stations = 0;
    bool first_call = true;
    StationStatistics statistics;
};

} // namespace gauges
