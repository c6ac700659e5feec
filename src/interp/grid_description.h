// The precipitation-grid description ("pdl" file of slot 3): its labelled new form, which
// replaces the grid geometry, or its single fixed-column old form, which sets the legacy limits
// and spacings that place the gauges of the legacy forms.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace interp {

constexpr std::int32_t kGridDescriptionUnit = 33;
constexpr std::int32_t kGridDescriptionSlot = 3;

// The first `n` characters of the description's name (all of it by default), as messages cut it.
inline std::string_view description_name(const toolkit::AreaTalveros& at,
                                         std::size_t n = std::string_view::npos) {
    return std::string_view(at.FLN(kGridDescriptionSlot)).substr(0, n);
}

// Reads the description named by FLN(3) on unit 33 and returns the precipitation grid's columns
// in `ixr` and rows in `iyr`. Mode `ng` 2 or -1 closes the file after the header; 1 and 0 go on
// with the temperature-gauge or snow-course list and return its count in `ng`; any other value
// closes the file with the gauge lists' closing lines.
void INPGRD(rt::Io& io, toolkit::AreaTalveros& at, std::int32_t& ixr, std::int32_t& iyr,
            std::int32_t& ng);

// Closes unit 33; writes the file line (the first 30 characters of the name after `file_line`),
// an empty line, `rule` and an empty line on the information log when `to_info_log`, then the
// closing lines on the console.
void close_description(rt::Io& io, const toolkit::AreaTalveros& at, bool to_info_log,
                       std::string_view file_line, std::string_view rule);

} // namespace interp
