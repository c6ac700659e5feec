// Free-form (list-directed) reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "rt/records.h"

namespace rt {

// What a free-form read reports beside its status.
struct ListReadError {
    int item = 0;     // 1-based number of the item that failed (0: none)
    std::string text; // the text of the offending item, or empty at end of data
    // After a read that succeeds: what the last record it used holds beyond the items it took,
    // which the read drops (from the slash on, when a slash ended it). Valid while the source's
    // record is.
    std::string_view rest;
    // After a read that succeeds: a comma between two of the items it took was followed by a
    // digit ("1,5", "1.0,2.0"), which may be a decimal comma (see ambiguous_comma_word). Commas
    // followed by a blank set nothing, so a reader of large value blocks looks for decimal commas
    // only where this is set (or in `rest`).
    bool comma_before_digit = false;

    // The first value of `rest`, up to a slash ("" when none): what the read passed over.
    std::string_view passed_over() const;
};

// What a null value or a slash does to a number it leaves out: keeps what the target held, or
// fails the read with kReadLeftOut, for values that must be given. Texts are kept either way.
enum class LeftOut { Kept, Refused };

// Reads the targets free-form from the source: starts on the next record, continues on further
// records while items are missing, and drops whatever remains of the last record it used.
// Returns kReadOk, kReadEnd (the data ended before every target got a value or a null item),
// kReadBad (an item cannot be read as its target's type) or kReadLeftOut (see LeftOut); `error`
// (when given) says which item, and is cleared after a read that succeeds.
int list_read(RecordSource& source, std::span<const ReadTarget> targets,
              ListReadError* error = nullptr, LeftOut left_out = LeftOut::Kept);

// The values of one line as a free-form read sees them: blanks and commas separate, an item
// r*c or r* counts r, a null value between two commas counts one, and a slash ends the values.
struct LineValues {
    std::int64_t values = 0;     // before the slash, if any
    bool ended_by_slash = false; // the line leaves every later value out
};
LineValues count_line_values(std::string_view line);

// The first word (a run of characters between blanks) of the text that holds a comma which may
// be a decimal comma or a thousands separator, or "" when none does. A comma between two digits
// separates two values only when both numbers beside it are written with a decimal point
// ("1.0,2.0"); every other comma between two digits is one of those ("5,0", "-230,5", "3*0,5",
// "1,000", "1,000.5", "1.000,5", "0,0,0", "1e5,3"). A comma with a blank, a sign, a point or
// another comma on either side only separates, and so does one before a repeat count.
std::string_view ambiguous_comma_word(std::string_view text);

// The length of the repeat count that begins an item written r*c or r* (its digits and the star),
// 0 when the item has none; `repeat` receives r, or 0 when r is no count a read can take.
std::size_t repeat_prefix(std::string_view item, std::int32_t& repeat);

// The most values that free-form reads can take from `text`, what a count that a file announces
// is held to before anything is sized for it: every value needs a character and a separator
// (the last may end the text), except that an item with a repeat count stands for r values, a
// comma may stand for a value left out, and a slash ends a read that may still want `per_read`.
std::uint64_t values_held(std::string_view text, std::uint64_t per_read);

} // namespace rt
