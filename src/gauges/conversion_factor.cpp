/*
 * Guards and applies a gauge file's unit conversion factor. The refuse functions each print the
 * "UnitConversion" line with the file's name, a reason and a blank line, then stop the run. The
 * check for zero also rejects negative factors. convert_step_values multiplies each gauge's value
 * at every whole data step by the factor, turning any non-finite product into the missing value.
 * It returns how many it replaced, which warn_of_values_beyond_range reports.
 */
#include "gauges/conversion_factor.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "rt/text.h"

namespace gauges {

std::string factor_line(std::string_view file_name, float factor) {
    return fmt::format("UnitConversion = {} in {}", factor, rt::trimmed(file_name));
}

namespace {

[[noreturn]] void refuse_factor(rt::Io& io, std::string_view file_name, float factor,
                                std::string_view why, std::string_view stop_text) {
    io.write_line(rt::kConsole, factor_line(file_name, factor));
    io.put(rt::kConsole, why);
    io.put(rt::kConsole);
    io.stop(stop_text);
}

} // namespace

void refuse_negative_factor(rt::Io& io, std::string_view file_name, float factor,
                            std::string_view stop_text) {
    // A factor of exactly 0.0 passes here; only the combined check below rejects it.
    if (factor < 0.0f)
        refuse_factor(io, file_name, factor,
                      "No Good. A conversion factor below 0.0 makes rain of missing values",
                      stop_text);
}

void refuse_factor_of_zero_or_below(rt::Io& io, std::string_view file_name, float factor,
                                    std::string_view stop_text) {
    if (factor == 0.0f)
        refuse_factor(io, file_name, factor,
                      "No Good. A conversion factor of 0.0 makes every value 0.0, missing ones too",
                      stop_text);
    // Zero is tested first so that it gets its own reason; the call then rejects negative factors.
    refuse_negative_factor(io, file_name, factor, stop_text);
}

void refuse_factor_not_finite(rt::Io& io, std::string_view file_name, float factor,
                              std::string_view stop_text) {
    // Catches NaN and both infinities, which no product could turn back into real rain.
    if (!std::isfinite(factor))
        refuse_factor(io, file_name, factor,
                      "No Good. A conversion factor that is not a finite number makes every value "
                      "missing",
                      stop_text);
}

std::size_t convert_step_values(toolkit::AreaTalveros& at, std::int32_t ng, std::int32_t nhours,
                                float factor) {
    std::size_t beyond_range = 0;
    // Only hours that end a whole step are converted, e.g. 24 hours with deltat 6 gives the
    // columns for hours 6, 12, 18 and 24.
    const std::int32_t steps = nhours / at.deltat;
    for (std::int32_t k = 1; k <= steps && ng > 0; ++k) {
        // Takes a pointer to gauge 1's value at the step's hour and reads gauges 1 to ng in order
        // from it.
        float* values = &at.RRAIN(1, k * at.deltat);
        for (std::int32_t i = 0; i < ng; ++i) {
            const float v = values[i] * factor;
            const bool finite = std::isfinite(v);
            // An overflowing or NaN product becomes kMissingValue and is counted, instead of
            // reaching the grid as infinity.
            values[i] = finite ? v : kMissingValue;
            beyond_range += finite ? 0 : 1;
        }
    }
    return beyond_range;
}

void warn_of_values_beyond_range(rt::Io& io, std::string_view file_name, std::size_t count,
                                 float factor) {
    // Prints nothing when every product stayed finite.
    if (count == 0)
        return;
    io.write_line(rt::kConsole,
                  fmt::format("WARNING: values of {} beyond the largest real once multiplied by "
                              "its UnitConversion {}, taken as missing: {}",
                              rt::trimmed(file_name), factor, count));
}

} // namespace gauges
