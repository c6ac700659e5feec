#include "toolkit/keyword_fields.h"

#include <algorithm>

#include "rt/text.h"
#include "toolkit/parse_utilities.h"

namespace toolkit {

bool keyword_is(std::string_view keyword, std::int32_t keyLen, std::string_view literal) {
    const std::size_t n = std::min(keyword.size(), static_cast<std::size_t>(std::max(keyLen, 0)));
    return rt::eq_padded(keyword.substr(0, n), literal);
}

std::int32_t read_first_word(rt::Io& io, std::string_view line, rt::ReadTarget target) {
    std::string word(kValueWordLength, ' ');
    std::string rest; // words after the first are not looked at
    if (SPLITLINE(line, word, rest) == 0)
        return -1;
    io.read_text_or_stop(word, std::span<const rt::ReadTarget>(&target, 1));
    return 1;
}

} // namespace toolkit
