// The frame of an unsplit step, the six-hour records of every step and the event and run sums.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data_step_test_support.h"
#include "gridio/netcdf_read.h"
#include "gridio/write_2d_nc.h"

namespace {

using driver_testing::DataSteps;
using testing_support::free_form;

// Two cells, each with its own gauge and two six-hour steps. The frame of the first step shows
// 999.9 where cell 1 got 1500. The event sum PSUM and the run total PTOTAL still take the full
// 1500 + 20 = 1520. PMIN ends at the larger of each cell's two steps: 1500 for cell 1 and 40 for
// cell 2.
TEST_F(DataSteps, TheFrameIsCappedWhileTheSumsTakeTheWholeAmount) {
    set_grid(1, 2, 2);
    set_gauges(6, {{1.0f, 1.0f, {1500.0f, 20.0f}}, {2.0f, 1.0f, {3.0f, 40.0f}}});
    run_event();
    const auto written = frames();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].values, (std::vector<float>{999.9f, 3.0f}));
    EXPECT_EQ(at.PSUM(1, 1), 1520.0f);
    EXPECT_EQ(d.PTOTAL(1, 1), 1520.0f);
    EXPECT_EQ(at.PMIN(1, 1), 1500.0f);
    EXPECT_EQ(at.PMIN(1, 2), 40.0f);
}

// One event of 2, 5 and 1 mm is run twice. The event sums are cleared between the runs, so they
// hold only the second event: PSUM 8, and PMIN 5, the largest step. PTOTAL is never cleared and
// reaches 2 × 8 = 16.
TEST_F(DataSteps, TheRunTotalOutlivesTheEventWhileTheEventSumsAreTheEventsOwn) {
    set_grid(1, 1, 1);
    set_gauges(6, {{1.0f, 1.0f, {2.0f, 5.0f, 1.0f}}});
    run_event();
    at.PSUM.fill(0.0f); // as the next event's output header starts them
    at.PMIN.fill(0.0f);
    run_event();
    EXPECT_EQ(at.PSUM(1, 1), 8.0f);
    EXPECT_EQ(at.PMIN(1, 1), 5.0f);
    EXPECT_EQ(d.PTOTAL(1, 1), 16.0f);
}

