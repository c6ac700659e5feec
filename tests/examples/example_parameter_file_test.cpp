// Whole runs of the built program on copies of the example basin with edits of its parameter
// file. An empty cell before a value beyond those the keyword takes would move every later value
// one cell to the right, so the run stops naming the file, the line and the keyword; values left
// out with none beyond keep what they held, and the console says so; trailing commas run as the
// example does. Longer words read as the keywords they begin with, and an unreadable class count
// is named.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "examples/example_support.h"
#include "support/console_lines.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using examples_testing::expect_normal_ending;
using examples_testing::replace_on_line;
using examples_testing::run_example;

const char* const kPar = "basin/example_par.csv";
const std::string kRadiusLine = ":radiusinflce,            7.0,"; // line 28
const std::string kFratioLine = ":fratio,                1.000,"; // line 81, of five values
const std::string kRiverNamesLine = ":RiverClassName,       upland,    lowland,"; // line 45
const std::string kLatLine = ":lat,                    43.3,";                    // line 35
const std::string kLapseLine = ":rlapse,               0.0005,";                  // line 24
const std::string kSmoothLine = ":smoothdist,              0.3,";                 // line 29
const std::string kClassCountLine = ":LandCoverClasses,          5,";             // line 62

// An output of the run, but for the minute the run wrote it.
std::string output(const fs::path& file) {
    std::string text = testing_support::read_file(file);
    const std::size_t date = text.find(":CreationDate");
    EXPECT_NE(date, std::string::npos) << file;
    return date == std::string::npos ? text : text.erase(date, text.find('\n', date) - date);
}

// Run `run` printed what run `plain` printed, and the one line `warning` beside it.
void expect_console_but_for(const testing_support::ChildResult& run,
                            const testing_support::ChildResult& plain, const std::string& warning) {
    std::vector<std::string> lines = testing_support::split_lines(run.console);
    EXPECT_EQ(std::erase(lines, warning), 1U) << warning << "\nnot once in:\n" << run.console;
    EXPECT_EQ(lines, testing_support::split_lines(plain.console));
}

// Every output of run `a` is that of run `b`, but for the minute each was written.
void expect_same_files(const fs::path& a, const fs::path& b) {
    for (const char* file :
         {"radcl/20230612_met.r2c", "radcl/20230704_met.r2c", "radcl/20230822_met.r2c",
          "debug/pluvex_sum.r2c", "model/climate_pcp.r2c"})
        EXPECT_EQ(output(a / file), output(b / file)) << file;
}

// An empty cell before the radius, the one value its line takes, and before a sixth value of a
// per-class line of five.
TEST(ExampleParameterFile, AnEmptyCellBeforeAValueBeyondThoseTheKeywordTakesStopsTheRun) {
    const struct {
        int line;
        const std::string& written;
        const char* edited;
        const char* stop;
    } cases[] = {
        {28, kRadiusLine, ":radiusinflce,,7.0",
         "Error reading basin\\example_par.csv line 28: value 1 of :radiusinflce is left out by "
         "\",\" before \"7.0\", a value beyond the 1 it takes\n"},
        {81, kFratioLine, ":fratio,,1.000,",
         "Error reading basin\\example_par.csv line 81: value 1 of :fratio is left out by \",\" "
         "before \"1.000\", a value beyond the 5 it takes\n"},
    };
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        const auto run =
            run_example("run", [&] { replace_on_line(kPar, c.line, c.written, c.edited); });
        examples_testing::expect_stop(run, {c.stop}, "run");
    }
}

// Trailing commas and empty cells after the values a line takes give the example's run; an empty
// cell among a per-class line's five values (fratio's default is the file's 1.0) too, but for the
// line that says so.
TEST(ExampleParameterFile, EmptyCellsWithoutAValueBeyondRunAsTheExample) {
    testing_support::TempDir dir;
    const auto plain = run_example("plain", [] {});
    const auto cells = run_example("cells", [] {
        replace_on_line(kPar, 28, kRadiusLine, ":radiusinflce,7.0,,,");
        replace_on_line(kPar, 81, kFratioLine, ":fratio,,");
        replace_on_line(kPar, 45, kRiverNamesLine, ":RiverClassName,upland,lowland,,extra");
    });
    EXPECT_EQ(cells.status, 0) << cells.console;
    expect_console_but_for(cells, plain,
                           " WARNING: basin\\example_par.csv line 81: :fratio leaves out value 1, "
                           "which keeps 1.0");
    expect_same_files("cells", "plain");
}

// A keyword followed by a blank or a tab in place of its comma, or a line with blanks for every
// comma, reads as the line with its commas: the keywords that a longer one begins with too.
TEST(ExampleParameterFile, KeywordsFollowedByABlankOrATabRunAsTheExample) {
    testing_support::TempDir dir;
    const auto plain = run_example("plain");
    const auto edited = run_example("edited", [] {
        replace_on_line(kPar, 8, ":a1,", ":a1\t");
        replace_on_line(kPar, 14, ":a7,                    0.900,", ":a7 0.900");
        replace_on_line(kPar, 64, ":ds,", ":ds ");
        replace_on_line(kPar, 67,
                        ":ak,                    5.000,      8.000,      6.000,     -1.000,      "
                        "0.500,",
                        ":ak 5.000 8.000 6.000 -1.000 0.500");
        replace_on_line(kPar, 85, ":fm,", ":fm\t");
    });
    EXPECT_EQ(edited.status, 0) << edited.console;
    EXPECT_EQ(edited.console, plain.console);
    examples_testing::expect_same_outputs("edited", "plain");
}

