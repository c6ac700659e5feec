// The steps of the first-event set-up that the stage runs one after the other.
#pragma once

#include "driver/driver_state.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace driver {

// Turns the radius of influence and the smoothing distance from kilometres into grid cells,
// with their echoes; a nominal cell side not above 0.0 stops the run.
void distances_to_cells(rt::Io& io, toolkit::AreaTalveros& at);

// ELEV_GRID over the watershed grid: each square's cell elevation, 0.0 outside the watershed.
void build_elevation_grid(rt::Io& io, const toolkit::AreaTalveros& at, DriverState& d);

// ELEV_GRID on the information log, southernmost row first, up to 999 values a line.
void list_elevation_grid(rt::Io& io, const toolkit::AreaTalveros& at, const DriverState& d);

} // namespace driver
