// The split of a data step into hourly frames and six-hour sums.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data_step_test_support.h"

namespace {

using driver_testing::DataSteps;
using testing_support::free_form;

// Amounts that are not a number fit none of the split's rules, which is what the last test relies
// on.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of cells whose step amounts are set by hand, split at the step ending at NH.
struct Split : DataSteps {
    // Builds one row with a column per amount and one gauge whose four steps hold no data, so
    // set_gauges still allocates RRAIN and sets NHG to four steps of `deltat` hours. P is then
    // written by hand, skipping the distribution stage, so each cell's amount is exactly the one
    // given.
    void set_amounts(std::int32_t deltat, float threshold, const std::vector<float>& amounts) {
        const auto cols = static_cast<std::int32_t>(amounts.size());
        set_grid(1, cols, 1);
        set_gauges(deltat, {{1.0f, 1.0f, std::vector<float>(4, -1.0f)}});
        at.disaggregate = threshold;
        for (std::int32_t j = 1; j <= cols; ++j)
            at.P(1, j) = amounts[static_cast<std::size_t>(j - 1)];
    }
    // Calls only the disaggregation stage, without step_date or distribute_step, so P, FRAME_NO1
    // and the frame date stay as the test left them. An NH equal to `deltat` makes the step the
    // event's first.
    void split(std::int32_t NH) {
        d.NH = NH;
        driver::disaggregate_step(run.io, at, d);
    }
    // Column j's value in every frame written.
    std::vector<float> hourly(std::int32_t j) {
        // Each call rereads fort.40 through frames(); `at` throws if a frame holds fewer than j
        // values.
        std::vector<float> values;
        for (const auto& f : frames())
            values.push_back(f.values.at(static_cast<std::size_t>(j - 1)));
        return values;
    }
};

// With threshold 1.0 over six hours, 0.8 and 1.0 fit in the first hour. 3.5 fills three hours at
// 1.0 and puts 0.5 in the fourth. 6.0 fills all six.
TEST_F(Split, TheHourlyRulesOfEachSizeOfAmount) {
    set_amounts(6, 1.0f, {0.8f, 1.0f, 3.5f, 6.0f, 7.2f, 0.0f});
    split(6); // the event's first step: every hour is written
    ASSERT_EQ(frames().size(), 6u);
    using V = std::vector<float>;
    EXPECT_EQ(hourly(1), (V{0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(hourly(2), (V{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(hourly(3), (V{1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(hourly(4), (V{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(hourly(5), (V{1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}));
    EXPECT_EQ(hourly(6), (V(6, 0.0f)));
    // The sum is built by adding the hourly share six times in float, so it matches the stage's
    // own accumulation rather than the literal 7.2.
    const float fifth = 7.2f / 6.0f;
    EXPECT_EQ(d.OUTARRAY6(1, 5, 1), fifth + fifth + fifth + fifth + fifth + fifth);
    EXPECT_EQ(d.OUTARRAY6(1, 3, 1), 3.5f);
    for (std::int32_t j = 1; j <= 4; ++j)
        EXPECT_EQ(d.UNUSED(1, j), 0.0f) << j;
    EXPECT_EQ(d.UNUSED(1, 5), 7.2f);
    EXPECT_EQ(at.P(1, 5), 7.2f); // read only
    EXPECT_EQ(d.FRAME_NO1, 6);
    EXPECT_EQ(at.six_hour_slot, 1);
}

TEST_F(Split, AnAmountAboveTheThresholdTimesTheHoursIsPlacedOnlyInPart) {
    // At 0.5 per hour, six hours hold 3.0 of the 4.0, leaving 1.0 unplaced.
    set_amounts(6, 0.5f, {4.0f});
    split(6);
    EXPECT_EQ(hourly(1), std::vector<float>(6, 0.5f));
    EXPECT_EQ(d.OUTARRAY6(1, 1, 1), 3.0f);
    EXPECT_EQ(d.UNUSED(1, 1), 1.0f);
}

TEST_F(Split, AThresholdOfZeroWritesEveryHourAndPlacesNothing) {
    set_amounts(6, 0.0f, {2.0f});
    // NH 12 is a later step, yet all six zero hours are still written.
    split(12);
    EXPECT_EQ(hourly(1), std::vector<float>(6, 0.0f));
    EXPECT_EQ(d.UNUSED(1, 1), 2.0f);
}

TEST_F(Split, SixHourSlotsForStepsOfTwelveTwentyFourAndThirtyHours) {
    struct Case {
        std::int32_t deltat;
        std::vector<float> slots;
        std::int32_t last_slot;
    };
    // Each six-hour slot gets 6 × 2.0 = 12. A 12-hour step fills two slots and zeroes the other
    // two over the 99 fill. A 30-hour step stops at four slots.
    const Case cases[] = {
        {12, {12.0f, 12.0f, 0.0f, 0.0f}, 2},
        {24, {12.0f, 12.0f, 12.0f, 12.0f}, 4},
        {30, {12.0f, 12.0f, 12.0f, 12.0f}, 4}, // hours 25 to 30 are frames only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deltat);
        // The writer is closed and fort.40 removed so frames() sees only this case's hours.
        run.io.close_all();
        std::filesystem::remove("fort.40");
        set_amounts(c.deltat, 1.0f, {2.0f * static_cast<float>(c.deltat)});
        d.OUTARRAY6.fill(99.0f); // an earlier split step's sums
        d.FRAME_NO1 = 0;
        // Twice `deltat` makes this a later step, not the event's first.
        split(2 * c.deltat);
        for (std::int32_t s = 1; s <= 4; ++s)
            EXPECT_EQ(d.OUTARRAY6(1, 1, s), c.slots[static_cast<std::size_t>(s - 1)]) << s;
        EXPECT_EQ(at.six_hour_slot, c.last_slot);
        EXPECT_EQ(d.FRAME_NO1, c.deltat);
        EXPECT_EQ(hourly(1), std::vector<float>(static_cast<std::size_t>(c.deltat), 2.0f));
    }
}

TEST_F(Split, ADryStepIsWrittenOnlyWhenItIsTheEventsFirst) {
    set_amounts(6, 1.0f, {0.0f, 0.0f});
    split(6);
    EXPECT_EQ(d.FRAME_NO1, 6);
    // The second, later dry step writes nothing and leaves the count at six.
    split(12);
    EXPECT_EQ(d.FRAME_NO1, 6);
    ASSERT_EQ(frames().size(), 6u);
    for (const auto& f : frames())
        EXPECT_EQ(f.values, (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(Split, ALaterStepWhoseCellsFitUnderTheThresholdWritesOnlyItsFirstHour) {
    // Every cell is at or under the threshold, so a single frame carries the whole amounts.
    set_amounts(6, 1.0f, {0.5f, 0.0f, 1.0f});
    split(12);
    EXPECT_EQ(d.FRAME_NO1, 1);
    ASSERT_EQ(frames().size(), 1u);
    EXPECT_EQ(frames()[0].values, (std::vector<float>{0.5f, 0.0f, 1.0f}));
}

// The event starts 2020-03-01 at hour 6: the split hours follow the step's first hour.
TEST_F(Split, EachHourIsStampedWithItsClockTime) {
    set_amounts(6, 1.0f, {12.0f});
    at.hour1 = 6;
    split(6);
    std::vector<std::string> stamps;
    for (const auto& f : frames())
        stamps.push_back(f.stamp);
    EXPECT_EQ(stamps, (std::vector<std::string>{
                          "\"2020/03/01 06:00:00.000\"", "\"2020/03/01 07:00:00.000\"",
                          "\"2020/03/01 08:00:00.000\"", "\"2020/03/01 09:00:00.000\"",
                          "\"2020/03/01 10:00:00.000\"", "\"2020/03/01 11:00:00.000\""}));
}

// The date turns at midnight within the step, and the frame date left behind is the last hour's,
// with its day of the year.
TEST_F(Split, HoursPastMidnightTakeTheNextDay) {
    // Five-hour steps ending at hour 25 cover hours 21 to 25 from midnight, stamped 20:00 through
    // 00:00 of the next day. The day of the year is 31 + 29 (2020 is a leap year) + 2 = 62.
    set_amounts(5, 1.0f, {10.0f});
    split(25);
    std::vector<std::string> stamps;
    for (const auto& f : frames())
        stamps.push_back(f.stamp);
    EXPECT_EQ(stamps, (std::vector<std::string>{
                          "\"2020/03/01 20:00:00.000\"", "\"2020/03/01 21:00:00.000\"",
                          "\"2020/03/01 22:00:00.000\"", "\"2020/03/01 23:00:00.000\"",
                          "\"2020/03/02 00:00:00.000\""}));
    EXPECT_EQ(at.hour_now, 0);
    EXPECT_EQ(at.day_now, 2);
    EXPECT_EQ(at.month_found, 3);
    EXPECT_EQ(d.day_of_year, 62);
}

TEST_F(Split, EveryHourLeavesATraceLine) {
    set_amounts(6, 1.0f, {3.5f});
    split(6);
    std::string expected;
    // These are the running amounts placed in cell (1, 1) after each hour: 1.0 per hour until 3.5
    // is reached.
    const float sums[] = {1.0f, 2.0f, 3.0f, 3.5f, 3.5f, 3.5f};
    for (int h = 1; h <= 6; ++h)
        expected += free_form(h, 1, sums[h - 1], 3.5f);
    EXPECT_EQ(trace(), expected);
}

TEST_F(Split, AnOutputOtherThanR2cCountsTheHoursItWouldWrite) {
    set_amounts(6, 1.0f, {3.5f});
    // The type is "nc " with its trailing space. The 3.5 needs four hours, which are counted in
    // FRAME_NO1 but written nowhere.
    at.FLTYPE(driver::kOutputSlot) = "nc ";
    split(12);
    EXPECT_EQ(d.FRAME_NO1, 4);
    EXPECT_FALSE(std::filesystem::exists("fort.40"));
}

TEST_F(Split, AnAmountThatIsNotANumberEndsTheRunAtTheFirstHour) {
    struct Case {
        std::vector<float> amounts;
        std::int32_t column;
        std::string trace;
    };
    const Case cases[] = {
        {{2.0f, kNaN, kNaN}, 2, free_form(1, 1, 1.0f, 2.0f)},
        {{kNaN, 2.0f}, 1, ""}, // no trace line: cell (1, 1) itself fits no rule
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // Each case starts with no open units, no trace file and an empty console.
        run.io.close_all();
        std::filesystem::remove("fort.63");
        run.console.str("");
        set_amounts(6, 1.0f, c.amounts);
        bool stopped = false;
        try {
            split(6);
        } catch (const rt::Stop& stop) {
            stopped = true;
            EXPECT_EQ(stop.text, "");
            EXPECT_EQ(stop.status, 1);
        }
        EXPECT_TRUE(stopped);
        // The console shows the hour, the row, the failing column and its value, then the fixed
        // message.
        EXPECT_EQ(console(), free_form("nhdt,i,j,p(i,j)/", 1, 1, c.column, kNaN) +
                                 free_form("This should never happen!!!"));
        EXPECT_EQ(run.file("fort.63"), c.trace);
        EXPECT_EQ(run.file("fort.40"), "");
        // The run stops before any hour is counted.
        EXPECT_EQ(d.FRAME_NO1, 0);
    }
}

} // namespace
