// Free-form (list-directed) reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "rt/records.h"

namespace rt {

// What a failed free-form read reports.
struct ListReadError {
    int item = 0;     // 1-based number of the item that failed (0: none)
    std::string text; // the text of the offending item, or empty at end of data
};

// Reads the targets free-form from the source: starts on the next record, continues on further
// records while items are missing, and drops whatever remains of the last record it used.
// Returns kReadOk, kReadEnd (the data ended before every target got a value or a null item) or
// kReadBad (an item cannot be read as its target's type); `error` (when given) says which item,
// and is cleared after a read that succeeds.
int list_read(RecordSource& source, std::span<const ReadTarget> targets,
              ListReadError* error = nullptr);

// The length of the repeat count that begins an item written r*c or r* (its digits and the star),
// 0 when the item has none; `repeat` receives r, or 0 when r is no count a read can take.
std::size_t repeat_prefix(std::string_view item, std::int32_t& repeat);

// The most values that free-form reads can take from `text`, what a count that a file announces
// is held to before anything is sized for it: every value needs a character and a separator
// (the last may end the text), except that an item with a repeat count stands for r values, a
// comma may stand for a value left out, and a slash ends a read that may still want `per_read`.
std::uint64_t values_held(std::string_view text, std::uint64_t per_read);

} // namespace rt
