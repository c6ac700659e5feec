// A value that a null value (a comma) or a slash leaves out of a keyword line: a free-form read
// keeps what the field held there, so a line that goes on to give a value would lose it without a
// word. Every keyword file finds and reports such a value alike.
#pragma once

#include <string>
#include <string_view>

#include "rt/io.h"

namespace toolkit {

// Whether a slash at the start of a value leaves it out, as it ends a free-form text there, or
// belongs to it, as in a file name, where it separates folders.
enum class SlashInValue { EndsIt, PartOfIt };

// What a line gives a text value: the value, or one left out by the null value (a comma, or a
// repeat count such as `2*` with nothing to repeat) or the slash it begins with, and then the
// line's next value ("" when none).
struct LeadingValue {
    bool left_out = false;
    std::string_view left_out_by;
    std::string_view further;
};

// Looks at the first word of a value and, when that leaves the value out, at the rest of the line
// for the next value. A value of nothing but commas (a spreadsheet's empty cells) is left out with
// nothing further: it reads as no value. The values end at a slash after what leaves the value out
// (in a file name, at a slash that stands alone) and at a note, a word that begins with "#": what
// follows either is no value of the line, so a line that gives nothing before them gives none.
LeadingValue leading_value(std::string_view word, std::string_view rest, SlashInValue slash);

// The stop text for a value left out before the line's next value, on the line at `place`
// ("event/event.evt, line 13"). `name` is the keyword, or the label that stands for it, as
// `name_kind` calls it.
std::string left_out_value_text(std::string_view place, std::string_view name,
                                const LeadingValue& value, std::string_view name_kind = "keyword");

// Stops the run with that text for the line the run read last.
[[noreturn]] void stop_on_left_out_value(rt::Io& io, std::string_view name,
                                         const LeadingValue& value,
                                         std::string_view name_kind = "keyword");

} // namespace toolkit
