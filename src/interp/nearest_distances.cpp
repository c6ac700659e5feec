#include "interp/nearest_distances.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace interp {

namespace {

// Minima kept side by side, so that the pairs of one gauge run in vector lanes: a running
// minimum in one variable is a chain that no two lanes can share.
constexpr std::size_t kLanes = 16;

constexpr float kNone = std::numeric_limits<float>::infinity();

// The lesser of a and b; b when a is not a number. The candidates are never -0.0 (a sum of
// squares is +0.0 at least), so the least of a set does not depend on the order it is taken in.
inline float lesser(float a, float b) {
    return a < b ? a : b;
}

// One gauge at (xn, yn) against the kLanes gauges from x, y on: each square goes to the lane
// of its position and to the least square of the other gauge. The arrays never overlap, which
// lets the compiler use vector instructions without checking at run time.
inline void against_block(float xn, float yn, const float* __restrict x, const float* __restrict y,
                          float* __restrict square, float* __restrict lanes) {
    for (std::size_t k = 0; k < kLanes; ++k) {
        const float dx = xn - x[k];
        const float dy = yn - y[k];
        const float q = dx * dx + dy * dy;
        lanes[k] = lesser(q, lanes[k]);
        square[k] = lesser(q, square[k]);
    }
}

} // namespace

// The pass works on squared distances and takes one square root per gauge at the end. The
// square root is correctly rounded, so it never decreases as its argument grows: the root of
// the least square is the least of the roots, to the bit, as measuring every distance gives.
// A square that is not a number loses every comparison, as its root would. An infinite square
// (coordinates too far apart for a float) stays "none", as its infinite root would never be
// below kNoNeighbour, while the root of any finite square is (at most about 1.9e19).
//
// Each pair is measured once for both of its gauges: b - a is exactly -(a - b), as rounding to
// nearest treats both signs alike, and squaring drops the sign, so (n, m) and (m, n) give the
// same float and one square serves both ends.
void nearest_distances(std::span<const float> x, std::span<const float> y,
                       std::span<float> nearest) {
    const std::size_t ng = nearest.size();
    float* square = nearest.data(); // the least squares until the roots are taken
    std::fill_n(square, ng, kNone);
    for (std::size_t n = 0; n < ng; ++n) {
        const float xn = x[n], yn = y[n];
        float lanes[kLanes];
        std::fill_n(lanes, kLanes, kNone);
        std::size_t m = n + 1;
        for (; m + kLanes <= ng; m += kLanes)
            against_block(xn, yn, &x[m], &y[m], &square[m], lanes);
        float own = square[n];
        for (; m < ng; ++m) {
            const float dx = xn - x[m];
            const float dy = yn - y[m];
            const float q = dx * dx + dy * dy;
            own = lesser(q, own);
            square[m] = lesser(q, square[m]);
        }
        for (const float q : lanes)
            own = lesser(q, own);
        square[n] = own;
    }
    for (std::size_t n = 0; n < ng; ++n)
        nearest[n] = square[n] < kNone ? std::sqrt(square[n]) : kNoNeighbour;
}

} // namespace interp
