// The legacy gauge file (".rag", slot 5): its label form (first line "#"), its fixed-column form
// (any other first line, a title), and the first lines of data kinds that carry no gauge data.
#pragma once

#include <cstdint>
#include <string>

#include "rt/text.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace gauges {

constexpr std::int32_t kLegacyGaugeUnit = 35;
constexpr std::int32_t kLegacyGaugeSlot = 5;
constexpr std::int32_t kLegacyGaugeListUnit = 99;
constexpr std::size_t kFileFormatLength = 10;

// What the legacy gauge reader leaves for the driver beyond its arguments.
struct LegacyGaugeState {
    // Form of the file read by the last call that returned: "y" the label form, "n" the
    // fixed-column form.
    std::string newfmtflg = rt::unassigned(1);
};

// True when the last call read the fixed-column form, whose XSTA and YSTA are grid cells
// already: the driver must not convert them to grid units again. FILEFORMAT cannot tell, since
// a label-form file may give ".rag" as its format text too.
inline bool gauges_in_grid_cells(const LegacyGaugeState& state) {
    return rt::eq_padded(state.newfmtflg, "n");
}

// Reads the legacy gauge file named by FLN(5) on unit 35 into the station arrays and RRAIN
// (values multiplied by the file's factor) and returns the file's hours of data in `nhours`, 1.0
// in `conv`, its gauge count in `ng` and its format text in the 10-character `FILEFORMAT`.
// Writes "met_station_coordinates.xyz" and echoes the file to the information log. A first line
// that names a data kind without gauge data stops the run.
void RDRAG(rt::Io& io, toolkit::AreaTalveros& at, LegacyGaugeState& state, std::int32_t& nhours,
           float& conv, std::int32_t& ng, std::string& FILEFORMAT);

} // namespace gauges
