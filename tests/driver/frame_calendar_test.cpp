#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "driver/stages.h"

namespace {

using driver_testing::StageRun;

struct FrameDate {
    std::int32_t NH;
    std::int32_t year, month, day, hour, day_of_year;
};

struct CalendarCase {
    const char* name;
    std::int32_t year1, mo1, day1, hour1, deltat;
    std::int32_t start_day_of_year, first_year_days;
    std::vector<FrameDate> steps;
};

void PrintTo(const CalendarCase& c, std::ostream* os) {
    *os << c.name;
}

struct CalendarRun : StageRun {
    CalendarRun(std::int32_t year1, std::int32_t mo1, std::int32_t day1, std::int32_t hour1,
                std::int32_t deltat, std::int32_t nhg = 240) {
        at.year1 = year1;
        at.mo1 = at.month_found = mo1;
        at.day1 = day1;
        at.hour1 = hour1;
        at.deltat = deltat;
        d.NHG = nhg;
        driver::event_calendar_setup(io, at, d);
    }

    void date(std::int32_t NH) {
        d.NH = NH;
        driver::step_date(io, at, d);
    }
};

class FrameCalendar : public testing::TestWithParam<CalendarCase> {};

TEST_P(FrameCalendar, DatesEveryStep) {
    const CalendarCase& c = GetParam();
    CalendarRun run(c.year1, c.mo1, c.day1, c.hour1, c.deltat);
    EXPECT_EQ(run.d.start_day_of_year, c.start_day_of_year);
    EXPECT_EQ(run.d.NO_DAYS_YEAR(1), c.first_year_days);
    EXPECT_EQ(run.d.CUMM_DAYS_YEAR_END(1), c.first_year_days);
    EXPECT_EQ(run.at.year_now, c.year1);
    EXPECT_EQ(run.at.month_now, c.mo1);
    for (const FrameDate& step : c.steps) {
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
            2020,
            12,
            30,
            0,
            24,
            365,
            2,
            {{24, 2020, 12, 30, 0, 365}, {48, 2020, 12, 31, 0, 366}, {72, 2021, 1, 1, 0, 1}}},
        // 2023 is not a leap year, 2024 is.
        CalendarCase{"February2023",
                     2023,
                     2,
                     28,
                     0,
                     24,
                     59,
                     307,
                     {{24, 2023, 2, 28, 0, 59}, {48, 2023, 3, 1, 0, 60}}},
        CalendarCase{"February2024",
                     2024,
                     2,
                     28,
                     0,
                     24,
                     59,
                     308,
                     {{24, 2024, 2, 28, 0, 59}, {48, 2024, 2, 29, 0, 60}, {72, 2024, 3, 1, 0, 61}}},
        // The date advances every 24 hours from the start, the hour is the clock hour.
        CalendarCase{"March2021SixHourly",
                     2021,
                     3,
                     1,
                     18,
                     6,
                     60,
                     306,
                     {{6, 2021, 3, 1, 18, 60},
                      {12, 2021, 3, 1, 0, 60},
                      {18, 2021, 3, 1, 6, 60},
                      {24, 2021, 3, 1, 12, 60},
                      {30, 2021, 3, 2, 18, 61}}},
        // Every year divisible by 4 is a leap year, centuries included.
        CalendarCase{"Century1900", 1900, 2, 28, 0, 24, 59, 308, {{48, 1900, 2, 29, 0, 60}}}),
    [](const testing::TestParamInfo<CalendarCase>& info) { return std::string(info.param.name); });

