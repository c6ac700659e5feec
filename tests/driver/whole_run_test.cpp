// Whole runs of the built program on a 3 x 4 basin without a parameter file (tests/data/driver/
// whole_run): the radius of influence reaches every cell and there is no smoothing, so a cell
// whose corner point holds a reporting gauge takes that gauge's value and every other cell the
// plain mean of the reporting gauges. Gauges (grid units x = column, y = row):
//   1 Alder (1, 1), 2 Dogwood (3, 1) never reports, 3 Birch (4, 3), 4 Cedar (2, 2).
// Every number below follows from the station tables by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "gridio/netcdf_read.h"
#include "rt/text.h"

namespace {

namespace fs = std::filesystem;
using driver_testing::contains;
using driver_testing::contains_in_order;

struct WholeRun : driver_testing::BasinRun {
    WholeRun() : BasinRun(true, "whole_run") {}

    // Runs the first event only.
    void first_event_only() { set_event_value("event/event.evt", ":noeventstofollow", "0"); }
};

// What an r2c file holds after its header: the frames (or the grid of a file without frames).
std::string after_header(const std::string& text) {
    const std::size_t end = text.find(":endHeader");
    if (end == std::string::npos)
        return "(no header end)";
    return text.substr(text.find('\n', end) + 1);
}

std::string frame(int number, const std::string& date, const std::string& rows) {
    const std::string n = std::to_string(number);
    const std::string field = std::string(10 - n.size(), ' ') + n;
    return ":Frame" + field + field + "   \"" + date + ":00:00.000\"\n" + rows + ":EndFrame\n";
}

// The end-of-event blocks of the information log, in the order the events wrote them.
std::vector<std::string> event_blocks(const std::string& info, int rows) {
    const std::string heading = " Hour= -999                    Summary of rainfall:\n";
    std::vector<std::string> blocks;
    for (std::size_t at = info.find(heading); at != std::string::npos;
         at = info.find(heading, at + 1)) {
        std::size_t end = at;
        for (int line = 0; line < 2 * rows + 2 && end != std::string::npos; ++line)
            end = info.find('\n', end) + 1;
        blocks.push_back(info.substr(at, end - at));
    }
    return blocks;
}

std::string block(const std::string& sums, const std::string& maxima) {
    return " Hour= -999                    Summary of rainfall:\n" + sums +
           " Hour= -999                    Maximum rainfall:\n" + maxima;
}

std::string closed_unit_40(const std::string& name) {
    return " Closed Unit 40  file name " + rt::fixed(name, 40) + "\n";
}

// ---- two events in the default mode ----

// Event 1, hourly from 2020-02-27 00:00: hour 1 all three report (3, 12, 9), hour 2 all 0.0
// (a dry step after the first gives no frame), hour 3 Birch is out (Alder 2, Cedar 4), hour 4
// only Alder with 150.0, removed as spurious. Event 2, daily from 2020-02-29: day 1 Alder 24,
// Birch 48; day 2 Alder 12, Cedar 36.
TEST(WholeRun, FramesOfTwoEventsAreTheirWetStepsDatedFromEachStart) {
    WholeRun basin;
    const auto result = basin.run();
    ASSERT_EQ(result.status, 0) << result.console;
    EXPECT_TRUE(result.console.ends_with(" Normal Ending\n")) << result.console;

    EXPECT_EQ(after_header(basin.file("radcl/20200227_met.r2c")),
              frame(1, "2020/02/27 00",
                    "   3.00   8.00   8.00   8.00\n"
                    "   8.00   9.00   8.00   8.00\n"
                    "   8.00   8.00   8.00  12.00\n") +
                  frame(2, "2020/02/27 02",
                        "   2.00   3.00   3.00   3.00\n"
                        "   3.00   4.00   3.00   3.00\n"
                        "   3.00   3.00   3.00   3.00\n"));
    // A leap day, then the first of March.
    EXPECT_EQ(after_header(basin.file("radcl/20200229_met.r2c")),
              frame(1, "2020/02/29 00",
                    "  24.00  36.00  36.00  36.00\n"
                    "  36.00  36.00  36.00  36.00\n"
                    "  36.00  36.00  36.00  48.00\n") +
                  frame(2, "2020/03/01 00",
                        "  12.00  24.00  24.00  24.00\n"
                        "  24.00  36.00  24.00  24.00\n"
                        "  24.00  24.00  24.00  24.00\n"));

    // Without a parameter file: no lapse rate, a radius of 1000000 km, no smoothing.
    EXPECT_TRUE(contains(basin.file("radcl/20200227_met.r2c"),
                         "#precip lapse rate   1/m                       0.0000000\n"
                         "#radius of influence  km                 1000000.0000000\n"
                         "#smoothing distance   km                       0.0000000\n"));
    EXPECT_TRUE(contains(basin.file("radcl/20200229_met.r2c"),
                         ":SourceFile                             raing\\20200229_rag.tb0"));
}

TEST(WholeRun, EachEventEndsWithItsTotalsAndMaximaAndTheSpuriousWarningOnce) {
    WholeRun basin;
    const auto result = basin.run();
    ASSERT_EQ(result.status, 0) << result.console;

    const std::vector<std::string> blocks = event_blocks(basin.file("debug/pluvex_info.txt"), 3);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], block("    11.    11.    11.    15.\n"
                               "    11.    13.    11.    11.\n"
                               "     5.    11.    11.    11.\n",
                               "     8.     8.     8.    12.\n"
                               "     8.     9.     8.     8.\n"
                               "     3.     8.     8.     8.\n"));
    EXPECT_EQ(blocks[1], block("    60.    60.    60.    72.\n"
                               "    60.    72.    60.    60.\n"
                               "    36.    60.    60.    60.\n",
                               "    36.    36.    36.    48.\n"
                               "    36.    36.    36.    36.\n"
                               "    24.    36.    36.    36.\n"));

    const std::string spurious = " WARNING:\n"
                                 " Spurious precip values removed for\n"
                                 " hourly precip > 100 mm\n"
                                 " !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
    EXPECT_TRUE(contains_in_order(
        result.console,
        {" event # 1 of 2\n", " file length =    4hours    # gauges =    4\n",
         closed_unit_40("radcl\\20200227_met.r2c") + spurious, " event # 2 of 2\n",
         " file length =   48hours    # gauges =    4\n",
         closed_unit_40("radcl\\20200229_met.r2c") + " Wrote: debug\\pluvex_sum.r2c"}))
        << result.console;
    EXPECT_EQ(result.console.find(spurious), result.console.rfind(spurious));
}

