// The limits the gauge readers hold a file's counts to before they size anything for them.
#pragma once

#include <cstdint>

#include "toolkit/column_metadata.h"

namespace gauges {

// The value table keeps every hour of an event, a data step's value at its last hour: a step
// longer than a year would size it by a number that no data fills.
constexpr std::int32_t kLongestStep = 8784;

// A station table gives no more stations than its column lines can give columns. The legacy
// label form, whose repeat counts can announce any number of names, coordinates and values in a
// few characters, is held to the same.
constexpr std::int32_t kMostGauges = toolkit::kMostColumns;

} // namespace gauges
