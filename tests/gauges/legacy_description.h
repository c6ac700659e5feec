// The legacy bounds that an old-format precipitation-grid description leaves for the legacy
// gauge reader. Shared by the reader's tests and its fuzz target.
#pragma once

#include "rt/text.h"
#include "toolkit/area_talveros.h"

namespace legacy_testing {

// An old-format metric description with 2 km cells.
inline void old_metric_description(toolkit::AreaTalveros& at) {
    at.pdl_old_format = true;
    rt::assign(at.llflg, "n");
    at.iymin_pdl = 5000;
    at.jxmin_pdl = 300;
    at.grdn = at.grde = 2.0f;
}

// An old-format lat-long description with 30-minute cells from 49 N, 103 W.
inline void old_lat_long_description(toolkit::AreaTalveros& at) {
    at.pdl_old_format = true;
    rt::assign(at.llflg, "y");
    at.iymin_pdl = 2940;
    at.jxmin_pdl = -6180;
    at.grdn = at.grde = 30.0f;
}

} // namespace legacy_testing
