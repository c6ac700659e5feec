/*
 * Runs READ_SHED_EF, the watershed reader that takes attribute grids, against a copied sample file
 * and small written ones. The sample checks the header values, the square grid S, every per-cell
 * value and the normalised class fractions. It also checks that the attribute value grids are
 * released, the unit is closed, the model arrays are allocated at the end, and the console echo is
 * right. A file without classes must still give cell values. Headers whose counts the file cannot
 * hold must stop, naming the file, before S is allocated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "shed/read_shed_ef.h"
#include "shed_test_support.h"

namespace {

using shed_testing::free_form;
using shed_testing::ShedFixture;

struct ReadShedEf : ShedFixture {
    shed::ShedEfState state;

    // The sample is copied into a basin folder and named with a backslash path, the form the
    // messages show; the read succeeds from that name.
    ReadShedEf() {
        std::filesystem::create_directory("basin");
        std::filesystem::copy_file(std::filesystem::path(PLUVEX_TEST_DATA) / "shed/creek_shd.r2c",
                                   "basin/creek_shd.r2c");
        set_fln(1, "basin\\creek_shd.r2c");
    }
};

TEST_F(ReadShedEf, ReadsTheWatershedGridAndCells) {
    // Unit 31 is opened on the file named by FLN(1).
    shed::READ_SHED_EF(io, at, state, 31, 1);

    EXPECT_EQ(at.xcount, 4);
    EXPECT_EQ(at.ycount, 3);
    EXPECT_EQ(at.xorigin, 500000.0f);
    EXPECT_EQ(at.yorigin, 4800000.0f);
    EXPECT_EQ(at.xdelta, 1000.0f);
    EXPECT_EQ(at.ydelta, 1000.0f);
    // Text fields come back blank-padded to ten characters.
    EXPECT_EQ(at.COORDSYS1, "UTM       ");
    EXPECT_EQ(at.datum1, "GRS80     ");
    EXPECT_EQ(at.llflg, "n");
    EXPECT_EQ(at.al, 1000.0f);
    EXPECT_EQ(at.classcount, 3);
    EXPECT_EQ(at.nrvr, 2);
    EXPECT_EQ(at.na, 8);
    EXPECT_EQ(at.naa, 7);
    EXPECT_EQ(at.nnprint, 3);

    // Row 1 is the first data row of the block, the southernmost.
    const std::int16_t grid[3][4] = {{0, 7, 8, 0}, {4, 5, 6, 0}, {1, 2, 3, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(at.S(i, j), grid[i - 1][j - 1]) << i << "," << j;

    struct Cell {
        int row, col, next;
        float da, bankfull, slope_root, elev, length;
        int iak;
        float sl2;
        int chnl, reach;
        float area, frac;
    };
    // GRID_AREA is FRAC times al squared: cell 3 has 0.75 × 1000 × 1000 = 750000, and cell 8 has
    // 0.5 of a full square. Slopes are compared as square roots, within float tolerance.
    const Cell cells[8] = {
        {3, 1, 4, 1.0f, 0.5f, 0.03f, 250.0f, 1300.0f, 1, 0.6f, 0, 0, 1e6f, 1.0f},
        {3, 2, 5, 1.0f, 0.5f, 0.06f, 240.0f, 1400.0f, 1, 0.7f, 0, 0, 1e6f, 1.0f},
        {3, 3, 6, 1.0f, 0.5f, 0.0f, 245.0f, 700.0f, 1, 0.8f, 0, 0, 750000.0f, 0.75f},
        {2, 1, 5, 3.0f, 1.5f, 0.05f, 230.0f, 1100.0f, 1, 0.1f, 0, 0, 1e6f, 1.0f},
        {2, 2, 7, 6.0f, 4.5f, 0.01f, 220.0f, 1000.0f, 1, 0.4f, 1, 0, 1e6f, 1.0f},
        {2, 3, 7, 2.0f, 1.5f, 0.04f, 225.5f, 800.0f, 1, 0.5f, 0, 0, 1e6f, 1.0f},
        {1, 2, 0, 8.0f, 5.5f, 0.02f, 212.5f, 1200.0f, 1, 0.2f, 1, 0, 1e6f, 1.0f},
        {1, 3, 0, 1.0f, 0.5f, 0.1f, 215.0f, 900.0f, 2, 0.3f, 1, 2, 500000.0f, 0.5f},
    };
    for (int n = 1; n <= 8; ++n) {
        const Cell& c = cells[n - 1];
        SCOPED_TRACE(n);
        EXPECT_EQ(at.YYY(n), c.row);
        EXPECT_EQ(at.XXX(n), c.col);
        EXPECT_EQ(at.NEXT(n), c.next);
        EXPECT_EQ(at.DA(n), c.da);
        EXPECT_EQ(at.BNKFLL(n), c.bankfull);
        EXPECT_FLOAT_EQ(at.SLOPE(n), c.slope_root);
        EXPECT_EQ(at.ELEV(n), c.elev);
        EXPECT_EQ(at.RL(n), c.length);
        EXPECT_EQ(at.IBN(n), c.iak);
        EXPECT_FLOAT_EQ(at.SL2(n), c.sl2);
        EXPECT_EQ(at.ICHNL(n), c.chnl);
        EXPECT_EQ(at.IREACH(n), c.reach);
        EXPECT_EQ(at.GRID_AREA(n), c.area);
        EXPECT_EQ(at.FRAC(n), c.frac);
        for (int d = 1; d <= 8; ++d)
            EXPECT_EQ(at.FETCH(n, d), 0.0f);
    }

    // Fractions: cell 1 sums to 1 exactly, 2 and 5 are rescaled, 3 (all 0) and 6 (negative
    // sum) stay, 8 lies beyond the basin proper and keeps a sum of 0.9.
    const float fractions[8][3] = {{0.5f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.0f},   {0.0f, 0.0f, 0.0f},
                                   {0.75f, 0.25f, 0.0f}, {0.25f, 0.25f, 0.5f}, {0.0f, -0.5f, 0.25f},
                                   {0.5f, 0.5f, 0.0f},   {0.3f, 0.3f, 0.3f}};
    for (int n = 1; n <= 8; ++n)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(at.ACLASS(n, c), fractions[n - 1][c - 1]) << n << "," << c;

    // The value grids are released once copied, and the file is closed.
    for (int l = 1; l <= 15; ++l)
        EXPECT_FALSE(state.front.header.r2c.ensim.ATTLIST(l).VAL.allocated()) << l;
    EXPECT_FALSE(io.is_open(31));
    // The dummy grid takes the grid's rows and columns, 3 by 4.
    EXPECT_EQ(state.DUMMY.extent(1), 3u);
    EXPECT_EQ(state.DUMMY.extent(2), 4u);
    EXPECT_EQ(at.shed_lines.size(), 100u);

    // The model arrays close the read.
    EXPECT_EQ(at.r1.size(), 8u);
    EXPECT_EQ(at.STORE_ERROR_FLAG.size(), 8u);
    EXPECT_EQ(at.qqlow.size(), 8u);
    // The class tables hold na × classcount = 8 × 3 = 24 entries.
    EXPECT_EQ(at.model_class_tables[6].size(), 24u);

    // Only the opening, the name cut to 50 characters and the two counts reach the console.
    EXPECT_EQ(console.str(),
              free_form("opening unitnum", 31) + free_form("filename =", at.FLN(1).substr(0, 50)) +
                  free_form("attribute count =", 15) + free_form("class count =    ", 3));
}

// With LatLong, llflg becomes y. Value rows are taken in attribute order: elev gives 10 and 20,
// and RANK gives 2 and 1. So cell 2 sits in column 1 with elevation 10 and cell 1 in column 2 with
// 20, and with no classes ACLASS and POT are empty.
TEST_F(ReadShedEf, GridWithoutClassesStillReadsTheCells) {
    testing_support::write_file("basin/flat_shd.r2c", R"(:FileType r2c ASCII
:Projection LatLong
:AttributeName 1 elev
:AttributeName 2 RANK
:xCount 2
:yCount 1
:TotalNumOfGrids 2
:NumGridsInBasin 2
:EndHeader
10 20
2 1
)");
    set_fln(1, "basin\\flat_shd.r2c");
    shed::READ_SHED_EF(io, at, state, 31, 1);
    EXPECT_EQ(at.llflg, "y");
    EXPECT_EQ(at.COORDSYS1, "LatLong   ");
    EXPECT_EQ(at.S(1, 1), 2);
    EXPECT_EQ(at.ELEV(1), 20.0f);
    EXPECT_EQ(at.ELEV(2), 10.0f);
    EXPECT_EQ(at.ACLASS.size(), 0u);
    EXPECT_EQ(at.POT.size(), 0u);
}

// Hostile headers end in a stop that names the file, before anything is allocated for what the
// header merely claims; a value block cut short is no longer taken for a whole one.
TEST_F(ReadShedEf, ClaimsTheFileCannotHoldStop) {
    struct Case {
        const char* label;
        std::string text;
        std::string stop;
    };
    // Every case shares these attribute and cell counts and varies only the grid size and the
    // values after the header.
    const std::string head = ":AttributeName 1 rank\n:TotalNumOfGrids 2\n:NumGridsInBasin 2\n";
    // After the header, "1\n" is 2 characters against 32767 × 1 values, and "1 2\n" is 4 against 2
    // × 30000. 32768 and 2147483647 are refused by size alone, being above 32767. In the last case
    // the second row holds one value where two are due.
    const std::vector<Case> cases = {
        {"columns beyond the file", head + ":xCount 32767\n:yCount 1\n:EndHeader\n1\n",
         "Error reading basin\\hostile_shd.r2c: the header announces 1 attributes of 32767 x "
         "1 values, more than the 2 characters after it can hold"},
        {"columns beyond memory", head + ":xCount 2147483647\n:yCount 1\n:EndHeader\n1\n",
         "Error in watershed file basin\\hostile_shd.r2c: xCount 2147483647 is above 32767, the "
         "most grid columns"},
        {"rows beyond the file", head + ":xCount 2\n:yCount 30000\n:EndHeader\n1 2\n",
         "Error reading basin\\hostile_shd.r2c: the header announces 1 attributes of 2 x "
         "30000 values, more than the 4 characters after it can hold"},
        {"rows beyond the most a grid has", head + ":xCount 2\n:yCount 32768\n:EndHeader\n1 2\n",
         "Error in watershed file basin\\hostile_shd.r2c: yCount 32768 is above 32767, the most "
         "grid rows"},
        {"block cut short", head + ":xCount 2\n:yCount 2\n:EndHeader\n1 2\n1       \n",
         "Error reading basin\\hostile_shd.r2c: the values of attribute 1 (rank) end in row 2 of "
         "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts a fresh run and an empty state, so no earlier stop or allocation
        // carries over.
        fresh_run();
        state = shed::ShedEfState{};
        testing_support::write_file("basin/hostile_shd.r2c", c.text);
        set_fln(1, "basin\\hostile_shd.r2c");
        EXPECT_EQ(shed_testing::stop_text_of([&] { shed::READ_SHED_EF(io, at, state, 31, 1); }),
                  c.stop);
        // Every stop comes before S is sized for the claimed grid.
        EXPECT_FALSE(at.S.allocated());
    }
}

} // namespace
