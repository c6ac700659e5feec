// The keyword-line rules of every section: matching, free-form reading from memory, the
// section status, the lines of a section, its reports, hooks and error path.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "params/par_tables.h"
#include "params/par_test_support.h"
#include "params/section_engine.h"
#include "support/stop_of.h"

namespace {

using params::Extent;
using params::KeywordRow;
using params::ParReader;
using params::ReadMode;
using params::Section;
using params_testing::free_form;
using params_testing::ParRun;
using AT = toolkit::AreaTalveros;

// Keywords that end in a comma match only when a comma, blank, tab or slash follows them, so
// ":a10" never reads as ":a1,". A keyword without a comma also takes a longer word, so ":ioptx"
// reads as ":iopt". The extent sets how many values a row takes: one for One, 3 for Classes and 2
// for Rivers in EngineRun's watershed. The :tton row reads without touching the section status.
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
    // Built before the constructor body runs, so the lines and markers the constructor adds go
    // into a reader that already exists.
    ParReader rd{io, at, params_testing::kParUnit, params_testing::kParSlot};

    explicit EngineRun(const std::vector<std::string>& body) {
        set_watershed(3, 2, 2, 2);
        // Comes before the sentinels, because DS has to be allocated before DS(j) can be written.
        params::allocate_parameter_tables(io, at);
        at.a1 = -1.0f;
        at.a10 = -1.0f;
        at.iopt = -1;
        for (int j = 1; j <= 3; ++j)
            at.DS(j) = -1.0f;
        add_line(":SnowParameters");
        for (const std::string& line : body)
            add_line(line);
        add_line(":EndSnowParameters");
        rd.nlines = static_cast<std::int32_t>(rd.LINE.size());
        rd.markers[params::SnowParLine] = 1;
        rd.markers[params::EndSnowParLine] = rd.nlines;
    }

    // A line of the file as the loader keeps it.
    void add_line(const std::string& line) {
        // The line is kept padded to the loader's fixed length. Its stored length is capped at
        // that size, so a longer line is cut rather than overrun.
        rd.LINE.push_back(rt::fixed(line, params::kParLineLength));
        rd.line_lengths.push_back(std::min(line.size(), params::kParLineLength));
    }

    void run(const Section& s) { params::run_section(rd, s); }
    // Runs the section and returns its stop text, or "" when it did not stop.
    std::string run_until_stop(const Section& s) {
        try {
            run(s);
        } catch (const rt::Stop& stop) {
            return stop.text;
        }
        return "";
    }
};

// No reports, hooks or error line, so a section in error stops with the text of its failed read
// instead of taking the error path.
constexpr Section kPlain{
    .start = params::SnowParLine, .end = params::EndSnowParLine, .keywords = kRows};

// ---- one table of keyword-rule cases ----

