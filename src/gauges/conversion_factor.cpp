#include "gauges/conversion_factor.h"

#include <string>

#include <fmt/format.h>

#include "rt/text.h"

namespace gauges {

std::string factor_line(std::string_view file_name, float factor) {
    return fmt::format("UnitConversion = {} in {}", factor, rt::trimmed(file_name));
}

void refuse_negative_factor(rt::Io& io, std::string_view file_name, float factor,
                            std::string_view stop_text) {
    if (!(factor < 0.0f))
        return;
    io.write_line(rt::kConsole, factor_line(file_name, factor));
    io.put(rt::kConsole, "No Good. A conversion factor below 0.0 makes rain of missing values");
    io.put(rt::kConsole);
    io.stop(stop_text);
}

void warn_of_values_beyond_range(rt::Io& io, std::string_view file_name, std::size_t count,
                                 float factor) {
    if (count == 0)
        return;
    io.write_line(rt::kConsole,
                  fmt::format("WARNING: values of {} beyond the largest real once multiplied by "
                              "its UnitConversion {}, taken as missing: {}",
                              rt::trimmed(file_name), factor, count));
}

} // namespace gauges