TEST(FrameCalendar, SetUpLinesAndTwentyYearLinesWithEchoes) {
    CalendarRun quiet(2021, 11, 15, 0, 24);
    EXPECT_EQ(quiet.console.str(), " \n days in year 1 = 365\n");

    StageRun run;
    run.at.year1 = 2020;
    run.at.mo1 = run.at.month_found = 1;
    run.at.day1 = 1;
    run.at.deltat = 24;
    run.at.iopt = 1;
    driver::event_calendar_setup(run.io, run.at, run.d);
    const std::string console = run.console.str();
    EXPECT_EQ(console.rfind(" \n days in year 1 = 366\n no days 2021 365 731\n", 0), 0u);
    EXPECT_NE(console.find(" no days 2040 366 7671\n"), std::string::npos);
    EXPECT_EQ(console.find("2041"), std::string::npos);
}

// An hour_now at most deltat saves the day-start date; with deltat 24 every step does.
TEST(FrameCalendar, DayStartDateIsSavedUpToHourDeltat) {
    CalendarRun run(2021, 3, 1, 5, 6);
    run.at.year_daystart = 0;
    run.d.month_daystart = run.d.day_daystart = 0;
    run.date(6); // hour 5: saved
    EXPECT_EQ(run.at.year_daystart, 2021);
    EXPECT_EQ(run.d.month_daystart, 3);
    EXPECT_EQ(run.d.day_daystart, 1);
    run.d.day_daystart = 0;
    run.date(12); // hour 11
    EXPECT_EQ(run.d.day_daystart, 0);
    run.date(30); // event day 2 at hour 5
    EXPECT_EQ(run.at.hour_now, 5);
    EXPECT_EQ(run.d.day_daystart, 2);

    CalendarRun at_six(2021, 3, 1, 6, 6);
    at_six.d.day_daystart = 0;
    at_six.date(6);
    EXPECT_EQ(at_six.d.day_daystart, 1);
    CalendarRun at_seven(2021, 3, 1, 7, 6);
    at_seven.d.day_daystart = 0;
    at_seven.date(6);
    EXPECT_EQ(at_seven.d.day_daystart, 0);
}

// A later event never splits hours under a date of the event before, nor under none at all.
TEST(FrameCalendar, EverySetUpStartsTheDayStartDateAtTheEventsStart) {
    CalendarRun run(2019, 7, 4, 12, 24);
    EXPECT_EQ(run.at.year_daystart, 2019);
    EXPECT_EQ(run.d.month_daystart, 7);
    EXPECT_EQ(run.d.day_daystart, 4);
    run.date(24);
    run.at.year1 = 2022;
    run.at.mo1 = 1;
    run.at.day1 = 9;
    driver::event_calendar_setup(run.io, run.at, run.d);
    EXPECT_EQ(run.at.year_daystart, 2022);
    EXPECT_EQ(run.d.month_daystart, 1);
    EXPECT_EQ(run.d.day_daystart, 9);
}

// A split step may leave a day-start year behind; the next step's year comes from the start
// year again.
TEST(FrameCalendar, YearSearchStartsFromTheStartYear) {
    CalendarRun run(2020, 12, 31, 0, 24);
    run.date(24);
    run.at.year_now = 1999;
    run.date(24);
    EXPECT_EQ(run.at.year_now, 2020);
    EXPECT_EQ(run.at.day_now, 31);
}

// The tables reach every year of a long event: a step 25 years on is dated in its own year.
TEST(FrameCalendar, LongEventsKeepValidDates) {
    const std::int32_t days = 9498; // event day 9498 from 2000-01-01 is 2026-01-01
    CalendarRun run(2000, 1, 1, 0, 24, days * 24);
    EXPECT_GE(run.d.CUMM_DAYS_YEAR_END.size(), 27u);
    run.date(days * 24);
    EXPECT_EQ(run.at.year_now, 2026);
    EXPECT_EQ(run.at.month_now, 1);
    EXPECT_EQ(run.at.day_now, 1);
    run.date((days - 1) * 24);
    EXPECT_EQ(run.at.year_now, 2025);
    EXPECT_EQ(run.at.month_now, 12);
    EXPECT_EQ(run.at.day_now, 31);
    EXPECT_EQ(run.d.day_of_year, 365);
}

} // namespace
