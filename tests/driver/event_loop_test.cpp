/*
 * Runs the whole program in a copied basin through BasinRun and checks the console and the logs as
 * events are chained: a single event, a chain of four, an event count fixed by the first event
 * file, and stops on a bad start month, year or day. BasinRun::list_further_events makes an event
 * file name further event files, set_event_value replaces one keyword's value, and run returns the
 * exit status with the console text. The last tests call driver::set_event_month and
 * driver::data_step_count directly on a StageRun.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "driver/driver_test_support.h"
#include "driver/stages.h"
#include "rt/text.h"
#include "support/case_names.h"

namespace {

using driver_testing::BasinRun;
using driver_testing::contains;
using driver_testing::contains_in_order;
using driver_testing::StageRun;

// The banner printed before each event's count line; the first test expects a newline, this line,
// then " event # 1 of 1".
const std::string kEventTitle = " ***********************PLUVEX**************************\n";

TEST(EventLoop, OneEventRunsFromItsTitleToNormalEnding) {
    BasinRun basin;
    const auto result = basin.run();
    EXPECT_EQ(result.status, 0) << result.console;
    // contains_in_order checks the order: first the count line, then the block of closing notes,
    // then the disclaimer.
    EXPECT_TRUE(contains_in_order(result.console,
                                  {"\n" + kEventTitle + " event # 1 of 1\n",
                                   "\n Please check that the program has operated properly\n"
                                   " Compare values in the yyyymmdd_met.r2c file against\n"
                                   " data in the yyyymmdd_rag.tb0 file\n"
                                   " Event totals should be equal at gauge sites if \n"
                                   " data set for station is complete\n"
                                   " AND damping (smoothdist) is set to 0 !!!!!!!!!!!!\n"
                                   "\n"
                                   " See pluvex_recl.txt for record length in each event\n"
                                   " See pluvex_flag.txt for data summary\n"
                                   "    p = partial record this gauge\n"
                                   "    n = no data\n"
                                   "    y = full record\n"
                                   "\n"
                                   " Note change:\n"
                                   " In the pluvex.par file, both radius of influence\n"
                                   " & smoothing distance are now in km!!! Please check your file\n"
                                   "\n",
                                   "DISCLAIMER"}))
        << result.console;
    // ends_with proves nothing is printed after the ending line.
    EXPECT_TRUE(result.console.ends_with(" Normal Ending\n")) << result.console;
    // Without netCDF output the origin is neither computed nor the output kind tested.
    EXPECT_FALSE(contains(result.console, "Epoch time"));
}

TEST(EventLoop, AChainOfFourEventsReadsTheListedFilesInOrder) {
    BasinRun basin;
    // Each listed name is written as the event file would write it, with backslash or slash. Three
    // further names plus the first file make the four events.
    basin.list_further_events("event/event.evt",
                              {"event\\20200201.evt", "event/20200301.evt", "event\\20200401.evt"});
    const auto result = basin.run();
    EXPECT_EQ(result.status, 0) << result.console;
    EXPECT_TRUE(contains_in_order(result.console,
                                  {" event # 1 of 4\n", " event # 2 of 4\n", " event # 3 of 4\n",
                                   " event # 4 of 4\n", " Normal Ending\n"}))
        << result.console;
    // The run stops after the listed files and does not look for a fifth event.
    EXPECT_FALSE(contains(result.console, "event # 5"));
    // The event reader echoes every line it reads to the trace log.
    EXPECT_TRUE(contains_in_order(basin.file("fort.63"),
                                  {"raing\\20200101_rag.tb0", "raing\\20200201_rag.tb0",
                                   "raing\\20200301_rag.tb0", "raing\\20200401_rag.tb0"}));
}

// The second event file lists two more events, but the count stays at the 2 set by the first file,
// so the later list is ignored.
TEST(EventLoop, LaterEventFilesCannotChangeTheNumberOfEvents) {
    BasinRun basin;
    basin.list_further_events("event/event.evt", {"event\\20200201.evt"});
    basin.list_further_events("event/20200201.evt", {"event\\20200301.evt", "event\\20200401.evt"});
    const auto result = basin.run();
    EXPECT_EQ(result.status, 0) << result.console;
    EXPECT_TRUE(contains(result.console, " event # 2 of 2\n")) << result.console;
    EXPECT_FALSE(contains(result.console, "event # 3"));
}

TEST(EventLoop, AFirstEventWithoutAMonthStopsBeforeAnyStage) {
    BasinRun basin;
    // An empty value makes the month read as 0, as the expected message shows.
    basin.set_event_value("event/event.evt", ":month", "");
    const auto result = basin.run();
    // Exit status 1 marks a stop; 0 marks a normal ending.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with(" ERROR:\n"
                                         " start month of the event must be 1 to 12, found 0\n"
                                         " event/event.evt\n"
                                         "Pluvex aborted: event month outside 1 to 12\n"))
        << result.console;
    // Every log is complete at a stop: the event reader's echoes were flushed before the exit.
    EXPECT_TRUE(contains(basin.file("fort.63"), ":pointprecip                  raing\\20200101"));
    // The information log has been written up to the stop and already names the event file.
    EXPECT_TRUE(contains(basin.file("debug/pluvex_info.txt"), "event.evt"));
}

TEST(EventLoop, ALaterEventWithoutAMonthStopsNamingItsFile) {
    BasinRun basin;
    basin.list_further_events("event/event.evt", {"event\\20200201.evt"});
    // Month 13 is just above the range and fails as month 0 does. The error names the file as the
    // first event file lists it, with its backslash.
    basin.set_event_value("event/20200201.evt", ":month", "13");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains_in_order(
        result.console,
        {" event # 2 of 2\n", " ERROR:\n", " start month of the event must be 1 to 12, found 13\n",
         " event\\20200201.evt\n", "Pluvex aborted: event month outside 1 to 12\n"}))
        << result.console;
}

// Every event file gives its own start: one without a year would date its frames in the year 0,
// not in the previous event's year.
TEST(EventLoop, ALaterEventWithoutAStartYearStopsNamingItsFile) {
    BasinRun basin;
    basin.list_further_events("event/event.evt", {"event\\20200201.evt"});
    // The first event file keeps its year, so the stop can only come from the second file's
    // missing :year line.
    basin.set_event_value("event/20200201.evt", ":year", "");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains_in_order(result.console, {" event # 2 of 2\n", " ERROR:\n",
                                                   " the event file gives no start year (:year)\n",
                                                   " event\\20200201.evt\n",
                                                   "Pluvex aborted: event without a start year\n"}))
        << result.console;
}

// A start day below 1 would date the frames on a day before the month the file names: an event
// file without a :day line starts on day 0, the month before's last day.
struct StartDayCase {
    // The case's printed name, used as the test name.
    const char* name;
    const char* day; // the :day line's value, "" for no :day line
    // True puts the :day value in the second event file, which the first event file then lists.
    bool later_event;
    // The value the error message shows: both an empty :day line and "00" read as 0.
    const char* found;
};

// Makes gtest print a case by its name alone.
void PrintTo(const StartDayCase& c, std::ostream* os) {
    *os << c.name;
}

class StartDay : public testing::TestWithParam<StartDayCase> {};

TEST_P(StartDay, BelowOneStopsNamingTheEventFile) {
    const StartDayCase& c = GetParam();
    BasinRun basin;
    const std::string file = c.later_event ? "event/20200201.evt" : "event/event.evt";
    if (c.later_event)
        basin.list_further_events("event/event.evt", {"event\\20200201.evt"});
    basin.set_event_value(file, ":day", c.day);
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    // The opened path uses a slash, while the message shows the later file as it is listed, with a
    // backslash.
    const std::string shown = c.later_event ? "event\\20200201.evt" : "event/event.evt";
    EXPECT_TRUE(result.console.ends_with(
        " ERROR:\n the event file gives no start day of at least 1 (:day), found " +
        std::string(c.found) + "\n " + shown + "\nPluvex aborted: event without a start day\n"))
        << result.console;
    // The stop comes before the event's gauge data are read.
    if (!c.later_event) {
        // Checked only for the first event file: with a later one, the first event has already run
        // its stages.
        EXPECT_EQ(result.console.find("Creating"), std::string::npos) << result.console;
    }
}

// Zero and a negative day both fail. "00" and a missing line both read as 0. "-3" is shown as -3,
// so the message shows the value as read.
INSTANTIATE_TEST_SUITE_P(Days, StartDay,
                         testing::Values(StartDayCase{"NoDayLine", "", false, "0"},
                                         StartDayCase{"DayZero", "0", false, "0"},
                                         StartDayCase{"NegativeDay", "-3", false, "-3"},
                                         StartDayCase{"LaterEventWithoutADayLine", "", true, "0"},
                                         StartDayCase{"LaterEventDayZero", "00", true, "0"}),
                         testing_support::PrintedCaseName());

TEST(EventMonth, StartsTheFrameCalendarAtTheEventsMonth) {
    StageRun run;
    run.at.mo1 = 12;
    run.at.month_found = 3;
    // set_event_month copies mo1 into month_found, replacing 3 with 12, and prints nothing.
    driver::set_event_month(run.io, run.at);
    EXPECT_EQ(run.at.month_found, 12);
    EXPECT_EQ(run.console.str(), "");
}

struct StepCountCase {
    // passes is the expected result of data_step_count for NHG and deltat.
    std::int32_t NHG, deltat, passes;
};

void PrintTo(const StepCountCase& c, std::ostream* os) {
    *os << "NHG " << c.NHG << " deltat " << c.deltat;
}

class DataStepCount : public testing::TestWithParam<StepCountCase> {};

// The table bears out whole steps only: 48/24 gives 2; 47/6 gives 7, because the steps at 6, 12,
// ..., 42 fit and 48 does not; 5/6 gives 0. A deltat of 0 or below, or an NHG of 0, gives 0 with
// no division by zero.
TEST_P(DataStepCount, VisitsWholeStepsOnly) {
    const StepCountCase& c = GetParam();
    EXPECT_EQ(driver::data_step_count(c.NHG, c.deltat), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Bounds, DataStepCount,
                         testing::Values(StepCountCase{48, 24, 2}, StepCountCase{47, 6, 7},
                                         StepCountCase{5, 6, 0}, StepCountCase{24, 1, 24},
                                         StepCountCase{24, 0, 0}, StepCountCase{24, -6, 0},
                                         StepCountCase{0, 24, 0}),
                         testing_support::PrintedCaseName());

} // namespace