// The run total adds both events; climatology frame k is the mean of the events' k-th steps
// (event 1's hours, event 2's days), dated from 2020-01-02, for the last event's two steps.
TEST(WholeRun, RunTotalAndClimatologyCombineTheEventsStepByStep) {
    WholeRun basin;
    const auto result = basin.run();
    ASSERT_EQ(result.status, 0) << result.console;

    EXPECT_EQ(after_header(basin.file("debug/pluvex_sum.r2c")),
              "        41.        71.        71.        71.\n"
              "        71.        85.        71.        71.\n"
              "        71.        71.        71.        87.\n");
    EXPECT_EQ(after_header(basin.file("model/climate_pcp.r2c")),
              frame(1, "2020/01/02 00",
                    "  13.50  22.00  22.00  22.00\n"
                    "  22.00  22.50  22.00  22.00\n"
                    "  22.00  22.00  22.00  30.00\n") +
                  frame(2, "2020/01/03 00",
                        "   6.00  12.00  12.00  12.00\n"
                        "  12.00  18.00  12.00  12.00\n"
                        "  12.00  12.00  12.00  12.00\n"));
    EXPECT_TRUE(contains(basin.file("model/climate_pcp.r2c"),
                         ":SourceFile                             multiple_events"));
}

// A first event of one daily step (24 everywhere), a second of two (day 1: Alder 24, Birch 48,
// the other cells 36): the sums grow by the second event's extra step and keep the first's.
// Frame 1 is the mean of both first days, frame 2 half of event 2's second day.
TEST(WholeRun, ALongerSecondEventExtendsTheClimatology) {
    WholeRun basin;
    basin.set_event_value("event/event.evt", ":pointprecip", "raing\\20200227_dly.tb0");
    const auto result = basin.run();
    ASSERT_EQ(result.status, 0) << result.console;
    EXPECT_EQ(after_header(basin.file("model/climate_pcp.r2c")),
              frame(1, "2020/01/02 00",
                    "  24.00  30.00  30.00  30.00\n"
                    "  30.00  30.00  30.00  30.00\n"
                    "  30.00  30.00  30.00  36.00\n") +
                  frame(2, "2020/01/03 00",
                        "   6.00  12.00  12.00  12.00\n"
                        "  12.00  18.00  12.00  12.00\n"
                        "  12.00  12.00  12.00  12.00\n"));
}

