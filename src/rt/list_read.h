// Free-form (list-directed) reads.
#pragma once

#include <span>
#include <string>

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

} // namespace rt
