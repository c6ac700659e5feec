// Walks the grid squares inside the watershed in the order of the attribute values.
#pragma once

#include <cstdint>

#include "toolkit/area_talveros.h"

namespace shed {

// Calls f(n, k, i, j) for every square (i, j) whose cell number n = S(i, j) is 1 or more, rows
// ascending and columns ascending within a row; k = (i - 1) * xcount + j is the square's index
// in an attribute's values, counted over every square, inside the watershed or not.
template <class F> void for_each_watershed_square(const toolkit::AreaTalveros& at, F f) {
    std::int64_t k = 0;
    for (std::int32_t i = 1; i <= at.ycount; ++i) {
        for (std::int32_t j = 1; j <= at.xcount; ++j) {
            ++k;
            const std::int32_t n = at.S(i, j);
            if (n >= 1)
                f(n, k, i, j);
        }
    }
}

} // namespace shed
