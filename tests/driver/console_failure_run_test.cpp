// Whole runs of the built program on the whole-run basin with its standard descriptors elsewhere:
// a console that cannot be written (a full device, a closed descriptor, a reader that has gone)
// still lets the run write every file as usual, and ends it with exit status 1 and one line on
// standard error that says why; a closed or full standard error, or a closed standard input,
// changes nothing.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "driver/driver_test_support.h"

namespace {

using driver_testing::BasinRun;
using testing_support::StandardTarget;
using testing_support::StandardTargets;

struct StandardCase {
    const char* label;
    StandardTargets targets;
    int status;
    // What comes back through the console pipe: standard error alone when standard output is
    // elsewhere; nullptr: the console of a run with nothing changed.
    const char* console;
};

void PrintTo(const StandardCase& c, std::ostream* out) {
    *out << c.label;
}

class ConsoleFaults : public testing::TestWithParam<StandardCase> {};

TEST_P(ConsoleFaults, TheRunWritesEveryFileAndItsStatusSaysWhetherTheConsoleWasWritten) {
    const StandardCase& c = GetParam();
    BasinRun usual(true, "whole_run"), basin(true, "whole_run");
    // A factor that differs from the table's pauses every event, which sends the console's lines
    // while files are open.
    for (BasinRun* b : {&usual, &basin})
        b->set_event_value("event/event.evt", ":rainconvfactor", "2.0");
    const driver_testing::ProgramResult usual_result = usual.run();
    ASSERT_EQ(usual_result.status, 0) << usual_result.console;
    ASSERT_TRUE(driver_testing::contains(usual_result.console, "Hit enter to continue"));

    const driver_testing::ProgramResult result = basin.run("", {}, c.targets);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.console, c.console == nullptr ? usual_result.console : c.console);
    EXPECT_EQ(driver_testing::run_files(basin), driver_testing::run_files(usual));
}

constexpr StandardTarget kClosed = StandardTarget::Closed;
constexpr StandardTarget kFull = StandardTarget::Full;
constexpr StandardTarget kUsual = StandardTarget::Usual;

INSTANTIATE_TEST_SUITE_P(
    WholeRun, ConsoleFaults,
    testing::Values(
        StandardCase{"output_on_a_full_device",
                     {kUsual, kFull, kUsual},
                     1,
                     "pluvex: the console could not be written: No space left on device\n"},
        // The first file opened would take the closed number: the console must not go into it.
        StandardCase{"output_closed",
                     {kUsual, kClosed, kUsual},
                     1,
                     "pluvex: the console could not be written: Bad file descriptor\n"},
        StandardCase{"output_read_by_nobody",
                     {kUsual, StandardTarget::ReaderGone, kUsual},
                     1,
                     "pluvex: the console could not be written: Broken pipe\n"},
        StandardCase{"error_on_a_full_device", {kUsual, kUsual, kFull}, 0, nullptr},
        StandardCase{"error_closed", {kUsual, kUsual, kClosed}, 0, nullptr},
        StandardCase{"input_closed", {kClosed, kUsual, kUsual}, 0, nullptr},
        // With the console lost, the only line has nowhere to go: the status alone tells.
        StandardCase{"output_and_error_closed", {kUsual, kClosed, kClosed}, 1, ""}),
    [](const testing::TestParamInfo<StandardCase>& info) { return std::string(info.param.label); });

} // namespace