struct RuleCase {
    // Used as the test name by PrintTo and by the name generator.
    const char* name;
    std::vector<std::string> body;
    float a1, a10;
    std::int32_t iopt;
    std::vector<float> ds;
    // From the cases below: negative when a line runs out of data before all its values, positive
    // when a value cannot be read, and zero when neither happens.
    int status_sign; // sign of the section status after the lines
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class KeywordRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(KeywordRules, MatchReadAndStatus) {
    const RuleCase& c = GetParam();
    EngineRun e(c.body);
    // Without an error line of its own, a section in error stops with its failed read.
    const std::string stop = e.run_until_stop(kPlain);
    // A nonzero status must stop the run with "Error reading", and a zero status must let it run
    // through with an empty stop text.
    EXPECT_EQ(stop.starts_with("Error reading basin\\creek_par.csv line "), c.status_sign != 0)
        << stop;
    EXPECT_EQ(e.at.a1, c.a1);
    EXPECT_EQ(e.at.a10, c.a10);
    EXPECT_EQ(e.at.iopt, c.iopt);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(e.at.DS(j), c.ds[j - 1]) << "class " << j;
    // (x > 0) - (x < 0) reduces the status to -1, 0 or 1. For example, a status of 7 gives 1 - 0 =
    // 1.
    EXPECT_EQ((e.rd.status > 0) - (e.rd.status < 0), c.status_sign);
}

// Every class keeps the sentinel it was given in the constructor.
const std::vector<float> kDsKept = {-1.0f, -1.0f, -1.0f};

// Worth noting among the cases: on an unreadable value, the values before it are kept and the rest
// of the line is lost, as in {1, -1, -1}. Values past a keyword's count are dropped. A later good
// line does not clear a positive status, and an unmatched line leaves the status as it was. When a
// keyword repeats, the last line wins. ":ds,,2*5" is no error, because the repeat of two ends
// exactly at class 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordRules,
    ::testing::Values(
        RuleCase{"comma_then_value", {":a1,0.45"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"comma_blank_value", {":a1, 0.45"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"blank_in_place_of_comma", {":a1 0.45"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"tab_in_place_of_comma", {":a1\t0.45"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"blank_then_comma", {":a1 ,0.45"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"a10_is_not_a1", {":a10,3.0"}, -1.0f, 3.0f, -1, kDsKept, 0},
        RuleCase{"a10_with_a_blank_is_not_a1", {":a10 3.0"}, -1.0f, 3.0f, -1, kDsKept, 0},
        RuleCase{"a10_with_a_tab_is_not_a1", {":a10\t3.0"}, -1.0f, 3.0f, -1, kDsKept, 0},
        RuleCase{"class_values_after_blanks", {":ds 1.0 2.0 3.0"}, -1.0f, -1.0f, -1, {1, 2, 3}, 0},
        RuleCase{"keyword_glued_to_a_value", {":ds1,2,3,4"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"slash_right_after_keyword", {":iopt/ 3"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"keyword_alone_has_no_value", {":a1"}, -1.0f, -1.0f, -1, kDsKept, -1},
        RuleCase{"null_item", {":a1,,"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"slash", {":a1,/ 0.45"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"null_then_slash_then_value", {":a1,, / 0.45"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"trailing_commas", {":a1,0.45,,,"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"trailing_null_repeat", {":a1,0.45,3*"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"value_beyond_without_null", {":a1,0.45,,7"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"repeat_past_the_value", {":a1,2*0.45"}, 0.45f, -1.0f, -1, kDsKept, 0},
        RuleCase{"null_among_class_values", {":ds,1,,3"}, -1.0f, -1.0f, -1, {1, -1, 3}, 0},
        RuleCase{
            "null_repeat_among_class_values", {":ds, 1* 2  3,,,"}, -1.0f, -1.0f, -1, {-1, 2, 3}, 0},
        RuleCase{"null_then_repeat_to_the_last", {":ds,,2*5"}, -1.0f, -1.0f, -1, {-1, 5, 5}, 0},
        RuleCase{
            "null_then_slash_in_class_values", {":ds,1,,/,4"}, -1.0f, -1.0f, -1, {1, -1, -1}, 0},
        RuleCase{"tabs_separate", {":ds,\t1\t\t2\t3\t,"}, -1.0f, -1.0f, -1, {1, 2, 3}, 0},
        RuleCase{"too_few_values", {":ds,1.0,2.0"}, -1.0f, -1.0f, -1, {1.0f, 2.0f, -1.0f}, -1},
        RuleCase{"unreadable_value", {":ds,1.0,x,3.0"}, -1.0f, -1.0f, -1, {1.0f, -1.0f, -1.0f}, 1},
        RuleCase{"extra_values_ignored", {":ds,1,2,3,4"}, -1.0f, -1.0f, -1, {1.0f, 2.0f, 3.0f}, 0},
        RuleCase{"slash_after_two", {":ds,1,2,/"}, -1.0f, -1.0f, -1, {1.0f, 2.0f, -1.0f}, 0},
        RuleCase{"longer_word_reads_as_its_keyword", {":ioptx 3"}, -1.0f, -1.0f, 3, kDsKept, 0},
        RuleCase{
            "keyword_with_comma_takes_no_longer_word", {":a1x 3"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"slash_right_after_keyword_with_comma", {":a1/ 3"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"capitals", {":IOPT,3"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"leading_blank", {" :iopt,3"}, -1.0f, -1.0f, -1, kDsKept, 0},
        RuleCase{"integer_with_point", {":iopt,1.5"}, -1.0f, -1.0f, -1, kDsKept, 1},
        RuleCase{"no_value", {":iopt"}, -1.0f, -1.0f, -1, kDsKept, -1},
        RuleCase{"good_after_failed", {":iopt,x", ":a1,0.5"}, 0.5f, -1.0f, -1, kDsKept, 1},
        RuleCase{"failed_after_good", {":a1,0.5", ":iopt,x"}, 0.5f, -1.0f, -1, kDsKept, 1},
        RuleCase{
            "unmatched_line_keeps_status", {":iopt,x", "# note"}, -1.0f, -1.0f, -1, kDsKept, 1},
        RuleCase{"repeated_keyword_last_wins", {":a1,1", ":a1,2"}, 2.0f, -1.0f, -1, kDsKept, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The quotes keep the blank inside "Big River". The unquoted twelve-letter name is cut to ten.
// JUNK is left holding the keyword of the last matched line, padded to kJunkLength.
TEST(SectionEngine, TextsAreCutToTheirLengthAndQuotesKeepBlanks) {
    EngineRun e({":name,'Big River',a_name_of_twelve"});
    e.run(kPlain);
    EXPECT_EQ(e.at.RIVTYPE(1), "Big River ");
    EXPECT_EQ(e.at.RIVTYPE(2), "a_name_of_");
    EXPECT_EQ(e.rd.JUNK, rt::fixed(":name", params::kJunkLength));
}

// row_element fills row 2 of H across the classes and column_element fills column 3 of EVAP. So
// EVAP(j, 3) gets 4, 5, 6 while row 1 of H keeps its allocated zeros.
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

// The :tton read succeeds, but it does not reset the positive status that ":iopt,x" left, so the
// section still ends in error.
TEST(SectionEngine, AReadWithoutStatusLeavesTheSectionStatus) {
    EngineRun e({":iopt,x", ":tton,2.5"});
    e.run_until_stop(kPlain);
    EXPECT_GT(e.rd.status, 0);
    EXPECT_EQ(e.at.tton, 2.5f);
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
    e.rd.line_lengths.clear();
    for (int k = 1; k <= 4; ++k)
        e.add_line(":a1," + std::to_string(k));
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

// Each hook appends to g_calls, so a test can compare the order of the calls. Every test clears
// the list before it runs.
void hook_before(ParReader&) {
    g_calls.push_back("before");
}
// Records the matched keyword and the status right after its line, so the list shows the status as
// each line leaves it.
void hook_keyword(ParReader& rd, const KeywordRow& row) {
    g_calls.push_back(std::string(row.keyword) + " " + std::to_string(rd.status));
}
void hook_after(ParReader&) {
    g_calls.push_back("after");
}
void hook_status(ParReader&) {
    g_calls.push_back("status tested");
}

// report_before prints with the line of the start marker and report_after with the line of the end
// marker. The error line and stop text take the place of the failed read's own stop.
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
    EngineRun e({":iopt,3", "# skipped", ":a1,1"});
    e.rd.status = 7; // left by an earlier section
    e.run(kFull);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"before", ":iopt 0", ":a1, 0", "after", "status tested"}));
    EXPECT_EQ(e.console_lines(), (std::vector<std::string>{free_form("Before - line", 1),
                                                           free_form("After - line ", 5)}));
}

// ":ds,1" runs out of data on the last line, so its negative status leads to the error path. The
// after-lines hook has still run, but the status-test hook has not.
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
              (std::vector<std::string>{
                  free_form("Before - line", 1), free_form("After - line ", 4),
                  "Error reading basin\\creek_par.csv line 3: end of data before item 3",
                  free_form("error in :Test"), free_form(), "hit enter to abort the program",
                  "Program aborted in read_par_parser @ 999"}));
    EXPECT_EQ(g_calls.back(), "after");
}

// With no error line, a clean section reaches the status-test hook. A failed one stops with the
// failed read's own text, after the after-lines hook and with no pause. The good :a1 line after
// the failure changes neither the stop nor the line it names.
TEST(SectionEngine, ASectionWithoutErrorLineStopsWithItsFailedRead) {
    g_calls.clear();
    Section s = kFull;
    s.error_line = {};
    EngineRun clean({":ds,1,2,3"});
    clean.run(s);
    EXPECT_EQ(g_calls.back(), "status tested");

    g_calls.clear();
    EngineRun e({":ds,1", ":a1,1"});
    EXPECT_EQ(testing_support::stop_of([&] { e.run(s); }),
              "Error reading basin\\creek_par.csv line 2: end of data before item 3");
    EXPECT_EQ(g_calls.back(), "after");
    EXPECT_EQ(e.console_lines().back(),
              "Error reading basin\\creek_par.csv line 2: end of data before item 3");
    EXPECT_EQ(e.console.str().find("hit enter"), std::string::npos);
}

// With absent_without_start set and the start marker at 0, run_section returns false before any
// hook, report or read. Once the marker is back, the same section runs and returns true.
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

// ---- a value left out before a value beyond those a keyword takes ----

struct LeftOutCase {
    const char* name;
    std::string line;
    // The text that follows the prefix naming file and line, as the stop text must end.
    std::string stop; // after "Error reading basin\creek_par.csv line 2: "
};

void PrintTo(const LeftOutCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftOutBeforeValue : public ::testing::TestWithParam<LeftOutCase> {};

// The line's values would stand one cell to the right of where they belong: the run stops at
// the line, with or without a status, before anything later is read.
TEST_P(LeftOutBeforeValue, StopsNamingFileLineAndKeyword) {
    const LeftOutCase& c = GetParam();
    EngineRun e({c.line, ":a10,3"});
    EXPECT_EQ(e.run_until_stop(kFull), "Error reading basin\\creek_par.csv line 2: " + c.stop);
    EXPECT_EQ(e.at.a10, -1.0f);
    EXPECT_EQ(e.console.str().find("hit enter"), std::string::npos);
}

// Builds the stop text for a one-value :a1 line from the token that left the value out and the
// first token beyond it.
LeftOutCase one_value(const char* name, const std::string& line, const std::string& by,
                      const std::string& further) {
    return {name, line,
            "value 1 of :a1 is left out by \"" + by + "\" before \"" + further +
                "\", a value beyond the 1 it takes"};
}

// Anything beyond the count counts as a further value: a quoted number, a repeat such as "2*0.45",
// or a word such as "#". For ":ds, 1 2* 4", the 2* covers values 2 and 3, so "4" is the fourth
// value. For ":ds,,1,2*5", the repeat would run past class 3. Commas inside quotes are not cells,
// so in ":name,'a,,b',,c" the empty cell is value 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftOutBeforeValue,
    ::testing::Values(
        one_value("empty_cell", ":a1,,0.45", ",", "0.45"),
        one_value("blank_cell", ":a1, ,0.45", ",", "0.45"),
        one_value("tab_cell", ":a1,\t,0.45", ",", "0.45"),
        one_value("blanks_around_commas", ":a1, , , 0.45", ",", "0.45"),
        one_value("null_repeat_of_one", ":a1,1*,0.45", "1*", "0.45"),
        one_value("null_repeat_of_two", ":a1,2*,0.45", "2*", "0.45"),
        one_value("null_repeat_then_blank", ":a1, 1* 0.45", "1*", "0.45"),
        one_value("value_before_a_slash", ":a1,,0.45 / a note", ",", "0.45"),
        one_value("quoted_value", ":a1,,'0.45'", ",", "'0.45'"),
        one_value("word_after_the_cells", ":a1,,,,# note", ",", "#"),
        one_value("repeat_value", ":a1,,2*0.45", ",", "2*0.45"),
        one_value("blank_after_keyword", ":a1 ,,0.45", ",", "0.45"),
        one_value("tab_after_keyword", ":a1\t1*\t0.45", "1*", "0.45"),
        LeftOutCase{"blank_separated", ":a10 1* 3",
                    "value 1 of :a10 is left out by \"1*\" before \"3\", a value beyond the 1 it "
                    "takes"},
        LeftOutCase{"status_read", ":iopt,,3",
                    "value 1 of :iopt is left out by \",\" before \"3\", a value beyond the 1 it "
                    "takes"},
        LeftOutCase{"read_without_status", ":tton,,2.5",
                    "value 1 of :tton is left out by \",\" before \"2.5\", a value beyond the 1 "
                    "it takes"},
        LeftOutCase{"class_values", ":ds,1,,3,4",
                    "value 2 of :ds is left out by \",\" before \"4\", a value beyond the 3 it "
                    "takes"},
        LeftOutCase{"class_values_null_repeat", ":ds, 1 2* 4",
                    "value 2 of :ds is left out by \"2*\" before \"4\", a value beyond the 3 it "
                    "takes"},
        LeftOutCase{"class_values_repeat_past_the_last", ":ds,,1,2*5",
                    "value 1 of :ds is left out by \",\" before \"2*5\", a value beyond the 3 "
                    "it takes"},
        LeftOutCase{"river_names", ":name,,upland,lowland",
                    "value 1 of :name is left out by \",\" before \"lowland\", a value beyond "
                    "the 2 it takes"},
        LeftOutCase{"quoted_names_with_commas", ":name,'a,,b',,c",
                    "value 2 of :name is left out by \",\" before \"c\", a value beyond the 2 it "
                    "takes"}),
    [](const auto& info) { return std::string(info.param.name); });

// The commas inside the quotes are neither empty cells nor separators. The trailing comma after
// both names needs no further value.
TEST(SectionEngine, QuotedCommasAreNoEmptyCells) {
    EngineRun e({":name,'a,,b','c, ,d',"});
    e.run(kPlain);
    EXPECT_EQ(e.at.RIVTYPE(1), rt::fixed("a,,b", 10));
    EXPECT_EQ(e.at.RIVTYPE(2), rt::fixed("c, ,d", 10));
}

// ---- values left out with no value beyond them ----

struct KeptCase {
    const char* name;
    std::vector<std::string> body;
    // Compared after that prefix. The empty string means no warning line at all.
    std::string warning; // after "WARNING: basin\creek_par.csv line N: ", "" for none
    // kept() always passes 2, the line of a single-line body.
    std::int32_t line = 0;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class ValuesLeftOut : public ::testing::TestWithParam<KeptCase> {};

// A value that an empty cell, `n*` or a slash leaves out keeps what it held, and the console says
// so in one line naming the file, the line, the keyword, the values and what they keep. Cells
// beyond the values a keyword takes stay silent.
TEST_P(ValuesLeftOut, KeepWhatTheyHeldAndSaySo) {
    const KeptCase& c = GetParam();
    EngineRun e(c.body);
    e.at.tton = 2.5f;
    e.at.RIVTYPE(1) = rt::fixed("upland", 10);
    EXPECT_EQ(e.run_until_stop(kPlain), "");
    std::vector<std::string> warnings;
    for (const std::string& line : e.console_lines())
        if (line.starts_with(" WARNING"))
            warnings.push_back(line);
    if (c.warning.empty()) {
        // The message after << is built only when the check fails, and then warnings is not empty,
        // so front() has an element to return.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        return;
    }
    EXPECT_EQ(warnings,
              (std::vector<std::string>{free_form("WARNING: basin\\creek_par.csv line " +
                                                  std::to_string(c.line) + ": " + c.warning)}));
}

KeptCase kept(const char* name, const std::string& line, const std::string& warning) {
    return {name, {line}, warning, 2};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValuesLeftOut,
    ::testing::Values(
        kept("empty_cells", ":a1,,,", ":a1 leaves out value 1, which keeps -1.0"),
        kept("blank_then_empty_cells", ":a1 ,,,", ":a1 leaves out value 1, which keeps -1.0"),
        kept("blank_cell", ":a1, ,", ":a1 leaves out value 1, which keeps -1.0"),
        kept("blank_then_slash", ":a1 /", ":a1 leaves out value 1, which keeps -1.0"),
        kept("slash_then_note", ":a1,/ 0.45", ":a1 leaves out value 1, which keeps -1.0"),
        kept("slash_glued_to_keyword", ":a1/", ":a1 leaves out value 1, which keeps -1.0"),
        kept("null_repeat", ":a1,1*", ":a1 leaves out value 1, which keeps -1.0"),
        kept("null_repeat_past_the_value", ":a1 2*", ":a1 leaves out value 1, which keeps -1.0"),
        kept("longer_word", ":a10x,,", ":a10 leaves out value 1, which keeps -1.0"),
        kept("integer", ":iopt,,", ":iopt leaves out value 1, which keeps -1"),
        kept("read_without_status", ":tton,,", ":tton leaves out value 1, which keeps 2.5"),
        kept("value_then_empty_cells", ":a1,0.45,,,", ""),
        kept("value_then_null_repeat", ":a1,0.45,3*", ""),
        kept("value_then_slash", ":a1,0.45/", ""), kept("every_class_given", ":ds,1,2,3,,,", ""),
        kept("quoted_commas", ":name,'a,,b','c, ,d',", ""),
        kept("one_class", ":ds,1,,3", ":ds leaves out value 2, which keeps -1.0"),
        kept("two_classes", ":ds,,,3", ":ds leaves out values 1 to 2, which keep -1.0"),
        kept("slash_after_one", ":ds,1,/", ":ds leaves out values 2 to 3, which keep -1.0"),
        kept("empty_cell_then_slash", ":ds,1,,/,4",
             ":ds leaves out values 2 to 3, which keep -1.0"),
        kept("null_repeat_of_every_class", ":ds, 3*",
             ":ds leaves out values 1 to 3, which keep -1.0"),
        kept("null_repeat_cut_at_the_last", ":ds,1,2,2*",
             ":ds leaves out value 3, which keeps -1.0"),
        kept("apart", ":ds,1*,2,1*",
             ":ds leaves out value 1, which keeps -1.0, and value 3, which keeps -1.0"),
        kept("null_then_repeat_to_the_last", ":ds,,2*5",
             ":ds leaves out value 1, which keeps -1.0"),
        kept("text", ":name,,lowland", ":name leaves out value 1, which keeps \"upland\""),
        kept("text_never_given", ":name,upland,,", ":name leaves out value 2, which keeps \"\""),
        KeptCase{"runs_that_keep_the_same",
                 {":ds,1,2,2", ":ds,,,/"},
                 ":ds leaves out value 1, which keeps 1.0, and values 2 to 3, which keep 2.0",
                 3},
        KeptCase{"a_later_line_gives_them",
                 {":ds,,,3", ":ds,1,2,3"},
                 ":ds leaves out values 1 to 2, which keep -1.0",
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A line whose read fails says so, and nothing of what it left out.
TEST(SectionEngine, AFailedReadSaysNothingOfValuesLeftOut) {
    // Items are counted with the keyword as item 1, so "1" is item 2, the empty cell is item 3 and
    // "x" is item 4. Once the read fails, value 2, which the empty cell left out, draws no
    // warning.
    EngineRun e({":ds,1,,x"});
    EXPECT_EQ(e.run_until_stop(kPlain),
              "Error reading basin\\creek_par.csv line 2: item 4 \"x\" cannot be read");
    EXPECT_EQ(e.console.str().find("WARNING"), std::string::npos);
}

// ---- a failed read in a whole section of a parameter file ----

struct FailedReadCase {
    const char* name;
    std::string file;
    const char* stop;                 // "" when the file reads through
    // Must appear in the console in this order with nothing between them, and the stop text is the
    // last of them.
    std::vector<std::string> console; // consecutive console lines, the stop text last
    // Checks the values the file left behind, after the stop has been caught.
    void (*values)(const AT& at);
};

void PrintTo(const FailedReadCase& c, std::ostream* os) {
    *os << c.name;
}

// The console lines from a section's end report to its stop text.
std::vector<std::string> error_path(const std::string& report, const std::string& failure,
                                    const std::string& error_line, const std::string& stop) {
    // The error line and the blank line go through free_form. The failure, the pause prompt and
    // the stop text are compared as exact lines.
    return {report, failure, free_form(error_line), free_form(), "hit enter to abort the program",
            stop};
}

class FailedReads : public ::testing::TestWithParam<FailedReadCase> {};

// Even when two lines fail, the console holds exactly one "Error reading" line, and none when the
// file reads through.
TEST_P(FailedReads, StopAtTheSectionsStatusTestNamingTheFirstFailedLine) {
    const FailedReadCase& c = GetParam();
    ParRun run;
    run.write_par(c.file);
    EXPECT_EQ(run.read_sections_until_stop(), c.stop);
    const std::vector<std::string> lines = run.console_lines();
    EXPECT_TRUE(params_testing::has_run(lines, c.console)) << run.console.str();
    const auto failures = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Error reading");
    });
    EXPECT_EQ(failures, *c.stop == '\0' ? 0 : 1);
    c.values(run.at);
}

using params_testing::section_text;

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedReads,
    ::testing::Values(
        FailedReadCase{
            "unreadable_value_then_good_last_line",
            section_text("HydrologicalParam", ":LandCoverClasses,5\n:ds,1.0, abc, 3.0,4.0,5.0\n"
                                              ":rec,0.3,0.2,0.1,0.5,0.05\n"),
            "Program aborted in read_par_parser @ 401",
            error_path(free_form("EndHydrologicalParLine - line ", 5),
                       "Error reading basin\\creek_par.csv line 3: item 3 \"abc\" cannot be read",
                       "error in :HydrologicalParameters",
                       "Program aborted in read_par_parser @ 401"),
            [](const AT& at) {
                EXPECT_EQ(at.DS(1), 1.0f);
                EXPECT_EQ(at.DS(2), 0.0f);
                EXPECT_EQ(at.DS(5), 0.0f) << "the rest of the line is lost";
                EXPECT_EQ(at.REC(5), 0.05f) << "the later line is still read";
            }},
        FailedReadCase{
            "misspelt_exponent_then_good_last_line",
            section_text("RoutingParameters", ":flz,1.0E-05,2.0E-O5\n:pwr,2.0,2.5\n"),
            "Program aborted in read_par_parser @ 356",
            error_path(
                free_form("EndRoutingParLine - line", 4),
                "Error reading basin\\creek_par.csv line 2: item 3 \"2.0E-O5\" cannot be read",
                "error in :RoutingParameters", "Program aborted in read_par_parser @ 356"),
            [](const AT& at) {
                EXPECT_EQ(at.FLZ_O(1), 1.0E-05f);
                EXPECT_EQ(at.FLZ_O(2), 0.0f);
                EXPECT_EQ(at.PWR_O(2), 2.5f);
            }},
        FailedReadCase{
            "number_beyond_float_then_good_last_line",
            section_text("GlobalSnowParLimits", ":gladjusthgh,1e39\n:gladjustlow,0.5\n"),
            "Program aborted in read_par_parser @ 720",
            error_path(free_form("EndGlobalSnowParLimitsLine - line ", 4),
                       "Error reading basin\\creek_par.csv line 2: item 2 \"1e39\" cannot be read",
                       "error in GlobalSnowParLinmits", "Program aborted in read_par_parser @ 720"),
            [](const AT& at) {
                // 1e39 is beyond the range of a float, so the read fails and the value stays 0.
                // The next line is still read.
                EXPECT_EQ(at.gladjusthgh, 0.0f);
                EXPECT_EQ(at.gladjustlow, 0.5f);
            }},
        FailedReadCase{
            "the_first_of_two_failed_lines_is_named",
            section_text("MonthlyEvap", ":Montly_ET_Jan,1,nan,3,4,5\n:Montly_ET_Feb,1,2\n"
                                        ":Montly_ET_Mar,1,2,3,4,5\n"),
            "Program aborted in read_par_parser @ 593",
            error_path(free_form("EndMonthlyEvapParLine - line ", 5),
                       "Error reading basin\\creek_par.csv line 2: item 3 \"nan\" cannot be read",
                       "error in :MonthlyEvaporatioTabble",
                       "Program aborted in read_par_parser @ 593"),
            [](const AT& at) {
                EXPECT_EQ(at.EVAP(2, 1), 0.0f);
                EXPECT_EQ(at.EVAP(2, 2), 2.0f);
                EXPECT_EQ(at.EVAP(3, 2), 0.0f);
                EXPECT_EQ(at.EVAP(5, 3), 5.0f);
            }},
        FailedReadCase{
            "short_last_line", section_text("SnowParameters", ":fm,1,1,1,1,1\n:base,-1,-1\n"),
            "Program aborted in read_par_parser @ 436",
            error_path(free_form("Passed EndSnowParLine - line ", 4),
                       "Error reading basin\\creek_par.csv line 3: end of data before item 4",
                       "error in :SnowParameters", "Program aborted in read_par_parser @ 436"),
            [](const AT& at) {
                // Only the last line is short: BASE(2) gets its value before the data ends and
                // BASE(3) keeps its zero.
                EXPECT_EQ(at.BASE(2), -1.0f);
                EXPECT_EQ(at.BASE(3), 0.0f);
            }},
        // The API limits have no error path: the failed read is the stop, without a pause.
        FailedReadCase{"unreadable_api_limit",
                       section_text("APILimits", ":a5low, xyz,\n:a5hgh,0.99\n") +
                           section_text("HydrologicalParLimits", ":akhgh,1,2,3,4,5\n"),
                       "Error reading basin\\creek_par.csv line 2: item 2 \"xyz\" cannot be read",
                       {free_form("EndAPILimitsLine - line ", 4),
                        "Error reading basin\\creek_par.csv line 2: item 2 \"xyz\" cannot be read"},
                       [](const AT& at) {
                           EXPECT_EQ(at.a5low, 0.0f);
                           EXPECT_EQ(at.a5hgh, 0.99f);
                           EXPECT_EQ(at.AKHGH(5), 0.0f) << "the next section is not read";
                       }},
        FailedReadCase{"nulls_and_trailing_commas_are_no_failure",
                       section_text("HydrologicalParam",
                                    ":LandCoverClasses,5\n:ds,9,9,9,9,9\n"
                                    ":ds,1.0,,3.0,,5.0,,,,\n:rec,2*,0.1,0.5,0.05,\n"),
                       "",
                       {free_form("EndHydrologicalParLine - line ", 6)},
                       [](const AT& at) {
                           // The empty cells keep the 9s of the earlier :ds line, and the four
                           // trailing commas beyond the fifth class are silent.
                           EXPECT_EQ(at.DS(1), 1.0f);
                           EXPECT_EQ(at.DS(2), 9.0f);
                           EXPECT_EQ(at.DS(4), 9.0f);
                           EXPECT_EQ(at.DS(5), 5.0f);
                           // The 2* leaves REC(1) and REC(2) at their allocated zero. The values
                           // that follow fill classes 3 to 5, and the trailing comma after the
                           // fifth value is silent.
                           EXPECT_EQ(at.REC(2), 0.0f);
                           EXPECT_EQ(at.REC(3), 0.1f);
                       }},
        FailedReadCase{"nulls_and_a_slash_in_the_api_limits_are_no_failure",
                       section_text("APILimits", ":a5dlt,0.01,,,\n:a5low,/\n:a5hgh,,\n"),
                       "",
                       {free_form("EndAPILimitsLine - line ", 5),
                        free_form("EndHydrologicalParLimitsLine - line ", 0)},
                       [](const AT& at) {
                           EXPECT_EQ(at.a5dlt, 0.01f);
                           EXPECT_EQ(at.a5low, 0.0f);
                           EXPECT_EQ(at.a5hgh, 0.0f);
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
