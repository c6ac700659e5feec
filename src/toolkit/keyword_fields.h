// The common shape of the header keyword parsers: a table of keyword literals, each naming the
// record field its first value word goes into, tried in order; the first equal literal decides.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "rt/io.h"
#include "rt/records.h"
#include "toolkit/left_out_value.h"

namespace toolkit {

// Length of the first value word the parsers read from.
constexpr std::size_t kValueWordLength = 128;

// True when the first keyLen characters of the keyword equal the literal as whole words.
bool keyword_is(std::string_view keyword, std::int32_t keyLen, std::string_view literal);

// Reads the value text of `keyword` free-form into the targets, without a status: a value that
// cannot be read ends the run, and so does a number written with a decimal comma or a thousands
// separator, which would read as two. Returns 1, or -1 for a number that a null value or a slash
// leaves out when `left_out` refuses it: a value missing, which the reader turns into its parse
// error.
std::int32_t read_value_text(rt::Io& io, std::string_view keyword, std::string_view text,
                             std::span<const rt::ReadTarget> targets, rt::LeftOut left_out);

// A value written in quotes, of either kind: the whole text between them, blanks, commas and
// slashes included, as a free-form read takes a quoted text; never a value left out.
struct QuotedValue {
    // The quoted text as written, quotes included, for the free-form read; empty when the value
    // part does not begin with a quote.
    std::string_view word;
    // Nothing but blanks between the quotes: no value, as a blank value part is.
    bool holds_nothing = false;
    // The quoted text up to its closing quote, and what the line holds after it.
    std::string_view item;
    std::string_view after;
};

// The value part's first value when it begins with a quote (see next_value_word). A quote the
// line leaves open before a blank stops the run naming the line and `what` ("the value of :name"):
// whether the words after the blank belong to the value, no one can tell.
QuotedValue quoted_value(rt::Io& io, std::string_view line, std::string_view what);

// quoted_value for the value of `keyword`. Nothing but blanks in quotes is an empty cell, as a
// null value is: before the line's next value it stops the run naming the line and the keyword. A
// slash glued to the closing quote begins a note.
QuotedValue quoted_keyword_value(rt::Io& io, std::string_view keyword, std::string_view line,
                                 SlashInValue slash);

// Reads a value in quotes, of either kind, into the target: a text takes the whole text between the
// quotes; a number is read from that text, as from a value written without quotes, except that a
// text in quotes is never a value left out: one a read would take for a null value or a slash
// ("," or "/") is no number and cannot be read. Returns 1, or -1 for nothing but blanks in quotes
// (no value). Text glued to the closing quote, but for a comma or a slash, cannot be read.
std::int32_t read_quoted_value(rt::Io& io, std::string_view keyword, const QuotedValue& quoted,
                               rt::ReadTarget target);

// Splits the value part and reads its first word free-form into the target, as read_value_text
// does; a value in quotes is read by read_quoted_value. Returns 1, or -1 for a blank value part,
// a number that a null value or a slash leaves out, a text that one leaves out with nothing after
// it, or nothing but blanks in quotes (nothing read). A text left out so before the line's next
// value stops the run naming the line and the keyword (see leading_value).
std::int32_t read_first_word(rt::Io& io, std::string_view keyword, std::string_view line,
                             rt::ReadTarget target, SlashInValue slash = SlashInValue::EndsIt);

// A text value that its first word leaves out (see leading_value), the words after it given in
// `line`: one before the line's next value stops the run naming the line and the keyword; one with
// nothing after it is no value (true), as a blank one is.
bool refuse_left_out_text(rt::Io& io, std::string_view keyword, std::string_view line,
                          std::string_view word, SlashInValue slash = SlashInValue::EndsIt);

// One keyword of a record's own vocabulary and the field its value goes into.
template <class Rec> struct KeywordField {
    std::string_view keyword;
    std::variant<std::int32_t Rec::*, float Rec::*, std::string Rec::*> field;
    // A file name's value keeps its slashes, which separate its folders.
    SlashInValue slash = SlashInValue::EndsIt;
};

// Tries the record's own keywords in table order. Returns the result of the first match
// (1 or -1), or nothing when no keyword of the table matches.
template <class Rec>
std::optional<std::int32_t>
parse_keyword_field(rt::Io& io, Rec& record,
                    std::span<const KeywordField<std::type_identity_t<Rec>>> table,
                    std::string_view keyword, std::int32_t keyLen, std::string_view line) {
    for (const KeywordField<Rec>& entry : table) {
        if (keyword_is(keyword, keyLen, entry.keyword)) {
            return std::visit(
                [&](auto member) {
                    return read_first_word(io, entry.keyword, line,
                                           rt::ReadTarget(&(record.*member)), entry.slash);
                },
                entry.field);
        }
    }
    return std::nullopt;
}

} // namespace toolkit
