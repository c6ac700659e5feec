/*
 * Tests READ_STATIC_R2C, which reads an r2c grid named in file slot 499 into the three-dimensional
 * at.INARRAY3, one layer per attribute. The fixture names the grid and a pdl file and sets the
 * run's geometry from static_r2c_grid.h. It then writes the sample grid from the test data; each
 * test edits that file or the geometry before calling read(). The tests check the layers and
 * values kept and the header echo on the console. They also check each way a read stops: a header
 * grid that differs from the run's beyond the tolerance, a value block shorter than announced, a
 * missing file, an end of file inside the header and a refused keyword. A missing file is passed
 * over only when the run is resuming.
 */
#include "gridio/read_static_r2c.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gridio/static_r2c_grid.h"
#include "rt/io.h"
#include "rt/text.h"
#include "shed/shed_test_support.h"
#include "support/temp_dir.h"

namespace gridio {
namespace {

using shed_testing::free_form;
using shed_testing::stop_text_of;
using testing_support::read_file;
using testing_support::write_file;

// Passed as both unit arguments of READ_STATIC_R2C, and the slot whose name set_fln gives.
constexpr int kSlot = 499;

// Printed just before the abort line whenever the header's grid is refused; the escaped backslash
// stands for the single backslash of the slot's name.
const std::string kNotTheRunsGrid =
    "Error reading basin\\elv_max.r2c: the grid its header announces is not the run's grid, so "
    "none of its values is read\n";

// Replaces only the first occurrence of from, and records a test failure when from is absent.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

struct ReadStaticR2C : shed_testing::ShedFixture {
    StaticR2CState state;
    // Starts at -5 so that a test can tell whether the read set it; the resume test expects it
    // unchanged.
    std::int32_t attcount = -5;
    const std::string grid =
        read_file(std::filesystem::path(PLUVEX_TEST_DATA) / "gridio/elv_max.r2c");

    ReadStaticR2C() {
        // The name is written with a backslash, while the file is written to basin/elv_max.r2c, so
        // the reader must map one to the other.
        set_fln(kSlot, "basin\\elv_max.r2c");
        set_fln(3, "basin\\grid.pdl");
        // With "n" a missing file stops the run; MissingFileIsSkippedWhenResuming sets "y".
        rt::assign(at.resumflg, "n");
        gridio_testing::set_static_r2c_grid(at);
        // Below the file's two attributes, which KeepsEveryAttributeAsALayer shows are still kept
        // as two layers.
        at.classcount = 1;
        write_grid(grid);
    }

    void write_grid(const std::string& text) { write_file("basin/elv_max.r2c", text); }

    void read() { READ_STATIC_R2C(io, at, state, kSlot, kSlot, attcount); }

    // Row i of one layer across every column, with indices from 1; the column count is read from
    // the array, so it follows whatever size the last read gave it.
    std::vector<float> row(std::int32_t i, std::int32_t layer) const {
        std::vector<float> values;
        for (std::int32_t j = 1; j <= static_cast<std::int32_t>(at.INARRAY3.extent(2)); ++j)
            values.push_back(at.INARRAY3(i, j, layer));
        return values;
    }

