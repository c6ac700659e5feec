// The gauge lists that may follow the precipitation-grid description's header: temperature
// gauges, then snow courses, one fixed-column line per gauge.
#pragma once

#include <cstdint>

#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace interp {

// Reads what follows the header on the open unit 33 for mode `ng` (1 the temperature-gauge list,
// 0 the snow-course list, anything else nothing), returns the list's count in `ng`, places its
// gauges in grid units and closes the file.
void read_grid_gauge_lists(rt::Io& io, toolkit::AreaTalveros& at, std::int32_t& ng);

} // namespace interp
