// The steps of the gauge input selection that depend on the mode, the event's flags and the
// station table.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/driver_state.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace driver {

// The gauge input's unit and slot, the gridded output's slot and whether the mode switches the
// disaggregation off.
struct ModeFiles {
    std::string_view runmode;
    std::int32_t unit, slot, output_slot;
    bool no_disaggregation;
};

// The files of a mode, compared exactly ("dhp", "ddp"); any other mode takes the default ones.
const ModeFiles& mode_files(std::string_view runmode);

// With smrflg "y": a threshold of 0.0 takes a12; 0.0 after that, or below 0.0, stops the run.
void settle_disaggregation_threshold(rt::Io& io, toolkit::AreaTalveros& at);

// With a positive lapse rate: sets elevflg when a station of the table stands above 0.0 and warns
// when one stands at or below it.
void check_station_elevations(rt::Io& io, const toolkit::AreaTalveros& at, DriverState& d);

} // namespace driver
