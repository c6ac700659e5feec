// The GlobalParameters section: targets, echoes, the line count and both ways a line can fail.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "params/par_test_support.h"

namespace {

using params_testing::free_form;
using params_testing::has_run;
using params_testing::ParRun;

// A file holding only a GlobalParameters section with the given lines.
std::string global_file(const std::string& body) {
    // The body's lines must each end in a newline, or the last one would merge with the end
    // marker.
    return ":GlobalParameters\n" + body + ":EndGlobalParameters\n";
}

std::vector<std::string> section_output(const ParRun& run) {
    std::vector<std::string> lines = run.console_lines();
    // Drop the frame's lines up to the section's report and the later sections' lines after it.
    const auto first =
        std::find(lines.begin(), lines.end(), free_form(rt::fixed(":GlobalParameters", 50)));
    lines.erase(lines.begin(), first + 1);
    const auto last = std::find(lines.begin(), lines.end(), free_form("RoutingParLine - line", 0));
    lines.erase(last, lines.end());
    return lines;
}

TEST(GlobalSection, AbsentSectionChangesNothingAndPrintsItsZeroLine) {
    ParRun run;
    run.write_par("# only a comment\n");
    run.read_sections();
    EXPECT_TRUE(has_run(run.console_lines(), {free_form("GlobalParLine - line", 0),
                                              free_form("EndGlobalParLine - line", 0),
                                              free_form("RoutingParLine - line", 0)}));
    EXPECT_EQ(run.at.rlapse, 0.0f);
    EXPECT_EQ(run.at.radinfl, 1.0e6f);
    EXPECT_EQ(run.at.smoothdist, 0.0f);
    EXPECT_EQ(run.at.parcomment_count, 0) << "no marker, no header comments";
}

// The count of 14 is the 12 body lines plus the two markers. ":a1" reads the same with a comma, a
// comma and blank, or a blank. ":a12" takes only its first value. Some keywords echo without a
// label. ":rlapsedlt" and ":radiusinfluence" print no echo.
TEST(GlobalSection, EchoesEveryValueWithOrWithoutItsLabel) {
    ParRun run;
    run.write_par(global_file(":iopt,1\n:radiusinflce,25.0\n:a1,0.45\n:a1, 0.45\n:a1 0.45\n"
                              ":chnl(1),2.0\n:chnl(2),3.0\n:chnl(5),4.0\n:a12,2.0,5.0\n"
                              ":latitude,49.5\n:rlapsedlt,0.001\n:radiusinfluence,9.0\n"));
    run.read_sections();
    EXPECT_EQ(section_output(run),
              (std::vector<std::string>{
                  free_form("EndGlobalParLine - line", 14), free_form("iopt=", 1), free_form(25.0f),
                  free_form("a1=", 0.45f), free_form("a1=", 0.45f), free_form("a1=", 0.45f),
                  free_form("chnl(1)=", 2.0f), free_form(3.0f), free_form("chnl(5)=", 4.0f),
                  free_form("a12=", 2.0f), free_form(49.5f),
                  free_form("no of lines read in the par file =", 14)}));
    // 25, not 9: the later ":radiusinfluence" line does not match this keyword, so it leaves the
    // value alone.
    EXPECT_EQ(run.at.radinfl, 25.0f);
    EXPECT_EQ(run.at.CHNL(2), 3.0f);
    EXPECT_EQ(run.at.a12, 2.0f);
    // A longer word that begins with a keyword reads as that keyword, unless it is a keyword
    // itself; one that only shares the keyword's first letters is unknown.
    EXPECT_EQ(run.at.lat, 49.5f);
    EXPECT_EQ(run.at.rlapse, 0.0f);
}

// At iopt 0 the values are still echoed, but the line count is not.
TEST(GlobalSection, NoLineCountWithoutEchoLevel) {
    ParRun run;
    run.write_par(global_file(":iopt,0\n:tton,1.0\n"));
    run.read_sections();
    EXPECT_EQ(section_output(run),
              (std::vector<std::string>{free_form("EndGlobalParLine - line", 4),
                                        free_form("iopt=", 0), free_form(1.0f)}));
}

TEST(GlobalSection, AFailedIoptFollowedByAGoodOneStillTakesTheErrorPath) {
    ParRun run;
    run.at.iopt = 0;
    run.write_par(global_file(":iopt,x\n:iopt,0\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 322");
    EXPECT_EQ(run.at.iopt, 0);
    EXPECT_EQ(
        section_output(run),
        (std::vector<std::string>{
            free_form("EndGlobalParLine - line", 4), free_form("iopt=", 0), free_form("iopt=", 0),
            "Error reading basin\\creek_par.csv line 2: item 2 \"x\" cannot be read",
            free_form("error in :GlobalParameters"), free_form(), "hit enter to abort the program",
            "Program aborted in read_par_parser @ 322"}));
}

TEST(GlobalSection, AFailedLastIoptTakesTheErrorPath) {
    ParRun run;
    run.write_par(global_file(":iopt,2\n:iopt,x\n:a2,1.0\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 322");
    EXPECT_EQ(section_output(run),
              (std::vector<std::string>{
                  free_form("EndGlobalParLine - line", 5), free_form("iopt=", 2),
                  free_form("iopt=", 2), free_form("a2=", 1.0f),
                  "Error reading basin\\creek_par.csv line 3: item 2 \"x\" cannot be read",
                  free_form("error in :GlobalParameters"), free_form(),
                  "hit enter to abort the program", "Program aborted in read_par_parser @ 322"}));
}

// name labels the case in test names. line becomes the file's third line. item is a text the stop
// message must contain.
struct FailedReadCase {
    const char* name;
    const char* line;
    const char* item;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const FailedReadCase& c, std::ostream* os) {
    *os << c.name;
}

class GlobalFailedRead : public ::testing::TestWithParam<FailedReadCase> {};

// Unlike a failed ":iopt", these failures stop the run at their own line. The deferred "error in"
// report never appears, and the ":a2" line after them is never echoed.
TEST_P(GlobalFailedRead, EndsTheRunAtOnceNamingFileAndLine) {
    const FailedReadCase& c = GetParam();
    ParRun run;
    run.write_par(global_file(std::string(":iopt,1\n") + c.line + "\n:a2,1.0\n"));
    const std::string stop = run.read_sections_until_stop();
    EXPECT_NE(stop.find("basin\\creek_par.csv line 3"), std::string::npos) << stop;
    EXPECT_NE(stop.find(c.item), std::string::npos) << stop;
    const std::string console = run.console.str();
    EXPECT_EQ(console.find("error in :GlobalParameters"), std::string::npos);
    EXPECT_EQ(console.find("a2="), std::string::npos);
}

// An integer item given a real, a keyword with an empty value (reported as item 2), and a real
// after a blank separator.
INSTANTIATE_TEST_SUITE_P(Cases, GlobalFailedRead,
                         ::testing::Values(FailedReadCase{"itype_real", ":itype,2.5", "2.5"},
                                           FailedReadCase{"a3_no_value", ":a3,", "item 2"},
                                           FailedReadCase{"itrace_real", ":itrace 1.0", "1.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slash keeps the value already held, and the echo shows that kept value.
TEST(GlobalSection, ASlashKeepsTheValueAndEchoesIt) {
    ParRun run;
    run.at.a12 = 0.5f;
    run.write_par(global_file(":a12,/\n"));
    run.read_sections();
    EXPECT_EQ(run.at.a12, 0.5f);
    EXPECT_TRUE(has_run(run.console_lines(), {free_form("a12=", 0.5f)}));
}

} // namespace
