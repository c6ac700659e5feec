/*
 * Tests the stage that prepares gauge values before gridding. Each test builds a GaugeRun, plants
 * values in RRAIN, calls prepare, then checks what remains in RRAIN, the spurflg and DATAFLAG
 * flags, the console text, the station list file and the station coordinates. Parameterized suites
 * cover spurious-value removal and sea-level reduction. Plain tests cover the station list and the
 * conversion of coordinates into grid cells.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "driver/stages.h"
#include "rt/text.h"

namespace {

using driver_testing::StageRun;

// Serves both as an input and as an expected result, so checks against it must use std::isnan: NaN
// never compares equal, even to itself.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A station-table event of `ng` gauges over `nhg` hours, every value missing, on a grid with
// origin (1000, 2000) and cells of 10 by 20.
struct GaugeRun : StageRun {
    GaugeRun(std::int32_t ng, std::int32_t nhg, std::int32_t deltat) {
        at.filetype = "tb0";
        at.deltat = deltat;
        at.xorigin = 1000.0f;
        at.yorigin = 2000.0f;
        at.xdelta = 10.0f;
        at.ydelta = 20.0f;
        d.NG = ng;
        d.NHG = nhg;
        // The station arrays get room for at least one gauge even when ng is 0, while DATAFLAG is
        // sized to ng exactly.
        EXPECT_TRUE(at.RRAIN.allocate(std::max(ng, 1), nhg));
        at.RRAIN.fill(-1.0f);
        EXPECT_TRUE(at.XSTA.allocate(std::max(ng, 1)));
        EXPECT_TRUE(at.YSTA.allocate(std::max(ng, 1)));
        EXPECT_TRUE(at.STA_ELV.allocate(std::max(ng, 1)));
        EXPECT_TRUE(at.GNAME.allocate(std::max(ng, 1)));
        EXPECT_TRUE(d.DATAFLAG.allocate(ng));
        for (std::int32_t n = 1; n <= ng; ++n) {
            rt::assign(at.GNAME(n), "gauge" + std::to_string(n));
            // Gauge n sits n cells east of the origin. For example, gauge 2 is at x = 1020.0,
            // which is the coordinate the station list later prints for it.
            at.XSTA(n) = 1000.0f + 10.0f * static_cast<float>(n);
            at.YSTA(n) = 2000.0f;
        }
    }

    void prepare() { driver::prepare_gauge_values(io, at, d); }
};

// The value goes into the run's last hour. `left` is what RRAIN must hold there afterwards, and
// `spurious` is the spurflg expected.
struct SpuriousCase {
    const char* name;
    std::int32_t deltat;
    float value, left;
    bool spurious;
};

// Makes a failing case show by its name rather than as a dump of its bytes.
void PrintTo(const SpuriousCase& c, std::ostream* os) {
    *os << c.name;
}

class SpuriousValues : public testing::TestWithParam<SpuriousCase> {};

TEST_P(SpuriousValues, AreRemovedFromHourlyDataOnly) {
    const SpuriousCase& c = GetParam();
    // With 2 * deltat hours, the last hour is a multiple of the time step for every deltat, so the
    // planted value lies on a data hour.
    GaugeRun run(1, 2 * c.deltat, c.deltat);
    run.at.RRAIN(1, 2 * c.deltat) = c.value;
    run.prepare();
    const float left = run.at.RRAIN(1, 2 * c.deltat);
    if (std::isnan(c.left))
        EXPECT_TRUE(std::isnan(left));
    else
        EXPECT_EQ(left, c.left);
    // spurflg must be set exactly when a value was removed.
    EXPECT_EQ(run.d.spurflg, c.spurious);
}

// With one-hour steps, 100 is kept but 100.5 becomes -1 and sets spurflg. With six-hour steps,
// even 150 survives.
INSTANTIATE_TEST_SUITE_P(
    Values, SpuriousValues,
    testing::Values(SpuriousCase{"HundredStays", 1, 100.0f, 100.0f, false},
                    SpuriousCase{"AboveHundredGoes", 1, 100.5f, -1.0f, true},
                    SpuriousCase{"NotANumberStays", 1, kNaN, kNaN, false},
                    SpuriousCase{"SixHourStepsKeepLargeValues", 6, 150.0f, 150.0f, false}),
    [](const testing::TestParamInfo<SpuriousCase>& info) { return std::string(info.param.name); });

struct ReductionCase {
    const char* name;
    float elevation, rlapse;
    bool elevflg;
    std::vector<float> values, reduced;
    std::string console;
};

void PrintTo(const ReductionCase& c, std::ostream* os) {
    *os << c.name;
}

class SeaLevelReduction : public testing::TestWithParam<ReductionCase> {};

// The expected value is the reading divided by elevation * rlapse + 1. For example, 500 * 0.001 +
// 1 = 1.5, so 3 becomes 2 and -0.5 becomes -1/3. The missing mark -1 and a zero stay as they are.
TEST_P(SeaLevelReduction, DividesReportingValues) {
    const ReductionCase& c = GetParam();
    const auto hours = static_cast<std::int32_t>(c.values.size());
    GaugeRun run(1, hours, 1);
    run.at.STA_ELV(1) = c.elevation;
    run.at.rlapse = c.rlapse;
    run.d.elevflg = c.elevflg;
    for (std::int32_t h = 1; h <= hours; ++h)
        run.at.RRAIN(1, h) = c.values[h - 1];
    run.prepare();
    for (std::int32_t h = 1; h <= hours; ++h)
        EXPECT_EQ(run.at.RRAIN(1, h), c.reduced[h - 1]) << "hour " << h;
    // Only a gauge whose divisor is at or below 0 writes anything to the console.
    EXPECT_EQ(run.console.str(), c.console);
}

INSTANTIATE_TEST_SUITE_P(
    Gauges, SeaLevelReduction,
    testing::Values(
        ReductionCase{"FiveHundredMetres",
                      500.0f,
                      0.001f,
                      true,
                      {3.0f, -0.5f, -1.0f, 0.0f},
                      {2.0f, -0.5f / 1.5f, -1.0f, 0.0f},
                      ""},
        // A gauge without an elevation is divided like any other.
        ReductionCase{"MissingElevationGentleLapse",
                      -999.0f,
                      0.0005f,
                      true,
                      {1.0f, 4.0f},
                      {1.0f / (-999.0f * 0.0005f + 1.0f), 4.0f / (-999.0f * 0.0005f + 1.0f)},
                      ""},
        ReductionCase{"NotReducedWithoutTheFlag", 500.0f, 0.001f, false, {3.0f}, {3.0f}, ""},
        // No divisor at or below 0: the values of such a gauge are missing.
        ReductionCase{"NegativeDivisor",
                      -999.0f,
                      0.002f,
                      true,
                      {3.0f, -0.5f, -1.0f},
                      {-1.0f, -1.0f, -1.0f},
                      " WARNING: no sea-level reduction for gauge gauge1       elevation -999.0 : "
                      "its values are set to missing\n"},
        ReductionCase{"ZeroDivisor",
                      -1000.0f,
                      0.001f,
                      true,
                      {2.0f},
                      {-1.0f},
                      " WARNING: no sea-level reduction for gauge gauge1       elevation -1000.0 : "
                      "its values are set to missing\n"}),
    [](const testing::TestParamInfo<ReductionCase>& info) { return std::string(info.param.name); });

TEST(StationList, ListsReportingGaugesByTheirOwnNumbers) {
    GaugeRun run(5, 4, 2);
    // With deltat 2, the data hours are 2 and 4. A gauge is listed when any of its data hours
    // holds a value, and 0.0 counts as one.
    run.at.RRAIN(2, 2) = 0.0f; // one data hour at 0.0 is enough
    run.at.RRAIN(5, 4) = 3.5f;
    run.at.RRAIN(3, 3) = 9.0f;  // not a data hour
    run.at.RRAIN(4, 2) = kNaN;  // not a value
    run.at.RRAIN(1, 4) = -0.0f; // a negative zero counts
    run.prepare();
    // Gauges 3 and 4 are left out of the list, and the number printed is each gauge's own index.
    // Each line holds x, y, number and the padded name.
    EXPECT_EQ(run.file("precip_sta.xyz"), " 1010.0 2000.0 1 gauge1      \n"
                                          " 1020.0 2000.0 2 gauge2      \n"
                                          " 1050.0 2000.0 5 gauge5      \n");
    EXPECT_EQ(run.d.DATAFLAG(3), 0);
    EXPECT_EQ(run.d.DATAFLAG(4), 0);
}

TEST(StationList, NoGaugesGiveAnEmptyList) {
    GaugeRun run(0, 4, 1);
    // The earlier list must be replaced by an empty file, not left in place.
    testing_support::write_file("precip_sta.xyz", "old list\n");
    run.prepare();
    EXPECT_EQ(run.file("precip_sta.xyz"), "");
    EXPECT_EQ(run.console.str(), "");
}

TEST(StationList, AfterTheNarrMarkerGoesToTheNarrFolderOrNowhere) {
    GaugeRun run(1, 1, 1);
    run.at.RRAIN(1, 1) = 1.0f;
    run.d.narrflg = true;
    // With narrflg set and no raing folder, the list is neither written nor reported.
    run.prepare(); // no raing folder: skipped without a word
    EXPECT_FALSE(std::filesystem::exists("precip_sta.xyz"));
    EXPECT_EQ(run.console.str(), "");

    std::filesystem::create_directory("raing");
    // The first prepare turned the coordinates into cells, (1010 - 1000) / 10 = 1, so they are
    // reset before the second run.
    run.at.XSTA(1) = 1010.0f;
    run.at.YSTA(1) = 2000.0f;
    run.prepare();
    EXPECT_EQ(run.file("raing/stationsprecip_sta.xyz"), " 1010.0 2000.0 1 gauge1      \n");
}

TEST(StationList, AListThatCannotBeWrittenStopsTheRun) {
    GaugeRun run(1, 1, 1);
    // A directory under the list's name makes the file impossible to open. The stage then prints
    // an error and stops the run with the reason returned by until_stop.
    std::filesystem::create_directory("precip_sta.xyz");
    EXPECT_EQ(run.until_stop([&] { run.prepare(); }),
              "Program aborted in pluvex: cannot write precip_sta.xyz");
    EXPECT_NE(run.console.str().find("Error opening precip_sta.xyz"), std::string::npos);
}

TEST(GridUnits, CoordinatesBecomeCellsAfterTheList) {
    GaugeRun run(1, 1, 1);
    run.at.RRAIN(1, 1) = 1.0f;
    // This puts the gauge at x = 1025 and y = 2010. Conversion gives (1025 - 1000) / 10 = 2.5 and
    // (2010 - 2000) / 20 = 0.5.
    run.at.XSTA(1) = 1000.0f + 2.5f * 10.0f;
    run.at.YSTA(1) = 2000.0f + 0.5f * 20.0f;
    run.prepare();
    EXPECT_EQ(run.at.XSTA(1), 2.5f);
    EXPECT_EQ(run.at.YSTA(1), 0.5f);
    // The list still shows the coordinates, so it must be written before they are turned into
    // cells.
    EXPECT_EQ(run.file("precip_sta.xyz"), " 1025.0 2010.0 1 gauge1      \n");
}

// A fixed-column legacy file gives grid cells already; a labelled one and a station table give
// coordinates. The reader's record of the form decides, so the cells are never converted twice.
TEST(GridUnits, FixedColumnLegacyGaugesKeepTheirCells) {
    struct Case {
        const char* kind;
        const char* form; // the legacy reader's newfmtflg
        bool converted;
    };
    for (const Case& c :
         {Case{"rag", "n", false}, Case{"rag", "y", true}, Case{"tb0", "n", true}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.form);
        GaugeRun run(1, 1, 1);
        run.at.filetype = c.kind;
        rt::assign(run.d.legacy_gauges.newfmtflg, c.form);
        run.at.XSTA(1) = 3.0f;
        run.at.YSTA(1) = 4.0f;
        run.prepare();
        // A converted x of 3 becomes (3 - 1000) / 10 = -99.7.
        EXPECT_EQ(run.at.XSTA(1), c.converted ? (3.0f - 1000.0f) / 10.0f : 3.0f);
        EXPECT_EQ(run.at.YSTA(1), c.converted ? (4.0f - 2000.0f) / 20.0f : 4.0f);
    }
}

} // namespace
