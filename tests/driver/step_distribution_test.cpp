// The distribution of each data step: which steps reweight, the elevation adjustment, the
// climatology columns, the split decision and the progress line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data_step_test_support.h"

namespace {

using driver_testing::DataSteps;
using driver_testing::StepGauge;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Two gauges standing on the cell points (1, 1) and (1, 5) of one row of five cells.
struct Reweighting : DataSteps {
    void set_two_gauges(std::int32_t deltat, std::vector<float> first, std::vector<float> second) {
        set_grid(1, 5, 2);
        set_gauges(deltat, {{1.0f, 1.0f, std::move(first)}, {5.0f, 1.0f, std::move(second)}});
        at.iopt = 1; // the weighting names every hour it weights at
    }
    std::string weighted_hours() {
        std::string hours;
        const std::string text = console();
        const std::string mark = "New weights hr=";
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + 1)) {
            const std::size_t end = text.find('\n', at);
            std::istringstream line(text.substr(at + mark.size(), end - at - mark.size()));
            int hour = 0;
            line >> hour;
            hours += std::to_string(hour) + " ";
        }
        return hours;
    }
};

TEST_F(Reweighting, ADryStepNeitherWeighsNorDistributesAndTheNextStepWeighsAgain) {
    set_two_gauges(6, {2.0f, -1.0f, 4.0f}, {6.0f, -1.0f, 8.0f});
    run_step(6);
    run_step(12);
    EXPECT_EQ(d.disflg, "n");
    for (std::int32_t j = 1; j <= 5; ++j)
        EXPECT_EQ(at.P(1, j), 0.0f) << j;
    EXPECT_EQ(d.PCLIMATE(1, 2), 0.0f);
    run_step(18);
    EXPECT_EQ(weighted_hours(), "6 18 ");
    EXPECT_EQ(at.P(1, 1), 4.0f); // each gauge alone at its own cell point
    EXPECT_EQ(at.P(1, 5), 8.0f);
}

TEST_F(Reweighting, AChangeOfTheReportingSetInEitherDirectionWeighsAgain) {
    struct Case {
        const char* what;
        std::vector<float> second;
        const char* hours;
    };
    const Case cases[] = {
        {"reports in both steps with other values", {3.0f, 9.0f, 0.0f}, "6 "},
        {"stops reporting", {3.0f, -1.0f, -1.0f}, "6 12 "},
        {"starts reporting", {-1.0f, 5.0f, 5.0f}, "6 12 "},
        {"a value that is not a number is missing", {3.0f, kNaN, -1.0f}, "6 12 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.console.str("");
        // A named fresh state: g++ -O3 takes the strings of a temporary one for uninitialised.
        driver::DriverState fresh;
        d = std::move(fresh);
        at.RRAIN.deallocate();
        set_two_gauges(6, {1.0f, 1.0f, 1.0f}, c.second);
        run_step(6);
        run_step(12);
        run_step(18);
        EXPECT_EQ(weighted_hours(), c.hours);
    }
}

TEST_F(Reweighting, AGaugeTurningToAValueThatIsNotANumberLeavesTheGrid) {
    set_two_gauges(6, {2.0f, 2.0f}, {6.0f, kNaN});
    run_step(6);
    run_step(12);
    EXPECT_EQ(weighted_hours(), "6 12 ");
    for (std::int32_t j = 1; j <= 5; ++j)
        EXPECT_EQ(at.P(1, j), 2.0f) << j;
}

TEST_F(Reweighting, TheStepAtTheEventsStartHourWeighsAgain) {
    set_two_gauges(6, {1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f});
    at.hour1 = 12;
    run_event();
    EXPECT_EQ(weighted_hours(), "6 12 ");
}

TEST_F(DataSteps, TheElevationRaisesTheDistributedValueAndNeverMakesItNegative) {
    set_grid(1, 3, 1);
    set_gauges(6, {{1.0f, 1.0f, {3.0f}}});
    d.elevflg = true;
    at.rlapse = 0.002f;
    d.ELEV_GRID(1, 1) = 500.0f;
    d.ELEV_GRID(1, 2) = -1000.0f; // factor exactly 0
    d.ELEV_GRID(1, 3) = -1500.0f; // factor below 0
    run_step(6);
    EXPECT_EQ(at.P(1, 1), 6.0f);
    EXPECT_EQ(at.P(1, 2), 0.0f);
    EXPECT_EQ(at.P(1, 3), 0.0f);
}

TEST_F(DataSteps, TheClimatologyTakesEachStepsGridInRowOrderUnderItsStepNumber) {
    set_grid(2, 3, 1);
    // 47 hours of 6-hour steps: 7 whole steps, the last ending at hour 42.
    set_gauges(6, {{1.0f, 1.0f, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f}}});
    d.NHG = 47;
    d.elevflg = true;
    at.rlapse = 0.5f; // cell k gets k times the gauge value
    for (std::int32_t i = 1; i <= 2; ++i)
        for (std::int32_t j = 1; j <= 3; ++j)
            d.ELEV_GRID(i, j) = static_cast<float>((i - 1) * 3 + j - 1) * 2.0f;
    for (int event = 1; event <= 2; ++event)
        run_event();
    EXPECT_EQ(d.NH, 42);
    for (std::int32_t k = 1; k <= 6; ++k) {
        for (std::int32_t s = 1; s <= 7; ++s)
            EXPECT_EQ(d.PCLIMATE(k, s), 2.0f * static_cast<float>(s * k)) << k << " " << s;
        EXPECT_EQ(d.PCLIMATE(k, 8), 0.0f);
    }
}

