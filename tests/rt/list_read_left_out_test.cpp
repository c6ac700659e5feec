// Where a read of a fixed count of values leaves one out while the text goes on to give a value
// beyond them, and which values a read leaves out: the items are those a free-form read sees.
#include "rt/list_read.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One scan case, with items numbered from 1 ("k" is item 1). `left_out` is the first item a null
// leaves out when some item beyond the `values` read still gives a value. In "first_of_two_nulls",
// "k,1,,3*,4,5" read as 5 items leaves out item 3 by ","; 3* covers items 4 to 6, so "4" is item
// 7, the value beyond.
struct LeftOutCase {
    const char* name;
    std::string text;
    std::uint64_t values;
    std::uint64_t left_out; // 0: none found
    std::string by, further;
};

// Lets a failing case print as its name in test output rather than as raw bytes.
void PrintTo(const LeftOutCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftOutBeforeValueScan : public ::testing::TestWithParam<LeftOutCase> {};

TEST_P(LeftOutBeforeValueScan, FindsTheFirstValueLeftOutAndTheValueBeyond) {
    const LeftOutCase& c = GetParam();
    const rt::LeftOutBeforeValue found = rt::left_out_before_value(c.text, c.values);
    EXPECT_EQ(found.value, c.left_out);
    // When nothing is found, the case's `by` and `further` are ignored and both returned texts
    // must be empty.
    EXPECT_EQ(found.left_out_by, c.left_out == 0 ? "" : c.by);
    EXPECT_EQ(found.further, c.left_out == 0 ? "" : c.further);
}

// Cases with 0 in `left_out` cover texts where nothing beyond the read gives a value, such as
// trailing commas or a trailing null repeat. They also cover a slash that ends the values, commas
// inside quotes and texts with too few items. The lambda names each test after its case.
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

// ---- the values a read leaves out ----

struct KeptCase {
    const char* name;
    std::string text;
    std::uint64_t values;
    // Runs of item numbers left as they were, as (first, count). Adjacent left-out items form one
    // run: in "null_then_null_repeat" the null at item 3 and 2* over items 4 and 5 give {3, 3}.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs; // first, count
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class ValuesLeftOutScan : public ::testing::TestWithParam<KeptCase> {};

// The runs are the values that a read of as many targets leaves as they were: a read after the
// keyword into targets that hold a mark finds the mark where the scan says.
TEST_P(ValuesLeftOutScan, AreThoseTheReadLeavesAsTheyWere) {
    const KeptCase& c = GetParam();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;
    for (const rt::ValueRun& run : rt::values_left_out(c.text, c.values))
        runs.emplace_back(run.first, run.count);
    EXPECT_EQ(runs, c.runs);

    const std::string kMark = "@mark@";
    // The first item, "k", goes to this text target and the marks fill the others, so item k lands
    // in values[k - 2].
    std::string keyword(8, ' ');
    std::vector<std::string> values(c.values - 1, kMark);
    std::vector<rt::ReadTarget> targets = {&keyword};
    for (std::string& v : values)
        targets.emplace_back(&v);
    rt::TextSource source(c.text);
    rt::ListReadError read;
    ASSERT_EQ(rt::list_read(source, targets, &read), rt::kReadOk);
    EXPECT_EQ(read.left_out, !c.runs.empty()) << "the read tells whether it left a value out";
    // Indexed by item number, so slot 0 stays unused and slot 1 belongs to the keyword item.
    std::vector<bool> kept(c.values + 1, false);
    for (const auto& [first, count] : c.runs)
        for (std::uint64_t k = first; k < first + count; ++k)
            kept[k] = true;
    for (std::uint64_t item = 2; item <= c.values; ++item)
        EXPECT_EQ(values[item - 2] == kMark, kept[item]) << "item " << item;
}

// "null_repeat_cut_at_the_last" shows a repeat cut off by the count: "k,1,2*" read as 3 items
// leaves only item 3, though 2* could cover item 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValuesLeftOutScan,
    ::testing::Values(
        KeptCase{"none", "k,1,2,3", 4, {}}, KeptCase{"trailing_commas", "k,7,,,", 2, {}},
        KeptCase{"trailing_null_repeat", "k,7,3*", 2, {}},
        KeptCase{"trailing_slash", "k,7/", 2, {}}, KeptCase{"empty_cells", "k,,,", 2, {{2, 1}}},
        KeptCase{"blank_then_empty_cells", "k ,,,", 2, {{2, 1}}},
        KeptCase{"blank_cell", "k, ,", 2, {{2, 1}}}, KeptCase{"slash", "k /", 2, {{2, 1}}},
        KeptCase{"slash_glued", "k/", 2, {{2, 1}}}, KeptCase{"null_repeat", "k,1*", 2, {{2, 1}}},
        KeptCase{"null_repeat_cut_at_the_last", "k,1,2*", 3, {{3, 1}}},
        KeptCase{"null_among_values", "k,1,,3", 4, {{3, 1}}},
        KeptCase{"nulls_run_on", "k,,,3", 4, {{2, 2}}},
        KeptCase{"null_then_null_repeat", "k,1,,2*,5", 6, {{3, 3}}},
        KeptCase{"null_then_slash", "k,1,,/,4", 4, {{3, 2}}},
        KeptCase{"apart", "k,1*,2,1*", 4, {{2, 1}, {4, 1}}},
        KeptCase{"null_then_repeat_value", "k,,2*5", 4, {{2, 1}}},
        KeptCase{"tabs", "k\t\t1*\t3", 3, {{2, 1}}}, KeptCase{"quoted_commas", "k,'a,,b',", 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
