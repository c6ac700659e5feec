#include "toolkit/keyword_fields.h"

#include <algorithm>
#include <variant>

#include "rt/text.h"
#include "toolkit/parse_utilities.h"

namespace toolkit {

bool keyword_is(std::string_view keyword, std::int32_t keyLen, std::string_view literal) {
    const std::size_t n = std::min(keyword.size(), static_cast<std::size_t>(std::max(keyLen, 0)));
    return rt::eq_padded(keyword.substr(0, n), literal);
}

namespace {

bool holds_a_number(std::span<const rt::ReadTarget> targets) {
    return std::any_of(targets.begin(), targets.end(), [](const rt::ReadTarget& target) {
        return !std::holds_alternative<std::string*>(target);
    });
}

} // namespace

bool refuse_left_out_text(rt::Io& io, std::string_view keyword, std::string_view line,
                          std::string_view word, SlashInValue slash) {
    LeadingValue value = leading_value(word, {}, slash);
    if (!value.left_out)
        return false;
    // The line's next value is looked for in the line itself, where a quoted one is whole, unless
    // the word is a quoted one that lost its quotes.
    std::string first(kValueWordLength, ' ');
    std::string rest(line.size(), ' ');
    if (const LeadingValue whole = leading_value(line, {}, slash); whole.left_out)
        value = whole;
    else if (SPLITLINE(line, first, rest) == 2)
        value = leading_value(word, rest, slash);
    if (!value.further.empty())
        stop_on_left_out_value(io, keyword, value);
    return true;
}

std::int32_t read_value_text(rt::Io& io, std::string_view keyword, std::string_view text,
                             std::span<const rt::ReadTarget> targets, rt::LeftOut left_out) {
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

std::int32_t read_first_word(rt::Io& io, std::string_view keyword, std::string_view line,
                             rt::ReadTarget target, SlashInValue slash) {
    std::string word(kValueWordLength, ' ');
    std::string rest; // words after the first are not looked at, unless the first leaves it out
    if (SPLITLINE(line, word, rest) == 0)
        return -1;
    if (std::holds_alternative<std::string*>(target) &&
        refuse_left_out_text(io, keyword, line, word, slash))
        return -1;
    // A number left out by a null value or a slash is a value missing, as a blank one is.
    return read_value_text(io, keyword, word, std::span<const rt::ReadTarget>(&target, 1),
                           rt::LeftOut::Refused);
}

} // namespace toolkit