// The list holds the last event's gauges with a value, by their numbers in the table, with the
// coordinates as read: Dogwood (2) never reports.
TEST(WholeRun, TheStationListNamesTheLastEventsReportingGauges) {
    WholeRun basin;
    const auto result = basin.run();
    ASSERT_EQ(result.status, 0) << result.console;
    EXPECT_EQ(basin.file("precip_sta.xyz"), " 501000.0 4801000.0 1 Alder       \n"
                                            " 504000.0 4803000.0 3 Birch       \n"
                                            " 502000.0 4802000.0 4 Cedar       \n");
}

// ---- modes ----

TEST(WholeRun, ModeNulWritesAFrameForEveryStep) {
    WholeRun basin;
    basin.first_event_only();
    const auto result = basin.run("nul");
    ASSERT_EQ(result.status, 0) << result.console;
    const std::string dry = "   0.00   0.00   0.00   0.00\n"
                            "   0.00   0.00   0.00   0.00\n"
                            "   0.00   0.00   0.00   0.00\n";
    const std::string third = "   2.00   3.00   3.00   3.00\n"
                              "   3.00   4.00   3.00   3.00\n"
                              "   3.00   3.00   3.00   3.00\n";
    EXPECT_EQ(after_header(basin.file("radcl/20200227_met.r2c")),
              frame(1, "2020/02/27 00",
                    "   3.00   8.00   8.00   8.00\n"
                    "   8.00   9.00   8.00   8.00\n"
                    "   8.00   8.00   8.00  12.00\n") +
                  frame(2, "2020/02/27 01", dry) + frame(3, "2020/02/27 02", third) +
                  frame(4, "2020/02/27 03", dry));
    // One event: the run total is its total, the climatology its steps.
    EXPECT_EQ(after_header(basin.file("debug/pluvex_sum.r2c")),
              "         5.        11.        11.        11.\n"
              "        11.        13.        11.        11.\n"
              "        11.        11.        11.        15.\n");
    EXPECT_TRUE(contains(after_header(basin.file("model/climate_pcp.r2c")),
                         frame(3, "2020/01/04 00", third) + frame(4, "2020/01/05 00", dry)));
}

struct ModeCase {
    const char* mode;
    const char* output; // the mode's gridded output
    std::string frames;
    const char* total;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.mode;
}

class HourlyAndDailyModes : public testing::TestWithParam<ModeCase> {};

// The modes read the event's hourly or daily station table (one gauge, so every cell takes its
// value) and write the hourly or daily gridded file; slot 10's file is not written.
TEST_P(HourlyAndDailyModes, ReadAndWriteTheModesOwnFiles) {
    const ModeCase& c = GetParam();
    WholeRun basin;
    basin.first_event_only();
    const auto result = basin.run(c.mode);
    ASSERT_EQ(result.status, 0) << result.console;
    EXPECT_EQ(after_header(basin.file(c.output)), c.frames);
    EXPECT_FALSE(fs::exists(basin.basin() / "radcl" / "20200227_met.r2c"));
    EXPECT_EQ(basin.file("precip_sta.xyz"), " 501000.0 4801000.0 1 Alder       \n");
    EXPECT_TRUE(contains(after_header(basin.file("debug/pluvex_sum.r2c")), c.total));
    EXPECT_TRUE(contains(result.console, closed_unit_40("radcl\\20200227_met.r2c")))
        << result.console;
}

std::string uniform(const char* value) {
    const std::string row = std::string(" ") + value + " " + value + " " + value + " " + value;
    return row + "\n" + row + "\n" + row + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    WholeRunModes, HourlyAndDailyModes,
    testing::Values(ModeCase{"dhp", "radcl/20200227_hly.r2c",
                             frame(1, "2020/02/27 00", uniform("  1.50")) +
                                 frame(2, "2020/02/27 01", uniform("  2.50")),
                             "         4.         4.         4.         4.\n"},
                    ModeCase{"ddp", "radcl/20200227_dly.r2c",
                             frame(1, "2020/02/27 00", uniform(" 24.00")),
                             "        24.        24.        24.        24.\n"}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.mode); });

// ---- a fixed-column legacy gauge file ----

