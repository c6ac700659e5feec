// Whole runs of the built program on copies of the example basin with empty cells in its
// parameter file. An empty cell before a value beyond those the keyword takes would move every
// later value one cell to the right, so the run stops naming the file, the line and the keyword;
// trailing commas and empty cells among a per-class line's values run as the example does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "examples/example_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using examples_testing::replace_on_line;
using examples_testing::run_example;

const char* const kPar = "basin/example_par.csv";
const std::string kRadiusLine = ":radiusinflce,            7.0,"; // line 28
const std::string kFratioLine = ":fratio,                1.000,"; // line 81, of five values
const std::string kRiverNamesLine = ":RiverClassName,       upland,    lowland,"; // line 45

// An output of the run, but for the minute the run wrote it.
std::string output(const fs::path& file) {
    std::string text = testing_support::read_file(file);
    const std::size_t date = text.find(":CreationDate");
    EXPECT_NE(date, std::string::npos) << file;
    return date == std::string::npos ? text : text.erase(date, text.find('\n', date) - date);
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

// Trailing commas, an empty cell among a per-class line's five values (fratio's default is the
// file's 1.0) and an empty cell after the values a line takes give the example's run.
TEST(ExampleParameterFile, EmptyCellsWithoutAValueBeyondRunAsTheExample) {
    testing_support::TempDir dir;
    const auto plain = run_example("plain", [] {});
    const auto cells = run_example("cells", [] {
        replace_on_line(kPar, 28, kRadiusLine, ":radiusinflce,7.0,,,");
        replace_on_line(kPar, 81, kFratioLine, ":fratio,,");
        replace_on_line(kPar, 45, kRiverNamesLine, ":RiverClassName,upland,lowland,,extra");
    });
    EXPECT_EQ(cells.status, 0) << cells.console;
    EXPECT_EQ(cells.console, plain.console);
    for (const char* file :
         {"radcl/20230612_met.r2c", "radcl/20230704_met.r2c", "radcl/20230822_met.r2c",
          "debug/pluvex_sum.r2c", "model/climate_pcp.r2c"})
        EXPECT_EQ(output(fs::path("cells") / file), output(fs::path("plain") / file)) << file;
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

} // namespace
