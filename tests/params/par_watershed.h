// The shared state as the watershed reader and the driver leave it before the parameter file is
// read: a 3 x 2 lat-long grid with its per-cell arrays, the driver's per-class snow tables, its
// flags and distances. Shared by the parameter file's tests and its fuzz target.
#pragma once

#include <cstdint>
#include <string>

#include "rt/text.h"
#include "toolkit/area_talveros.h"

namespace params_testing {

// `na` cells, every second one in river class 2, the rest in class 1.
inline void set_watershed(toolkit::AreaTalveros& at, std::int32_t classes, std::int32_t rivers,
                          std::int32_t na, std::int32_t naa) {
    at.classcount = classes;
    at.nrvr = rivers;
    at.na = na;
    at.naa = naa;
    at.xcount = 3;
    at.ycount = 2;
    at.xorigin = -115.0f;
    at.yorigin = 50.0f;
    at.xdelta = 0.5f;
    at.ydelta = 0.5f;
    at.al = 1000.0f;
    rt::assign(at.COORDSYS1, "LATLONG");
    for (auto* cells : {&at.IBN, &at.YYY, &at.XXX})
        cells->allocate(na);
    for (auto* cells : {&at.FLZ, &at.PWR, &at.R1N, &at.R2N, &at.MNDR, &at.AA2, &at.AA3, &at.AA4,
                        &at.THETA, &at.WIDEP, &at.KCOND, &at.POOL, &at.RLAKE, &at.ELEV})
        cells->allocate(na);
    for (std::int32_t n = 1; n <= na; ++n) {
        at.IBN(n) = n % 2 == 0 ? 2 : 1;
        at.YYY(n) = (n - 1) / at.xcount + 1;
        at.XXX(n) = (n - 1) % at.xcount + 1;
    }
    for (auto* per_class : {&at.POT, &at.POTFS, &at.SNOCAP})
        per_class->allocate(classes);
    at.IDUMP.allocate(classes);
    at.NSDC.allocate(classes);
}

// The flags and distances the driver has set when it calls the reader.
inline void set_driver_values(toolkit::AreaTalveros& at) {
    for (std::string* flag : {&at.wetflg, &at.trcflg, &at.snwflg})
        rt::assign(*flag, "n");
    rt::assign(at.smrflg, "y");
    at.rlapse = 0.0f;
    at.radinfl = 1.0e6f;
    at.smoothdist = 0.0f;
}

} // namespace params_testing