// Its gauges come in kilometres on the limits of an old-format grid description (1 km cells
// from 4800 km north, 500 km east) and leave the reader as grid units already: ALDER (4800,
// 500) at (0.5, 0.5), the centre of cell (1, 1); BIRCH (4802, 503) at (3.5, 2.5), within 0.99 of
// the points of cells (2, 3), (2, 4), (3, 3) and (3, 4). Converted again they would lie far
// outside the grid, near no cell, and every cell would take the mean.
TEST(WholeRun, AFixedColumnLegacyFileKeepsItsGaugesInTheirCells) {
    WholeRun basin;
    basin.first_event_only();
    basin.set_event_value("event/event.evt", ":pointdatalocations", "basin\\tiny_old.pdl");
    basin.set_event_value("event/event.evt", ":pointprecip", "raing\\20200227_fixed.rag");
    const auto result = basin.run();
    ASSERT_EQ(result.status, 0) << result.console;
    EXPECT_EQ(after_header(basin.file("radcl/20200227_met.r2c")),
              frame(1, "2020/02/27 00",
                    "   3.00   6.00   6.00   6.00\n"
                    "   6.00   6.00   9.00   9.00\n"
                    "   6.00   6.00   9.00   9.00\n") +
                  frame(2, "2020/02/27 01", uniform("  1.00")));
    EXPECT_EQ(basin.file("precip_sta.xyz"), " 0.5 0.5 1 ALDER       \n"
                                            " 3.5 2.5 2 BIRCH       \n");
}

// ---- a split run ----

// Six-hour steps split above 1.0 mm/h. Step 1: Alder 3.5, Birch 7.2, Cedar 0.8, the other cells
// their mean 3.8333; step 2: Alder 2.5, Cedar 0.5, the other cells 1.5. An amount up to the
// threshold falls in the first hour, one up to the step's hours at 1.0 per hour, a larger one
// evenly; the second step's hours 4 to 6 are dry and not written.
TEST(WholeRun, ASplitRunWritesTheWetHoursOfEachStep) {
    WholeRun basin;
    basin.first_event_only();
    basin.set_event_value("event/event.evt", ":smrflg", "y");
    basin.set_event_value("event/event.evt", ":disaggregate", "1.0");
    basin.set_event_value("event/event.evt", ":pointprecip", "raing\\20200227_6h.tb0");
    const auto result = basin.run();
    ASSERT_EQ(result.status, 0) << result.console;

    const std::string full_hour = "   1.00   1.00   1.00   1.00\n"
                                  "   1.00   0.00   1.00   1.00\n"
                                  "   1.00   1.00   1.00   1.20\n";
    const std::string late_hour = "   0.00   0.00   0.00   0.00\n"
                                  "   0.00   0.00   0.00   0.00\n"
                                  "   0.00   0.00   0.00   1.20\n";
    EXPECT_EQ(after_header(basin.file("radcl/20200227_met.r2c")),
              frame(1, "2020/02/27 00",
                    "   1.00   1.00   1.00   1.00\n"
                    "   1.00   0.80   1.00   1.00\n"
                    "   1.00   1.00   1.00   1.20\n") +
                  frame(2, "2020/02/27 01", full_hour) + frame(3, "2020/02/27 02", full_hour) +
                  frame(4, "2020/02/27 03",
                        "   0.50   0.83   0.83   0.83\n"
                        "   0.83   0.00   0.83   0.83\n"
                        "   0.83   0.83   0.83   1.20\n") +
                  frame(5, "2020/02/27 04", late_hour) + frame(6, "2020/02/27 05", late_hour) +
                  frame(7, "2020/02/27 06",
                        "   1.00   1.00   1.00   1.00\n"
                        "   1.00   0.50   1.00   1.00\n"
                        "   1.00   1.00   1.00   1.00\n") +
                  frame(8, "2020/02/27 07",
                        "   1.00   0.50   0.50   0.50\n"
                        "   0.50   0.00   0.50   0.50\n"
                        "   0.50   0.50   0.50   0.50\n") +
                  frame(9, "2020/02/27 08",
                        "   0.50   0.00   0.00   0.00\n"
                        "   0.00   0.00   0.00   0.00\n"
                        "   0.00   0.00   0.00   0.00\n"));

    // The sums and the climatology take each step whole.
    const std::vector<std::string> blocks = event_blocks(basin.file("debug/pluvex_info.txt"), 3);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], block("     5.     5.     5.     9.\n"
                               "     5.     1.     5.     5.\n"
                               "     6.     5.     5.     5.\n",
                               "     4.     4.     4.     7.\n"
                               "     4.     1.     4.     4.\n"
                               "     4.     4.     4.     4.\n"));
    EXPECT_EQ(after_header(basin.file("model/climate_pcp.r2c")),
              frame(1, "2020/01/02 00",
                    "   3.50   3.83   3.83   3.83\n"
                    "   3.83   0.80   3.83   3.83\n"
                    "   3.83   3.83   3.83   7.20\n") +
                  frame(2, "2020/01/03 00",
                        "   2.50   1.50   1.50   1.50\n"
                        "   1.50   0.50   1.50   1.50\n"
                        "   1.50   1.50   1.50   1.50\n"));
}