// A grid of many tiles with ragged edges: every cell lands at its row-order number.
TEST_F(DataSteps, TheClimatologyOfALargeGridKeepsRowOrder) {
    constexpr std::int32_t kRows = 70, kCols = 131;
    set_grid(kRows, kCols, 1);
    set_gauges(6, {{1.0f, 1.0f, {1.0f}}});
    d.elevflg = true;
    at.rlapse = 1.0f; // cell l gets l times the gauge value
    for (std::int32_t i = 1; i <= kRows; ++i)
        for (std::int32_t j = 1; j <= kCols; ++j)
            d.ELEV_GRID(i, j) = static_cast<float>((i - 1) * kCols + j - 1);
    run_step(6);
    for (std::int32_t l = 1; l <= kRows * kCols; ++l)
        ASSERT_EQ(d.PCLIMATE(l, 1), static_cast<float>(l)) << l;
}

TEST_F(DataSteps, AnEventOfMoreStepsThanTheClimatologyHeldKeepsItsSums) {
    set_grid(1, 2, 1);
    std::vector<float> days(400, 1.5f);
    set_gauges(24, {{1.0f, 1.0f, days}});
    d.PCLIMATE(2, 1) = 10.0f; // an earlier event's sum
    run_event();
    ASSERT_GE(d.PCLIMATE.extent(2), 400u);
    EXPECT_EQ(d.PCLIMATE(2, 1), 11.5f);
    EXPECT_EQ(d.PCLIMATE(1, 366), 1.5f);
    EXPECT_EQ(d.PCLIMATE(1, 400), 1.5f);
    EXPECT_EQ(d.FRAME_NC, 1600);
    EXPECT_EQ(at.PSUM(1, 1), 600.0f);
}

TEST_F(DataSteps, CellsOutsideThePrecipitationGridStayEmpty) {
    // An old-format description: a watershed grid of 3 x 3 over a precipitation grid of 2 x 2,
    // P allocated over the larger one and holding an earlier step's values.
    set_grid(3, 3, 1);
    d.IYR = 2;
    d.IXR = 2;
    set_gauges(6, {{2.0f, 2.0f, {4.0f}}});
    at.P.fill(7.0f);
    run_step(6);
    for (std::int32_t i = 1; i <= 3; ++i)
        for (std::int32_t j = 1; j <= 3; ++j)
            EXPECT_EQ(at.P(i, j), i <= 2 && j <= 2 ? 4.0f : 0.0f) << i << " " << j;
    EXPECT_EQ(d.PCLIMATE(4, 1), 4.0f);
    EXPECT_EQ(d.PCLIMATE(5, 1), 0.0f);
    EXPECT_EQ(d.PTOTAL(3, 3), 0.0f);
}

