#include <gtest/gtest.h>

#include <string>

#include "rt/text.h"

namespace {

std::size_t plain_trim_len(const std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

// The trim that passes over eight blanks at a time gives the plain count for every length and
// every place of the last character that is not a blank (a tab is not one).
TEST(TrimLen, MatchesTheOneByOneCount) {
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string blank(length, ' ');
        EXPECT_EQ(rt::trim_len(blank), 0u);
        for (std::size_t k = 0; k < length; ++k) {
            for (const char c : {'x', '\t', '\0'}) {
                std::string s = blank;
                s[k] = c;
                EXPECT_EQ(rt::trim_len(s), plain_trim_len(s)) << length << " " << k;
                EXPECT_EQ(rt::trim_len(s), k + 1);
            }
        }
    }
}

} // namespace
