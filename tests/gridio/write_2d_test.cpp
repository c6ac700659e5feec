/*
 * Tests the generic netCDF writer for a two-dimensional grid through the fixture's pcp helper,
 * which writes variable pcp to file slot 10 (precip.nc unless a test renames it). A data call adds
 * record k from at.OUTARRAY and creates the file when first_call is set. A call whose close flag
 * has its lowest bit set is final: it writes the time axis for nrecs records, closes the file and
 * sets first_call again. The tests check the file's layout and units, coordinate units by
 * coordinate system, the time axis, trace and warning text, two events in turn, and grids and
 * frames of other sizes. They also check the stops on a frame that is too small, a failed creation
 * and a failed library call, after each of which the file stays readable.
 */
#include <gtest/gtest.h>
#include <netcdf.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gridio/write_2d_nc.h"
#include "netcdf_read.h"
#include "support/stop_of.h"
#include "write_2d_test_support.h"

namespace {

using gridio_testing::kEpoch;
using gridio_testing::line;
using gridio_testing::lines_of;
using gridio_testing::NcReader;
using testing_support::stop_of;
using Dims = std::vector<std::pair<std::string, std::size_t>>;

struct Write2dTest : gridio_testing::Write2dFixture {};

TEST_F(Write2dTest, FileHoldsTheGridAxesVariablesAndUnitsWithoutGlobalAttributes) {
    fill_frame(0.0f);
    pcp(1, 0, 0);
    pcp(1, 1, -1);

    NcReader nc("precip.nc");
    ASSERT_TRUE(nc.ok());
    // Classic format, no global attributes and a single units attribute per variable.
    EXPECT_EQ(nc.format(), NC_FORMAT_CLASSIC);
    EXPECT_EQ(nc.global_attributes(), 0);
    // time is the unlimited dimension, and it has length 1 after one record.
    EXPECT_EQ(nc.dimensions(), (Dims{{"level", 1}, {"y", 2}, {"x", 3}, {"time", 1}}));
    EXPECT_EQ(nc.unlimited_dimension(), "time");
    const auto vars = nc.variables();
    ASSERT_EQ(vars.size(), 4u);
    const std::vector<std::vector<std::string>> dims = {
        {"y"}, {"x"}, {"time", "level", "y", "x"}, {"time"}};
    const std::vector<std::string> names = {"y", "x", "pcp", "time"};
    for (std::size_t v = 0; v < vars.size(); ++v) {
        EXPECT_EQ(vars[v].name, names[v]);
        EXPECT_EQ(vars[v].dims, dims[v]) << names[v];
        EXPECT_EQ(vars[v].attributes, std::vector<std::string>{"units"}) << names[v];
    }
    EXPECT_EQ(nc.units("y"), "degrees_north");
    EXPECT_EQ(nc.units("x"), "degrees_east");
    EXPECT_EQ(nc.units("pcp"), "mm");
    EXPECT_EQ(nc.units("time"), "minutes since 1970-01-01 00:00:00.0 +0000");

    // The coordinates are the south and west edges, starting at the origin itself.
    EXPECT_EQ(nc.floats("y"), (std::vector<float>{50.0f, 50.5f}));
    EXPECT_EQ(nc.floats("x"), (std::vector<float>{-100.0f, -99.5f, -99.0f}));
    // x fastest in the file: OUTARRAY(1, 3), south row and east column, is the third value.
    const std::vector<float> record = nc.floats("pcp");
    // fill_frame gives row r, column c the value 10 * r + c, so row 1 comes first as 11, 12 and
    // 13.
    EXPECT_EQ(record, (std::vector<float>{11, 12, 13, 21, 22, 23}));
    EXPECT_EQ(record[2], at.OUTARRAY(1, 3));
}

// Only a lat-long grid is in degrees; a projected grid's coordinates are metres, whatever the
// case of its name. The coordinate values themselves do not depend on it.
TEST_F(Write2dTest, CoordinateUnitsFollowTheGridsCoordinateSystem) {
    // Only a name equal to LatLong in any case gives degrees; LatLongUTM does not.
    const struct {
        const char* system;
        const char* y_units;
        const char* x_units;
    } cases[] = {
        {"LatLong", "degrees_north", "degrees_east"},
        {"LATLONG", "degrees_north", "degrees_east"},
        {"latlong", "degrees_north", "degrees_east"},
        {"UTM", "m", "m"},
        {"Cartesian", "m", "m"},
        {"LatLongUTM", "m", "m"},
    };
    // A projected origin and a 1000 m spacing; the same floats are written whatever the units.
    at.xorigin = 506000.0f;
    at.yorigin = 4804800.0f;
    at.xdelta = 1000.0f;
    at.ydelta = 1000.0f;
    fill_frame(0.0f);
    for (const auto& c : cases) {
        rt::assign(at.COORDSYS1, c.system);
        // A data call for record 1, then the final call, once per system, each replacing
        // precip.nc.
        pcp(1, 1, 0);
        pcp(1, 1, -1);
        NcReader nc("precip.nc");
        ASSERT_TRUE(nc.ok()) << c.system;
        EXPECT_EQ(nc.units("y"), c.y_units) << c.system;
        EXPECT_EQ(nc.units("x"), c.x_units) << c.system;
        EXPECT_EQ(nc.floats("y"), (std::vector<float>{4804800.0f, 4805800.0f})) << c.system;
        EXPECT_EQ(nc.floats("x"), (std::vector<float>{506000.0f, 507000.0f, 508000.0f}))
            << c.system;
        EXPECT_EQ(nc.floats("pcp"), (std::vector<float>{11, 12, 13, 21, 22, 23})) << c.system;
    }
}

TEST_F(Write2dTest, FourSixHourRecordsGetTheirTimeAxisAtTheFinalCall) {
    for (std::int32_t k = 1; k <= 4; ++k) {
        fill_frame(100.0f * static_cast<float>(k));
        pcp(k, 0, 0);
    }
    // The counter stays 0 through data calls and becomes 5 at the final call for 4 records.
    EXPECT_EQ(writers.write_2d.time_counter, 0);
    pcp(4, 4, -1);
    EXPECT_EQ(writers.write_2d.time_counter, 5);
    EXPECT_TRUE(writers.write_2d.first_call);

    NcReader nc("precip.nc");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.floats("time"),
              (std::vector<float>{kEpoch, kEpoch + 360, kEpoch + 720, kEpoch + 1080}));
    const std::vector<float> values = nc.floats("pcp");
    ASSERT_EQ(values.size(), 24u);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(values[k * 6 + 4], 100.0f * static_cast<float>(k + 1) + 22.0f) << "record " << k;