// ---- netCDF output ----

// Two daily events, 2020-02-27 (the one-gauge daily table: 24 mm everywhere) and 2020-03-01
// (event 2's table): each step becomes four six-hour records of a quarter of its amount, on a
// time axis from the event's own start day.
TEST(WholeRun, NetcdfOutputOfTwoEventsReadsBack) {
    WholeRun basin;
    basin.set_event_value("event/event.evt", ":netcdfoutflg", "y");
    basin.set_event_value("event/event.evt", ":pointprecip", "raing\\20200227_dly.tb0");
    basin.set_event_value("event/event.evt", ":griddedrainfile", "radcl\\20200227_met.nc");
    basin.set_event_value("event/20200229.evt", ":month", "03");
    basin.set_event_value("event/20200229.evt", ":day", "01");
    basin.set_event_value("event/20200229.evt", ":griddedrainfile", "radcl\\20200301_met.nc");
    const auto result = basin.run();
    ASSERT_EQ(result.status, 0) << result.console;
    EXPECT_FALSE(fs::exists(basin.basin() / "radcl" / "20200227_met.r2c"));
    EXPECT_TRUE(fs::exists(basin.basin() / "debug" / "pluvex_sum.r2c"));
    EXPECT_TRUE(fs::exists(basin.basin() / "model" / "climate_pcp.r2c"));

    struct Event {
        const char* file;
        float start; // minutes since 1970-01-01 00:00 of the start day
        std::vector<float> records;
    };
    const std::vector<float> day1_of_event2 = {6, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 12};
    const std::vector<float> day2_of_event2 = {3, 6, 6, 6, 6, 9, 6, 6, 6, 6, 6, 6};
    std::vector<float> event1(4 * 12, 6.0f), event2;
    for (const auto* day : {&day1_of_event2, &day2_of_event2})
        for (int r = 0; r < 4; ++r)
            event2.insert(event2.end(), day->begin(), day->end());
    // 18262 days to 2020-01-01; 27 February is day 58, 1 March day 61.
    for (const Event& e : {Event{"radcl/20200227_met.nc", (18262 + 57) * 1440.0f, event1},
                           Event{"radcl/20200301_met.nc", (18262 + 60) * 1440.0f, event2}}) {
        SCOPED_TRACE(e.file);
        gridio_testing::NcReader nc((basin.basin() / e.file).string());
        ASSERT_TRUE(nc.ok());
        const std::size_t records = e.records.size() / 12;
        using Dims = std::vector<std::pair<std::string, std::size_t>>;
        EXPECT_EQ(nc.dimensions(), (Dims{{"level", 1}, {"y", 3}, {"x", 4}, {"time", records}}));
        EXPECT_EQ(nc.unlimited_dimension(), "time");
        EXPECT_EQ(nc.units("pcp"), "mm");
        EXPECT_EQ(nc.units("time"), "minutes since 1970-01-01 00:00:00.0 +0000");
        // The basin is a UTM grid: its coordinates are metres.
        EXPECT_EQ(nc.units("y"), "m");
        EXPECT_EQ(nc.units("x"), "m");
        EXPECT_EQ(nc.floats("y"), (std::vector<float>{4800000, 4801000, 4802000}));
        EXPECT_EQ(nc.floats("x"), (std::vector<float>{500000, 501000, 502000, 503000}));
        std::vector<float> times;
        for (std::size_t k = 0; k < records; ++k)
            times.push_back(e.start + 360.0f * static_cast<float>(k));
        EXPECT_EQ(nc.floats("time"), times);
        // Records of rows south to north, columns west to east.
        EXPECT_EQ(nc.floats("pcp"), e.records);
        for (const gridio_testing::NcVariable& v : nc.variables()) {
            if (v.name == "pcp") {
                EXPECT_EQ(v.dims, (std::vector<std::string>{"time", "level", "y", "x"}));
            }
        }
    }
}

} // namespace
