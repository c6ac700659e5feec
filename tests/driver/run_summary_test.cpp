/*
 * Checks run_summary_files, the end-of-run stage. It writes the run total to debug/pluvex_sum.r2c
 * and a climatology of the last event's steps to model/climate_pcp.r2c, each under a header built
 * from the last event's header fields. SummaryFilesRun sets up that last-event state with a
 * precipitation grid smaller than the header counts. Each file must therefore show the grid's
 * cells and zeros everywhere else. Other tests cover frame dates from climatology_frame_date, a
 * missing model folder, and whole basin runs in each run mode.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "driver/stages.h"
#include "rt/text.h"
#include "toolkit/log_units.h"

namespace {

namespace fs = std::filesystem;

using driver_testing::BasinRun;
using driver_testing::contains;
using driver_testing::contains_in_order;
using driver_testing::StageRun;

// The file with its creation-date line, which follows the clock, masked.
std::string masked(const std::string& text) {
    // Matches a date, two spaces, then hours and minutes with no seconds. Being static, the
    // pattern is compiled only once.
    static const std::regex kCreation(
        ":CreationDate       [0-9]{4}-[0-9]{2}-[0-9]{2}  [0-9]{2}:[0-9]{2}\n");
    return std::regex_replace(text, kCreation, ":CreationDate       <masked>\n");
}

// The header both summary files get from the last event's header values; ":SampleTime" only in
// a file of at most one frame.
std::string expected_header(bool sample_time) {
    // Every value sits in a fixed-width field. The counts 4 and 3 are the header counts, not the 3
    // by 2 precipitation grid.
    std::string h = "########################################\n"
                    ":FileType r2c  ASCII  EnSim 1.0         \n"
                    "#                                       \n"
                    "# DataType               2D Rect Cell   \n"
                    "#                                       \n"
                    ":Application             TALVEROS       \n"
                    ":Version                 2.1.23         \n"
                    ":WrittenBy                    pluvex.exe                              \n"
                    ":Weight used                       2\n"
                    ":CreationDate       <masked>\n"
                    "#                                       \n"
                    "#---------------------------------------\n"
                    "#                                       \n"
                    ":Name                         Precipitation                           \n"
                    "#                                       \n"
                    ":Projection         LatLong   \n"
                    ":Ellipsoid          WGS84     \n"
                    "#                                       \n"
                    ":xOrigin                  -80.500000\n"
                    ":yOrigin                   45.250000\n"
                    "#                                       \n"
                    ":SourceFile                             multiple_events               \n"
                    "#                                       \n"
                    ":AttributeName    1 Class    1\n"
                    "#                                       \n"
                    ":xCount                            4\n"
                    ":yCount                            3\n"
                    ":xDelta                     0.250000\n"
                    ":yDelta                     0.125000\n";
    // True for a file of one frame or none.
    if (sample_time)
        h += "#                                       \n"
             ":SampleTime         2020/01/01  01:00:00  \n";
    h += "#                                       \n"
         ":UnitConversion             1.000000\n"
         "#                                       \n"
         ":endHeader                              \n";
    return h;
}

// The state the last event leaves: a precipitation grid of 2 rows by 3 columns inside header
// counts of 3 by 4 (an old-format grid description), the arrays sized for the larger grid and
// holding values outside the precipitation grid that no file may show.
struct SummaryFilesRun : StageRun {
    SummaryFilesRun() {
        // Both output folders must exist, and the info log must be open on kInfoLog, because the
        // stage logs its closes there.
        fs::create_directory("debug");
        fs::create_directory("model");
        EXPECT_EQ(io.open(toolkit::kInfoLog, "info.txt", rt::OpenMode::Replace), 0);
        at.ni = 2;
        // Two events and a 24-hour step: 50 hours give 50 / 24 = 2 whole steps.
        at.deltat = 24;
        d.NHG = 50; // two whole steps; the last two hours are not a step
        d.IYR = 2;
        d.IXR = 3;
        rt::assign(at.written_by, "pluvex.exe");
        rt::assign(at.header_name, "Precipitation");
        rt::assign(at.COORDSYS_TEMP, "LatLong");
        rt::assign(at.datum_temp, "WGS84");
        rt::assign(at.source_file_name, "raing\\20200201_rag.tb0");
        rt::assign(at.startdate, "2020/01/01");
        rt::assign(at.starttime, "01:00:00");
        at.weight_power = 2;
        at.xorigin_temp = -80.5f;
        at.yorigin_temp = 45.25f;
        at.xdelta_temp = 0.25f;
        at.ydelta_temp = 0.125f;
        at.xcount_temp = 4;
        at.ycount_temp = 3;
        at.unit_conversion = 1.0f;
        // The last event's comments are gone from the summary headers.
        at.hdrcomment_count = 1;
        EXPECT_TRUE(at.HDRCOMMENT.allocate(1));
        EXPECT_TRUE(at.HDRCOMMENT_VALUE.allocate(1));
        rt::assign(at.HDRCOMMENT(1), "radius of influence");

        EXPECT_TRUE(at.OUTARRAY.allocate(3, 4));
        // Neither 77 nor 55 may appear in either file; only cells within IYR by IXR are taken from
        // PTOTAL and PCLIMATE.
        at.OUTARRAY.fill(77.0f); // the last frame of the event
        EXPECT_TRUE(d.PTOTAL.allocate(3, 4));
        d.PTOTAL.fill(55.0f);
        // Chosen for an F10.0 field: 10.4 prints as "10." and 1234.6 as "1235.". 12345678901 is
        // too wide and prints as ten stars.
        const float total[2][3] = {{10.4f, 0.0f, 1234.6f}, {2.5f, 12345678901.0f, 7.0f}};
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j)
                d.PTOTAL(i, j) = total[i - 1][j - 1];
        // Cells 1 to 6 in row order; 7 to 12 lie outside the precipitation grid.
        EXPECT_TRUE(d.PCLIMATE.allocate(12, 3));
        d.PCLIMATE.fill(55.0f);
        for (int l = 1; l <= 6; ++l)
            for (int k = 1; k <= 3; ++k)
                d.PCLIMATE(l, k) = static_cast<float>(l) + 0.1f * static_cast<float>(k);
    }
    std::string run_stage() {
        // Returns the stop text, or an empty string when the stage finishes.
        return until_stop([&] { driver::run_summary_files(io, at, d); });
    }
};

TEST(RunSummaryFiles, TheRunTotalHoldsTheTotalsInF10_0AndIsClosed) {
    SummaryFilesRun r;
    ASSERT_EQ(r.run_stage(), "");
    // The run total goes through unit 599, and the stage closes that unit itself.
    EXPECT_FALSE(r.io.is_open(599));
    EXPECT_EQ(masked(testing_support::read_file("debug/pluvex_sum.r2c")),
              expected_header(true) + "        10.         0.      1235.         0.\n"
                                      "         2. **********         7.         0.\n"
                                      "         0.         0.         0.         0.\n");
    // The stage clears the comment count, which is why neither header has comment lines.
    EXPECT_EQ(r.at.hdrcomment_count, 0);
    EXPECT_TRUE(contains(r.file("info.txt"), " Closed unit 599 Filename=  debug\\pluvex_sum.r2c"));
}

TEST(RunSummaryFiles, TheClimatologyHoldsTheLastEventsStepsDividedByTheEventCount) {
    SummaryFilesRun r;
    ASSERT_EQ(r.run_stage(), "");
    // Left open on unit 699 until the run ends.
    EXPECT_TRUE(r.io.is_open(699));
    r.io.close_all();
    // Each value is that step's PCLIMATE divided by ni = 2: 1.1 / 2 = 0.55 and 4.2 / 2 = 2.10. The
    // fourth column and third row lie outside the grid and show 0.00. Frames start at 2020/01/02
    // 00:00 and are one day apart.
    EXPECT_EQ(masked(testing_support::read_file("model/climate_pcp.r2c")),
              expected_header(false) + ":Frame         1         1   \"2020/01/02 00:00:00.000\"\n"
                                       "   0.55   1.05   1.55   0.00\n"
                                       "   2.05   2.55   3.05   0.00\n"
                                       "   0.00   0.00   0.00   0.00\n"
                                       ":EndFrame\n"
                                       ":Frame         2         2   \"2020/01/03 00:00:00.000\"\n"
                                       "   0.60   1.10   1.60   0.00\n"
                                       "   2.10   2.60   3.10   0.00\n"
                                       "   0.00   0.00   0.00   0.00\n"
                                       ":EndFrame\n");
    // FRAME_NO1 ends at the number of frames written.
    EXPECT_EQ(r.d.FRAME_NO1, 2);
    // Each path is padded to its field: 60 after "Wrote:" and 40 after "in".
    EXPECT_EQ(r.console.str(), " Wrote: " + rt::fixed("debug\\pluvex_sum.r2c", 60) +
                                   "\n writing the header in" +
                                   rt::fixed("model\\climate_pcp.r2c", 40) +
                                   "\n Wrote: " + rt::fixed("model\\climate_pcp.r2c", 60) + "3\n");
}

TEST(RunSummaryFiles, AClimatologyOfOneStepHasOneFrameWithoutAFrameLine) {
    SummaryFilesRun r;
    // 30 hours hold one 24-hour step, so the header gets :SampleTime and the single frame is
    // written without a :Frame line.
    r.d.NHG = 30;
    ASSERT_EQ(r.run_stage(), "");
    r.io.close_all();
    EXPECT_EQ(masked(testing_support::read_file("model/climate_pcp.r2c")),
              expected_header(true) + "   0.55   1.05   1.55   0.00\n"
                                      "   2.05   2.55   3.05   0.00\n"
                                      "   0.00   0.00   0.00   0.00\n"
                                      ":EndFrame\n");
}

// Fewer hours than one step, or no step length at all: a header without frames.
TEST(RunSummaryFiles, ALastEventWithoutDataStepsGivesAClimatologyHeaderOnly) {
    // With deltat 6, five hours hold no step. With deltat 0 the stage also writes only the header
    // rather than stopping.
    for (const std::int32_t deltat : {6, 0}) {
        SummaryFilesRun r;
        r.at.deltat = deltat;
        r.d.NHG = 5;
        ASSERT_EQ(r.run_stage(), "");
        r.io.close_all();
        EXPECT_EQ(masked(testing_support::read_file("model/climate_pcp.r2c")),
                  expected_header(true))
            << deltat;
        EXPECT_TRUE(r.console.str().ends_with("3\n"));
    }
}

TEST(RunSummaryFiles, AMissingModelFolderStopsAfterTheRunTotalIsComplete) {
    SummaryFilesRun r;
    fs::remove("model");
    // The stop text arrives only after the run total is fully written, ending with its third row
    // of zeros.
    EXPECT_EQ(r.run_stage(), "in write_r2c @ L83");
    EXPECT_TRUE(testing_support::read_file("debug/pluvex_sum.r2c")
                    .ends_with("         0.         0.         0.         0.\n"));
    EXPECT_TRUE(
        contains_in_order(r.console.str(), {" Wrote: debug\\pluvex_sum.r2c",
                                            " writing the header inmodel\\climate_pcp.r2c",
                                            " Unable to open file model\\climate_pcp.r2c"}));
    // The climatology never opened, so it gets no Wrote line.
    EXPECT_FALSE(contains(r.console.str(), " Wrote: model"));
}

struct FrameDate {
    std::int32_t k, year, month, day, day_of_year;
};

TEST(RunSummaryFiles, ClimatologyFramesAreDatedFromTheSecondOfJanuary2020) {
    // Frame k is dated 2020-01-01 plus k days. k = 59 lands on the leap day, k = 366 on
    // 2021-01-01, and k = 1826 on 2024-12-31, day 366 of that leap year.
    const FrameDate cases[] = {
        {1, 2020, 1, 2, 2},   {31, 2020, 2, 1, 32},      {59, 2020, 2, 29, 60},
        {60, 2020, 3, 1, 61}, {365, 2020, 12, 31, 366},  {366, 2021, 1, 1, 1},
        {731, 2022, 1, 1, 1}, {1826, 2024, 12, 31, 366},
    };
    for (const FrameDate& c : cases) {
        toolkit::AreaTalveros at;
        driver::DriverState d;
        // hour_now starts at 7 to show that the stage resets it to 0.
        at.hour_now = 7;
        driver::climatology_frame_date(at, d, c.k);
        EXPECT_EQ(at.year_now, c.year) << c.k;
        EXPECT_EQ(at.month_now, c.month) << c.k;
        EXPECT_EQ(at.month_found, c.month) << c.k;
        EXPECT_EQ(at.day_now, c.day) << c.k;
        EXPECT_EQ(at.hour_now, 0) << c.k;
        EXPECT_EQ(d.day_of_year, c.day_of_year) << c.k;
    }
}

// ---- through the built program: the fixture's two daily steps (3.0 and 0.75 on every cell)
// give an event total of 3.75 and a maximum of 3.0 ----

TEST(RunSummaryEndToEnd, EveryModeEndsWithTheEventBlocksAndBothSummaryFiles) {
    // Each mode gets a fresh basin; the empty string leaves the default mode.
    for (const std::string mode : {"", "dhp", "ddp"}) {
        BasinRun basin;
        const auto result = basin.run(mode);
        EXPECT_EQ(result.status, 0) << mode << result.console;
        EXPECT_TRUE(contains_in_order(
            result.console,
            {" event # 1 of 1\n",
             "\n Closed Unit 40  file name " + rt::fixed("radcl\\20200101_met.r2c", 40) + "\n",
             " Wrote: debug\\pluvex_sum.r2c", " writing the header inmodel\\climate_pcp.r2c",
             " Wrote: model\\climate_pcp.r2c", "Please check that the program", "Normal Ending"}))
            << mode << result.console;
        // The info blocks print whole numbers, so the event total of 3.75 shows as 4. and the
        // maximum as 3.
        EXPECT_TRUE(contains(basin.file("debug/pluvex_info.txt"),
                             " Hour= -999                    Summary of rainfall:\n"
                             "     4.     4.     4.     4.\n"
                             "     4.     4.     4.     4.\n"
                             "     4.     4.     4.     4.\n"
                             " Hour= -999                    Maximum rainfall:\n"
                             "     3.     3.     3.     3.\n"));
        EXPECT_TRUE(contains(basin.file("debug/pluvex_sum.r2c"),
                             ":SourceFile                             multiple_events"));
        const std::string climate = basin.file("model/climate_pcp.r2c");
        // One frame per daily step of the last event.
        EXPECT_TRUE(contains_in_order(climate, {":endHeader", ":Frame         1         1",
                                                ":Frame         2         2", ":EndFrame\n"}))
            << climate;
        // Two daily steps give exactly two frames, with no third.
        EXPECT_FALSE(contains(climate, ":Frame         3"));
    }
}

TEST(RunSummaryEndToEnd, EveryEventWritesItsBlocks) {
    BasinRun basin;
    // With a second event file, unit 40 is closed after each event, and the summary files are
    // written once after both events.
    basin.list_further_events("event/event.evt", {"event\\20200201.evt"});
    const auto result = basin.run();
    EXPECT_EQ(result.status, 0) << result.console;
    EXPECT_TRUE(contains_in_order(result.console,
                                  {" event # 1 of 2\n", " Closed Unit 40", " event # 2 of 2\n",
                                   " Closed Unit 40", " Wrote: debug", " Normal Ending"}));
    EXPECT_TRUE(contains_in_order(basin.file("debug/pluvex_info.txt"),
                                  {"Summary of rainfall:", "Maximum rainfall:",
                                   "Summary of rainfall:", "Maximum rainfall:"}));
}

// Without the model folder, the climatology stop ends the run with status 1 after the run total is
// written. The folder is not recreated, and fort.98 records the abort.
TEST(RunSummaryEndToEnd, AMissingModelFolderEndsTheRunWithTheWritersStop) {
    BasinRun basin;
    fs::remove(basin.basin() / "model");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with(" or target directory does not exist\n"
                                         " or New event files req`d for the new\n"
                                         " wind and temp. difference files\n"
                                         "in write_r2c @ L83\n"))
        << result.console;
    EXPECT_FALSE(contains(result.console, "Normal Ending"));
    EXPECT_FALSE(contains(result.console, "Please check that the program"));
    EXPECT_TRUE(contains(basin.file("debug/pluvex_sum.r2c"), ":endHeader"));
    EXPECT_FALSE(fs::exists(basin.basin() / "model"));
    EXPECT_TRUE(contains(basin.file("fort.98"), "Error: Program aborted in write_r2c @ L83"));
}

} // namespace
