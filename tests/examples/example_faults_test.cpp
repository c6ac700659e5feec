// Whole runs of the built program on copies of the example basin, each with one fault put into a
// grid it reads: a value that cannot be read in the watershed file or in the elevation grid that
// replaces its elevations, and an elevation grid that declares no attribute. None may end
// normally with values lost in silence: each stops with exit status 1 and names the file, the
// place and what is wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "examples/example_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using examples_testing::elevation_grid;
using examples_testing::kElevationAttribute;
using examples_testing::kElevations;
using examples_testing::kShed;
using examples_testing::replace_on_line;

struct GridFault {
    const char* what;
    std::function<void(const fs::path& basin)> fault;
    std::vector<std::string> console; // in this order
};

void PrintTo(const GridFault& c, std::ostream* out) {
    *out << c.what;
}

class ExampleGridFaults : public testing::TestWithParam<GridFault> {};

TEST_P(ExampleGridFaults, StopNamingTheFileThePlaceAndTheFault) {
    const GridFault& c = GetParam();
    testing_support::TempDir dir;
    examples_testing::copy_example_here();
    c.fault(fs::current_path());
    const testing_support::ChildResult run = testing_support::run_child(".", PLUVEX_BINARY, {});
    EXPECT_EQ(run.status, 1) << run.console;
    EXPECT_EQ(run.console.find("Normal Ending"), std::string::npos) << run.console;
    EXPECT_FALSE(fs::exists("model/climate_pcp.r2c"));
    // The console ends with the fault's lines.
    std::string tail;
    for (const std::string& line : c.console)
        tail += line;
    EXPECT_TRUE(run.console.ends_with(tail)) << tail << "\nnot at the end of:\n" << run.console;
}

// Line 136 of the watershed file is row 5 of its sixth attribute, the elevations.
GridFault shed_elevation(const char* what, const std::string& value) {
    return {what,
            [value](const fs::path& basin) {
                replace_on_line(basin / kShed, 136, "212.6", value);
            },
            {"Error reading basin\\example_shd.r2c, line 136: the value \"" + value +
                 "\" in row 5 of attribute 6 (Elev) cannot be read\n",
             "Program aborted: a value of a grid file cannot be read\n"}};
}

// Line 16 of the elevation grid is row 4 of its one attribute.
GridFault replaced_elevation(const char* what, const std::string& value) {
    return {what,
            [value](const fs::path& basin) {
                testing_support::write_file(basin / kElevations,
                                            elevation_grid(kElevationAttribute, value));
            },
            {"Error reading basin\\elv_max.r2c, line 16: the value \"" + value +
                 "\" in row 4 of attribute 1 (elevation) cannot be read\n",
             "Program aborted: a value of a grid file cannot be read\n"}};
}

const GridFault kFaults[] = {
    shed_elevation("watershed_word", "abc"),
    shed_elevation("watershed_nan", "nan"),
    shed_elevation("watershed_beyond_float", "1e39"),
    {"watershed_rank",
     [](const fs::path& basin) {
         // Row 2 of the first attribute, the cell numbers.
         replace_on_line(basin / kShed, 58, " 73 ", " 73x ");
     },
     {"Error reading basin\\example_shd.r2c, line 58: the value \"73x\" in row 2 of attribute 1 "
      "(Rank) cannot be read\n",
      "Program aborted: a value of a grid file cannot be read\n"}},
    replaced_elevation("elevation_grid_word", "abc"),
    replaced_elevation("elevation_grid_nan", "nan"),
    replaced_elevation("elevation_grid_beyond_float", "1e39"),
    {"elevation_grid_without_attribute",
     [](const fs::path& basin) {
         testing_support::write_file(basin / kElevations, elevation_grid(""));
     },
     {"Error in elevation grid basin\\elv_max.r2c: the header declares no attribute; an "
      ":AttributeName line must name the elevations\n"}},
};

INSTANTIATE_TEST_SUITE_P(WholeRun, ExampleGridFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<GridFault>& info) {
                             return std::string(info.param.what);
                         });

// The same elevation grid with its attribute replaces every elevation and ends normally.
TEST(ExampleElevationGrid, WithItsAttributeTheRunEndsNormally) {
    testing_support::TempDir dir;
    examples_testing::copy_example_here();
    testing_support::write_file(kElevations, elevation_grid(kElevationAttribute));
    const testing_support::ChildResult run = testing_support::run_child(".", PLUVEX_BINARY, {});
    EXPECT_EQ(run.status, 0) << run.console;
    EXPECT_TRUE(run.console.ends_with(" Normal Ending\n")) << run.console;
    EXPECT_NE(testing_support::read_file("radcl/20230612_met.r2c").find("#elv_max_used"),
              std::string::npos);
}

} // namespace
