// Free-form (list-directed) reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rt/records.h"

namespace rt {

// A character that opens a quoted text, which a free-form read takes whole, blanks, commas and
// slashes included, up to the same character (a doubled one inside standing for one).
inline bool is_quote(char c) {
    return c == '\'' || c == '"';
}

// What a free-form read reports beside its status.
struct ListReadError {
    int item = 0;     // 1-based number of the item that failed (0: none)
    std::string text; // the text of the offending item, or empty at end of data
    // After a read that succeeds: what the last record it used holds beyond the items it took,
    // which the read drops (from the slash on, when a slash ended it). Valid while the source's
    // record is.
    std::string_view rest;
    // The first number among what the read met that another notation writes with a comma (see
    // ambiguous_comma_word): the record of the read it stands on (1 for the first record the read
    // used, 0 when none) and the number as written. A read that succeeds met every item it took
    // and a comma right after the last; one that fails, those before the failure.
    std::size_t comma_record = 0;
    std::string comma_word{};
    // After a read that succeeds: whether a null value, or a slash that ended it, left a target
    // as it was (see values_left_out for which).
    bool left_out = false;

    // The first value of `rest`, up to a slash ("" when none): what the read passed over.
    std::string_view passed_over() const;
};

// What a null value or a slash does to a number it leaves out: keeps what the target held, or
// fails the read with kReadLeftOut, for values that must be given. Texts are kept either way.
enum class LeftOut { Kept, Refused };

// What a real item written as a word for a value that is not a finite number ("NaN", "Inf",
// "Infinity", any case, a sign allowed; see parse_nonfinite) does: fails the read, as any other
// word does, or reads as that value, for data whose writers put such a word where a value was not
// measured. Quoted, or for an integer target, it fails either way.
enum class NonFinite { Refused, Read };

// Reads the targets free-form from the source: starts on the next record, continues on further
// records while items are missing, and drops whatever remains of the last record it used.
// Returns kReadOk, kReadEnd (the data ended before every target got a value or a null item),
// kReadBad (an item cannot be read as its target's type) or kReadLeftOut (see LeftOut); `error`
// (when given) says which item, and is cleared after a read that succeeds.
int list_read(RecordSource& source, std::span<const ReadTarget> targets,
              ListReadError* error = nullptr, LeftOut left_out = LeftOut::Kept,
              NonFinite non_finite = NonFinite::Refused);

// The values of one line as a free-form read sees them: blanks and commas separate, an item
// r*c or r* counts r, a null value between two commas counts one, and a slash ends the values.
struct LineValues {
    std::int64_t values = 0;     // before the slash, if any
    bool ended_by_slash = false; // the line leaves every later value out
    std::string joined;          // the first number another notation writes with a comma, or ""
    bool open_quote = false;     // the line ends inside a quoted text, which a longer one continues
};
LineValues count_line_values(std::string_view line);

// The values each of `records` gives to one free-form read that runs on over them all, as that
// read sees them: the end of a record separates as a blank does, so that a comma beginning the
// next one only separates (where count_line_values, which starts each line afresh, takes it for a
// null value); a slash ends the values, and the records after it give none.
std::vector<std::int64_t> run_on_values(std::span<const std::string_view> records);

// Whether the first `values` values of one free-form read that runs on over `records` include one
// given, rather than left out by a null value or a slash, as run_on_values sees them.
bool gives_a_value(std::span<const std::string_view> records, std::uint64_t values);

// How much of `text` a free-form read of `values` values takes from its start: up to the end of
// the item that gives the last of them (an item r*c or r* gives r, a null value one), of the
// slash that ends the read, or of the text's last item when it holds fewer. Every value up to a
// slash when no count is given: what a count of the line's values looks at.
std::size_t read_extent(std::string_view text,
                        std::uint64_t values = std::numeric_limits<std::uint64_t>::max());

// read_extent(text, values) and count_line_values(text).values, found in one pass over the text.
struct LineReach {
    std::size_t extent = 0;
    std::int64_t values = 0;
};
LineReach line_reach(std::string_view text, std::uint64_t values);

// Whether cutting `line` at `limit` characters changes what free-form reads see, `cut` being the
// count of the part before the cut (count_line_values of it): a read of `values` values reaches
// past the cut, or the whole line holds other values than that part. Blanks and tabs beyond the
// cut change nothing, unless a quoted text left open at the cut runs on into them. Where the cut
// falls between two items, only what lies beyond it is walked.
bool cut_loses_values(std::string_view line, std::size_t limit, std::uint64_t values,
                      const LineValues& cut);

// The first number in the values of `text` (up to a slash) that another notation writes with a
// comma, as written there, or "" when none. A comma between two digits separates two values but
// where the text around it is one number in another notation:
// - a decimal comma: before it digits (a sign allowed), or digits grouped by points in threes
//   whose first group does not begin with 0; after it only digits up to the next separator, an
//   exponent allowed: "5,0", "-230,5", "2*1,5", "1,000", "1.000,5", "1,5e3";
// - a thousands separator: before it one to three digits (a sign allowed); after it exactly three
//   digits and a point: "1,000.5", "-1,000.5", "4,804,800.0".
// Every other comma separates: "-1,1.5", "0,0.0", "0.4,1", "1.0,2", "1,2.5", "1e5,3",
// "4804,800.0", "0.500,0", and one with a blank, a sign, a point or a comma beside it, or a
// repeat count after it. The number shown runs from its item's start (a repeat count included)
// over what the comma joins.
std::string ambiguous_comma_word(std::string_view text);

// The length of the repeat count that begins an item written r*c or r* (its digits and the star),
// 0 when the item has none; `repeat` receives r, or 0 when r is no count a read can take.
std::size_t repeat_prefix(std::string_view item, std::int32_t& repeat);

// The most values that free-form reads can take from `text`, what a count that a file announces
// is held to before anything is sized for it: every value needs a character and a separator
// (the last may end the text), except that an item with a repeat count stands for r values, a
// comma may stand for a value left out, and a slash ends a read that may still want `per_read`.
std::uint64_t values_held(std::string_view text, std::uint64_t per_read);

// Where a free-form read of the first `values` values of `text` would leave one out (a null
// value, or r* standing for r of them) while the text goes on, before any slash, to give a value
// beyond them. A file that reads a fixed count of values per line means such a line's values to
// stand one cell further on than the read takes them.
struct LeftOutBeforeValue {
    std::uint64_t value = 0;      // the 1-based number of the first value left out, 0 when none
    std::string_view left_out_by; // the item that leaves it out, as written ("," or "2*")
    std::string_view further;     // the first item that gives a value beyond `values`
};
LeftOutBeforeValue left_out_before_value(std::string_view text, std::uint64_t values);

// The values among the first `values` of `text` that a free-form read of them leaves out, in runs
// of consecutive ones: those a null value stands for (an empty cell, or r* for r of them), and
// every one after a slash that ends the read before them. None when the read gives them all.
struct ValueRun {
    std::uint64_t first = 0; // 1-based
    std::uint64_t count = 0;
};
std::vector<ValueRun> values_left_out(std::string_view text, std::uint64_t values);

} // namespace rt