    // The final call prints its counts, then the closed line with the name cut to 40 characters.
    EXPECT_EQ(console.str(), line(4, 4, 1, 2) + line("Info: closed  .nc file   ",
                                                     std::string_view(at.FLN(10)).substr(0, 40)));
}

TEST_F(Write2dTest, TraceAndWarningsLinesOfOneFile) {
    fill_frame(0.0f);
    pcp(1, 0, 0);
    pcp(1, 1, -1);
    const std::string_view name = at.FLN(10);
    const std::string create = line("Info: Create file ", name.substr(0, 60), "NRECS =", 0,
                                    "start_time (epoch time)", kEpoch);
    std::string expected = line("write_2D_flow") + line("lats", 50.0f, 50.5f) +
                           line("lons", -100.0f, -99.5f, -99.0f) +
                           line("xcount/ycount/levels: ", 3, 2, 1) + line("step 100");
    // "step 800" appears twice in the expected trace.
    for (const char* step : {"step 200", "step 300", "step 400", "step 500", "step 600", "step 700",
                             "step 800", "step 800", "step 900", "step 1000"})
        expected += line(step);
    expected += line("2D output time =", 0) + line("2D output start =", 1, 1, 1, 1) +
                line("time_id", writers.write_2d.time_id) + create + line("step 1075") +
                line("midpoint val", 11.0f) + line("step 1100", 11.0f) + line("step 1200", 0) +
                line("write_2D_flow") + line("step 1040") + line("step 1050 ncid,k,nrecs", 0, 1, 1);
    std::string actual = trace();
    // The library's file id is its own business; compare everything else.
    const auto ncid_line = actual.rfind(" step 1050 ncid,k,nrecs");
    ASSERT_NE(ncid_line, std::string::npos);
    // Replaces everything from the last ncid line onwards with the expected line holding id 0.
    actual.replace(ncid_line, std::string::npos, line("step 1050 ncid,k,nrecs", 0, 1, 1));
    EXPECT_EQ(actual, expected);
    // Warnings hold the create line, the counts and the closed line.
    EXPECT_EQ(warnings(),
              create + line(1, 1, 1, 2) + line("Info: closed  .nc file   ", name.substr(0, 40)));
}

