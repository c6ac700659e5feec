// Where a read of a fixed count of values leaves one out while the text goes on to give a value
// beyond them: the items are those a free-form read sees.
#include "rt/list_read.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

struct LeftOutCase {
    const char* name;
    std::string text;
    std::uint64_t values;
    std::uint64_t left_out; // 0: none found
    std::string by, further;
};

void PrintTo(const LeftOutCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftOutBeforeValueScan : public ::testing::TestWithParam<LeftOutCase> {};

TEST_P(LeftOutBeforeValueScan, FindsTheFirstValueLeftOutAndTheValueBeyond) {
    const LeftOutCase& c = GetParam();
    const rt::LeftOutBeforeValue found = rt::left_out_before_value(c.text, c.values);
    EXPECT_EQ(found.value, c.left_out);
    EXPECT_EQ(found.left_out_by, c.left_out == 0 ? "" : c.by);
    EXPECT_EQ(found.further, c.left_out == 0 ? "" : c.further);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftOutBeforeValueScan,
    ::testing::Values(LeftOutCase{"null_before_value", "k,,7", 2, 2, ",", "7"},
                      LeftOutCase{"null_first", ",7", 1, 1, ",", "7"},
                      LeftOutCase{"blank_null", "k , , 7", 2, 2, ",", "7"},
                      LeftOutCase{"tab_null", "k,\t,7", 2, 2, ",", "7"},
                      LeftOutCase{"null_repeat_across_the_last", "k 2*, 7", 2, 2, "2*", "7"},
                      LeftOutCase{"value_repeat_across_the_last", "k,,1,2*5", 4, 2, ",", "2*5"},
                      LeftOutCase{"first_of_two_nulls", "k,1,,3*,4,5", 5, 3, ",", "4"},
                      LeftOutCase{"quoted_further", "k,,'a b'", 2, 2, ",", "'a b'"},
                      LeftOutCase{"trailing_commas", "k,7,,,", 2, 0, "", ""},
                      LeftOutCase{"trailing_null_repeat", "k,7,3*", 2, 0, "", ""},
                      LeftOutCase{"null_among_exactly_the_values", "k,1,,3", 4, 0, "", ""},
                      LeftOutCase{"null_then_trailing_commas", "k,,7,,,", 3, 0, "", ""},
                      LeftOutCase{"value_beyond_without_null", "k,7,8", 2, 0, "", ""},
                      LeftOutCase{"slash_ends_the_values", "k,, / 7", 2, 0, "", ""},
                      LeftOutCase{"quoted_commas", "k,'a,,b',c", 3, 0, "", ""},
                      LeftOutCase{"too_few_items", "k,,", 3, 0, "", ""},
                      LeftOutCase{"empty_text", "", 1, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
