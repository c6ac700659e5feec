// Test support: a header line split the way the header loop hands it to a keyword parser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/text.h"
#include "toolkit/keyword_header.h"
#include "toolkit/parse_utilities.h"

namespace testing_support {

struct KeywordLine {
    std::string keyword = std::string(toolkit::kKeywordLength, ' ');
    std::int32_t keyLen = 0;
    std::string value;
};

// `lower_case` false leaves the keyword as written, as a caller that forgot to fold it would.
inline KeywordLine keyword_line(std::string_view raw, bool lower_case = true,
                                std::size_t length = toolkit::kHeaderLineLength) {
    std::string line = rt::fixed(raw, length);
    toolkit::normalize_line(line);
    KeywordLine k;
    k.value.assign(length, ' ');
    toolkit::SPLITLINE(line, k.keyword, k.value);
    if (lower_case)
        toolkit::TOLOWERCASE(k.keyword);
    k.keyLen = static_cast<std::int32_t>(rt::trim_len(k.keyword));
    return k;
}

} // namespace testing_support
