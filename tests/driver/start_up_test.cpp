/*
 * Checks the start of a run. take_run_mode reads only the first argument into a three-character
 * run mode and prints its length and the padded mode, and banner_lines gives the framed version
 * banner. Whole runs through BasinRun check that the mode, the title, the banner and the first
 * event reach the console in that order. They also check that a debug log that cannot be opened,
 * or an obsolete pluvex.par, stops the run with status 1 at a numbered point. StageRun holds the
 * io, the driver state d and the captured console for a single stage.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver_test_support.h"
#include "driver/stages.h"

namespace {

using driver_testing::BasinRun;
using driver_testing::contains;
using driver_testing::contains_in_order;
using driver_testing::StageRun;

// ---- the mode argument ----

struct ModeCase {
    const char* name;
    // Stands for the program's arguments; only the first is read.
    std::vector<std::string_view> args;
    std::string console; // the length line and the mode line
    // Always three characters: the first argument cut to three, or padded with blanks.
    std::string runmode;
};

// googletest prints a parameter through PrintTo in failure messages, so the name alone identifies
// the case.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class RunMode : public testing::TestWithParam<ModeCase> {};

TEST_P(RunMode, KeepsThreeCharactersAndPrintsTheLength) {
    const ModeCase& c = GetParam();
    StageRun run;
    // The mode goes to d.runmode and both lines go to the captured console.
    driver::take_run_mode(run.io, run.d, c.args);
    EXPECT_EQ(run.d.runmode, c.runmode);
    EXPECT_EQ(run.console.str(), c.console);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RunMode,
    testing::Values(ModeCase{"None", {}, " -1\n    \n", "   "},
                    ModeCase{"Dhpx", {"dhpx"}, " 4\n dhp\n", "dhp"},
                    ModeCase{"Short", {"d"}, " 1\n d  \n", "d  "},
                    // Only the first argument counts; capitals are another mode.
                    ModeCase{"Capitals", {"DHP", "ddp"}, " 3\n DHP\n", "DHP"},
                    ModeCase{"Empty", {""}, " 0\n    \n", "   "}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// 32770 exceeds a signed 16-bit value and wraps to 32770 - 65536 = -32766, the length the console
// shows; the mode still keeps the first three characters.
TEST(RunMode, ALengthBeyond16BitsWrapsAsTheSystemPrintsIt) {
    StageRun run;
    const std::string long_argument(32770, 'n');
    const std::vector<std::string_view> args = {long_argument};
    driver::take_run_mode(run.io, run.d, args);
    EXPECT_EQ(run.console.str(), " -32766\n nnn\n");
}

TEST(Banner, IsAFrameOf56CharacterLinesHoldingTheVersion) {
    const auto lines = driver::banner_lines();
    // ASSERT rather than EXPECT, so front() and back() below never run on a list too short to
    // frame anything.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), std::string(56, '*'));
    EXPECT_EQ(lines.back(), std::string(56, '*'));
    for (std::string_view line : lines) {
        EXPECT_EQ(line.size(), 56u) << line;
        EXPECT_EQ(line.front(), '*');
        EXPECT_EQ(line.back(), '*');
    }
    // Joining with newlines lets each expected line be matched whole, asterisk to asterisk.
    std::string all;
    for (std::string_view line : lines)
        all += std::string(line) + "\n";
    EXPECT_TRUE(contains(all, "*             Version 11   Nov. 20.22                  *\n"));
    EXPECT_TRUE(contains(all, "*  >>>>>>>> read tb0, narr  or rag files <<<<<<<<      *\n"));
    EXPECT_TRUE(contains(all, "*" + std::string(54, ' ') + "*\n"));
}

// ---- start-up end to end ----

TEST(StartUp, PrintsModeTitleAndBannerBeforeTheFirstEvent) {
    BasinRun basin;
    const auto result = basin.run("dhpx");
    EXPECT_EQ(result.status, 0) << result.console;
    // The closing rule is followed by a blank line before the first event is announced.
    EXPECT_TRUE(contains_in_order(result.console,
                                  {" 4\n dhp\n RAIN GAUGE RAINFALL DISTRIBUTION APPLICATION\n",
                                   std::string(56, '*') + "\n", "Version 11",
                                   std::string(56, '*') + "\n\n", "event # 1 of 1"}))
        << result.console;
    // All five debug logs must be present after a normal run.
    for (const char* name : {"cumm", "info", "recl", "flag", "yrly"})
        EXPECT_TRUE(basin.listing().count(std::string("debug/pluvex_") + name + ".txt")) << name;
}

TEST(StartUp, WithoutADebugFolderStopsAt110AndCreatesNothing) {
    // Without the folder the first log, pluvex_cumm.txt, cannot be opened; the stop at 110 comes
    // before the event file is read, so there is no nch= line, and the listing stays as it was.
    BasinRun basin(/*with_debug_folder=*/false);
    const auto before = basin.listing();
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.console, " RAIN GAUGE RAINFALL DISTRIBUTION APPLICATION\n"
                                         " Problem opening debug\\pluvex_cumm.txt\n"
                                         " in \\debug directory\n"
                                         " Please create bsnm\\debug and try again\n"
                                         "Error opening debug\\pluvex_cumm.txt: No such file "
                                         "or directory\n"
                                         "\n"
                                         "Program aborted in pluvex @ 110\n"))
        << result.console;
    EXPECT_FALSE(contains(result.console, "nch="));
    EXPECT_EQ(basin.listing(), before);
}