TEST_F(DataSteps, TheSplitDecision) {
    struct Case {
        const char* smrflg;
        float disaggregate;
        std::int32_t deltat;
        float value;
        const char* disflg;
    };
    const Case cases[] = {
        {"y", 1.0f, 6, 1.5f, "y"},   {"y", 1.0f, 6, 1.0f, "n"}, // equal to the threshold
        {"y", 1.0f, 1, 5.0f, "n"},                              // one-hour steps
        {"n", 1.0f, 6, 5.0f, "n"},   {" ", 1.0f, 6, 5.0f, " "}, // the copy of smrflg stands
        {"y", kNaN, 6, 0.0f, "y"},                              // no threshold at all
        {"y", 0.0f, 6, kNaN, "n"},                              // no value at all
        {"y", -1.0f, 6, -5.0f, "y"},                            // the largest value is 0.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.smrflg << " " << c.disaggregate << " " << c.deltat << " " << c.value);
        set_grid(1, 1, 2);
        set_gauges(c.deltat, {{1.0f, 1.0f, {c.value}}, {1.0f, 1.0f, {-1.0f}}});
        at.smrflg = c.smrflg;
        at.disaggregate = c.disaggregate;
        d.NH = c.deltat;
        driver::distribute_step(run.io, at, d);
        EXPECT_EQ(d.disflg, c.disflg);
    }
}

struct Progress : DataSteps {
    std::string hours_shown(std::int32_t NHG) {
        set_grid(1, 1, 1);
        std::vector<float> dry(static_cast<std::size_t>(NHG), -1.0f);
        set_gauges(1, {{1.0f, 1.0f, dry}});
        at.iopt = 1;
        run.console.str("");
        std::string shown;
        for (std::int32_t NH = 1; NH <= NHG; ++NH) {
            d.NH = NH;
            driver::distribute_step(run.io, at, d);
            if (console().find("distributing hour #") != std::string::npos)
                shown += std::to_string(NH) + " ";
            run.console.str("");
        }
        return shown;
    }
};

TEST_F(Progress, ShowsTheStepsAtMultiplesOfATenthOrATwelfthOfTheHours) {
    std::string expected;
    for (int h = 1; h <= 100; ++h)
        if (h % 10 == 0 || h % 8 == 0)
            expected += std::to_string(h) + " ";
    EXPECT_EQ(hours_shown(100), expected);
    EXPECT_EQ(hours_shown(11), "1 2 3 4 5 6 7 8 9 10 11 ");
    EXPECT_EQ(hours_shown(7), "1 2 3 4 5 6 7 "); // fewer than ten hours: every step
}

TEST_F(Progress, TheLineGivesTheHourAndTheFrameDateInEightColumnsEach) {
    set_grid(1, 1, 1);
    set_gauges(6, {{1.0f, 1.0f, {-1.0f, -1.0f}}});
    at.iopt = 1;
    d.NH = 12;
    d.day_of_year = 61;
    at.year_now = 2020;
    at.month_now = 3;
    at.day_now = 1;
    at.hour_now = 6;
    driver::distribute_step(run.io, at, d);
    EXPECT_EQ(console(), "distributing hour #      12      61    2020       3       1       6\n");
}

TEST_F(DataSteps, WithoutEchoesNoProgressLine) {
    set_grid(1, 1, 1);
    set_gauges(1, {{1.0f, 1.0f, {-1.0f}}});
    run_step(1);
    EXPECT_EQ(console().find("distributing"), std::string::npos);
}

} // namespace
