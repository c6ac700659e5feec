/*
 * Reads the first value of a header keyword line into one record field, the step shared by every
 * keyword table. read_first_word picks the route. A value opening with a quote goes through
 * quoted_keyword_value and read_quoted_value; anything else is split off by SPLITLINE and read by
 * read_value_text. Blank values, values left out by a null value or slash, and blank quotes return
 * -1 so the caller can report a missing value. Unreadable values, ambiguous commas, unclosed
 * quotes holding blanks, and left-out values followed by more data stop the run through rt::Io.
 */
#include "toolkit/keyword_fields.h"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "rt/list_read.h"
#include "rt/text.h"
#include "toolkit/parse_utilities.h"

namespace toolkit {

bool keyword_is(std::string_view keyword, std::int32_t keyLen, std::string_view literal) {
    // A negative keyLen counts as 0, and one past the keyword's size is clamped, so substr never
    // throws. For example, keyword ":xcount  " with keyLen 7 compares just ":xcount" against the
    // literal.
    const std::size_t n = std::min(keyword.size(), static_cast<std::size_t>(std::max(keyLen, 0)));
    return rt::eq_padded(keyword.substr(0, n), literal);
}

namespace {

bool holds_a_number(std::span<const rt::ReadTarget> targets) {
    return std::any_of(targets.begin(), targets.end(), [](const rt::ReadTarget& target) {
        return !std::holds_alternative<std::string*>(target);
    });
}

// Whether the line's first text opens a quote: most values do not, and cost no more than this look.
bool opens_a_quote(std::string_view line) {
    const std::size_t first = rt::first_text(line);
    return first < line.size() && rt::is_quote(line[first]);
}

} // namespace

QuotedValue quoted_value(rt::Io& io, std::string_view line, std::string_view what) {
    if (!opens_a_quote(line))
        return {};
    line = rt::trimmed(line);
    std::size_t end = 0;
    const std::string_view word = next_value_word(line, end);
    const char quote = word[0];
    // The quoted text as the read takes it, without what a comma or a slash may join to it.
    const std::string_view item = word.substr(0, rt::read_extent(word, 1));
    std::string_view body = item.substr(1);
    // An unclosed quote whose body has no blank or tab is let through as written; one like 'a b
    // stops the run.
    if (rt::count_line_values(word).open_quote) {
        if (body.find_first_of(" \t") != std::string_view::npos)
            io.stop(fmt::format("Error reading {}: {} opens a quote ({}) that the line does not "
                                "close; a value in quotes is the whole text up to its closing "
                                "quote",
                                io.last_read_place(), what, quote));
    } else if (body.ends_with(quote)) {
        // Drops the closing quote so holds_nothing judges only the text between the quotes: for "
        // " the body is two blanks and holds_nothing is true.
        body.remove_suffix(1);
    }
    // after begins where item ends, found by pointer difference, since item is a view into the
    // trimmed line.
    return {word, rt::is_blank(body), item, line.substr(item.data() + item.size() - line.data())};
}

QuotedValue quoted_keyword_value(rt::Io& io, std::string_view keyword, std::string_view line,
                                 SlashInValue slash) {
    if (!opens_a_quote(line))
        return {};
    const QuotedValue quoted = quoted_value(io, line, fmt::format("the value of {}", keyword));
    if (quoted.holds_nothing) {
        // A slash glued to the closing quote starts a note, so it does not count as a following
        // value.
        const std::string_view after = quoted.after.starts_with('/') ? "" : quoted.after;
        // Blank quotes are treated as a null value "," followed by the rest of the line, so
        // leading_value reports whether a real value follows; left_out_by names the quotes in the
        // message.
        LeadingValue value = leading_value(",", after, slash);
        value.left_out_by = quoted.item;
        if (!value.further.empty())
            stop_on_left_out_value(io, keyword, value);
    }
    return quoted;
}

bool refuse_left_out_text(rt::Io& io, std::string_view keyword, std::string_view line,
                          std::string_view word, SlashInValue slash) {
    if (!leading_value(word, {}, slash).left_out)
        return false;
    // The line's next value is looked for in the line itself, where a quoted one is whole.
    const LeadingValue value = leading_value(line, {}, slash);
    if (!value.further.empty())
        stop_on_left_out_value(io, keyword, value);
    return true;
}

std::int32_t read_value_text(rt::Io& io, std::string_view keyword, std::string_view text,
                             std::span<const rt::ReadTarget> targets, rt::LeftOut left_out) {
    // Only a number target can be split in two by a decimal comma, so text-only reads skip this
    // check.
    if (holds_a_number(targets))
        io.refuse_ambiguous_comma_in_text(text, keyword);
    rt::ListReadError error;
    const int status = io.read_text(text, targets, &error, left_out);
    if (status == rt::kReadLeftOut)
        return -1;
    if (status != rt::kReadOk)
        io.stop_on_text_read(text, status, error);
    return 1;
}

std::int32_t read_quoted_value(rt::Io& io, std::string_view keyword, const QuotedValue& quoted,
                               rt::ReadTarget target) {
    if (quoted.holds_nothing)
        return -1;
    const std::span<const rt::ReadTarget> targets(&target, 1);
    if (std::holds_alternative<std::string*>(target))
        return read_value_text(io, keyword, quoted.word, targets, rt::LeftOut::Refused);
    // The number is read from the text between the quotes; a buffer as long as the quoted word is
    // never shorter than that text.
    std::string between(quoted.word.size(), ' ');
    io.text_or_stop(quoted.word, between);
    std::string_view number = rt::trimmed(between);
    number.remove_prefix(rt::first_text(number));
    // Inside quotes a "," or "/" is not a left-out value, so a -1 here becomes a bad-value error
    // on item 1 rather than a missing value.
    if (read_value_text(io, keyword, number, targets, rt::LeftOut::Refused) < 0) {
        rt::ListReadError error;
        error.item = 1;
        error.text = number;
        io.stop_on_text_read(number, rt::kReadBad, error);
    }
    return 1;
}

std::int32_t read_first_word(rt::Io& io, std::string_view keyword, std::string_view line,
                             rt::ReadTarget target, SlashInValue slash) {
    const std::span<const rt::ReadTarget> targets(&target, 1);
    const bool text = std::holds_alternative<std::string*>(target);
    if (const QuotedValue quoted = quoted_keyword_value(io, keyword, line, slash);
        !quoted.word.empty())
        return read_quoted_value(io, keyword, quoted, target);
    std::string word(kValueWordLength, ' ');
    std::string rest; // words after the first are not looked at, unless the first leaves it out
    // A blank value part gives SPLITLINE 0, reported as a missing value.
    if (SPLITLINE(line, word, rest) == 0)
        return -1;
    // Only texts get the left-out check here; for numbers, LeftOut::Refused in read_value_text
    // turns a left-out value into -1.
    if (text && refuse_left_out_text(io, keyword, line, word, slash))
        return -1;
    // A number left out by a null value or a slash is a value missing, as a blank one is.
    return read_value_text(io, keyword, word, targets, rt::LeftOut::Refused);
}

} // namespace toolkit
