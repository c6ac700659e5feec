// Formatted (edit-descriptor) writes and reads, and free-form writes.
//
// Format texts use the system's notation, parentheses included, e.g. "(A20,F12.3)",
// "(5X,2I5,1X,A12)", "(I5,9999(F9.1,A1))", "('iyr=',I5,'  ixr=',I5)".
#pragma once

#include <cstddef>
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

    // One item of the parsed format, kept flat: a parenthesised group is an Open node, its
    // items, and a Close node.
    struct Node {
        enum class Kind : unsigned char {
            Int,     // Iw, Iw.m
            Fixed,   // Fw.d
            Exp,     // Ew.d
            Text,    // Aw, A
            Skip,    // nX
            Literal, // 'text' or "text"
            Slash,   // /
            Open,    // start of a group
            Close,   // end of a group
        };
        Kind kind = Kind::Literal;
        int repeat = 1;  // how often the descriptor, slash or group is used in a row
        int width = 0;   // field width (0 for A without width); for X the number of blanks
        int digits = -1; // I: minimum digits (-1: none); F, E: digits after the point
        std::string literal;
    };

    const std::vector<Node>& nodes() const { return nodes_; }
    std::string_view text() const { return text_; }
    // Node where the format resumes when the items outlast it: the last top-level group, or 0.
    std::size_t reversion_point() const { return reversion_point_; }
    // False when no data descriptor follows the reversion point, so items cannot outlast it.
    bool reverts_to_data() const { return reverts_to_data_; }

  private:
    std::string text_;
    std::vector<Node> nodes_;
    std::size_t reversion_point_ = 0;
    bool reverts_to_data_ = false;
};

// Writes the items with the format; every record produced is appended to `out` followed by '\n'.
void format_write(std::string& out, const Format& format, std::span<const WriteArg> items);

// One Iw or Fw.d field appended exactly as a format's descriptor writes it, for a writer of a
// million lines of one fixed layout that lays its lines out itself, without the format walk.
void write_int_field(std::string& out, std::int32_t value, int width);
void write_fixed_field(std::string& out, float value, int width, int decimals);

// Reads the targets with the format from the source's records (one record per read, a new record
// at "/" or when the format reverts). Returns kReadOk, kReadEnd or kReadBad; on failure
// `failed_item` (when given) receives the 1-based number of the item that could not be read.
int format_read(RecordSource& source, const Format& format, std::span<const ReadTarget> targets,
                int* failed_item = nullptr);

// Free-form write of one line: a leading blank, then the items; appended to `out` with '\n'.
// Texts follow one another as they are; a number is parted by one blank from an item before or
// after it that does not already bring one.
void list_write(std::string& out, std::span<const WriteArg> items);

} // namespace rt
