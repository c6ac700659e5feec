/*
 * Checks the runtime's fixed-length text helpers and its one-based arrays. Text assignment keeps
 * the target's length, comparison treats the shorter text as blank-padded and is case-sensitive,
 * unassigned text matches neither a flag letter nor blanks, and trimming counts only blanks.
 * Arrays start zero-filled and column-major, and extents below one give allocated empty arrays. An
 * impossible size is reported by a false return, and text arrays start as blanks of their length.
 */
#include <gtest/gtest.h>

#include "rt/array.h"
#include "rt/text.h"

namespace {

TEST(FixedText, AssignCutsAndPadsToTheTargetLength) {
    std::string t = rt::unassigned(5);
    rt::assign(t, "ab");
    EXPECT_EQ(t, "ab   ");
    rt::assign(t, "abcdefgh");
    EXPECT_EQ(t, "abcde");
    std::string self = "  xyz   ";
    // The source is a view into the target itself, yet the result is the right-hand text moved
    // left: "xyz   " is six characters, padded to eight.
    rt::assign(self, std::string_view(self).substr(2));
    EXPECT_EQ(self, "xyz     ");
}

TEST(FixedText, ComparisonPadsTheShorterText) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"utm", "utm       ", true}, {"utm", "utmx", false}, {"", "   ", true},
        {"a b", "a b ", true},       {"a", "b", false},      {"UTM", "utm", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::eq_padded(c.a, c.b), c.equal) << c.a << "|" << c.b;
}

TEST(FixedText, UnassignedTextIsNeitherBlankNorAFlagValue) {
    const std::string f = rt::unassigned(1);
    EXPECT_FALSE(rt::eq_padded(f, "y"));
    EXPECT_FALSE(rt::eq_padded(f, "n"));
    EXPECT_FALSE(rt::is_blank(f));
}

TEST(FixedText, TrimAndLeftAdjust) {
    EXPECT_EQ(rt::trim_len("ab  "), 2u);
    EXPECT_EQ(rt::trim_len("ab\t"), 3u); // only the blank counts
    std::string s = "   abc  ";
    rt::adjust_left(s);
    EXPECT_EQ(s, "abc     ");
}

TEST(Arrays, AllocatedArraysAreOneBasedZeroFilledAndColumnMajor) {
    rt::Array2<float> a;
    EXPECT_FALSE(a.allocated());
    ASSERT_TRUE(a.allocate(3, 2));
    EXPECT_TRUE(a.allocated());
    for (float v : a)
        EXPECT_EQ(v, 0.0f);
    // With three rows, element (i, j) sits at (i - 1) + 3 × (j - 1): (3, 2) lands at 2 + 3 = 5 and
    // (2, 1) at 1.
    a(3, 2) = 7.0f;
    a(2, 1) = 5.0f;
    EXPECT_EQ(a.data()[5], 7.0f);
    EXPECT_EQ(a.data()[1], 5.0f);
    ASSERT_TRUE(a.allocate(2, 2)); // allocating again does not keep the old contents
    EXPECT_EQ(a(2, 1), 0.0f);
}

TEST(Arrays, ExtentsBelowOneGiveEmptyArrays) {
    rt::Array3<int> a;
    ASSERT_TRUE(a.allocate(4, 0, 3));
    EXPECT_TRUE(a.allocated());
    EXPECT_EQ(a.size(), 0u);
    rt::Array1<int> b;
    ASSERT_TRUE(b.allocate(-5));
    EXPECT_EQ(b.size(), 0u);
}

TEST(Arrays, FailedAllocationIsReportedNotThrown) {
    rt::Array1<double> a;
    EXPECT_FALSE(a.allocate(std::int64_t{1} << 60));
    EXPECT_FALSE(a.allocated());
}

TEST(Arrays, TextArraysStartBlankAtTheirLength) {
    rt::TextArray<1> names(12);
    ASSERT_TRUE(names.allocate(3));
    EXPECT_EQ(names(2), std::string(12, ' '));
}

} // namespace