TEST_F(Write2dTest, TwoEventsGiveTwoFilesEachWithItsOwnAxis) {
    const std::pair<const char*, std::int32_t> events[] = {{"event1.nc", kEpoch},
                                                           {"event2.nc", kEpoch + 5000}};
    for (const auto& [name, epoch] : events) {
        set_fln(10, name);
        // The second event starts 5000 minutes later; each file's time axis starts at its own
        // epoch.
        at.epoch_minutes = epoch;
        fill_frame(static_cast<float>(epoch - kEpoch));
        pcp(1, 0, 0);
        pcp(2, 0, 0);
        pcp(2, 2, -1);
    }
    for (const auto& [name, epoch] : events) {
        NcReader nc(name);
        ASSERT_TRUE(nc.ok());
        EXPECT_EQ(nc.floats("time"),
                  (std::vector<float>{static_cast<float>(epoch), static_cast<float>(epoch + 360)}));
        // fill_frame's base is 0 for the first event and 5000 for the second, so the first value
        // is 11 or 5011.
        EXPECT_EQ(nc.floats("pcp")[0], static_cast<float>(epoch - kEpoch) + 11.0f) << name;
    }
}

TEST_F(Write2dTest, FinalCallWithoutAnOpenFileWritesOnlyTheCoordinates) {
    // A final call with no file open: first_call stays set, and the counter is nrecs + 1 = 1.
    pcp(0, 0, -1);
    EXPECT_TRUE(writers.write_2d.first_call);
    EXPECT_EQ(writers.write_2d.time_counter, 1);
    NcReader nc("precip.nc");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.dimensions(), (Dims{{"level", 1}, {"y", 2}, {"x", 3}, {"time", 0}}));
    EXPECT_EQ(nc.floats("y"), (std::vector<float>{50.0f, 50.5f}));
    EXPECT_TRUE(nc.floats("pcp").empty());
}

TEST_F(Write2dTest, OnlyTheLowestBitOfTheCloseFlagDecides) {
    // In two's complement, -1, 1 and 3 have their lowest bit set; 0, 2 and -2 do not.
    const std::pair<std::int32_t, bool> cases[] = {{-1, true}, {1, true},   {0, false},
                                                   {2, false}, {-2, false}, {3, true}};
    for (const auto& [flag, final_call] : cases) {
        fill_frame(0.0f);
        pcp(1, 0, 0);
        pcp(2, 2, flag);
        EXPECT_EQ(writers.write_2d.first_call, final_call) << "close flag " << flag;
        if (!final_call)
            pcp(2, 2, -1);
        NcReader nc("precip.nc");
        ASSERT_TRUE(nc.ok());
        // A data call adds record 2; a final call adds none, yet writes two time values.
        EXPECT_EQ(nc.dimensions()[3].second, 2u) << "close flag " << flag;
        EXPECT_EQ(nc.floats("pcp").size(), 12u);
        // Index 6 is the first value of record 2: the library's fill value after a final call
        // alone, 11 after a data call.
        EXPECT_EQ(nc.floats("pcp")[6], final_call ? NC_FILL_FLOAT : 11.0f) << "close flag " << flag;
    }
}

TEST_F(Write2dTest, NameGoesThroughThePathRuleAndReplacesAnEarlierFile) {
    std::filesystem::create_directory("out");
    testing_support::write_file("out/grid.nc", "not a netCDF file");
    set_fln(10, "out\\grid.nc");
    fill_frame(0.0f);
    pcp(1, 0, 0);
    pcp(1, 1, -1);
    // The backslash of the slot's name becomes a directory separator, and the earlier non-netCDF
    // file is replaced.
    NcReader nc("out/grid.nc");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.floats("pcp").size(), 6u);
    // Messages keep the name as written.
    EXPECT_NE(warnings().find("Info: Create file out\\grid.nc"), std::string::npos);
}

TEST_F(Write2dTest, SingleRowGridShowsItsMiddleValueFromRowOne) {
    // A grid of 1 row and 5 columns.
    set_grid(1, 5);
    fill_frame(0.0f);
    pcp(1, 0, 0);
    pcp(1, 1, -1);
    const std::string log = trace();
    // The midpoint shown is 12, which fill_frame puts at row 1, column 2.
    EXPECT_NE(log.find(line("midpoint val", 12.0f)), std::string::npos) << log;
    NcReader nc("precip.nc");
    EXPECT_EQ(nc.floats("pcp"), (std::vector<float>{11, 12, 13, 14, 15}));
}

