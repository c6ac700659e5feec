// The limit that both gauge readers hold a file's step to before they size the value table.
#pragma once

#include <cstdint>

namespace gauges {

// The value table keeps every hour of an event, a data step's value at its last hour: a step
// longer than a year would size it by a number that no data fills.
constexpr std::int32_t kLongestStep = 8784;

} // namespace gauges
