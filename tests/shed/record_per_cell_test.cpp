// The record-per-cell watershed reader: records, echoes, normalisation warnings, cell checks and
// listings, and its stops.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "rt/format.h"
#include "rt/io.h"
#include "rt/text.h"
#include "shed/model_arrays.h"
#include "shed/record_per_cell.h"
#include "shed/shed_test_support.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"

namespace {

// The name that messages and the console show for the watershed file; tests that read data open
// other files on unit 31 directly.
const std::string kShedName = "basin\\test_shd.txt";
// Sample watershed file with five cells, four of them in the basin, and three classes on a 3 by 3
// grid.
const std::string kFixture = std::string(PLUVEX_TEST_DATA) + "/shed/record_per_cell_basin.shd";

// A free-form line as the runtime writes it, without its line end.
template <class... A> std::string freeform(const A&... a) {
    // free_form ends its line with a line end; dropping it lets the result match lines that
    // split_lines has cut at line ends.
    std::string line = shed_testing::free_form(a...);
    line.pop_back();
    return line;
}

// getline drops each line end, so a text ending in one gives no empty last line, while a last line
// without one is still kept.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> file_lines(const std::string& name) {
    return split_lines(testing_support::read_file(name));
}

// Each test runs in a fresh folder, where the default unit files fort.51, fort.56 and fort.98 land.
class RecordPerCellTest : public shed_testing::ShedFixture {
  protected:
    // Every test names the watershed file kShedName, so stop and echo texts carry that name
    // whatever unit 31 holds.
    void SetUp() override { set_fln(1, kShedName); }

    // The header values of the fixture, and the arrays the records fill.
    void set_cells(std::int32_t na, std::int32_t naa, std::int32_t classes,
                   std::int32_t columns = 3, std::int32_t rows = 3) {
        // al = 1000 makes FRAC the read area divided by a million. nnprint 1 picks cell 1 for
        // debug output when there is a basin cell; 0 names none.
        set_counts(columns, rows, na, naa, classes);
        at.al = 1000.0f;
        at.nrvr = 2;
        at.nnprint = naa >= 1 ? 1 : 0;
        // Records are placed straight into the cell arrays, so these are allocated before any
        // read.
        shed::allocate_cell_arrays(io, at, nullptr);
    }

    // Opens a data part (the two text lines and the records) on unit 31.
    void open_data(const std::string& data) {
        testing_support::write_file("cells.txt", data);
        // Old mode needs the file to exist; a nonzero return fails the test at once.
        ASSERT_EQ(io.open(31, "cells.txt", rt::OpenMode::Old), 0);
    }

    // Opens the fixture on unit 31 positioned after its header, as the reader's front leaves it.
    void open_fixture_after_header() {
        ASSERT_EQ(io.open(31, kFixture, rt::OpenMode::Old), 0);
        // Reads 80-character records until the line that trims to :endHeader, leaving the next
        // read on the first text line; the loop also ends at end of file.
        std::string line(80, ' ');
        while (io.read_record(31, line) == rt::kReadOk && rt::trimmed(line) != ":endHeader") {
        }
    }

    std::vector<std::string> console_lines() const { return split_lines(console.str()); }
};

// The two text lines, header line of a record, then one record line per cell.
std::string one_cell_data(const std::string& record) {
    // A title line and a headings line come before the record.
    return "title\nheadings\n" + record + "\n";
}