    // Console text the reader prints from the header: the counts, the conversion factor 0.001,
    // which is shown but not applied, and the attribute count a second time.
    static std::string header_echo(std::int32_t x, std::int32_t y, std::int32_t atts) {
        return free_form("xCountLoc = ", x) + free_form("yCountLoc = ", y) +
               free_form("attCountLoc =", atts) + free_form("conv = ", 0.001f) +
               free_form("attCountLoc = ", atts);
    }
};

TEST_F(ReadStaticR2C, KeepsEveryAttributeAsALayer) {
    // Origins off by half the tolerance are the same grid.
    at.xorigin = -80.5005f;
    at.yorigin = 45.2505f;
    read();
    // The sample file names two attributes, and the unit is closed again after the read.
    EXPECT_EQ(attcount, 2);
    EXPECT_FALSE(io.is_open(kSlot));
    ASSERT_EQ(at.INARRAY3.extent(1), 3u);
    ASSERT_EQ(at.INARRAY3.extent(2), 4u);
    ASSERT_EQ(at.INARRAY3.extent(3), 2u); // both attributes, although classcount is 1
    // The values are kept as read: the unit conversion is only shown.
    EXPECT_EQ(row(1, 1), (std::vector<float>{210.5f, 220.0f, 230.0f, 240.0f}));
    EXPECT_EQ(row(3, 1), (std::vector<float>{410.5f, 420.0f, 430.0f, 440.0f}));
    EXPECT_EQ(row(1, 2), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(row(3, 2), (std::vector<float>{9.0f, 10.0f, 11.0f, 12.0f}));
    // The header's per-attribute value arrays are not allocated after the read; the values are
    // found only in INARRAY3.
    EXPECT_FALSE(state.header.r2c.ensim.ATTLIST(1).VAL.allocated());
    EXPECT_FALSE(state.header.r2c.ensim.ATTLIST(2).VAL.allocated());
    EXPECT_EQ(state.xCountLoc, 4);
    EXPECT_EQ(state.yCountLoc, 3);
    // The allocation line gives rows, columns and layers: 3, 4 and 2.
    EXPECT_EQ(console.str(), header_echo(4, 3, 2) + free_form("inarray3 allocated for ", 3, 4, 2));
}

TEST_F(ReadStaticR2C, DifferenceOfExactlyTheToleranceIsAccepted) {
    // Sets the file's x origin to 0.0 and the run's to 0.001, so the difference is exactly the
    // tolerance as a float.
    write_grid(replaced(grid, "-80.500000", "0.0"));
    at.xorigin = 0.001f;
    read();
    EXPECT_EQ(attcount, 2);
    // The next float above the tolerance is a different grid.
    at.xorigin = std::nextafter(0.001f, 1.0f);
    // The same stop text closes every refused grid, whatever item differs.
    EXPECT_EQ(stop_text_of([&] { read(); }), "Program aborted in read_gsm_ef @ 141");
}

// Three layers for a file of two attributes; the third layer stays zero.
TEST_F(ReadStaticR2C, LayersFollowTheClassCount) {
    at.classcount = 3;
    read();
    ASSERT_EQ(at.INARRAY3.extent(3), 3u);
    EXPECT_EQ(row(2, 2), (std::vector<float>{5.0f, 6.0f, 7.0f, 8.0f}));
    EXPECT_EQ(row(2, 3), (std::vector<float>(4, 0.0f)));
}

TEST_F(ReadStaticR2C, FileWithoutAttributesStillHasLayerOne) {
    // Both attribute name lines are removed, so attcount reads 0.
    std::string text = replaced(grid, ":AttributeName 1 elevation\n", "");
    write_grid(replaced(text, ":AttributeName 2 spread\n", ""));
    at.classcount = 0;
    read();
    EXPECT_EQ(attcount, 0);
    // Even with no attribute and a class count of 0, one layer is allocated, and it holds zeros.
    ASSERT_EQ(at.INARRAY3.extent(3), 1u);
    EXPECT_EQ(row(1, 1), (std::vector<float>(4, 0.0f)));
}

TEST_F(ReadStaticR2C, SecondReadReplacesTheGrid) {
    at.classcount = 3;
    read();
    at.classcount = 1;
    write_grid(replaced(grid, "  210.5", "  999.0"));
    read();
    // The second read sizes the array again, to the file's 2 layers down from 3, and picks up the
    // edited first value.
    ASSERT_EQ(at.INARRAY3.extent(3), 2u);
    EXPECT_EQ(row(1, 1), (std::vector<float>{999.0f, 220.0f, 230.0f, 240.0f}));
}

// Without ":endHeader" the first data line ends the header, so the block is a row short: a grid
// cut short is never taken for a whole one.
TEST_F(ReadStaticR2C, WithoutEndHeaderTheFirstDataLineIsLost) {
    // The block holds 2 attributes of 3 rows, so 6 lines are needed, but only 5 remain once the
    // first is taken into the header.
    write_grid(replaced(grid, ":endHeader\n", ""));
    EXPECT_EQ(stop_text_of([&] { read(); }),
              "Error reading basin\\elv_max.r2c: the header announces 2 "
              "attributes of 3 rows, more than the 5 lines after it");
}

TEST_F(ReadStaticR2C, EchoLevelAddsTheFinishedLine) {
    // The echo level adds the finished line, with the name padded to 30 characters.
    at.iopt = 1;
    read();
    EXPECT_EQ(console.str(),
              header_echo(4, 3, 2) + free_form("inarray3 allocated for ", 3, 4, 2) +
                  free_form("Finished reading ", rt::fixed("basin\\elv_max.r2c", 30)));
}

TEST_F(ReadStaticR2C, OriginOffByMoreThanTheToleranceStops) {
    // 0.002 off the file's -80.5, twice the tolerance.
    at.xorigin = -80.502f;
    EXPECT_EQ(stop_text_of([&] { read(); }), "Program aborted in read_gsm_ef @ 141");
    // Names in the mismatch lines are padded to 40 characters, and the "in" line shows only the
    // first 15 characters of the grid's name.
    const std::string name = rt::fixed("basin\\elv_max.r2c", 40);
    // Each compared item is shown as the file's value, then the run's, e.g. xorigin -80.5 from the
    // header and -80.502 from the run.
    EXPECT_EQ(console.str(),
              header_echo(4, 3, 2) + free_form("xorig_swe.ne.xorigin") + free_form() +
                  free_form("Mismatch between ", name) +
                  free_form("     and the pdl file", rt::fixed("basin\\grid.pdl", 40)) +
                  free_form("     or the SHD file") +
                  free_form("Check files for origins, deltas and counts") +
                  free_form("Could be due to # significant digits in header") +
                  free_form("    in ", "basin\\elv_max.r", "    shd file") +
                  free_form("xorigin ", -80.5f, -80.502f) + free_form("yorigin ", 45.25f, 45.25f) +
                  free_form("xdelta  ", 0.125f, 0.125f) + free_form("ydelta  ", 0.0625f, 0.0625f) +
                  free_form("xcount  ", 4, 4) + free_form("ycount  ", 3, 3) + kNotTheRunsGrid +
                  "Program aborted in read_gsm_ef @ 141\n");
}

// Each case moves one geometry item by more than the tolerance and checks that its own line comes
// right after the header echo.
TEST_F(ReadStaticR2C, EachDifferingItemIsNamed) {
    struct Case {
        void (*change)(toolkit::AreaTalveros&);
        const char* line;
    };
    const Case cases[] = {
        {[](toolkit::AreaTalveros& a) { a.yorigin += 0.002f; }, "yorig_swe.ne.yorigin"},
        {[](toolkit::AreaTalveros& a) { a.xdelta -= 0.002f; }, "xdelta_swe.ne.xdelta"},
        {[](toolkit::AreaTalveros& a) { a.ydelta += 0.002f; }, "ydelta_swe.ne.ydelta"},
        {[](toolkit::AreaTalveros& a) { a.ycount = 2; }, "ycount_swe.ne.ycount"},
    };
    for (const Case& c : cases) {
        const toolkit::AreaTalveros saved_geometry = at;
        // Clearing the console lets the search see only this case's read.
        console.str("");
        c.change(at);
        EXPECT_EQ(stop_text_of([&] { read(); }), "Program aborted in read_gsm_ef @ 141");
        const std::string out = console.str();
        EXPECT_NE(out.find(header_echo(4, 3, 2) + free_form(c.line) + free_form()),
                  std::string::npos)
            << c.line;
        // Restoring the geometry keeps each case down to the one change it makes.
        at = saved_geometry;
    }
}

// The grid is refused from its header: the value block, broken here in its first row so that
// reading it would stop otherwise, is never reached, and nothing is sized for it.
TEST_F(ReadStaticR2C, GridOtherThanTheRunsStopsBeforeAnyValueIsRead) {
    // The broken row stops a read of a matching grid with the value error, which shows that the
    // cases below never reach the block.
    const std::string broken = replaced(grid, "  210.5", "  abc");
    write_grid(broken);
    EXPECT_EQ(stop_text_of([&] { read(); }),
              "Program aborted: a value of a grid file cannot be read");

    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> header;
        std::int32_t x, y;
        std::string item_lines;
    };
    const Case cases[] = {
        {"one column more",
         {{":xCount                            4", ":xCount                            5"}},
         5,
         3,
         free_form("xcount_swe.ne.xcount")},
        // 400 million values an attribute (1.6 GB), announced over a block of a few lines.
        {"20000 x 20000",
         {{":xCount                            4", ":xCount                        20000"},
          {":yCount                            3", ":yCount                        20000"}},
         20000,
         20000,
         free_form("xcount_swe.ne.xcount") + free_form("ycount_swe.ne.ycount")},
        {"origin off", {{"-80.500000", "-80.502000"}}, 4, 3, free_form("xorig_swe.ne.xorigin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = broken;
        for (const auto& [from, to] : c.header)
            text = replaced(text, from, to);
        write_grid(text);
        console.str("");
        // Fresh state, attcount and a 1 x 1 x 1 array let the checks tell that nothing was sized
        // or read.
        state = StaticR2CState{};
        attcount = -5;
        at.INARRAY3.allocate(1, 1, 1);
        EXPECT_EQ(stop_text_of([&] { read(); }), "Program aborted in read_gsm_ef @ 141");
        // The attribute count is still set from the header before the grid is refused.
        EXPECT_EQ(attcount, 2);
        EXPECT_FALSE(state.header.r2c.ensim.ATTLIST(1).VAL.allocated());
        EXPECT_FALSE(state.header.r2c.ensim.ATTLIST(2).VAL.allocated());
        EXPECT_EQ(at.INARRAY3.extent(1), 1u); // the grid of before is left alone
        const std::string out = console.str();
        // The echo carries the file's own counts, followed by one line per differing item and an
        // empty line.
        EXPECT_TRUE(out.starts_with(header_echo(c.x, c.y, 2) + c.item_lines + free_form())) << out;
        // The last item line is ycount, with the file's count and then the run's 3.
        EXPECT_TRUE(out.ends_with(free_form("ycount  ", c.y, 3) + kNotTheRunsGrid +
                                  "Program aborted in read_gsm_ef @ 141\n"))
            << out;
    }
}

TEST_F(ReadStaticR2C, MissingFileIsSkippedWhenResuming) {
    std::filesystem::remove("basin/elv_max.r2c");
    // When resuming, a missing file returns without output and leaves attcount and the existing
    // array untouched.
    rt::assign(at.resumflg, "y");
    at.INARRAY3.allocate(2, 2, 1);
    at.INARRAY3(2, 2, 1) = 7.0f;
    read();
    EXPECT_EQ(attcount, -5);
    EXPECT_EQ(at.INARRAY3.extent(1), 2u);
    EXPECT_EQ(at.INARRAY3(2, 2, 1), 7.0f);
    EXPECT_EQ(console.str(), "");
}

TEST_F(ReadStaticR2C, MissingFileStops) {
    std::filesystem::remove("basin/elv_max.r2c");
    // Without resuming, the reader prints its GSM error lines and the system's reason, then stops
    // with its own text.
    EXPECT_EQ(stop_text_of([&] { read(); }), " Program STOPPED in read_gsm_ef @ 58");
    EXPECT_EQ(console.str(), free_form("ERROR: the gridded soil moisture (GSM) file ",
                                       rt::fixed("basin\\elv_max.r2c", 40)) +
                                 free_form("is NOT found") +
                                 "Error opening basin\\elv_max.r2c: No such file or directory\n" +
                                 " Program STOPPED in read_gsm_ef @ 58\n");
}

TEST_F(ReadStaticR2C, EndOfFileInTheHeaderStops) {
    // Cuts the file just before ":endHeader", so the header runs into end of file.
    write_grid(grid.substr(0, grid.find(":endHeader")));
    EXPECT_EQ(stop_text_of([&] { read(); }), " Stopped in read_gsm_ef");
    EXPECT_EQ(console.str(), "ERROR: Premature EndOfFile encountered\n Stopped in read_gsm_ef\n");
}

TEST_F(ReadStaticR2C, RefusedKeywordStopsWithFileAndLine) {
    // Changing the file type makes the parser refuse the line; only the tail is compared, and it
    // names the file and the whole line as read.
    write_grid(replaced(grid, ":FileType r2c", ":FileType tb0"));
    EXPECT_EQ(stop_text_of([&] { read(); }), " Stopped in read_gsm_ef");
    const std::string out = console.str();
    const std::string parsing = std::string("ERROR parsing basin\\elv_max.r2c\n") +
                                "   in line: :FileType tb0  ASCII  EnSim 1.0\n" +
                                " Stopped in read_gsm_ef\n";
    ASSERT_GE(out.size(), parsing.size());
    EXPECT_EQ(out.substr(out.size() - parsing.size()), parsing);
}

} // namespace
} // namespace gridio
