// The step distribution: one data step of gauge values spread onto the precipitation grid.
#pragma once

#include <cstdint>

#include "interp/weights.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace interp {

// Adds W(i, j, k) x RRAIN(k, NH) to P(i, j) for rows 1..ycount and columns 1..xcount, gauges
// in order 1..ng, each product rounded to single precision before it is added. P is not
// cleared; nothing is tested or written.
void DISTR(rt::Io& io, toolkit::AreaTalveros& at, const WeightState& state, std::int32_t NH,
           std::int32_t xcount, std::int32_t ycount, std::int32_t ng);

} // namespace interp
