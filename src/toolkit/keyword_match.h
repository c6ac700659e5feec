// How a keyword parser recognises its keywords.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "rt/text.h"

namespace toolkit {

// True when the first keyLen characters of the keyword are the whole literal: case matters and
// a keyword that merely begins with the literal does not match.
inline bool keyword_is(std::string_view keyword, std::int32_t keyLen, std::string_view literal) {
    const std::size_t n =
        std::min<std::size_t>(keyword.size(), static_cast<std::size_t>(std::max(keyLen, 0)));
    return rt::eq_padded(keyword.substr(0, n), literal);
}

} // namespace toolkit
