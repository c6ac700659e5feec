// The keyword-line rules of every section: matching, free-form reading from memory, the
// section status, the lines of a section, its reports, hooks and error path.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "params/par_tables.h"
#include "params/par_test_support.h"
#include "params/section_engine.h"

namespace {

using params::Extent;
using params::KeywordRow;
using params::ParReader;
using params::ReadMode;
using params::Section;
using params_testing::free_form;
using params_testing::ParRun;
using AT = toolkit::AreaTalveros;

constexpr KeywordRow kRows[] = {
    {":a1,", params::scalar<&AT::a1>},
    {":a10", params::scalar<&AT::a10>},
    {":iopt", params::scalar<&AT::iopt>},
    {":ds,", params::element<&AT::DS>, Extent::Classes},
    {":name", params::element<&AT::RIVTYPE>, Extent::Rivers},
    {":h2", params::row_element<&AT::H, 2>, Extent::Classes},
    {":evap3", params::column_element<&AT::EVAP, 3>, Extent::Classes},
    {":tton", params::scalar<&AT::tton>, Extent::One, ReadMode::WithoutStatus},
};

// A reader over lines held in memory, with a section spanning all of them.
struct EngineRun : ParRun {
    ParReader rd{io, at, params_testing::kParUnit, params_testing::kParSlot};

    explicit EngineRun(const std::vector<std::string>& body) {
        set_watershed(3, 2, 2, 2);
        params::allocate_parameter_tables(io, at);
        at.a1 = -1.0f;
        at.a10 = -1.0f;
        at.iopt = -1;
        for (int j = 1; j <= 3; ++j)
            at.DS(j) = -1.0f;
        rd.LINE.push_back(rt::fixed(":SnowParameters", params::kParLineLength));
        for (const std::string& line : body)
            rd.LINE.push_back(rt::fixed(line, params::kParLineLength));
        rd.LINE.push_back(rt::fixed(":EndSnowParameters", params::kParLineLength));
        rd.nlines = static_cast<std::int32_t>(rd.LINE.size());
        rd.markers[params::SnowParLine] = 1;
        rd.markers[params::EndSnowParLine] = rd.nlines;
    }

