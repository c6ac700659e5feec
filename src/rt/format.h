// Formatted (edit-descriptor) writes and reads, and free-form writes.
//
// Format texts use the system's notation, parentheses included, e.g. "(A20,F12.3)",
// "(5X,2I5,1X,A12)", "(I5,9999(F9.1,A1))", "('iyr=',I5,'  ixr=',I5)".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rt/records.h"

namespace rt {

// A parsed format text. Parse once where a format is used in a loop.
class Format {
  public:
    explicit Format(std::string_view text);
    // Implementation-defined parsed representation.
    struct Node;
    const std::vector<Node>& nodes() const { return nodes_; }
    std::string_view text() const { return text_; }

  private:
    std::string text_;
    std::vector<Node> nodes_;
};

// Writes the items with the format; every record produced is appended to `out` followed by '\n'.
void format_write(std::string& out, const Format& format, std::span<const WriteArg> items);

// Reads the targets with the format from the source's records (one record per read, a new record
// at "/" or when the format reverts). Returns kReadOk, kReadEnd or kReadBad; on failure
// `failed_item` (when given) receives the 1-based number of the item that could not be read.
int format_read(RecordSource& source, const Format& format, std::span<const ReadTarget> targets,
                int* failed_item = nullptr);

// Free-form write of one line: a leading blank, then the items; appended to `out` with '\n'.
void list_write(std::string& out, std::span<const WriteArg> items);

} // namespace rt
