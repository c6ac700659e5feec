#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "data_step_test_support.h"
#include "driver/driver_test_support.h"
#include "driver/stages.h"

namespace {

using driver::CalendarStart;
using driver_testing::DataSteps;
using driver_testing::StageRun;

struct StepDate {
    std::int32_t NH;
    std::int32_t year, month, day, hour, day_of_year;
};

struct CalendarCase {
    const char* name;
    CalendarStart start;
    std::int32_t deltat;
    std::vector<StepDate> steps;
};

void PrintTo(const CalendarCase& c, std::ostream* os) {
    *os << c.name;
}

struct CalendarRun : StageRun {
    CalendarRun(CalendarStart start, std::int32_t deltat) {
        at.year1 = start.year;
        at.mo1 = at.month_found = start.month;
        at.day1 = start.day;
        at.hour1 = start.hour;
        at.deltat = deltat;
        driver::event_calendar_setup(io, at);
    }

    void date(std::int32_t NH) {
        d.NH = NH;
        driver::step_date(at, d);
    }
};

class FrameCalendar : public testing::TestWithParam<CalendarCase> {};

TEST_P(FrameCalendar, EachStepIsDatedAtItsFirstHour) {
    const CalendarCase& c = GetParam();
    CalendarRun run(c.start, c.deltat);
    EXPECT_EQ(run.at.year_now, c.start.year);
    EXPECT_EQ(run.at.month_now, c.start.month);
    for (const StepDate& step : c.steps) {
        run.date(step.NH);
        SCOPED_TRACE("NH " + std::to_string(step.NH));
        EXPECT_EQ(run.at.year_now, step.year);
        EXPECT_EQ(run.at.month_now, step.month);
        EXPECT_EQ(run.at.month_found, step.month);
        EXPECT_EQ(run.at.day_now, step.day);
        EXPECT_EQ(run.at.hour_now, step.hour);
        EXPECT_EQ(run.d.day_of_year, step.day_of_year);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, FrameCalendar,
    testing::Values(
        CalendarCase{
            "YearEnd2020Daily",
            {2020, 12, 30, 0},
            24,
            {{24, 2020, 12, 30, 0, 365}, {48, 2020, 12, 31, 0, 366}, {72, 2021, 1, 1, 0, 1}}},
        // 2023 is not a leap year, 2024 is.
        CalendarCase{"February2023",
                     {2023, 2, 28, 0},
                     24,
                     {{24, 2023, 2, 28, 0, 59}, {48, 2023, 3, 1, 0, 60}}},
        CalendarCase{"February2024",
                     {2024, 2, 28, 0},
                     24,
                     {{24, 2024, 2, 28, 0, 59}, {48, 2024, 2, 29, 0, 60}, {72, 2024, 3, 1, 0, 61}}},
        // The date turns at midnight, not 24 hours after the start.
        CalendarCase{"March2021SixHourlyFrom18",
                     {2021, 3, 1, 18},
                     6,
                     {{6, 2021, 3, 1, 18, 60},
                      {12, 2021, 3, 2, 0, 61},
                      {18, 2021, 3, 2, 6, 61},
                      {24, 2021, 3, 2, 12, 61},
                      {30, 2021, 3, 2, 18, 61}}},
        CalendarCase{"NewYearsEveAt23Hourly",
                     {2020, 12, 31, 23},
                     1,
                     {{1, 2020, 12, 31, 23, 366}, {2, 2021, 1, 1, 0, 1}, {3, 2021, 1, 1, 1, 1}}},
        // Every year divisible by 4 is a leap year, centuries included.
        CalendarCase{"Century1900", {1900, 2, 28, 0}, 24, {{48, 1900, 2, 29, 0, 60}}},
        // Long events keep real dates: event day 9498 from 2000-01-01 is 2026-01-01.
        CalendarCase{"TwentySixYearsOn",
                     {2000, 1, 1, 0},
                     24,
                     {{9497 * 24, 2025, 12, 31, 0, 365}, {9498 * 24, 2026, 1, 1, 0, 1}}}),
    [](const testing::TestParamInfo<CalendarCase>& info) { return std::string(info.param.name); });

// The rule itself, over the hours a step or a split hour can be away from the start.
TEST(DateAfterHours, TheDateTurnsAtMidnightAndTheHourStaysBelow24) {
    struct Case {
        CalendarStart start;
        std::int64_t hours;
        driver::FrameDate date;
    };
    const Case cases[] = {
        {{2023, 7, 4, 12}, 0, {2023, 7, 4, 12, 185}},
        {{2023, 7, 4, 12}, 11, {2023, 7, 4, 23, 185}},
        {{2023, 7, 4, 12}, 12, {2023, 7, 5, 0, 186}},
        {{2023, 7, 4, 12}, 35, {2023, 7, 5, 23, 186}},
        {{2020, 12, 31, 23}, 1, {2021, 1, 1, 0, 1}},
        {{2021, 12, 31, 0}, 24, {2022, 1, 1, 0, 1}},
        {{2023, 1, 31, 0}, 24, {2023, 2, 1, 0, 32}},
        {{2020, 1, 1, 0}, 4 * 1461 * 24, {2036, 1, 1, 0, 1}},
        {{2021, 3, 1, 0}, 1461 * 24 - 1, {2025, 2, 28, 23, 59}},
        // A day past its month's end counts on into the next month, as the start of an event
        // always has.
        {{2023, 2, 31, 0}, 0, {2023, 3, 3, 0, 62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start.year) + "-" + std::to_string(c.start.month) + "-" +
                     std::to_string(c.start.day) + " " + std::to_string(c.start.hour) + " + " +
                     std::to_string(c.hours));
        const driver::FrameDate d = driver::date_after_hours(c.start, c.hours);
        EXPECT_EQ(d.year, c.date.year);
        EXPECT_EQ(d.month, c.date.month);
        EXPECT_EQ(d.day, c.date.day);
        EXPECT_EQ(d.hour, c.date.hour);
        EXPECT_EQ(d.day_of_year, c.date.day_of_year);
    }
}

TEST(FrameCalendar, SetUpLinesAndTwentyYearLinesWithEchoes) {
    CalendarRun quiet({2021, 11, 15, 0}, 24);
    EXPECT_EQ(quiet.console.str(), " \n days in year 1 = 365\n");

    StageRun run;
    run.at.year1 = 2020;
    run.at.mo1 = run.at.month_found = 1;
    run.at.day1 = 1;
    run.at.deltat = 24;
    run.at.iopt = 1;
    driver::event_calendar_setup(run.io, run.at);
    const std::string console = run.console.str();
    EXPECT_EQ(console.rfind(" \n days in year 1 = 366\n no days 2021 365 731\n", 0), 0u);
    EXPECT_NE(console.find(" no days 2040 366 7671\n"), std::string::npos);
    EXPECT_EQ(console.find("2041"), std::string::npos);

    // The first year counts from the start day: 15 November to 31 December is 47 days.
    CalendarRun late({2021, 11, 15, 0}, 24);
    late.at.iopt = 1;
    late.console.str("");
    driver::event_calendar_setup(late.io, late.at);
    EXPECT_EQ(late.console.str().rfind(" \n days in year 1 = 365\n no days 2022 365 412\n", 0), 0u);
}

// A split step may leave the date of its last hour behind; the next step's date comes from the
// event's start again.
TEST(FrameCalendar, EachStepIsDatedFromTheEventsStartAlone) {
    CalendarRun run({2020, 12, 31, 0}, 24);
    run.date(24);
    run.at.year_now = 1999;
    run.at.month_now = run.at.day_now = 7;
    run.at.hour_now = 30;
    run.date(24);
    EXPECT_EQ(run.at.year_now, 2020);
    EXPECT_EQ(run.at.month_now, 12);
    EXPECT_EQ(run.at.day_now, 31);
    EXPECT_EQ(run.at.hour_now, 0);
}

// ---- the stamps the writer puts on the frames, through the step date and the split step ----

struct StampedEvent {
    CalendarStart start;
    std::int32_t deltat, steps;
    bool split; // every step is split into hours (and every hour is written)
};

// Consecutive stamps of one day: hours `first` to `last` of `date`.
struct StampedHours {
    const char* date;
    std::int32_t first, last;
};

struct StampCase {
    const char* name;
    std::vector<StampedEvent> events; // run one after another
    std::vector<StampedHours> stamps; // of every frame of the events, in order
};

// One cell and one gauge that is wet at every step: every unsplit step writes its frame, and a
// split step's amount of twice its hours puts 2.0 into every hour, so every hour is written.
struct FrameStamps : DataSteps, testing::WithParamInterface<StampCase> {
    void run_events(const std::vector<StampedEvent>& events) {
        set_grid(1, 1, 1);
        for (const StampedEvent& e : events) {
            at.year1 = e.start.year;
            at.mo1 = e.start.month;
            at.day1 = e.start.day;
            at.hour1 = e.start.hour;
            set_gauges(e.deltat, {{1.0f, 1.0f,
                                   std::vector<float>(static_cast<std::size_t>(e.steps),
                                                      2.0f * static_cast<float>(e.deltat))}});
            at.smrflg = e.split ? "y" : "n";
            at.disaggregate = 1.0f;
            driver::event_calendar_setup(run.io, at);
            run_event();
        }
    }

    std::vector<std::string> stamps() {
        std::vector<std::string> out;
        for (const auto& f : frames())
            out.push_back(f.stamp);
        return out;
    }
};

std::vector<std::string> expected_stamps(const std::vector<StampedHours>& days) {
    std::vector<std::string> out;
    for (const StampedHours& day : days)
        for (std::int32_t h = day.first; h <= day.last; ++h)
            out.push_back(std::string("\"") + day.date + (h < 10 ? " 0" : " ") + std::to_string(h) +
                          ":00:00.000\"");
    return out;
}

TEST_P(FrameStamps, EveryFrameCarriesTheClockTimeOfItsFirstHour) {
    const StampCase& c = GetParam();
    run_events(c.events);
    EXPECT_EQ(stamps(), expected_stamps(c.stamps));
}

INSTANTIATE_TEST_SUITE_P(
    Events, FrameStamps,
    testing::Values(StampCase{"HourlyFromNoonAcrossMidnight",
                              {{{2023, 7, 4, 12}, 1, 14, false}},
                              {{"2023/07/04", 12, 23}, {"2023/07/05", 0, 1}}},
                    StampCase{"SplitFrom23On31DecemberAcrossTheYearsEnd",
                              {{{2020, 12, 31, 23}, 2, 2, true}},
                              {{"2020/12/31", 23, 23}, {"2021/01/01", 0, 2}}},
                    StampCase{"February28InALeapYear",
                              {{{2024, 2, 28, 12}, 12, 2, true}},
                              {{"2024/02/28", 12, 23}, {"2024/02/29", 0, 11}}},
                    StampCase{"February28InAnOrdinaryYear",
                              {{{2023, 2, 28, 12}, 12, 2, true}},
                              {{"2023/02/28", 12, 23}, {"2023/03/01", 0, 11}}},
                    StampCase{"SixHourStepsSplitFromHour3",
                              {{{2021, 3, 1, 3}, 6, 4, true}},
                              {{"2021/03/01", 3, 23}, {"2021/03/02", 0, 2}}},
                    StampCase{"FiveHourStepsSplitNeverReachHour24",
                              {{{2020, 3, 1, 0}, 5, 6, true}},
                              {{"2020/03/01", 0, 23}, {"2020/03/02", 0, 5}}},
                    StampCase{"SecondEventsFirstSplitStepCrossesMidnight",
                              {{{2020, 3, 1, 0}, 6, 1, true}, {{2020, 3, 5, 20}, 6, 2, true}},
                              {{"2020/03/01", 0, 5}, {"2020/03/05", 20, 23}, {"2020/03/06", 0, 7}}},
                    // An event that starts at hour 0 with steps that divide a day.
                    StampCase{"SixHourStepsUnsplitFromMidnight",
                              {{{2021, 12, 31, 0}, 6, 5, false}},
                              {{"2021/12/31", 0, 0},
                               {"2021/12/31", 6, 6},
                               {"2021/12/31", 12, 12},
                               {"2021/12/31", 18, 18},
                               {"2022/01/01", 0, 0}}}),
    [](const testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

} // namespace
