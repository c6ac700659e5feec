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

// Where a line's own text begins, and whether a buffer of a given length cuts any of it off:
// blanks and tabs are no text, anything else is.
TEST(LineText, FirstTextAndTextBeyondALimit) {
    EXPECT_EQ(rt::first_text(""), 0u);
    EXPECT_EQ(rt::first_text(" \t "), 3u);
    EXPECT_EQ(rt::first_text(" \t x y"), 3u);
    using namespace std::literals;
    const struct {
        std::string_view text;
        std::size_t limit;
        bool beyond;
    } cases[] = {
        {"abc"sv, 3, false},   {"abcd"sv, 3, true},      {"abc \t "sv, 3, false},
        {"abc  d"sv, 3, true}, {"   \t  \0"sv, 3, true}, {""sv, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::holds_text_beyond(c.text, c.limit), c.beyond) << c.text;
}

} // namespace
