/*
 * Checks the calendar routines: JULIAN_DAY gives the day of the year from a 24-month table and
 * stops the run through rt::Stop for months outside it, while JDATE and GDATE convert between
 * Gregorian dates and Julian day numbers and must invert each other.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "rt/io.h"
#include "toolkit/calendar.h"

namespace {

TEST(JulianDay, DayOfTheYearTable) {
    std::ostringstream out;
    std::istringstream in;
    rt::Io io(out, in);
    struct Case {
        int y, m, d, expected;
    };
    // Days and months outside the calendar are not refused here: day 0, a negative day and months
    // 13 to 24 each pin down the value the table yields.
    const Case cases[] = {
        {2021, 3, 1, 60}, {2020, 3, 1, 61},    {2020, 2, 29, 60},  {2020, 12, 31, 366},
        {1900, 3, 1, 61}, {2021, 1, 0, 1},     {2020, 3, -100, 2}, {2021, 13, 5, 5},
        {2020, 13, 5, 6}, {2021, 24, 31, 365}, {2021, 1, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolkit::JULIAN_DAY(io, c.y, c.m, c.d), c.expected)
            << c.y << "-" << c.m << "-" << c.d;
}

TEST(JulianDay, MonthOutsideItsTableStopsTheRunNamingTheMonth) {
    for (int month : {0, 25, -3}) {
        std::ostringstream out;
        std::istringstream in;
        rt::Io io(out, in);
        try {
            toolkit::JULIAN_DAY(io, 2021, month, 1);
            FAIL() << month;
        } catch (const rt::Stop& s) {
            EXPECT_NE(s.text.find("month " + std::to_string(month)), std::string::npos) << s.text;
        }
    }
}

TEST(JulianDayNumber, PublishedValuesAndRoundTrip) {
    EXPECT_EQ(toolkit::JDATE(1970, 1, 1), 2440588);
    EXPECT_EQ(toolkit::JDATE(2000, 1, 1), 2451545);
    EXPECT_EQ(toolkit::JDATE(1900, 3, 1) - toolkit::JDATE(1900, 2, 28), 1);
    EXPECT_EQ(toolkit::JDATE(-4713, 11, 24), 0);
    int y = 0, m = 0, d = 0;
    toolkit::GDATE(2451545, y, m, d);
    // Packing as y*10000+m*100+d checks all three parts in one comparison: 2000-01-01 gives
    // 20000101.
    EXPECT_EQ(y * 10000 + m * 100 + d, 20000101);
    toolkit::GDATE(2440588, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19700101);
    toolkit::GDATE(0, y, m, d);
    EXPECT_EQ(y, -4713);
    EXPECT_EQ(m, 11);
    EXPECT_EQ(d, 24);
    // Stepping by 997 days from -4800-03-01 over about 8200 years lands on varied days and months
    // of both leap and common years.
    const int from = toolkit::JDATE(-4800, 3, 1);
    for (int jd = from; jd < from + 3000000; jd += 997) {
        toolkit::GDATE(jd, y, m, d);
        ASSERT_EQ(toolkit::JDATE(y, m, d), jd);
    }
    EXPECT_EQ(toolkit::TIMESPANHOURS(5, 9), 0);
}

} // namespace