    void run(const Section& s) { params::run_section(rd, s); }
};

constexpr Section kPlain{
    .start = params::SnowParLine, .end = params::EndSnowParLine, .keywords = kRows};

// ---- one table of keyword-rule cases ----

struct RuleCase {
    const char* name;
    std::vector<std::string> body;
    float a1, a10;
    std::int32_t iopt;
    std::vector<float> ds;
    int status_sign; // sign of the section status after the lines
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class KeywordRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(KeywordRules, MatchReadAndStatus) {
    const RuleCase& c = GetParam();
    EngineRun e(c.body);
    e.run(kPlain);
    EXPECT_EQ(e.at.a1, c.a1);
    EXPECT_EQ(e.at.a10, c.a10);
    EXPECT_EQ(e.at.iopt, c.iopt);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(e.at.DS(j), c.ds[j - 1]) << "class " << j;
    EXPECT_EQ((e.rd.status > 0) - (e.rd.status < 0), c.status_sign);
}

const std::vector<float> kDsKept = {-1.0f, -1.0f, -1.0f};

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordRules,
    ::testing::Values(
        RuleCase{"comma_then_value", {":a1,0.45"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"comma_blank_value", {":a1, 0.45"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"blank_instead_of_comma", {":a1 0.45"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"a10_is_not_a1", {":a10,3.0"}, -1.0f, 3.0f, -1, kDsKept, 0},
        RuleCase{"null_item", {":a1,,0.45"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"slash", {":a1,/ 0.45"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"too_few_values", {":ds,1.0,2.0"}, -1.0f, -1.0f, -1, {1.0f, 2.0f, -1.0f}, -1},
        RuleCase{"unreadable_value", {":ds,1.0,x,3.0"}, -1.0f, -1.0f, -1, {1.0f, -1.0f, -1.0f}, 1},
        RuleCase{"extra_values_ignored", {":ds,1,2,3,4"}, -1.0f, -1.0f, -1, {1.0f, 2.0f, 3.0f}, 0},
        RuleCase{"slash_after_two", {":ds,1,2,/"}, -1.0f, -1.0f, -1, {1.0f, 2.0f, -1.0f}, 0},
        RuleCase{"trailing_letters", {":ioptx 3"}, -1.0f, -1.0f, 3, kDsKept, 0},
        RuleCase{"capitals", {":IOPT,3"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"leading_blank", {" :iopt,3"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"integer_with_point", {":iopt,1.5"}, -1.0f, -1.0f, -1, kDsKept, 1},
        RuleCase{"no_value", {":iopt"}, -1.0f, -1.0f, -1, kDsKept, -1},
        RuleCase{"good_after_failed", {":iopt,x", ":a1,0.5"}, 0.5f, -1.0f, -1, kDsKept, 0},
        RuleCase{"failed_after_good", {":a1,0.5", ":iopt,x"}, 0.5f, -1.0f, -1, kDsKept, 1},
        RuleCase{
            "unmatched_line_keeps_status", {":iopt,x", "# note"}, -1.0f, -1.0f, -1, kDsKept, 1},
        RuleCase{"repeated_keyword_last_wins", {":a1,1", ":a1,2"}, 2.0f, -1.0f, -1, kDsKept, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionEngine, TextsAreCutToTheirLengthAndQuotesKeepBlanks) {
    EngineRun e({":name,'Big River',a_name_of_twelve"});
    e.run(kPlain);
    EXPECT_EQ(e.at.RIVTYPE(1), "Big River ");
    EXPECT_EQ(e.at.RIVTYPE(2), "a_name_of_");
    EXPECT_EQ(e.rd.JUNK, rt::fixed(":name", params::kJunkLength));
}

TEST(SectionEngine, TwoIndexTargetsFillTheirRowOrColumn) {
    EngineRun e({":h2,1,2,3", ":evap3 4 5 6"});
    e.run(kPlain);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(e.at.H(2, j), static_cast<float>(j));
        EXPECT_EQ(e.at.EVAP(j, 3), static_cast<float>(j + 3));
        EXPECT_EQ(e.at.H(1, j), 0.0f);
    }
}

TEST(SectionEngine, AReadWithoutStatusThatFailsEndsTheRunNamingFileAndLine) {
    EngineRun e({"", ":tton,2.5", ":tton,warm"});
    try {
        e.run(kPlain);
        FAIL() << "the run did not stop";
    } catch (const rt::Stop& stop) {
        EXPECT_NE(stop.text.find("basin\\creek_par.csv line 4"), std::string::npos) << stop.text;
        EXPECT_NE(stop.text.find("warm"), std::string::npos) << stop.text;
    }
    EXPECT_EQ(e.at.tton, 2.5f);
}

TEST(SectionEngine, AReadWithoutStatusLeavesTheSectionStatus) {
    EngineRun e({":iopt,x", ":tton,2.5"});
    e.run(kPlain);
    EXPECT_GT(e.rd.status, 0);
}

// ---- the lines of a section ----

struct RangeCase {
    const char* name;
    std::int32_t start, end;
    float a1;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class SectionLines : public ::testing::TestWithParam<RangeCase> {};

// Lines: 1 ":a1,1", 2 ":a1,2", 3 ":a1,3", 4 ":a1,4".
TEST_P(SectionLines, AreStrictlyBetweenTheMarkers) {
    const RangeCase& c = GetParam();
    EngineRun e({});
    e.rd.LINE.clear();
    for (int k = 1; k <= 4; ++k)
        e.rd.LINE.push_back(rt::fixed(":a1," + std::to_string(k), params::kParLineLength));
    e.rd.nlines = 4;
    e.rd.markers[params::SnowParLine] = c.start;
    e.rd.markers[params::EndSnowParLine] = c.end;
    e.run(kPlain);
    EXPECT_EQ(e.at.a1, c.a1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionLines,
    ::testing::Values(RangeCase{"both", 1, 4, 3.0f}, RangeCase{"no_start", 0, 3, 2.0f},
                      RangeCase{"no_end", 1, 0, -1.0f}, RangeCase{"end_before_start", 3, 1, -1.0f},
                      RangeCase{"adjacent", 2, 3, -1.0f}, RangeCase{"neither", 0, 0, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- reports, hooks, error path ----

std::vector<std::string> g_calls;

void hook_before(ParReader&) {
    g_calls.push_back("before");
}
void hook_keyword(ParReader& rd, const KeywordRow& row) {
    g_calls.push_back(std::string(row.keyword) + " " + std::to_string(rd.status));
}
void hook_after(ParReader&) {
    g_calls.push_back("after");
}
void hook_status(ParReader&) {
    g_calls.push_back("status tested");
}

constexpr Section kFull{
    .start = params::SnowParLine,
    .end = params::EndSnowParLine,
    .keywords = kRows,
    .report_before = params::ReportLine{"Before - line", params::SnowParLine},
    .report_after = params::ReportLine{"After - line ", params::EndSnowParLine},
    .error_line = "error in :Test",
    .stop_text = "Program aborted in read_par_parser @ 999",
    .before_lines = hook_before,
    .after_keyword_line = hook_keyword,
    .after_lines = hook_after,
    .after_status_test = hook_status,
};

TEST(SectionEngine, ReportsAndHooksRunInTheirOrder) {
    g_calls.clear();
    EngineRun e({":iopt,x", "# skipped", ":a1,1"});
    e.rd.status = 7; // left by an earlier section
    e.run(kFull);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"before", ":iopt 1", ":a1, 0", "after", "status tested"}));
    EXPECT_EQ(e.console_lines(), (std::vector<std::string>{free_form("Before - line", 1),
                                                           free_form("After - line ", 5)}));
}

TEST(SectionEngine, AFailedLastStatusLineTakesTheErrorPath) {
    g_calls.clear();
    EngineRun e({":a1,1", ":ds,1"});
    try {
        e.run(kFull);
        FAIL() << "the run did not stop";
    } catch (const rt::Stop& stop) {
        EXPECT_EQ(stop.text, "Program aborted in read_par_parser @ 999");
    }
    EXPECT_EQ(e.console_lines(),
              (std::vector<std::string>{free_form("Before - line", 1),
                                        free_form("After - line ", 4), free_form("error in :Test"),
                                        free_form(), "hit enter to abort the program",
                                        "Program aborted in read_par_parser @ 999"}));
    EXPECT_EQ(g_calls.back(), "after");
}

TEST(SectionEngine, ASectionWithoutErrorLineHasNoStatusTest) {
    g_calls.clear();
    Section s = kFull;
    s.error_line = {};
    EngineRun e({":ds,1"});
    e.run(s);
    EXPECT_EQ(g_calls.back(), "status tested");
}

TEST(SectionEngine, AMissingStartMarkerCanMakeASectionAbsent) {
    g_calls.clear();
    Section s = kFull;
    s.absent_without_start = true;
    EngineRun e({":a1,1"});
    e.rd.markers[params::SnowParLine] = 0;
    EXPECT_FALSE(params::run_section(e.rd, s));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(e.at.a1, -1.0f);
    EXPECT_EQ(e.console.str(), "");

    e.rd.markers[params::SnowParLine] = 1;
    EXPECT_TRUE(params::run_section(e.rd, s));
    EXPECT_EQ(e.at.a1, 1.0f);
}

} // namespace
