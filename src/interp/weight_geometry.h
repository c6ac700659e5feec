// What the weighting and its reports share: when a gauge reports, and how far a cell lies from
// a gauge. Every computation of a distance goes through cell_offset and distance_from, so the
// weights, the trace and the boxes agree to the bit.
#pragma once

#include <cmath>
#include <cstdint>

#include "toolkit/area_talveros.h"

namespace interp {

// A relevant gauge this close to a cell (distance plus smoothing, in cells) is near it.
constexpr float kNearDistance = 0.99f;
// A gauge reaches this many cells beyond the effective radius.
constexpr float kReachBeyondRadius = 2.0f;

// Gauge n reports at hour NH; a value that is not a number does not.
inline bool gauge_reports(const toolkit::AreaTalveros& at, std::int32_t n, std::int32_t NH,
                          float threshold) {
    return at.RRAIN(n, NH) >= threshold;
}

// The offset of a gauge coordinate from a cell's point (its north-east corner, j or i).
inline float cell_offset(float gauge_coordinate, std::int32_t cell) {
    return gauge_coordinate - static_cast<float>(cell);
}

// Distance plus smoothing from the square of one offset and the other offset.
inline float distance_from(float xa_squared, float yb, float smoothdist) {
    return std::sqrt(xa_squared + yb * yb) + smoothdist;
}

} // namespace interp