TEST_F(RecordPerCellTest, FixtureIsReadPlacedCheckedAndListed) {
    // nnprint 2 makes cell 2 the debug cell, which the information log reports at row 2, column 1.
    set_cells(5, 4, 3);
    at.nnprint = 2;
    open_fixture_after_header();

    shed::read_cell_records(io, at, 31);
    shed::check_and_list_cells(io, at, 31);
    io.flush_all();

    // S is indexed row first: cell 1 is at row 3, column 1, and cell 5 at row 1, column 3.
    const std::int16_t expected_s[3][3] = {{0, 4, 5}, {2, 3, 0}, {1, 0, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(at.S(i, j), expected_s[i - 1][j - 1]) << "row " << i << " col " << j;

    EXPECT_EQ(at.NEXT(2), 3);
    EXPECT_EQ(at.YYY(2), 2);
    EXPECT_EQ(at.XXX(2), 1);
    EXPECT_EQ(at.IBN(3), 2);
    EXPECT_EQ(at.ICHNL(5), 0);
    EXPECT_FLOAT_EQ(at.BNKFLL(3), 12.0f);
    EXPECT_FLOAT_EQ(at.RL(4), 1414.0f);
    EXPECT_FLOAT_EQ(at.SL1(2), 0.015f);
    // FRAC is area / al / al: 900000 / 1000 / 1000 = 0.9. SLOPE holds the square root of the read
    // 0.0004, so 0.02.
    EXPECT_EQ(at.FRAC(1), 900000.0f / 1000.0f / 1000.0f);
    EXPECT_EQ(at.SLOPE(1), std::sqrt(0.0004f));
    // Elevations are scaled by 0.01 for every cell, basin or not: 1240 becomes 12.4.
    EXPECT_EQ(at.ELEV(1), 0.01f * 1240.0f);
    EXPECT_EQ(at.ELEV(5), 0.01f * 1000.0f) << "cells beyond the basin are scaled too";

    // Cell 1 sums to exactly 1, cell 2 to 0.98, cell 3 to 0; cell 5 lies beyond the basin.
    EXPECT_EQ(at.ACLASS(1, 2), 0.25f);
    // Cell 2 sums to 0.98 and is divided through. Cell 3 sums to 0 and is left, and cell 5 lies
    // beyond naa = 4 and keeps 0.1.
    const float sum2 = 0.2f + 0.6f + 0.18f;
    EXPECT_EQ(at.ACLASS(2, 1), 0.2f / sum2);
    EXPECT_EQ(at.ACLASS(2, 3), 0.18f / sum2);
    EXPECT_EQ(at.ACLASS(3, 1), 0.0f);
    EXPECT_EQ(at.ACLASS(5, 3), 0.1f);

    EXPECT_FALSE(io.is_open(31));
    // Everything else goes to the unit files, so the console holds only the cell count.
    EXPECT_EQ(console_lines(), std::vector<std::string>{freeform("na =", 5)});

    // fort.51 carries the rank note, the file's two text lines, a header and one echo per record,
    // then the debug cell and class, then the basin listing for the naa cells only. The debug
    // class 2 is cell 2's largest fraction, 0.6.
    const std::vector<std::string> info = {
        freeform("The rank of each grid: highest =1"),
        freeform("shd file stuff:"),
        " Hand-made basin     for the reader test",
        "    n next  row  col       da      cap  ",
        "         1    2    3    1        1.        5.        0.  1240.  1000.    1   0.02000    "
        "1    0   ****** 0.500 0.250 0.250",
        "         2    3    2    1        2.        8.        0.  1180.  1000.    1   0.01500    "
        "1    0   ****** 0.200 0.600 0.180",
        "         3    4    2    2        3.       12.        0.  1100.  1200.    2   0.01000    "
        "1    0   ****** 0.000 0.000 0.000",
        "         4    5    1    2        4.       15.        0.  1060.  1414.    2   0.00800    "
        "1    0   ****** 0.300 0.300 0.300",
        "         5    0    1    3        4.       15.        0.  1000.  1000.    2   0.00500    "
        "0    0   ****** 0.200 0.200 0.100",
        freeform(),
        " Debug grid reset to grid number n,row col      2      2      1",
        " Debug class set to class number       2",
        freeform(),
        freeform(" Note: order not the same as the .shd file YET"),
        "  basin file:",
        "    n   yy   xx      da       cap       slope    elv     ibn   sl2    ich  next reach "
        "gridarea imp area & fractions",
        freeform(" Note: order not the same as the .shd file YET"),
        "     1    3    1       0.9       5.0   0.00040    12.    1   0.02000    1    2    0     "
        "900000. 0.50 0.25 0.25",
        "     2    2    1       1.9       8.0   0.00090    12.    1   0.01500    1    3    0    "
        "1000000. 0.20 0.61 0.18",
        "     3    2    2       2.9      12.0   0.00160    11.    2   0.01000    1    4    0    "
        "1000000. 0.00 0.00 0.00",
        "     4    1    2       3.9      15.0   0.00250    11.    2   0.00800    1    5    0    "
        "1000000. 0.33 0.33 0.33",
    };
    EXPECT_EQ(file_lines("fort.51"), info);

    // Each basin cell whose sum is not exactly 1 (0.98, 0, 0.9) gets a correction line. Cell 3's
    // zero sum adds three more lines, as many as the classes, and cell 5 is outside the basin and
    // gets none.
    const std::vector<std::string> warnings = {
        " Warning: area correction in grid(n,i,j)    2    2    1  0.98000",
        " Warning: area correction in grid(n,i,j)    3    2    2  0.00000",
        " Warning: total area = 0.0 for grid(n,i,j)    3    2    2",
        " Warning: total area = 0.0 for grid(n,i,j)    3    2    2",
        " Warning: total area = 0.0 for grid(n,i,j)    3    2    2",
        " Warning: area correction in grid(n,i,j)    4    1    2  0.90000",
    };
    EXPECT_EQ(file_lines("fort.98"), warnings);

    // fort.56 starts with the cell count and the grid's two extents, then gives each cell's
    // number, row, column and next cell.
    const std::vector<std::string> cell_list = {
        "    5    3    3",      "    1    3    1    2", "    2    2    1    3",
        "    3    2    2    4", "    4    1    2    5", "    5    1    3    0",
    };
    EXPECT_EQ(file_lines("fort.56"), cell_list);
}

// RDSHED opens FLN(1) itself, reads the header and echoes its values, then does the same record
// reading and checks as the split steps.
TEST_F(RecordPerCellTest, RdshedReadsTheFixtureWithItsOwnFrontLines) {
    rt::assign(at.FLN(1), kFixture);
    shed::RdshedState state;
    shed::RDSHED(io, at, state, 31, 1);
    io.flush_all();

    const std::vector<std::string> expected = {
        freeform("Reading ", std::string_view(at.FLN(1)).substr(0, 50)),
        freeform("Found endheader"),
        freeform("al,cintv,classcount,nrvr,conv"),
        freeform(1000.0f, 1.0f, 3, 2, 1.0f),
        freeform("na,naa,nnprint", 5, 4, 2),
        freeform(),
        freeform("F"),
        freeform("na =", 5),
    };
    EXPECT_EQ(console_lines(), expected);
    EXPECT_EQ(at.llflg, "n");
    EXPECT_EQ(rt::trimmed(at.COORDSYS1), "UTM");
    EXPECT_EQ(at.xorigin, 500000.0f);
    EXPECT_EQ(at.S(3, 1), 1);
    EXPECT_EQ(at.S(1, 3), 5);
    EXPECT_EQ(at.FRAC(1), 0.9f);
    EXPECT_EQ(at.ELEV(3), 0.01f * 1100.0f);
    EXPECT_FALSE(io.is_open(31));
    EXPECT_TRUE(at.FETCH.allocated());
    // FETCH has eight entries per cell: 5 × 8 = 40.
    EXPECT_EQ(at.FETCH.size(), 5u * 8u);
    EXPECT_EQ(at.qqlow.size(), 5u);
    ASSERT_EQ(at.STORE_ERROR_FLAG.size(), 5u);
    EXPECT_EQ(at.STORE_ERROR_FLAG(4), 0);
    // These are the same six listing lines and six warnings as the split-step test gives for the
    // same data.
    EXPECT_EQ(file_lines("fort.56").size(), 6u);
    EXPECT_EQ(file_lines("fort.98").size(), 6u);
}

// A file that cannot be opened stops with the reader's own wording and the system's reason, and
// the stop text is echoed last.
TEST_F(RecordPerCellTest, RdshedNamesAMissingFileInItsOwnWords) {
    rt::assign(at.FLN(1), "basin\\nowhere.shd");
    shed::RdshedState state;
    const std::string text =
        shed_testing::stop_text_of([&] { shed::RDSHED(io, at, state, 31, 1); });
    EXPECT_EQ(text, "Program aborted in read_shd_ef @ 1301");
    const std::vector<std::string> expected = {
        freeform(),
        freeform("Fatal error"),
        freeform("File not found ", std::string_view(at.FLN(1)).substr(0, 50)),
        freeform("not found. Please check the event\\event.evt file"),
        freeform("for correct keyword and/or file name"),
        "Error opening basin\\nowhere.shd: No such file or directory",
        freeform(),
        text,
    };
    EXPECT_EQ(console_lines(), expected);
}

// Every record holds a fraction per class: a class count that the records after the header cannot
// hold is refused before the per-cell arrays are allocated for it.
TEST_F(RecordPerCellTest, RdshedRefusesMoreClassesThanTheRecordsHold) {
    // After the header come 47 characters: the two text lines take 15 and the record 32. 1000
    // fractions cannot fit, so the run stops before ACLASS exists.
    testing_support::write_file("basin/huge.shd",
                                ":xCount 1\n:yCount 1\n:ClassCount 1000\n"
                                ":TotalNumOfGrids 1\n:NumGridsInBasin 1\n:EndHeader\n"
                                "title\nheadings\n1 0 1 1 1 1 1 1 1 1 1 1 0 1 0.5\n");
    rt::assign(at.FLN(1), "basin\\huge.shd");
    shed::RdshedState state;
    EXPECT_EQ(shed_testing::stop_text_of([&] { shed::RDSHED(io, at, state, 31, 1); }),
              "Error in watershed file basin\\huge.shd: 1 cells with 1000 classes need more "
              "than the 47 characters after the header");
    EXPECT_FALSE(at.ACLASS.allocated());
}

// Fractions written with a repeat count (29*0.0) hold their 29 values, also for that check.
TEST_F(RecordPerCellTest, RdshedReadsFractionsWrittenWithRepeatCounts) {
    // Thirty classes: 1.0 and then 29*0.0 count as 30 values, so both the size check and the read
    // see a full record.
    testing_support::write_file("basin/repeats.shd",
                                ":xCount 1\n:yCount 1\n:ClassCount 30\n:NumRiverClasses 1\n"
                                ":TotalNumOfGrids 1\n:NumGridsInBasin 1\n:EndHeader\n"
                                "title\nheadings\n1 0 1 1 1 1 1 1 1 1 1 1 0 1e6 1.0 29*0.0\n");
    rt::assign(at.FLN(1), "basin\\repeats.shd");
    shed::RdshedState state;
    try {
        shed::RDSHED(io, at, state, 31, 1);
    } catch (const rt::Stop& s) {
        FAIL() << s.text << "\n" << console.str();
    }
    EXPECT_EQ(at.S(1, 1), 1);
    EXPECT_EQ(at.ACLASS(1, 1), 1.0f);
    EXPECT_EQ(at.ACLASS(1, 2), 0.0f);
    EXPECT_EQ(at.ACLASS(1, 30), 0.0f);
}

// A slash may end every record early, so the file's size cannot bound the class count; a count
// above what a watershed file carries is refused by itself, before anything is sized for it.
TEST_F(RecordPerCellTest, RdshedRefusesMoreClassesThanAWatershedFileCarries) {
    // The counts go from just above the bound up to near the largest 32-bit integer. The slash
    // records keep the file short, so only the bound itself can refuse them.
    for (const std::int32_t classes : {1001, 200000000, 2000000000}) {
        SCOPED_TRACE(classes);
        console.str("");
        fresh_run();
        testing_support::write_file("basin/many.shd",
                                    ":xCount 1\n:yCount 1\n:ClassCount " + std::to_string(classes) +
                                        "\n:NumRiverClasses 1\n:TotalNumOfGrids 2\n"
                                        ":NumGridsInBasin 2\n:EndHeader\ntitle\nheadings\n"
                                        "1 2 1 1 1 1 1 1 1 1 1 1 0 1e6 /\n"
                                        "2 0 1 1 1 1 1 1 1 1 1 1 0 1e6 /\n");
        rt::assign(at.FLN(1), "basin\\many.shd");
        shed::RdshedState state;
        const std::string text =
            shed_testing::stop_text_of([&] { shed::RDSHED(io, at, state, 31, 1); });
        // The header echo comes before the refusal, and neither S nor ACLASS gets allocated.
        EXPECT_EQ(text, "Error in watershed file basin\\many.shd: ClassCount " +
                            std::to_string(classes) +
                            " is above 1000, the most classes a watershed file can carry");
        const std::vector<std::string> expected = {
            freeform("Reading ", std::string_view(at.FLN(1)).substr(0, 50)),
            freeform("Found endheader"),
            text,
        };
        EXPECT_EQ(console_lines(), expected);
        EXPECT_FALSE(at.S.allocated());
        EXPECT_FALSE(at.ACLASS.allocated());
    }
}

// The most classes a file carries, written in the densest forms a record may take: one repeat
// count for every fraction but the first, a slash that ends the record, one-character numbers
// over many lines. Each reads, and the echo and the listing keep every fraction on the cell's line.
struct DenseRecord {
    const char* name;
    std::string fractions; // after the record's first 14 items
};

// Lets the test output name a case by its label alone.
void PrintTo(const DenseRecord& c, std::ostream* os) {
    *os << c.name;
}

class DenseRecordTest : public RecordPerCellTest,
                        public ::testing::WithParamInterface<DenseRecord> {};

TEST_P(DenseRecordTest, RdshedReadsTheMostClasses) {
    // One cell with 1000 classes; DebugGridNo 1 makes it the debug cell, so the debug lines are
    // written.
    testing_support::write_file("basin/dense.shd",
                                ":xCount 1\n:yCount 1\n:ClassCount 1000\n:NumRiverClasses 1\n"
                                ":TotalNumOfGrids 1\n:NumGridsInBasin 1\n:DebugGridNo 1\n"
                                ":EndHeader\ntitle\nheadings\n1 0 1 1 1 1 1 1 1 1 1 1 0 1e6 " +
                                    GetParam().fractions + "\n");
    rt::assign(at.FLN(1), "basin\\dense.shd");
    shed::RdshedState state;
    try {
        shed::RDSHED(io, at, state, 31, 1);
    } catch (const rt::Stop& s) {
        FAIL() << s.text << "\n" << console.str();
    }
    io.flush_all();
    EXPECT_EQ(at.S(1, 1), 1);
    EXPECT_EQ(at.ACLASS(1, 1), 1.0f);
    EXPECT_EQ(at.ACLASS(1, 1000), 0.0f);
    const auto info = file_lines("fort.51");
    ASSERT_EQ(info.size(), 14u);
    // The echo line is 97 characters plus six for each of 1001 fields, 97 + 6 × 1001 = 6103. The
    // listing line is 95 plus five per class, 5095, and its first two fractions are 1.00 and 0.00.
    EXPECT_EQ(info[4].size(), 97u + 6u * 1001u);
    EXPECT_EQ(info[6], " Debug grid reset to grid number n,row col      1      1      1");
    EXPECT_EQ(info[13].size(), 95u + 5u * 1000u);
    EXPECT_EQ(info[13].substr(95, 10), " 1.00 0.00");
}

// Writes 1 then 999 zeros, starting a new line before every fortieth value: 25 breaks, so the
// fractions span 26 lines.
std::string one_then_zeros_over_lines() {
    std::string text = "1";
    for (int k = 2; k <= 1000; ++k)
        text += k % 40 == 0 ? "\n0" : " 0";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Records, DenseRecordTest,
    ::testing::Values(DenseRecord{"RepeatCount", "1 999*0"}, DenseRecord{"Slash", "1 /"},
                      DenseRecord{"ShortNumbersOverManyLines", one_then_zeros_over_lines()}),
    [](const auto& info) { return std::string(info.param.name); });

// With no cells only the text lines are read. Each is echoed at exactly 40 characters: the short
// one padded with 35 blanks, the 50-character one cut to 40.
TEST_F(RecordPerCellTest, TextLinesAreEchoedAtFortyCharacters) {
    set_cells(0, 0, 1);
    open_data("short\n" + std::string(50, 'x') + "\n");
    shed::read_cell_records(io, at, 31);
    io.flush_all();
    const auto info = file_lines("fort.51");
    ASSERT_GE(info.size(), 4u);
    EXPECT_EQ(info[2], "short" + std::string(35, ' '));
    EXPECT_EQ(info[3], std::string(40, 'x'));
}

// A missing heading line fails the read itself; that ends the run with a stop text other than the
// bad-record one and no problems-reading message.
TEST_F(RecordPerCellTest, MissingTextLineEndsTheRunAsAFailedRead) {
    set_cells(1, 1, 1);
    open_data("only one line\n");
    const std::string text =
        shed_testing::stop_text_of([&] { shed::read_cell_records(io, at, 31); });
    EXPECT_NE(text, "Program aborted in rdshed @ 675");
    EXPECT_EQ(console.str().find("problems reading"), std::string::npos);
}

// A record that cannot be read or that places its cell outside the grid stops the run after the
// earlier cells are placed; the information log carries the failing record's echo twice.
struct RecordFailure {
    const char* name;
    std::string records;
    std::int32_t failing_cell;
    bool outside_grid;
    std::string unreadable_item = {}; // the line that names an item that cannot be read
};

void PrintTo(const RecordFailure& c, std::ostream* os) {
    *os << c.name;
}

class RecordFailureTest : public RecordPerCellTest,
                          public ::testing::WithParamInterface<RecordFailure> {};

TEST_P(RecordFailureTest, StopsNamingTheFileAndTheCell) {
    const RecordFailure& c = GetParam();
    set_cells(3, 3, 1);
    open_data("title\nheadings\n" + c.records);

    const std::string text =
        shed_testing::stop_text_of([&] { shed::read_cell_records(io, at, 31); });
    EXPECT_EQ(text, "Program aborted in rdshed @ 675");

    // The console gets the cell count and the file and cell of the failing record. Then come the
    // row and column when the cell lies outside the grid, any item message, a blank line and the
    // stop.
    std::vector<std::string> expected = {freeform("na =", 3),
                                         freeform("problems reading ", at.FLN(1)),
                                         freeform("for grid no ", c.failing_cell)};
    if (c.outside_grid)
        expected.push_back(freeform("row", at.YYY(c.failing_cell), " col", at.XXX(c.failing_cell),
                                    " is outside the grid"));
    if (!c.unreadable_item.empty())
        expected.push_back(c.unreadable_item);
    expected.push_back(freeform());
    expected.push_back(text);
    EXPECT_EQ(console_lines(), expected);

    const auto info = file_lines("fort.51");
    // The log has four lines before the records, an echo for each record up to the failing one,
    // and the failing echo once more: for cell 3, 4 + 3 + 1 = 8.
    ASSERT_EQ(info.size(), 4u + c.failing_cell + 1u);
    EXPECT_EQ(info[info.size() - 1], info[info.size() - 2]);
    EXPECT_EQ(info.back().substr(0, 10), std::string(9, ' ') + std::to_string(c.failing_cell));
    // Every cell before the failing one is already placed in S.
    for (std::int32_t n = 1; n < c.failing_cell; ++n)
        EXPECT_EQ(at.S(at.YYY(n), at.XXX(n)), n);
    if (c.outside_grid) {
        // A cell outside the grid is never written into S.
        for (const std::int16_t s : at.S)
            EXPECT_NE(s, c.failing_cell);
    }
}

// Items run cell number, next cell, row, column, then the cell values, with items 6, 10 and 15 the
// bankfull value, river class and fraction of class 1. kCell1 sits at row 1, column 1 and flows to
// cell 2.
const std::string kCell1 = "1 2 1 1 1. 1. 0.01 100 10 1 0.1 1 0 1000000 1.0\n";
const std::string kCell2 = "2 3 1 2 1. 1. 0.01 100 10 1 0.1 1 0 1000000 1.0\n";

INSTANTIATE_TEST_SUITE_P(
    Records, RecordFailureTest,
    ::testing::Values(
        RecordFailure{"EndOfFileAfterTwoRecords", kCell1 + kCell2, 3, false},
        RecordFailure{"EndOfFileInsideARecord", kCell1 + "2 3 1 2 1. 1.\n", 2, false},
        RecordFailure{"BadItem", kCell1 + "2 3 1 2 1. one 0.01 100 10 1 0.1 1 0 1 1.0\n", 2, false,
                      "Error reading cells.txt, line 4: the value \"one\" in item 6 (bankfull "
                      "value) of the record of cell 2 cannot be read"},
        RecordFailure{"BadCellNumber", "#1 2 1 1 1. 1. 0.01 100 10 1 0.1 1 0 1 1.0\n", 1, false,
                      "Error reading cells.txt, line 3: the value \"#1\" in item 1 (cell number) "
                      "of the record of cell 1 cannot be read"},
        RecordFailure{"RealRiverClass",
                      kCell1 + kCell2 + "3 0 2 2 1. 1. 0.01 100 10 1.5 0.1 1 0 1 1\n", 3, false,
                      "Error reading cells.txt, line 5: the value \"1.5\" in item 10 (river class) "
                      "of the record of cell 3 cannot be read"},
        RecordFailure{"BadFractionOnTheRecordsSecondLine",
                      kCell1 + "2 3 1 2 1. 1. 0.01 100 10 1 0.1 1 0\n1000000 0.5x\n", 2, false,
                      "Error reading cells.txt, line 5: the value \"0.5x\" in item 15 (fraction "
                      "of class 1) of the record of cell 2 cannot be read"},
        RecordFailure{"RowAboveGrid", kCell1 + "2 3 4 2 1. 1. 0.01 100 10 1 0.1 1 0 1 1.0\n", 2,
                      true},
        RecordFailure{"RowZero", "1 2 0 1 1. 1. 0.01 100 10 1 0.1 1 0 1 1.0\n", 1, true},
        RecordFailure{"ColumnAboveGrid",
                      kCell1 + kCell2 + "3 0 2 4 1. 1. 0.01 100 10 1 0.1 1 0 1 1.0\n", 3, true},
        RecordFailure{"NegativeColumn", kCell1 + "2 3 1 -1 1. 1. 0.01 100 10 1 0.1 1 0 1 1.0\n", 2,
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// A decimal comma or a thousands separator would make two values of one and move the record's
// later values along: it stops the run naming the line, the cell and the number, also where the
// values it moves make the record's read fail. Commas that separate, and what a
// record's last line holds beyond it, read as before.
TEST_F(RecordPerCellTest, ADecimalCommaInARecordStopsNamingTheLineAndTheCell) {
    struct Case {
        std::string records;
        const char* stop; // "" when the records read
    };
    // The comma in 1,000.5 splits it into two values, but the comma is still the reported cause.
    // In the third case commas only separate values, and what follows the ! does not stop the
    // read.
    const Case cases[] = {
        {kCell1 + "2 3 1 2 1. 1. 0.01 100 10 1 0.1 1 0\n1000000 1,0\n",
         "Error reading cells.txt, line 5: the value \"1,0\" of the record of cell 2 is written "
         "with a decimal comma or a thousands separator; numbers in this file take a decimal "
         "point and no thousands separator"},
        // The comma moves "10.5" into the river class, whose read then fails: the comma is named.
        {kCell1 + "2 3 1 2 1. 1. 0.01 1,000.5 10.5 1 0.1 1 0 1000000 1.0\n",
         "Error reading cells.txt, line 4: the value \"1,000.5\" of the record of cell 2 is "
         "written with a decimal comma or a thousands separator; numbers in this file take a "
         "decimal point and no thousands separator"},
        {"1 2 1 1 1. 1. 0.01 100 10 1 0.1 1 0 1000000 1.0\n2, 3, 1, 2, 1., 1., 0.01, 100, 10, 1, "
         "0.1, 1, 0, 1000000, 1.0 ! 1,5\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        set_cells(2, 2, 1);
        open_data("title\nheadings\n" + c.records);
        // An empty stop text marks a case that must read; cell 2 then sits in S at its own row and
        // column.
        if (*c.stop == '\0') {
            shed::read_cell_records(io, at, 31);
            EXPECT_EQ(at.S(at.YYY(2), at.XXX(2)), 2);
            continue;
        }
        EXPECT_EQ(shed_testing::stop_text_of([&] { shed::read_cell_records(io, at, 31); }), c.stop);
    }
}

// The records' own numbers, both 7, are not used and cells take their order. Both share row 2,
// column 3, cell 2 overwrites the square, and the NEXT values stay as read.
TEST_F(RecordPerCellTest, RecordNumbersAreIgnoredAndALaterCellTakesASharedSquare) {
    set_cells(2, 2, 1);
    open_data("title\nheadings\n"
              "7 0 2 3 1. 1. 0.01 100 10 1 0.1 1 0 1000000 1.0\n"
              "7 1 2 3 1. 1. 0.04 200 10 1 0.1 1 0 1000000 1.0\n");
    shed::read_cell_records(io, at, 31);
    EXPECT_EQ(at.S(2, 3), 2);
    EXPECT_EQ(at.NEXT(1), 0);
    EXPECT_EQ(at.NEXT(2), 1);
    // Elevations stay unscaled here because only the records are read; the 0.01 scale comes with
    // the cell checks.
    EXPECT_EQ(at.ELEV(1), 100.0f);
    EXPECT_EQ(at.ELEV(2), 200.0f);
}

// Without classes the fraction sum of basin cell 1 is 0, so it gets a correction warning, and cell
// 2 lies beyond naa = 1. The echo and listing lines end where fractions would start, and the debug
// class falls back to 1.
TEST_F(RecordPerCellTest, WithoutClassesEveryBasinCellGetsAnAreaCorrection) {
    set_cells(2, 1, 0);
    at.nrvr = 1;
    open_data("title\nheadings\n"
              "1 2 1 1 12. 3. 0.25 980 10 1 0.1 1 0 1000000\n"
              "2 0 1 2 12. 3. 0.25 980 10 1 0.1 1 0 1000000\n");
    shed::read_cell_records(io, at, 31);
    shed::check_and_list_cells(io, at, 31);
    io.flush_all();
    EXPECT_EQ(file_lines("fort.98"),
              std::vector<std::string>{
                  " Warning: area correction in grid(n,i,j)    1    1    1  0.00000"});
    const auto info = file_lines("fort.51");
    ASSERT_EQ(info.size(), 15u);
    EXPECT_EQ(info[4], "         1    2    1    1       12.        3.        0.   980.    10.    1"
                       "   0.10000    1    0   ******");
    EXPECT_EQ(info[8], " Debug class set to class number       1");
    EXPECT_EQ(info[14], "     1    1    1      12.0       3.0   0.25000    10.    1   0.10000    1"
                        "    2    0    1000000.");
    // The checks scale cell 2's elevation as well, though it lies outside the basin.
    EXPECT_EQ(at.ELEV(2), 0.01f * 980.0f);
}

// The debug cell's dominant class is the lowest-numbered class with the greatest fraction; a
// debug cell of 0 or below names no cell and reports row 0, column 0 and class 1.
struct DebugCase {
    const char* name;
    std::int32_t nnprint;
    std::string fractions;
    std::string expected_cell_line;
    std::int32_t expected_class;
};

void PrintTo(const DebugCase& c, std::ostream* os) {
    *os << c.name;
}

class DebugCellTest : public RecordPerCellTest, public ::testing::WithParamInterface<DebugCase> {};

// One cell at row 3, column 2 with three fractions; each case changes the debug cell or the
// fractions.
TEST_P(DebugCellTest, ReportsRowColumnAndDominantClass) {
    const DebugCase& c = GetParam();
    set_cells(1, 1, 3);
    at.nnprint = c.nnprint;
    open_data(one_cell_data("1 0 3 2 1. 1. 0.01 100 10 1 0.1 1 0 1000000 " + c.fractions));
    shed::read_cell_records(io, at, 31);
    io.flush_all();
    const auto info = file_lines("fort.51");
    // Four lines come before the record echo; after it follow a blank line, the debug cell, the
    // debug class and another blank line.
    ASSERT_EQ(info.size(), 9u);
    EXPECT_EQ(info[5], freeform());
    EXPECT_EQ(info[6], c.expected_cell_line);
    EXPECT_EQ(info[7], " Debug class set to class number " + std::string(6, ' ') +
                           std::to_string(c.expected_class));
    EXPECT_EQ(info[8], freeform());
}

// Ties go to the lower class (0.4 and 0.4 give 2), and all zero gives 1. A debug cell of 0 or
// below prints its own number with row and column 0 and class 1.
INSTANTIATE_TEST_SUITE_P(
    Records, DebugCellTest,
    ::testing::Values(
        DebugCase{"SecondOfTwoEqual", 1, "0.2 0.4 0.4",
                  " Debug grid reset to grid number n,row col      1      3      2", 2},
        DebugCase{"AllZero", 1, "0 0 0",
                  " Debug grid reset to grid number n,row col      1      3      2", 1},
        DebugCase{"ThirdLargest", 1, "0.1 0.2 0.7",
                  " Debug grid reset to grid number n,row col      1      3      2", 3},
        DebugCase{"NoDebugCell", 0, "0.2 0.4 0.4",
                  " Debug grid reset to grid number n,row col      0      0      0", 1},
        DebugCase{"NegativeDebugCell", -3, "0.1 0.2 0.7",
                  " Debug grid reset to grid number n,row col     -3      0      0", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordPerCellTest, FractionsOfManyClassesStayOnTheirLines) {
    set_cells(1, 1, 120);
    at.nrvr = 1;
    std::string record = "1 0 1 1 1. 1. 0.01 100 10 1 0.1 1 0 1";
    for (int k = 1; k <= 120; ++k)
        record += " 0.5";
    open_data(one_cell_data(record));
    shed::read_cell_records(io, at, 31);
    shed::check_and_list_cells(io, at, 31);
    io.flush_all();
    const auto info = file_lines("fort.51");
    ASSERT_EQ(info.size(), 14u);
    EXPECT_EQ(info[4].size(), 97u + 6u * 121u);
    EXPECT_EQ(info[4].substr(info[4].size() - 12), " 0.500 0.500");
    EXPECT_EQ(info[13].size(), 95u + 5u * 120u);
    EXPECT_EQ(info[13].substr(info[13].size() - 10), " 0.01 0.01");
}

// Cells for the checks: slopes, elevations and river classes set directly.
void give_cells(toolkit::AreaTalveros& at, std::initializer_list<float> slopes,
                std::initializer_list<std::int32_t> classes) {
    // Puts cell n at row 1, column n with elevation 500, and takes slopes and river classes from
    // the lists in cell order.
    std::int32_t n = 0;
    for (const float s : slopes)
        at.SLOPE(++n) = s;
    n = 0;
    for (const std::int32_t c : classes)
        at.IBN(++n) = c;
    for (n = 1; n <= at.na; ++n) {
        at.YYY(n) = 1;
        at.XXX(n) = n;
        at.ELEV(n) = 500.0f;
    }
}

TEST_F(RecordPerCellTest, NegativeSlopeStopsAtTheFirstSuchCell) {
    // Four cells in one row of four columns, with one class.
    set_cells(4, 4, 1, 4, 1);
    // Cell 1 is rooted to 0.2, and cell 2's negative zero passes with its sign. Cell 3's -0.0001
    // stops the run, so cell 4 is never reached.
    give_cells(at, {0.04f, -0.0f, -0.0001f, -0.5f}, {1, 1, 1, 1});
    const std::string text =
        shed_testing::stop_text_of([&] { shed::check_and_list_cells(io, at, 31); });
    EXPECT_EQ(text, "Program aborted in rdshed @ 756");
    const std::vector<std::string> expected = {
        freeform("In rdshed reading the file :", at.FLN(1)),
        freeform("The slope in grid no ", 3, " is ", -0.0001f),
        freeform("Please check the elevations in the map file "),
        freeform("or change the slope value in the shd file"),
        freeform("The former is recommended as the permanent solution"),
        freeform(),
        text,
    };
    EXPECT_EQ(console_lines(), expected);
    EXPECT_EQ(at.SLOPE(1), std::sqrt(0.04f));
    EXPECT_TRUE(std::signbit(at.SLOPE(2))) << "negative zero passes and keeps its sign";
    EXPECT_EQ(at.SLOPE(4), -0.5f);
    // Cell 2's elevation was scaled before the stop; cell 3 stops before its own is scaled.
    EXPECT_EQ(at.ELEV(2), 0.01f * 500.0f);
    EXPECT_EQ(at.ELEV(3), 500.0f);
}

// A NaN slope is not below zero, so there is no stop, and its root stays NaN.
TEST_F(RecordPerCellTest, NotANumberSlopePasses) {
    set_cells(1, 1, 1, 1, 1);
    give_cells(at, {std::nanf("")}, {1});
    at.nrvr = 1;
    shed::check_and_list_cells(io, at, 31);
    EXPECT_TRUE(std::isnan(at.SLOPE(1)));
}

// The header's river-class count is compared with the cells' largest class (a pause), then
// range-checked (a stop).
struct RiverClassCase {
    const char* name;
    std::int32_t nrvr;
    std::vector<std::int32_t> classes;
    bool pauses;
    bool stops;
};

void PrintTo(const RiverClassCase& c, std::ostream* os) {
    *os << c.name;
}

class RiverClassTest : public RecordPerCellTest,
                       public ::testing::WithParamInterface<RiverClassCase> {};

TEST_P(RiverClassTest, PausesAndStopsAsTheCountsDemand) {
    const RiverClassCase& c = GetParam();
    // One cell per listed class, with at least one grid column even when there are none.
    const auto cells = static_cast<std::int32_t>(c.classes.size());
    set_cells(cells, cells, 1, std::max(cells, 1), 1);
    at.nrvr = c.nrvr;
    std::int32_t largest = 0;
    for (std::int32_t n = 1; n <= cells; ++n) {
        at.IBN(n) = c.classes[static_cast<std::size_t>(n - 1)];
        at.YYY(n) = 1;
        at.XXX(n) = n;
        largest = std::max(largest, at.IBN(n));
    }
    std::string text;
    // Only stopping cases run through stop_text_of; the others must return normally.
    if (c.stops)
        text = shed_testing::stop_text_of([&] { shed::check_and_list_cells(io, at, 31); });
    else
        shed::check_and_list_cells(io, at, 31);

    std::vector<std::string> expected;
    if (c.pauses) {
        expected = {
            freeform("no of river classes specifies in .shd header =", c.nrvr),
            freeform("no found in .shd grid data =", largest),
            freeform("the header should = no found in gridded data"),
            freeform("the no in the header should be ", largest),
            freeform("Ignore this warning if you are running a sub-watershed"),
            freeform(" program paused in shed @ 473"),
        };
    }
    if (c.stops) {
        expected.push_back(freeform(" In the .shd file: ", at.FLN(1)));
        for (const char* line :
             {" Column 16-20 should have the value for nrvr", " the number of river classes ",
              " It must have a value 1-16", " The number of river/basin types should match",
              " in the .par and .shd files", " Please enter the correct number in the",
              " .par and .shd files. To get the correct number,",
              " create a new .shd file using kartex.exe and then match",
              " it in the .par file - making sure there are an ",
              " equal number of parameter sets for rivers"})
            expected.push_back(freeform(line));
        expected.push_back(freeform());
        expected.push_back(" Program aborted in rdshd @ 729");
        EXPECT_EQ(text, " Program aborted in rdshd @ 729");
    }
    EXPECT_EQ(console_lines(), expected);
}

// With header 3 and classes 1 and 3 the largest class matches, so the missing class 2 goes
// unnoticed. A largest class above or below the header pauses. A header outside 1 to 16 stops,
// after a pause when the largest class differs. With no cells the largest is 0, so a header of 3
// pauses.
INSTANTIATE_TEST_SUITE_P(
    Checks, RiverClassTest,
    ::testing::Values(RiverClassCase{"MissingLowerClassGoesUnnoticed", 3, {1, 3}, false, false},
                      RiverClassCase{"LargestBelowHeader", 3, {1, 2}, true, false},
                      RiverClassCase{"LargestAboveHeader", 2, {1, 5}, true, false},
                      RiverClassCase{"SixteenPasses", 16, {16}, false, false},
                      RiverClassCase{"SeventeenStops", 17, {17}, false, true},
                      RiverClassCase{"ZeroWithoutClassesStops", 0, {0, -1}, false, true},
                      RiverClassCase{"ZeroWithClassesPausesThenStops", 0, {4}, true, true},
                      RiverClassCase{"NoCellsPauses", 3, {}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordPerCellTest, WithoutCellsOnlyTheGridSizeIsListed) {
    set_cells(0, 0, 2);
    at.nrvr = 1;
    open_data("title\nheadings\n");
    shed::read_cell_records(io, at, 31);
    shed::check_and_list_cells(io, at, 31);
    io.flush_all();
    for (const std::int16_t s : at.S)
        EXPECT_EQ(s, 0);
    EXPECT_EQ(file_lines("fort.56"), std::vector<std::string>{"    0    3    3"});
    EXPECT_FALSE(std::filesystem::exists("fort.98"));
}

} // namespace
