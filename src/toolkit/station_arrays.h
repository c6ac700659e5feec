// Sizing of the shared station arrays, which the gauge readers and the grid description's gauge
// lists each allocate, so that none is left too small; lat-long positions in minutes of arc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rt/array.h"
#include "rt/io.h"
#include "toolkit/area_talveros.h"

namespace toolkit {

// True when `array` is allocated with at least the extents `n...` (an extent below 1 asks for
// nothing).
template <class A, class... N> bool holds(const A& array, N... n) {
    int dim = 0;
    return array.allocated() &&
           ((array.extent(++dim) >= rt::detail::extent(static_cast<std::int64_t>(n))) && ...);
}

// Allocates `array` with the extents `n...` unless it holds them already; returns whether it
// allocated. A failed allocation stops the run with `stop_text`.
template <class A, class... N>
bool ensure_extent(rt::Io& io, A& array, std::string_view stop_text, N... n) {
    if (holds(array, n...))
        return false;
    if (!array.allocate(n...))
        io.stop_on_failed_allocation(stop_text);
    return true;
}

// Sizes the eight per-gauge legacy arrays (SMCRAG, XSTA, YSTA, SNG, SNGMIN, EWG, EWGMIN, GNAME)
// for `n` gauges, each allocated anew only when absent or smaller; `iall` counts the passes that
// allocated any. An array allocated anew starts zero-filled (names blank).
void allocate_legacy_station_arrays(rt::Io& io, AreaTalveros& at, std::int32_t n,
                                    std::string_view stop_text);

// Degrees and minutes as total minutes of arc; the minutes keep their own sign, so -75 15 is
// -4485, not -4515. Taken in 64 bits, so values that a failed read left behind cannot overflow.
inline std::int32_t minutes_of_arc(std::int32_t degrees, std::int32_t minutes) {
    return static_cast<std::int32_t>(std::int64_t{degrees} * 60 + minutes);
}

} // namespace toolkit