TEST_F(Write2dTest, FrameLargerThanTheGridWritesOnlyTheGrid) {
    // A 4 x 5 frame around the 2 x 3 grid; only the grid's corner of it is written.
    at.OUTARRAY.allocate(4, 5);
    fill_frame(0.0f);
    pcp(1, 0, 0);
    pcp(1, 1, -1);
    NcReader nc("precip.nc");
    EXPECT_EQ(nc.floats("pcp"), (std::vector<float>{11, 12, 13, 21, 22, 23}));
}

TEST_F(Write2dTest, LargerGridOfALaterFileGetsAWorkArrayOfItsSize) {
    fill_frame(0.0f);
    pcp(1, 0, 0);
    pcp(1, 1, -1);
    set_fln(10, "second.nc");
    // A 3 x 4 grid for the second file, larger than the first file's 2 x 3, so the writer's work
    // array must grow.
    set_grid(3, 4);
    fill_frame(0.0f);
    pcp(1, 0, 0);
    pcp(1, 1, -1);
    NcReader nc("second.nc");
    EXPECT_EQ(nc.floats("pcp"),
              (std::vector<float>{11, 12, 13, 14, 21, 22, 23, 24, 31, 32, 33, 34}));
}

TEST_F(Write2dTest, FrameSmallerThanTheGridStopsAndLeavesTheFileReadable) {
    fill_frame(0.0f);
    pcp(1, 0, 0);
    // A 2 x 2 frame cannot supply the 2 x 3 grid; record 1, already written, must survive the
    // stop.
    at.OUTARRAY.allocate(2, 2);
    EXPECT_EQ(stop_of([&] { pcp(2, 0, 0); }),
              "Program aborted in write_2D: outarray smaller than the grid");
    EXPECT_EQ(lines_of(console.str()),
              (std::vector<std::string>{
                  " Error: outarray of 2 rows and 2 columns is smaller than the grid of 2 rows "
                  "and 3 columns written to precip.nc",
                  "Program aborted in write_2D: outarray smaller than the grid"}));
    NcReader nc("precip.nc");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.floats("pcp"), (std::vector<float>{11, 12, 13, 21, 22, 23}));
}

// A file that cannot be created is named with the system's reason, as every failed write is; the
// hints about the name's extension come only when it is not .nc.
TEST_F(Write2dTest, FailedCreateNamesTheFileAndHintsOnlyAtAnotherExtension) {
    // Writing through /dev/full fails with "No space left on device", so a name that can be
    // created still fails to write.
    std::filesystem::create_symlink("/dev/full", "full.nc");
    struct Case {
        const char* name;
        const char* reason;
        bool hints;
    };
    const Case cases[] = {
        {"missing\\precip.nc", "No such file or directory", false},
        {"full.nc", "No space left on device", false},
        {"missing\\precip.r2c", "No such file or directory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.str("");
        set_fln(10, c.name);
        fill_frame(0.0f);
        EXPECT_EQ(stop_of([&] { pcp(1, 0, 0); }), "Aborted in generic write_2D");
        std::vector<std::string> expected = {"Error writing " + std::string(c.name) + ": " +
                                             c.reason};
        if (c.hints) {
            std::string found =
                line("lilename found = ", std::string_view(at.FLN(10)).substr(0, 50));
            // Drops the last character that line() adds, so that the text matches one entry of
            // lines_of.
            found.pop_back();
            expected.insert(expected.end(), {" If error = permission denied",
                                             " likely problem is wrong file name extension", found,
                                             " in the event file - should be .nc"});
        }
        expected.push_back("Aborted in generic write_2D");
        EXPECT_EQ(lines_of(console.str()), expected);
    }
}

TEST_F(Write2dTest, FailedLibraryCallClosesTheFileSoEarlierRecordsStayReadable) {
    fill_frame(0.0f);
    pcp(1, 0, 0);
    pcp(2, 0, 0);
    // Record 0 does not exist: the library refuses its position.
    EXPECT_EQ(stop_of([&] { pcp(0, 0, 0); }), "Aborted in generic write_2D");
    EXPECT_FALSE(writers.write_2d.file.is_open());
    NcReader nc("precip.nc");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.floats("pcp").size(), 12u);
}

} // namespace