TEST(StartUp, AnInformationLogThatIsAFolderStopsAt165) {
    BasinRun basin;
    // A folder under the info log's name lets the cumm log open and the info log fail at 165; the
    // create hint belongs to the first log only, and recl, opened after info, is never made.
    std::filesystem::create_directory(basin.basin() / "debug" / "pluvex_info.txt");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.console, " Problem opening debug\\pluvex_info.txt\n"
                                         " in \\debug directory\n"
                                         "Error opening debug\\pluvex_info.txt: Is a directory\n"
                                         "\n"
                                         "Program aborted in pluvex @ 165\n"))
        << result.console;
    EXPECT_FALSE(contains(result.console, "Please create"));
    EXPECT_TRUE(basin.listing().count("debug/pluvex_cumm.txt"));
    EXPECT_FALSE(basin.listing().count("debug/pluvex_recl.txt"));
}

TEST(StartUp, RefusesTheObsoleteParameterFileAfterReadingTheEventFile) {
    BasinRun basin;
    // The name is 70 characters (6 + 60 + 4), and the refusal shows only its first 60.
    const std::string long_name = "basin\\" + std::string(60, 'p') + ".csv";
    basin.set_event_value("event/event.evt", ":parfilename", long_name);
    basin.write("basin/pluvex.par", "2.0 1.0\n");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.console, "nch="));
    EXPECT_TRUE(contains(result.console, " found the file `basin\\pluvex.par`\n"
                                         " use of this file has been replaced by reading the\n"
                                         " radius of influence and the smoothing distance\n"
                                         " from the bsnm_par.csv file\n"
                                         " Please delete the `basin\\pluvex.par` file\n"
                                         " and ensure the proper values are in the file:\n"
                                         " " +
                                             long_name.substr(0, 60) +
                                             "\n"
                                             " Sorry for any inconvenience\n"
                                             "\n"
                                             "pluvex aborted @159\n"))
        << result.console;
    // The stop at 159 comes before the banner, so the version never prints.
    EXPECT_FALSE(contains(result.console, "Version 11"));
}

TEST(StartUp, AMissingFirstEventFileEndsInTheEventReader) {
    BasinRun basin;
    std::filesystem::remove(basin.basin() / "event" / "event.evt");
    basin.write("basin/pluvex.par", "2.0 1.0\n");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.console, " program terminated in rdevt\n")) << result.console;
    // The event reader stops the run before pluvex.par is checked, so that file, though present,
    // is never named.
    EXPECT_FALSE(contains(result.console, "pluvex.par"));
}

} // namespace
