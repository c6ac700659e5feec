// The watershed grid that the elevation replacement grid is read against: 4 x 3 lat-long cells
// of 0.125 x 0.0625 degrees from 80.5 W, 45.25 N. Shared by the reader's tests and its fuzz
// target.
#pragma once

#include "toolkit/area_talveros.h"

namespace gridio_testing {

inline void set_static_r2c_grid(toolkit::AreaTalveros& at) {
    at.xorigin = -80.5f;
    at.yorigin = 45.25f;
    at.xdelta = 0.125f;
    at.ydelta = 0.0625f;
    at.xcount = 4;
    at.ycount = 3;
}

} // namespace gridio_testing
