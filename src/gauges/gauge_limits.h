// Limits that both gauge readers hold a file's counts to before they size the station arrays
// and the value table for them, and the length of a data line their messages show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rt/text.h"

namespace gauges {

// The value table keeps every hour of an event, a data step's value at its last hour: a step
// longer than a year would size it by a number that no data fills.
constexpr std::int32_t kLongestStep = 8784;

// A data line as a console message shows it: its first 200 characters, without trailing blanks.
inline std::string_view shown_line(std::string_view line) {
    constexpr std::size_t kShownLength = 200;
    return rt::trimmed(line.substr(0, kShownLength));
}

} // namespace gauges
