// The station-table reader: one event's gauge data from a keyword-header station table (tb0) into
// the station arrays, with the event's station statistics.
#pragma once

#include <cstdint>

#include "gauges/gauge_state.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace gauges {

// Reads the station table named in slot `file_slot` on `unit` into GNAME, XSTA, YSTA, STA_ELV and
// RRAIN (multiplied by the table's unit conversion), sets deltat, writes the event's station
// statistics and rewrites the list of stations with data. Returns the hours of data, the
// conversion still to apply (1.0: the values are converted) and the station count.
void READ_RAG_EF(rt::Io& io, toolkit::AreaTalveros& at, StationTableState& state, std::int32_t unit,
                 std::int32_t file_slot, std::int32_t& nhours, float& conv, std::int32_t& ng);

} // namespace gauges
