#include "interp/distribution.h"

#include "interp/array_cover.h"
#include "rt/io.h"

namespace interp {

void DISTR(rt::Io& io, toolkit::AreaTalveros& at, const WeightState& state, std::int32_t NH,
           std::int32_t xcount, std::int32_t ycount, std::int32_t ng) {
    require_cover(
        io, "distr", "p",
        {static_cast<std::int64_t>(at.P.extent(1)), static_cast<std::int64_t>(at.P.extent(2))},
        {ycount, xcount});
    require_cover(io, "distr", "w", {state.W.rows(), state.W.cols(), state.W.gauges()},
                  {ycount, xcount, ng});
    // Gauge after gauge over each gauge's box: every cell still adds its gauges in order, and
    // a weight outside the boxes is 0, whose product (the gauge values being finite) would
    // leave the cell as it is.
    for (std::int32_t n = 1; n <= ng; ++n) {
        const float value = at.RRAIN(n, NH);
        state.W.for_each_column(
            n, ycount, xcount,
            [&](std::int32_t j, std::int32_t first, std::int32_t last, const float* w) {
                float* p = &at.P(first, j);
                for (std::int32_t k = 0; k <= last - first; ++k)
                    p[k] += w[k] * value;
            });
    }
}

} // namespace interp
