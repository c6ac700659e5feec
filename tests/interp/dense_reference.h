// The weighting and the distribution computed the plain way: a dense W(row, column, gauge),
// every cell visiting every gauge, gauges innermost. The tests hold the compact weights to it
// bit for bit, and the benchmark times it beside them.
#pragma once

#include <cmath>
#include <cstdint>

#include "interp/weights.h"
#include "rt/array.h"
#include "toolkit/area_talveros.h"

namespace dense_reference {

// Holds one weight and one relevance flag per row, column and gauge, plus per-gauge work arrays;
// allocate must succeed before weight or distr use it.
struct DenseWeights {
    rt::Array3<float> W;
    rt::Array3<std::uint8_t> STA_RELV;
    rt::Array1<float> DST;
    rt::Array2<float> SEPARATION;
    rt::Array1<float> NEAREST_DISTANCE;

    // Returns false at the first allocation that fails, leaving the rest unallocated.
    bool allocate(std::int32_t rows, std::int32_t cols, std::int32_t ng) {
        return W.allocate(rows, cols, ng) && STA_RELV.allocate(rows, cols, ng) &&
               DST.allocate(ng) && SEPARATION.allocate(ng, ng) && NEAREST_DISTANCE.allocate(ng);
    }
};

inline void weight(DenseWeights& d, const toolkit::AreaTalveros& at, std::int32_t NH,
                   std::int32_t ng, std::int32_t xcount, std::int32_t ycount, float threshold) {
    // Every weight starts at 0 and every gauge relevant; gauges skipped below keep weight 0.
    for (std::int32_t n = 1; n <= ng; ++n)
        for (std::int32_t i = 1; i <= ycount; ++i)
            for (std::int32_t j = 1; j <= xcount; ++j) {
                d.W(i, j, n) = 0.0f;
                d.STA_RELV(i, j, n) = 1;
            }
    // A single gauge gets weight 1 in every cell whatever its rain or place.
    if (ng == 1) {
        for (std::int32_t i = 1; i <= ycount; ++i)
            for (std::int32_t j = 1; j <= xcount; ++j)
                d.W(i, j, 1) = 1.0f;
        return;
    }
    // R starts at radinfl, or 0 when radinfl is not positive or not a number.
    float R = at.radinfl > 0.0f ? at.radinfl : 0.0f;
    for (std::int32_t n = 1; n <= ng; ++n) {
        d.NEAREST_DISTANCE(n) = 1.0e32f;
        for (std::int32_t m = 1; m <= ng; ++m) {
            const float dx = at.XSTA(n) - at.XSTA(m);
            const float dy = at.YSTA(n) - at.YSTA(m);
            d.SEPARATION(n, m) = std::sqrt(dx * dx + dy * dy);
            if (m != n)
                d.NEAREST_DISTANCE(n) = std::fmin(d.NEAREST_DISTANCE(n), d.SEPARATION(n, m));
        }
    }
    // R grows to at least each gauge's nearest-neighbour distance plus 2; e.g. radinfl 1 with
    // gauges 5 apart gives R = 7.
    for (std::int32_t n = 1; n <= ng; ++n)
        R = std::fmax(R, d.NEAREST_DISTANCE(n) + 2.0f);
    const std::int32_t p = at.weight_power;
    for (std::int32_t i = 1; i <= ycount; ++i) {
        for (std::int32_t j = 1; j <= xcount; ++j) {
            std::int32_t near = 0;
            float sum = 0.0f;
            for (std::int32_t n = 1; n <= ng; ++n) {
                // Negating >= also drops a rain value that is not a number, marking the gauge
                // irrelevant in this cell.
                if (!(at.RRAIN(n, NH) >= threshold)) {
                    d.STA_RELV(i, j, n) = 0;
                    continue;
                }
                const float xa = at.XSTA(n) - static_cast<float>(j);
                const float yb = at.YSTA(n) - static_cast<float>(i);
                // Adding smoothdist means that with a smoothing of 0.99 or more no gauge counts as
                // near.
                d.DST(n) = std::sqrt(xa * xa + yb * yb) + at.smoothdist;
                // A distance that is not a number fails this test, so a gauge without a place
                // stays relevant.
                if (d.DST(n) > R + 2.0f)
                    d.STA_RELV(i, j, n) = 0;
                if (d.STA_RELV(i, j, n)) {
                    // Relevant gauges beyond 0.99, or at a distance that is not a number, add
                    // their inverse-power term to sum; closer ones are counted as near.
                    if (d.DST(n) > 0.99f || std::isnan(d.DST(n)))
                        sum = sum + 1.0f / interp::integer_power(d.DST(n), p);
                    else
                        near = near + 1;
                }
            }
            for (std::int32_t n = 1; n <= ng; ++n) {
                if (!(at.RRAIN(n, NH) >= threshold))
                    continue;
                // When any gauge is near, the near gauges share the cell equally (two near gauges
                // get 0.5 each) and all others get 0; otherwise each relevant gauge gets its
                // inverse-power term over sum.
                if (d.DST(n) <= 0.99f)
                    d.W(i, j, n) = 1.0f / static_cast<float>(near);
                else if (d.STA_RELV(i, j, n) && near == 0)
                    d.W(i, j, n) = (1.0f / interp::integer_power(d.DST(n), p)) / sum;
                else
                    d.W(i, j, n) = 0.0f;
            }
        }
    }
}

// Adds to P rather than assigning, so repeated calls accumulate and the caller must zero P first.
inline void distr(const DenseWeights& d, toolkit::AreaTalveros& at, std::int32_t NH,
                  std::int32_t xcount, std::int32_t ycount, std::int32_t ng) {
    for (std::int32_t i = 1; i <= ycount; ++i)
        for (std::int32_t j = 1; j <= xcount; ++j)
            for (std::int32_t k = 1; k <= ng; ++k)
                at.P(i, j) = at.P(i, j) + d.W(i, j, k) * at.RRAIN(k, NH);
}

} // namespace dense_reference
