// Each gauge's distance to its nearest other gauge, from which the weighting raises its radius.
#pragma once

#include <span>

namespace interp {

// The nearest distance of a gauge that has no other gauge at a distance that is a finite number.
constexpr float kNoNeighbour = 1.0e32f;

// nearest[n] = the least of sqrt(dx * dx + dy * dy) over the gauges m other than n, with
// dx = x[n] - x[m] and dy = y[n] - y[m] in single precision; a distance that is not a number
// never counts, and kNoNeighbour stands where no distance below it is found. Every pair of
// gauges is measured, once. `nearest` must not overlap x or y.
void nearest_distances(std::span<const float> x, std::span<const float> y,
                       std::span<float> nearest);

} // namespace interp
