// Whole runs of the built program on copies of the example basin, each with one fault put into a
// file it reads: a value that cannot be read in the watershed file or in the elevation grid that
// replaces its elevations, an elevation grid that declares no attribute, a field of the old
// precipitation-grid description that cannot be read, a number written with a decimal comma in a
// header or a station table, and a station table value that a slash leaves out. None may end
// normally with values lost or shifted in silence: each stops with exit status 1 and names the
// file, the place and what is wrong. A decimal comma in a grid's values, and the values it pushes
// beyond a row, are read with a warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "examples/example_support.h"
#include "support/child_process.h"
#include "support/free_form.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using examples_testing::elevation_grid;
using examples_testing::kElevationAttribute;
using examples_testing::kElevations;
using examples_testing::kShed;
using examples_testing::replace_on_line;
using testing_support::free_form;

const char* const kTable = "raing/20230612_rag.tb0";
constexpr int kTableHeaderLines = 33;

// Line `line` of the example's file, with `from` replaced by `to` wherever it stands.
std::string example_line(const char* file, int line, const std::string& from = "",
                         const std::string& to = "") {
    std::istringstream in(testing_support::read_file(examples_testing::kExample / file));
    std::string text;
    for (int k = 1; k <= line; ++k)
        std::getline(in, text);
    for (std::size_t at = 0; !from.empty() && (at = text.find(from, at)) != std::string::npos;
         at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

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
    examples_testing::expect_stop(testing_support::run_child(".", PLUVEX_BINARY, {}), c.console);
}

// Line 136 of the watershed file is row 5 of its sixth attribute, the elevations.
GridFault shed_elevation(const char* what, const std::string& value) {
    return {what,
            [value](const fs::path& basin) { replace_on_line(basin / kShed, 136, "212.6", value); },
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

const std::string kAmbiguousComma =
    " is written with a decimal comma or a thousands separator; numbers in this file take a "
    "decimal point and no thousands separator\n";

const GridFault kFaults[] = {
    {"watershed_header_decimal_comma",
     [](const fs::path& basin) { replace_on_line(basin / kShed, 44, "1000.000000", "1000,5"); },
     {"Error reading basin\\example_shd.r2c, line 44: the value \"1000,5\" of :xdelta" +
      kAmbiguousComma}},
    {"watershed_header_thousands_separator",
     [](const fs::path& basin) {
         replace_on_line(basin / kShed, 54, "1000.000000", "1,000.000000");
     },
     {"Error reading basin\\example_shd.r2c, line 54: the value \"1,000.000000\" of "
      ":nominalgridsize_al" +
      kAmbiguousComma}},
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
    // The example's grid in the old single-line description, its south limit written with a
    // thousands separator in its five columns.
    {"grid_description_fixed_column_comma",
     [](const fs::path& basin) {
         testing_support::write_file(basin / "radcl/example.pdl", "    14,800 4814  500  511\n");
     },
     {free_form(" The above line = values found"),
      "The read stopped on radcl\\example.pdl, line 1:     14,800 4814  500  511\n",
      "Program aborted in inpgrd @ 235\n"}},
};

// Data line `data_line` of the first event's station table, which holds `word`, a number
// written with a decimal comma, is refused.
GridFault table_data_line(const char* what, int data_line,
                          std::function<void(const fs::path& basin)> fault,
                          const std::string& word) {
    return {what,
            std::move(fault),
            {"Error reading raing\\20230612_rag.tb0, line " +
             std::to_string(kTableHeaderLines + data_line) + ": the value \"" + word +
             "\" of data line " + std::to_string(data_line) + kAmbiguousComma}};
}

const GridFault kTableFaults[] = {
    // Every decimal point of the data lines written as a comma, as a spreadsheet set to a
    // decimal comma writes them.
    table_data_line(
        "table_decimal_commas", 1,
        [](const fs::path& basin) {
            std::istringstream in(testing_support::read_file(basin / kTable));
            std::string out, text;
            for (int k = 1; std::getline(in, text); ++k) {
                if (k > kTableHeaderLines)
                    std::replace(text.begin(), text.end(), '.', ',');
                out += text + "\n";
            }
            testing_support::write_file(basin / kTable, out);
        },
        "0,0"),
    table_data_line(
        "table_one_decimal_comma", 32,
        [](const fs::path& basin) { replace_on_line(basin / kTable, 65, "1.3", "1,3"); }, "1,3"),
    {"table_location_decimal_commas",
     [](const fs::path& basin) {
         replace_on_line(basin / kTable, 28, example_line(kTable, 28),
                         example_line(kTable, 28, ".0", ",0"));
     },
     {"Error reading raing\\20230612_rag.tb0, line 28: the value \"506000,0\" of "
      ":columnlocationx" +
      kAmbiguousComma}},
    // A slash ends a line of locations as one of names: the three values before it are the
    // line's, which leaves four stations without a location.
    {"table_location_left_out_by_a_slash",
     [](const fs::path& basin) {
         replace_on_line(basin / kTable, 29, "4801200.0 ", "4801200.0 / ");
     },
     {" ERROR: in raing\\20230612_rag.tb0, line 29, the list :columnlocationy holds 3 entries for "
      "7 "
      "stations\n",
      " Stopped in read_rag_ef\n"}},
};

INSTANTIATE_TEST_SUITE_P(WholeRun, ExampleGridFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<GridFault>& info) {
                             return std::string(info.param.what);
                         });

INSTANTIATE_TEST_SUITE_P(WholeRunTables, ExampleGridFaults, testing::ValuesIn(kTableFaults),
                         [](const testing::TestParamInfo<GridFault>& info) {
                             return std::string(info.param.what);
                         });

// A decimal comma in a grid row makes two values of one: the run reads the grid as before and
// ends normally, but counts the lines that hold one and names the first. When the row's last
// value is gone too, the row's count comes out right and only that warning tells; otherwise the
// row's last value is pushed off its line and the values beyond the row are named as well.
TEST(ExampleGridDecimalCommas, AreCountedAndTheFirstNamed) {
    const std::string shed_comma =
        "WARNING: lines of basin\\example_shd.r2c that hold a number written with a decimal "
        "comma or a thousands separator, read as two values: 1\n"
        "The first is on basin\\example_shd.r2c, line 136, row 5 of attribute 6 (Elev): "
        "\"243,6\"\n";
    struct Case {
        const char* file;
        int line;
        const char* from;
        const char* to;
        std::string (*content)(); // the file to write first, if any
        std::string warnings;     // the console holds them, and no other warning of the grid
    };
    const Case cases[] = {
        {kShed, 136, "243.8", "243,6", nullptr,
         shed_comma +
             "WARNING: lines of basin\\example_shd.r2c that hold values beyond their row, passed "
             "over: 1\n"
             "The first is on basin\\example_shd.r2c, line 136, row 5 of attribute 6 (Elev): "
             "\"0.0\"\n"},
        {kShed, 136, "243.8   0.0", "243,6", nullptr, shed_comma},
        {kShed, 137, "229.2 225.1 221.6 220.2 221.0 224.3 227.7 231.5 240.4 246.9   0.0",
         "1,229.2 225.1 221.6 220.2 221.0 224.3 227.7 231.5 240.4 246.9", nullptr,
         "WARNING: lines of basin\\example_shd.r2c that hold a number written with a decimal "
         "comma or a thousands separator, read as two values: 1\n"
         "The first is on basin\\example_shd.r2c, line 137, row 6 of attribute 6 (Elev): "
         "\"1,229.2\"\n"},
        {kElevations, 16, " 300.0 300.0", " 300,0 300.0",
         [] { return elevation_grid(kElevationAttribute); },
         "WARNING: lines of basin\\elv_max.r2c that hold a number written with a decimal comma "
         "or a thousands separator, read as two values: 1\n"
         "The first is on basin\\elv_max.r2c, line 16, row 4 of attribute 1 (elevation): "
         "\"300,0\"\n"
         "WARNING: lines of basin\\elv_max.r2c that hold values beyond their row, passed "
         "over: 1\n"
         "The first is on basin\\elv_max.r2c, line 16, row 4 of attribute 1 (elevation): "
         "\"300.0\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        testing_support::TempDir dir;
        examples_testing::copy_example_here();
        if (c.content != nullptr)
            testing_support::write_file(c.file, c.content());
        replace_on_line(c.file, c.line, c.from, c.to);
        const testing_support::ChildResult run = testing_support::run_child(".", PLUVEX_BINARY, {});
        EXPECT_EQ(run.status, 0) << run.console;
        EXPECT_TRUE(run.console.ends_with(" Normal Ending\n")) << run.console;
        const std::size_t at = run.console.find(c.warnings);
        EXPECT_NE(at, std::string::npos) << run.console;
        EXPECT_EQ(run.console.find("WARNING: lines of", at + c.warnings.size()), std::string::npos)
            << run.console;
    }
}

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
