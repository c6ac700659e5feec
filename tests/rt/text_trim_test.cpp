#include <gtest/gtest.h>

#include <string>
#include <vector>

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

std::size_t plain_first_text(const std::string& s) {
    std::size_t k = 0;
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t'))
        ++k;
    return k;
}

// Where the text begins after long runs of blanks, which are passed in blocks, is where the
// one-by-one walk finds it: runs of every length about the blocks' sizes, a tab anywhere in them,
// and text, a NUL or the end after them.
TEST(LineText, FirstTextAfterLongBlanksMatchesTheOneByOneWalk) {
    const std::size_t runs[] = {0, 1, 7, 8, 9, 255, 256, 257, 263, 264, 520, 40000};
    const std::string ends[] = {"", "x", std::string(1, '\0'), "x \t"};
    for (const std::size_t blanks : runs) {
        for (const std::string& end : ends) {
            std::vector<std::string> texts = {std::string(blanks, ' ') + end};
            for (const std::size_t tab : {std::size_t{0}, blanks / 2, blanks - 1})
                if (tab < blanks) {
                    texts.push_back(texts.front());
                    texts.back()[tab] = '\t';
                }
            for (const std::string& s : texts) {
                EXPECT_EQ(rt::first_text(s), plain_first_text(s)) << blanks << " " << end;
                EXPECT_EQ(rt::holds_text_beyond(s, 0), plain_first_text(s) < s.size());
            }
        }
    }
}

} // namespace
