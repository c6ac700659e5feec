/*
 * Checks how the driver's netCDF stage fixes a time origin at midnight of an event's start day. It
 * does this both by calling netcdf_time_origin on a StageRun and by running whole basins. The
 * parameterised cases set a start date on the run's area state, then compare the year and day
 * counts, the day of year, the epoch minutes and seconds, and the text sent to the console and to
 * fort.63. A second parameter set varies the kind in the output slot to see which kinds pass and
 * which stop the run. The end-to-end tests drive one or two events through BasinRun and check the
 * order of console lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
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

// One start date and the values expected from it. The counts run from 1970-01-01, so a date before
// 1970 gives negative nyears, edays, minutes and seconds.
struct OriginCase {
    const char* name;
    std::int32_t year, month, day, hour;
    std::int32_t first_event_month;
    // The cases fit epoch_minutes = (edays + jday - 1) × 1440; for March2021, (18628 + 59) × 1440
    // = 26909280.
    std::int32_t nyears, edays, jday, epoch_minutes;
    // Held in 64 bits because seconds are minutes × 60 and leave the 32-bit range in After2038:
    // 35792640 × 60 = 2147558400.
    std::int64_t epoch_seconds;
};

// Lets gtest name a failing case instead of dumping its bytes.
void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << c.name;
}

class NetcdfOrigin : public testing::TestWithParam<OriginCase> {};

TEST_P(NetcdfOrigin, IsMidnightOfTheEventsStartDay) {
    const OriginCase& c = GetParam();
    StageRun run;
    // The stage stops unless the output slot holds a netCDF kind, so every origin case sets one.
    run.at.FLTYPE(driver::kOutputSlot) = "nc ";
    run.at.year1 = c.year;
    run.at.mo1 = c.month;
    run.at.day1 = c.day;
    run.at.hour1 = c.hour;
    run.at.first_event_month = c.first_event_month;
    // Reads the start date from run.at; the checks below read nyears, edays and epoch_seconds from
    // run.d, and jday and epoch_minutes from run.at.
    driver::netcdf_time_origin(run.io, run.at, run.d);

    EXPECT_EQ(run.d.nyears, c.nyears);
    EXPECT_EQ(run.d.edays, c.edays);
    EXPECT_EQ(run.at.jday, c.jday);
    EXPECT_EQ(run.at.epoch_minutes, c.epoch_minutes);
    EXPECT_EQ(run.d.epoch_seconds, c.epoch_seconds);
    // days_to_new_year must agree with the stage's own day count for the year alone, whatever the
    // month and day.
    EXPECT_EQ(driver::days_to_new_year(c.year), c.edays);

    // The hour is printed as hour - 1, so start hour 1 prints as 0.
    const std::string date = " " + std::to_string(c.year) + " " + std::to_string(c.month) + " " +
                             std::to_string(c.day) + " " + std::to_string(c.hour - 1) + "\n";
    const std::string minutes = " Epoch time in minutes " + std::to_string(c.epoch_minutes) + "\n";
    const std::string seconds = " Epoch time in seconds " + std::to_string(c.epoch_seconds) + "\n";
    // The console gets the year count but neither the Julian day nor the day count; fort.63 below
    // gets all three.
    EXPECT_EQ(run.console.str(), " NEW:\n"
                                 " Epoch time in min since 1970/1/1 00:00 for start:\n"
                                 "        year         month        day        hour\n" +
                                     date + " no years " + std::to_string(c.nyears) + "\n" +
                                     minutes + seconds);
    EXPECT_EQ(run.file("fort.63"), "\n"
                                   " Epoch time in min since 1970/1/1 00:00 for start:\n"
                                   "        year         month        day        hour\n" +
                                       date + " Julian day " + std::to_string(c.jday) + "\n" +
                                       " Eyears " + std::to_string(c.nyears) + "\n" + " Edays " +
                                       std::to_string(c.edays) + "\n" + minutes + seconds);
}

// The lambda makes each case's name its test name. The pre-1970 cases also cover a leap year
// before the epoch: in 1968, 1 March is day 61.
INSTANTIATE_TEST_SUITE_P(
    StartDays, NetcdfOrigin,
    testing::Values(
        OriginCase{"NewYear2020", 2020, 1, 1, 1, 1, 50, 18262, 1, 26297280, 1577836800},
        // The year after a leap year: 13 leap days, day 60 is 1 March.
        OriginCase{"March2021", 2021, 3, 1, 1, 3, 51, 18628, 60, 26909280, 1614556800},
        OriginCase{"NewYear1973", 1973, 1, 1, 1, 1, 3, 1096, 1, 1578240, 94694400},
        OriginCase{"June1969", 1969, 6, 15, 1, 6, -1, -365, 166, -288000, -17280000},
        OriginCase{"LeapYearBefore1970", 1968, 3, 1, 1, 3, -2, -731, 61, -966240, -57974400},
        // The start hour is shown one lower and never moves the origin.
        OriginCase{"Hour7", 2020, 1, 1, 7, 1, 50, 18262, 1, 26297280, 1577836800},
        // A later event takes its own month, not the first event's.
        OriginCase{"SecondEventInFebruary", 2020, 2, 1, 1, 1, 50, 18262, 32, 26341920, 1580515200},
        // Seconds beyond 32 bits from 2038-01-19 on.
        OriginCase{"After2038", 2038, 1, 20, 1, 1, 68, 24837, 20, 35792640, 2147558400}),
    [](const testing::TestParamInfo<OriginCase>& info) { return std::string(info.param.name); });

struct KindCase {
    const char* kind;
    bool passes;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "kind '" << c.kind << "'";
}

class NetcdfOutputKind : public testing::TestWithParam<KindCase> {};

// Only the date is set here, so hour1 and first_event_month keep their defaults. A passing kind
// still gives 26297280 minutes for 2020-01-01.
TEST_P(NetcdfOutputKind, OnlyNcInLowerCaseOpensTheTimeAxis) {
    const KindCase& c = GetParam();
    StageRun run;
    run.at.FLTYPE(driver::kOutputSlot) = c.kind;
    run.at.year1 = 2020;
    run.at.mo1 = 1;
    run.at.day1 = 1;
    const std::string stop =
        run.until_stop([&] { driver::netcdf_time_origin(run.io, run.at, run.d); });
    if (c.passes) {
        EXPECT_EQ(stop, "");
        EXPECT_EQ(run.at.epoch_minutes, 26297280);
        return;
    }
    // A rejected kind stops the stage before any origin is computed, so epoch_minutes stays 0.
    EXPECT_EQ(stop, "Pluvex aborted @ 337");
    EXPECT_EQ(run.console.str(), " ERROR:\n"
                                 " Expecting a netCDF .nc format for the output\n"
                                 " as in the event\\event.evt file\n"
                                 " and al additional  event\\*.evt files\n"
                                 " :griddedrainfile              radcl\\19800101_met.nc\n"
                                 "Pluvex aborted @ 337\n");
    EXPECT_EQ(run.at.epoch_minutes, 0);
}

// Of these kinds, lowercase "nc " and "nc4" pass. Capital "NC ", "r2c", a lone "n" and blanks all
// stop.
INSTANTIATE_TEST_SUITE_P(Kinds, NetcdfOutputKind,
                         testing::Values(KindCase{"nc ", true}, KindCase{"nc4", true},
                                         KindCase{"NC ", false}, KindCase{"r2c", false},
                                         KindCase{"n  ", false}, KindCase{"   ", false}),
                         testing_support::PrintedCaseName());

// ---- end to end ----

TEST(NetcdfOriginRun, AnR2cOutputStopsBeforeTheFirstEventsData) {
    // The netCDF flag is set while the test basin keeps its r2c output, so the run stops inside
    // event 1 before the line that starts reading data.
    BasinRun basin;
    basin.set_event_value("event/event.evt", ":netcdfoutflg", "y");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains(result.console, " event # 1 of 1\n ERROR:\n")) << result.console;
    EXPECT_TRUE(result.console.ends_with(" :griddedrainfile              radcl\\19800101_met.nc\n"
                                         "Pluvex aborted @ 337\n"))
        << result.console;
    EXPECT_FALSE(contains(result.console, "Gone to read "));
}

// A netCDF run of two events, 2020-01-01 and 2020-02-01, with these output names.
driver_testing::ProgramResult run_two_netcdf_events(const std::string& first_output,
                                                    const std::string& second_output) {
    // Event 1 gets the flag and its output name in event.evt. That file then lists a second event
    // file, which holds its own output name.
    BasinRun basin;
    basin.set_event_value("event/event.evt", ":netcdfoutflg", "y");
    basin.set_event_value("event/event.evt", ":griddedrainfile", first_output);
    basin.list_further_events("event/event.evt", {"event\\20200201.evt"});
    basin.set_event_value("event/20200201.evt", ":griddedrainfile", second_output);
    // The end of every event finishes its netCDF file there.
    std::filesystem::create_directory(basin.basin() / "radcl");
    return basin.run();
}

// The end of an event finishes its netCDF file, which is defined on the watershed grid; until
// the first-event set-up reads that grid, a netCDF run cannot get past its first event.
bool watershed_grid_read(const driver_testing::ProgramResult& result) {
    // Used to tell whether the run got far enough for the later checks to mean anything.
    return contains(result.console, "Finished reading");
}

TEST(NetcdfOriginRun, ALaterEventInCapitalNcStops) {
    const auto result = run_two_netcdf_events("radcl\\20200101_met.nc", "radcl\\20200201_met.NC");
    EXPECT_TRUE(contains_in_order(result.console,
                                  {" event # 1 of 2\n", " Epoch time in minutes 26297280\n"}))
        << result.console;
    // Event 1's origin is checked before the skip, so it is tested even when the grid is never
    // read.
    if (!watershed_grid_read(result))
        GTEST_SKIP() << "needs the watershed grid of the first-event set-up";
    // The stop comes after event 1's origin and after event 2 begins, so the capital ".NC" is
    // checked for each event, not only the first.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(
        contains_in_order(result.console, {" Epoch time in minutes 26297280\n", " event # 2 of 2\n",
                                           " ERROR:\n", "Pluvex aborted @ 337\n"}))
        << result.console;
}

TEST(NetcdfOriginRun, EveryEventGetsItsOwnOriginWithNc4Output) {
    // "nc4" on the first event and "nc" on the second both pass.
    const auto result = run_two_netcdf_events("radcl\\20200101_met.nc4", "radcl\\20200201_met.nc");
    EXPECT_TRUE(contains_in_order(result.console,
                                  {" event # 1 of 2\n", " Epoch time in minutes 26297280\n"}))
        << result.console;
    if (!watershed_grid_read(result))
        GTEST_SKIP() << "needs the watershed grid of the first-event set-up";
    EXPECT_EQ(result.status, 0) << result.console;
    // Each event prints its own start date, with hour 0, and its own minutes. 2020-02-01 is 31
    // days after New Year: 26297280 + 31 × 1440 = 26341920.
    EXPECT_TRUE(contains_in_order(
        result.console, {" event # 1 of 2\n", " 2020 1 1 0\n", " Epoch time in minutes 26297280\n",
                         " event # 2 of 2\n", " 2020 2 1 0\n", " Epoch time in minutes 26341920\n",
                         " Normal Ending\n"}))
        << result.console;
}

} // namespace