// A longer word that begins with a keyword reads as that keyword, as stored files rely on; a
// keyword of another section (`:rlapsedlt`) is passed over in the global section, as a comment is.
TEST(ExampleParameterFile, ALongerWordReadsAsItsKeywordUnlessItIsAKeywordItself) {
    testing_support::TempDir dir;
    const auto lat = run_example("lat", [] { replace_on_line(kPar, 35, kLatLine, ":lat, 47.5,"); });
    const auto latitude = run_example(
        "latitude", [] { replace_on_line(kPar, 35, kLatLine, ":latitude,               47.5,"); });
    expect_normal_ending(latitude);
    EXPECT_EQ(latitude.console, lat.console);
    EXPECT_NE(latitude.console.find("\n 47.5\n"), std::string::npos) << latitude.console;
    expect_same_files("latitude", "lat");

    const auto comment =
        run_example("comment", [] { replace_on_line(kPar, 24, kLapseLine, "# no lapse rate"); });
    const auto limit = run_example(
        "limit", [] { replace_on_line(kPar, 24, kLapseLine, ":rlapsedlt,            0.0005,"); });
    expect_normal_ending(limit);
    EXPECT_EQ(limit.console, comment.console);
    expect_same_files("limit", "comment");
}

// A row whose values an empty cell, `n*` or a slash leaves out keeps what they held, and the
// console says so in one line; the run is that of the values written out, but for that line.
TEST(ExampleParameterFile, ARowThatGivesNoValueKeepsWhatItHeldAndSaysSo) {
    const struct {
        const char* name;
        int line;
        const std::string& written;
        const char* left_out;
        const char* plain; // the values kept, written out
        const char* warning;
    } cases[] = {
        {"radius_cells", 28, kRadiusLine, ":radiusinflce,,,", ":radiusinflce,1000000,",
         ":radiusinflce leaves out value 1, which keeps 1e+06"},
        {"radius_blank_cells", 28, kRadiusLine, ":radiusinflce ,,,", ":radiusinflce,1000000,",
         ":radiusinflce leaves out value 1, which keeps 1e+06"},
        {"radius_slash", 28, kRadiusLine, ":radiusinflce /", ":radiusinflce,1000000,",
         ":radiusinflce leaves out value 1, which keeps 1e+06"},
        {"smoothing_null_repeat", 29, kSmoothLine, ":smoothdist,2*", ":smoothdist,0.0",
         ":smoothdist leaves out value 1, which keeps 0.0"},
        {"lapse_slash", 24, kLapseLine, ":rlapse,/ 0.0005", ":rlapse,0.0",
         ":rlapse leaves out value 1, which keeps 0.0"},
        {"per_class_slash", 81, kFratioLine, ":fratio,                1.000,/",
         ":fratio,                1.000, 1.0,", ":fratio leaves out values 2 to 5, which keep 1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const auto plain =
            run_example("plain", [&] { replace_on_line(kPar, c.line, c.written, c.plain); });
        const auto left_out =
            run_example("left_out", [&] { replace_on_line(kPar, c.line, c.written, c.left_out); });
        expect_normal_ending(left_out);
        expect_console_but_for(left_out, plain,
                               " WARNING: basin\\example_par.csv line " + std::to_string(c.line) +
                                   ": " + c.warning);
        expect_same_files("left_out", "plain");
    }
}

TEST(ExampleParameterFile, TheExampleSaysNothingOfValuesLeftOut) {
    testing_support::TempDir dir;
    const auto run = run_example("run");
    expect_normal_ending(run);
    EXPECT_EQ(run.console.find("WARNING: basin\\example_par.csv"), std::string::npos);
    EXPECT_EQ(run.console.find("leaves out"), std::string::npos);
}

// A class count that cannot be read stops with the lines of a count that does not match, after a
// line naming the file, the line and the text read.
TEST(ExampleParameterFile, AClassCountThatCannotBeReadIsNamed) {
    testing_support::TempDir dir;
    const auto run = run_example("run", [] {
        replace_on_line(kPar, 62, kClassCountLine, ":LandCoverClasses,        abc,");
    });
    examples_testing::expect_stop(
        run,
        {"Error reading basin\\example_par.csv line 62: item 2 \"abc\" cannot be read\n",
         " WARNING:\n", " no of land cover classes in this par file\n", " classcount parfile= 0\n",
         " does not match\n", " the number in the shd file\n", " classcount shd file= 5\n",
         " please check\n", "\n", "Hit enter to abort\n",
         "progran aborted in write_par_10 @ 348\n"},
        "run");
}

} // namespace
