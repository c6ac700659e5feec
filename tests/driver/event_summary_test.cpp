/*
 * Tests driver::end_of_event_summary, which ends an event in several ways. It lists the rainfall
 * totals (PSUM) and, under the maximum heading, PMIN in the information log, with the northern row
 * first in F7.0. It closes unit 40 and the warnings log, naming the output slot's file on the
 * console. It warns once about removed spurious values. With netCDF output, it writes the time
 * axis and closes the .nc file. SummaryRun opens the information log as info.txt, and d.IYR and
 * d.IXR give the part of the arrays that is listed. The netCDF tests first write frames through
 * gridio::WRITE_2D and then call the summary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "driver/stages.h"
#include "gridio/netcdf_read.h"
#include "gridio/write_2d_nc.h"
#include "rt/format.h"
#include "rt/text.h"
#include "toolkit/log_units.h"

namespace {

using driver_testing::contains;
using driver_testing::StageRun;

// Both headings carry the hour -999, not an hour of the event.
const std::string kSumHeading = " Hour= -999                    Summary of rainfall:\n";
const std::string kMaxHeading = " Hour= -999                    Maximum rainfall:\n";

// Fills a grid from rows given south first; cells beyond them keep what `rest` puts there.
void fill_rows(rt::Array2<float>& grid, std::int32_t rows, std::int32_t columns,
               std::initializer_list<std::vector<float>> values, float rest = 0.0f) {
    // ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on, with
    // the failure recorded.
    ASSERT_TRUE(grid.allocate(rows, columns));
    grid.fill(rest);
    std::int32_t i = 0;
    for (const auto& row : values) {
        ++i;
        for (std::size_t j = 0; j < row.size(); ++j)
            grid(i, static_cast<std::int64_t>(j) + 1) = row[j];
    }
}

struct SummaryRun : StageRun {
    SummaryRun() {
        // The log goes to a named file that info() can read back.
        EXPECT_EQ(io.open(toolkit::kInfoLog, "info.txt", rt::OpenMode::Replace), 0);
        // The console's closing line prints the name in this slot.
        rt::assign(at.FLN(driver::kOutputSlot), "radcl\\20200101_met.r2c");
        // "n" leaves out the netCDF finish, so only the text outputs are checked.
        rt::assign(at.netcdfoutflg, "n");
        at.id = 1;
        at.ni = 1;
    }
    void run() { driver::end_of_event_summary(io, at, d); }
    std::string info() { return file("info.txt"); }
};

TEST(EndOfEventSummary, ListsTheTotalsAndMaximaNorthernRowFirstInF7_0) {
    SummaryRun r;
    r.d.IYR = 2;
    r.d.IXR = 3;
    // The arrays are larger than the precipitation grid; only its cells are listed.
    fill_rows(r.at.PSUM, 3, 4, {{0.0f, 12.4f, 999999.4f}, {1000000.0f, -3.6f, 7.6f}}, 55.0f);
    fill_rows(r.at.PMIN, 3, 4, {{1.0f, 2.0f, 3.0f}, {5.0f, 6.0f, 7.0f}}, 55.0f);
    r.run();
    // Traced from the expected text: row 2 is printed first. 1000000 needs eight characters, so it
    // shows as asterisks. -3.6 gives "    -4.". 999999.4 gives "999999.", which fills its seven
    // characters and sits right after "    12." with no space. Row 3 and column 4, set to 55, are
    // not listed.
    EXPECT_EQ(r.info(), kSumHeading +
                            "*******    -4.     8.\n"
                            "     0.    12.999999.\n" +
                            kMaxHeading +
                            "     5.     6.     7.\n"
                            "     1.     2.     3.\n");
}

TEST(EndOfEventSummary, AnEventWithoutDataStepsListsZeros) {
    SummaryRun r;
    r.d.IYR = 1;
    r.d.IXR = 2;
    // Nothing is filled in; the expected zeros show the allocated cells read as 0.
    ASSERT_TRUE(r.at.PSUM.allocate(1, 2));
    ASSERT_TRUE(r.at.PMIN.allocate(1, 2));
    r.run();
    EXPECT_EQ(r.info(), kSumHeading + "     0.     0.\n" + kMaxHeading + "     0.     0.\n");
}

TEST(EndOfEventSummary, AOneColumnGridGivesLinesOfSevenCharacters) {
    SummaryRun r;
    r.d.IYR = 3;
    r.d.IXR = 1;
    fill_rows(r.at.PSUM, 3, 1, {{1.0f}, {2.0f}, {3.0f}});
    fill_rows(r.at.PMIN, 3, 1, {{4.0f}, {5.0f}, {6.0f}});
    r.run();
    // With one column, each row is a single seven-character field on its own line, the northern
    // row first.
    EXPECT_EQ(r.info(), kSumHeading + "     3.\n     2.\n     1.\n" + kMaxHeading +
                            "     6.\n     5.\n     4.\n");
}

// The rows are formatted straight into a buffer; the generic format walker is the reference,
// with ties, negatives, values too wide and rows longer than one format pass.
TEST(EndOfEventSummary, RowsMatchTheGenericFormatWrite) {
    // 9999 is the repeat count of the reference format. 10001 columns exceed it, so each row is
    // split over two lines.
    for (const std::int32_t columns : {1, 1286, 9999, 10001}) {
        SummaryRun r;
        r.d.IYR = 2;
        r.d.IXR = columns;
        ASSERT_TRUE(r.at.PSUM.allocate(2, columns));
        ASSERT_TRUE(r.at.PMIN.allocate(2, columns));
        // The samples include half-way values, negatives, values too wide for seven characters and
        // a zero.
        const float samples[] = {0.5f,   1.5f,      2.5f,      -0.4f,     -0.5f,  12.49f,
                                 999.5f, 9999999.f, 999999.5f, -99999.6f, 3.0e9f, 0.0f};
        for (std::int32_t i = 1; i <= 2; ++i)
            for (std::int32_t j = 1; j <= columns; ++j) {
                // The index sums, taken modulo 12, mix the samples across columns. PMIN is scaled
                // by 0.37 so it gets values that are not in the sample list.
                r.at.PSUM(i, j) = samples[(i * 7 + j) % 12];
                r.at.PMIN(i, j) = samples[(i + j * 5) % 12] * 0.37f;
            }
        r.run();

        const rt::Format block("(9999F7.0)");
        std::string expected;
        for (const rt::Array2<float>* grid : {&r.at.PSUM, &r.at.PMIN}) {
            expected += grid == &r.at.PSUM ? kSumHeading : kMaxHeading;
            // Row 2 first, the northern row, as the summary lists it.
            for (std::int32_t i = 2; i >= 1; --i) {
                std::vector<rt::WriteArg> items;
                for (std::int32_t j = 1; j <= columns; ++j)
                    items.emplace_back((*grid)(i, j));
                rt::format_write(expected, block, items);
            }
        }
        const std::string info = r.info();
        EXPECT_EQ(info, expected) << columns << " columns";
        // A row is one line however long, until the format starts a new one after 9999 values.
        const auto lines = std::count(info.begin(), info.end(), '\n');
        // Two headings plus four rows give 6 lines. When a row splits in two, the four rows become
        // 8 lines, so 10 in all.
        EXPECT_EQ(lines, columns <= 9999 ? 6 : 10) << columns << " columns";
    }
}

TEST(EndOfEventSummary, ClosesUnit40AndTheWarningsLogButNotTheHourlyAndDailyOutputs) {
    SummaryRun r;
    ASSERT_EQ(r.io.open(40, "event40.r2c", rt::OpenMode::Replace), 0);
    ASSERT_EQ(r.io.open(295, "event295.r2c", rt::OpenMode::Replace), 0);
    ASSERT_EQ(r.io.open(298, "event298.r2c", rt::OpenMode::Replace), 0);
    // The line written before the call must be on disk once the unit is closed.
    r.io.write_line(40, ":EndFrame");
    r.io.put(toolkit::kWarningsLog, "event 1 line");
    r.run();
    EXPECT_FALSE(r.io.is_open(40));
    EXPECT_EQ(testing_support::read_file("event40.r2c"), ":EndFrame\n");
    EXPECT_TRUE(r.io.is_open(295));
    EXPECT_TRUE(r.io.is_open(298));
    // The warnings log is closed too, while units 295 and 298 stay open.
    EXPECT_FALSE(r.io.is_open(toolkit::kWarningsLog));
    EXPECT_EQ(r.console.str(),
              "\n Closed Unit 40  file name " + rt::fixed("radcl\\20200101_met.r2c", 40) + "\n");
}

// Unit 98 closed at every event's end and written again keeps every event's lines.
TEST(EndOfEventSummary, TheWarningsLogKeepsTheLinesOfEveryEvent) {
    SummaryRun r;
    // The warnings log is closed at each run's end, yet the next put adds after the earlier lines
    // instead of replacing them.
    for (std::int32_t event = 1; event <= 3; ++event) {
        r.at.id = event;
        r.io.put(toolkit::kWarningsLog, "warning of event", event);
        r.run();
    }
    EXPECT_EQ(r.file("fort.98"), " warning of event 1\n warning of event 2\n warning of event 3\n");
}

TEST(EndOfEventSummary, TheClosingLineNamesSlot10WhateverTheUnit) {
    SummaryRun r;
    // Forty characters of the name, cut where the name is longer.
    const std::string name = "radcl\\a_rather_long_gridded_output_name_for_the_event_met.r2c";
    rt::assign(r.at.FLN(driver::kOutputSlot), name);
    r.run();
    EXPECT_EQ(r.console.str(), "\n Closed Unit 40  file name " + name.substr(0, 40) + "\n");
}

TEST(EndOfEventSummary, RemovedSpuriousValuesAreReportedOnce) {
    for (const bool spurious : {false, true}) {
        SummaryRun r;
        r.d.spurflg = spurious;
        r.run();
        const std::string closed =
            "\n Closed Unit 40  file name " + rt::fixed("radcl\\20200101_met.r2c", 40) + "\n";
        // The warning block comes after the closing line, and only when spurflg is set.
        const std::string warning = spurious ? " WARNING:\n"
                                               " Spurious precip values removed for\n"
                                               " hourly precip > 100 mm\n"
                                               " !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n"
                                               "\n"
                                             : "";
        EXPECT_EQ(r.console.str(), closed + warning) << spurious;
    }
}

struct NetcdfSummaryRun : SummaryRun {
    NetcdfSummaryRun() {
        // "y" selects the netCDF finish in the summary.
        rt::assign(at.netcdfoutflg, "y");
        rt::assign(at.FLN(driver::kOutputSlot), "radcl\\20200101_met.nc");
        // The slot's backslash name is written under the radcl folder, which must exist first; the
        // reader opens it as radcl/20200101_met.nc.
        std::filesystem::create_directory("radcl");
        at.ycount = 2;
        at.xcount = 3;
        at.yorigin = 45.0f;
        at.xorigin = -80.0f;
        at.ydelta = 0.5f;
        at.xdelta = 0.5f;
        at.epoch_minutes = 26297280;
        // The output frame must match the 2 by 3 grid given by ycount and xcount.
        EXPECT_TRUE(at.OUTARRAY.allocate(2, 3));
    }
};

TEST(EndOfEventSummary, TheFinalNetcdfCallWritesTheTimeAxisAndClosesTheFile) {
    NetcdfSummaryRun r;
    for (std::int32_t k = 1; k <= 2; ++k) {
        r.at.OUTARRAY.fill(static_cast<float>(k));
        r.d.FRAME_NC = k;
        // Two frames are written before the summary. Each takes its frame number from FRAME_NC.
        gridio::WRITE_2D(r.io, r.at, r.d.netcdf, k, 0, 0, driver::kOutputSlot, "pcp", "mm ", 6);
    }
    r.run();
    EXPECT_TRUE(contains(r.console.str(), "\n Closed Unit 40  file name radcl\\20200101_met.nc"));
    EXPECT_TRUE(contains(r.console.str(), "Info: closed  .nc file   radcl\\20200101_met.nc"))
        << r.console.str();
    gridio_testing::NcReader nc("radcl/20200101_met.nc");
    ASSERT_TRUE(nc.ok());
    // The time axis holds the two frames, 26297280 and 360 later, and is only there after the
    // summary's final call.
    EXPECT_EQ(nc.floats("time"), (std::vector<float>{26297280.0f, 26297640.0f}));
    // The next event's first call creates its file anew.
    EXPECT_TRUE(r.d.netcdf.write_2d.first_call);
}

TEST(EndOfEventSummary, AnEventWithoutRecordsStillFinishesItsNetcdfFile) {
    NetcdfSummaryRun r;
    // With no frames written, the summary still leaves a readable file with an empty unlimited
    // time dimension.
    r.run();
    gridio_testing::NcReader nc("radcl/20200101_met.nc");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.unlimited_dimension(), "time");
    EXPECT_TRUE(nc.floats("time").empty());
}

} // namespace
