// The RoutingParameters section: the river-class count check, the names and the routing tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/par_test_support.h"

namespace {

using params_testing::free_form;
using params_testing::has_run;
using params_testing::ParRun;
using params_testing::section_text;

std::string routing_file(const std::string& body) {
    return section_text("RoutingParameters", body);
}

// Three river classes rather than the two of the plain run, so a :pwr line with two values runs
// out of data: the keyword is item 1 and the third value would be item 4.
struct ThreeRivers : ParRun {
    ThreeRivers() { set_watershed(5, 3, 6, 5); }
};

TEST(RoutingSection, AbsentSectionReportsZeroAndLeavesTheCountAlone) {
    ParRun run;
    run.write_par("");
    run.read_sections();
    EXPECT_TRUE(has_run(run.console_lines(), {free_form("RoutingParLine - line", 0),
                                              free_form("EndRoutingParLine - line", 0),
                                              free_form("HydrologicalParLine - line ", 0)}));
    EXPECT_EQ(run.at.nrvr_par, 0);
    EXPECT_EQ(run.at.FLZ_O(1), 0.0f);
}

TEST(RoutingSection, ReadsTheTablesWithTheWatershedCount) {
    ParRun run;
    run.write_par(routing_file(":flz,0.1,0.2,0.3\n:RiverClassName,'two words',next,last\n"
                               ":pwrx 1.5 2.5\n:Theta,9,9\n :kcond,9,9\n:rlake,1,/\n"
                               ":RiverClasses,2\n:widep 12.0,,\n:widep,,3.0\n"));
    run.read_sections();
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.FLZ_O(1), 0.1f);
    EXPECT_EQ(at.FLZ_O(2), 0.2f);
    // Names are padded with blanks to ten characters, so the nine of the quoted "two words" gain
    // one blank.
    EXPECT_EQ(at.RIVTYPE(1), "two words ");
    EXPECT_EQ(at.RIVTYPE(2), "next      ");
    EXPECT_EQ(at.PWR_O(2), 2.5f) << "a longer word reads as the keyword it begins with";
    EXPECT_EQ(at.THETA_O(1), 0.0f) << "capitals are not a keyword";
    EXPECT_EQ(at.KCOND_O(1), 0.0f) << "a blank before the colon is not a keyword";
    EXPECT_EQ(at.RLAKE_O(1), 1.0f);
    EXPECT_EQ(at.WIDEP_O(1), 12.0f) << "a null item keeps the value";
    EXPECT_EQ(at.WIDEP_O(2), 3.0f) << "the later line gives the value the first left out";
    EXPECT_EQ(at.nrvr_par, 2);
    const std::vector<std::string> lines = run.console_lines();
    EXPECT_TRUE(has_run(
        lines,
        {free_form("RoutingParLine - line", 1),
         free_form("WARNING: basin\\creek_par.csv line 7: :rlake leaves out value 2, which keeps "
                   "0.0"),
         free_form(":RiverClasses", 2),
         free_form("WARNING: basin\\creek_par.csv line 9: :widep leaves out value 2, which keeps "
                   "0.0"),
         free_form("WARNING: basin\\creek_par.csv line 10: :widep leaves out value 1, which keeps "
                   "12.0"),
         free_form("EndRoutingParLine - line", 11)}));
}

// "upland_rivers" is cut to its first ten characters. The blank splits "two" from "words", and
// "words" falls beyond the two river classes, so it is dropped.
TEST(RoutingSection, NamesAreCutToTenAndAnUnquotedBlankSplitsThem) {
    ParRun run;
    run.write_par(routing_file(":RiverClassName,upland_rivers two words\n"));
    run.read_sections();
    EXPECT_EQ(run.at.RIVTYPE(1), "upland_riv");
    EXPECT_EQ(run.at.RIVTYPE(2), "two       ");
}

// The watershed has 2 river classes and the file says 3. The run stops with the fatal text
// straight after printing both counts and their blank lines, without the "hit enter" pause of the
// error path.
TEST(RoutingSection, ACountThatDiffersStopsWithoutPause) {
    ParRun run;
    run.write_par(routing_file(":flz,0.1,0.2\n:RiverClasses,3\n:pwr,7,7\n"));
    EXPECT_EQ(run.read_sections_until_stop(),
              "Fatal error: program aborted in read_par_parser @ 173");
    const std::vector<std::string> lines = run.console_lines();
    EXPECT_TRUE(
        has_run(lines, {free_form(":RiverClasses", 3), free_form(),
                        free_form("No of river classes in the par file does not match"),
                        free_form("the number in the shd file"), free_form("shd file number =", 2),
                        free_form("par file number =", 3), free_form(),
                        "Fatal error: program aborted in read_par_parser @ 173"}));
    // The :flz line comes before the count, so it was already read when the run stopped.
    EXPECT_EQ(run.at.FLZ_O(2), 0.2f);
    EXPECT_EQ(run.at.PWR_O(1), 0.0f) << "the lines after the count are not read";
}

TEST(RoutingSection, ACountWithADecimalPointEndsTheRunAsAFailedRead) {
    ParRun run;
    run.write_par(routing_file(":RiverClasses,2.0\n"));
    const std::string stop = run.read_sections_until_stop();
    EXPECT_NE(stop.find("basin\\creek_par.csv line 2"), std::string::npos) << stop;
    EXPECT_EQ(run.console.str().find("No of river classes"), std::string::npos);
}

// Only the last line is short here. The error path prints the end report, then the failed read,
// the error line, a blank line, the pause prompt and the stop text. The values given before the
// data ran out stay in the table.
TEST(RoutingSection, AShortLastLineTakesTheErrorPath) {
    ThreeRivers run;
    run.write_par(routing_file(":pwr,1.0,2.0\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 356");
    EXPECT_TRUE(
        has_run(run.console_lines(),
                {free_form("EndRoutingParLine - line", 3),
                 "Error reading basin\\creek_par.csv line 2: end of data before item 4",
                 free_form("error in :RoutingParameters"), free_form(),
                 "hit enter to abort the program", "Program aborted in read_par_parser @ 356"}));
    EXPECT_EQ(run.at.PWR_O(2), 2.0f);
    EXPECT_EQ(run.at.PWR_O(3), 0.0f);
}

TEST(RoutingSection, ACompleteLineAfterTheShortOneDoesNotClearTheError) {
    ThreeRivers run;
    run.write_par(routing_file(":pwr,1.0,2.0\n:rlake,1,2,3\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 356");
    EXPECT_EQ(run.at.RLAKE_O(3), 3.0f);
    EXPECT_TRUE(has_run(run.console_lines(),
                        {"Error reading basin\\creek_par.csv line 2: end of data before item 4",
                         free_form("error in :RoutingParameters")}));
}

} // namespace