// The steps are dry (0), negative (-1) and wet (2). Outside mode nul the negative step yields no
// frame. With kind "nc " frames are counted but none reaches the file.
TEST_F(DataSteps, WhichUnsplitStepsYieldAFrame) {
    struct Case {
        const char* what;
        const char* runmode;
        const char* kind;
        std::int32_t frames_counted;
        std::size_t frames_written;
    };
    const Case cases[] = {
        {"the first step, though dry, and the wet one", "   ", "r2c", 2, 2},
        {"every step in mode nul", "nul", "r2c", 3, 3},
        {"counted but not written for netCDF output", "   ", "nc ", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closes the units and deletes the frame file left by the previous case, so frames()
        // counts only this case's output.
        run.io.close_all();
        std::filesystem::remove("fort.40");
        set_grid(1, 1, 1);
        set_gauges(6, {{1.0f, 1.0f, {0.0f, -1.0f, 2.0f}}});
        d.runmode = c.runmode;
        at.FLTYPE(driver::kOutputSlot) = c.kind;
        run_event();
        EXPECT_EQ(d.FRAME_NO1, c.frames_counted);
        EXPECT_EQ(frames().size(), c.frames_written);
    }
}

// An unsplit step of deltat hours adds amount/deltat to each hour, summed into four six-hour
// records. For example 12 h of 3.0 is 0.25 an hour, so 1.5 in each of records 1 and 2. A 48 h step
// of 96 is 2 an hour, so 12 in each record, and its last 24 hours are lost.
TEST_F(DataSteps, AnUnsplitStepsRecordsSpreadItEvenlyOverItsHours) {
    struct Case {
        std::int32_t deltat;
        float amount;
        std::vector<float> slots;
    };
    const Case cases[] = {
        {6, 1.5f, {1.5f, 0.0f, 0.0f, 0.0f}},
        {12, 3.0f, {1.5f, 1.5f, 0.0f, 0.0f}},
        {24, 48.0f, {12.0f, 12.0f, 12.0f, 12.0f}},
        {48, 96.0f, {12.0f, 12.0f, 12.0f, 12.0f}}, // the hours after 24 reach no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deltat);
        set_grid(1, 1, 1);
        at.netcdfoutflg = "y";
        at.FLTYPE(driver::kOutputSlot) = "nc ";
        set_gauges(c.deltat, {{1.0f, 1.0f, {c.amount}}});
        // The 99s show that every one of the four records is overwritten, and unused records are
        // reset to 0.
        d.OUTARRAY6.fill(99.0f); // an earlier split step's sums
        d.NH = c.deltat;
        driver::distribute_step(run.io, at, d);
        driver::write_step_frame(run.io, at, d);
        for (std::int32_t s = 1; s <= 4; ++s)
            EXPECT_EQ(d.OUTARRAY6(1, 1, s), c.slots[static_cast<std::size_t>(s - 1)]) << s;
    }
}

// Two 12-hour steps of 3 and 6 mm give four records each, so FRAME_NC reaches 8 even without
// netCDF output. six_hour_slot ends one past the last record. Each trace line holds the step's end
// hour, the running record number, the record within the step, the record's amount and the step
// amount, and a row of stars closes each step.
TEST_F(DataSteps, EveryStepTracesItsFourRecordsAndCountsThemWithoutNetcdf) {
    set_grid(1, 1, 1);
    set_gauges(12, {{1.0f, 1.0f, {3.0f, 6.0f}}});
    run_event();
    EXPECT_EQ(d.FRAME_NC, 8);
    EXPECT_EQ(at.six_hour_slot, 5);
    const std::string stars = free_form("********************************");
    EXPECT_EQ(trace(), free_form(12, 1, 1, 1.5f, 3.0f) + free_form(12, 2, 2, 1.5f, 3.0f) +
                           free_form(12, 3, 3, 0.0f, 3.0f) + free_form(12, 4, 4, 0.0f, 3.0f) +
                           stars + free_form(24, 5, 1, 3.0f, 6.0f) +
                           free_form(24, 6, 2, 3.0f, 6.0f) + free_form(24, 7, 3, 0.0f, 6.0f) +
                           free_form(24, 8, 4, 0.0f, 6.0f) + stars);
}

// Steps of 12 hours on a row of two cells, each cell with its own gauge on its cell point: an
// unsplit step, a split one, a dry one.
struct NetcdfSteps : DataSteps {
    // Step 1 (12 and 6 mm) does not exceed the threshold of 12, so it stays unsplit. Step 2 (36
    // and 0.5) is split. Step 3 is -1 at both gauges.
    void set_event(bool netcdf) {
        set_grid(1, 2, 2);
        set_gauges(12, {{1.0f, 1.0f, {12.0f, 36.0f, -1.0f}}, {2.0f, 1.0f, {6.0f, 0.5f, -1.0f}}});
        at.smrflg = "y";
        at.disaggregate = 12.0f; // only the second step exceeds it
        at.xorigin = -80.0f;
        at.yorigin = 45.0f;
        at.xdelta = 0.5f;
        at.ydelta = 0.25f;
        // Used as the time of the first record; each later record is 360 minutes (six hours) on.
        at.epoch_minutes = 26297280;
        at.FLN(driver::kOutputSlot) = "pcp.nc";
        at.FLTYPE(driver::kOutputSlot) = "nc ";
        at.netcdfoutflg = netcdf ? "y" : "n";
    }
};

// Three steps of four records on two cells give 12 times and 24 values. Cell 1 and cell 2
// alternate within each record.
TEST_F(NetcdfSteps, TheRecordsReadBackAsFourSixHourSumsPerStep) {
    set_event(true);
    run_event();
    gridio::WRITE_2D(run.io, at, d.netcdf, d.FRAME_NC, d.FRAME_NC, -1, driver::kOutputSlot, "pcp",
                     "mm ", 6);
    gridio_testing::NcReader nc("pcp.nc");
    ASSERT_TRUE(nc.ok());
    const std::vector<float> pcp = nc.floats("pcp"); // time, level, y, x
    ASSERT_EQ(pcp.size(), 24u);
    // Step 1 unsplit: 12 and 6 mm spread over 12 hours. Step 2 split: cell 1 gets 3 mm an hour,
    // cell 2 its 0.5 mm at hour 1. Step 3 dry.
    const std::vector<float> expected = {6.0f,  3.0f, 6.0f,  3.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                         18.0f, 0.5f, 18.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                         0.0f,  0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(pcp, expected);
    const std::vector<float> time = nc.floats("time");
    ASSERT_EQ(time.size(), 12u);
    EXPECT_EQ(time[0], 26297280.0f);
    EXPECT_EQ(time[11], 26297280.0f + 11.0f * 360.0f);
}

// Runs the same event without and with netCDF output, then removes the trace file so the second
// run starts empty. The bool indexes traces as 0 and 1.
TEST_F(NetcdfSteps, TheTraceIsTheSameWithOrWithoutNetcdfOutput) {
    std::string traces[2];
    for (bool netcdf : {false, true}) {
        set_event(netcdf);
        run_event();
        if (netcdf)
            gridio::WRITE_2D(run.io, at, d.netcdf, d.FRAME_NC, d.FRAME_NC, -1, driver::kOutputSlot,
                             "pcp", "mm ", 6);
        traces[netcdf] = trace();
        run.io.close_all();
        std::filesystem::remove("fort.63");
    }
    // The writer adds lines of its own; the steps' lines must all be there, in order.
    std::istringstream plain(traces[0]);
    std::string line;
    // Search position in the netCDF trace. Each match must lie after the previous one, so the
    // lines must appear in the same order.
    std::size_t at = 0;
    while (std::getline(plain, line)) {
        at = traces[1].find(line + "\n", at);
        ASSERT_NE(at, std::string::npos) << line;
        at += line.size() + 1;
    }
    // Without this check an empty plain trace would pass the loop above vacuously.
    EXPECT_NE(traces[0], "");
}

} // namespace
