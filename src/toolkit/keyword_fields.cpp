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
                             rt::ReadTarget target) {
    std::string word(kValueWordLength, ' ');
    std::string rest; // words after the first are not looked at
    if (SPLITLINE(line, word, rest) == 0)
        return -1;
    // A number left out by a null value or a slash is a value missing, as a blank one is.
    return read_value_text(io, keyword, word, std::span<const rt::ReadTarget>(&target, 1),
                           rt::LeftOut::Refused);
}

} // namespace toolkit
