/*
 * Covers the steps that turn watershed attribute grids into per-cell values. Class fractions come
 * from the last attributes, in the order the square grid S names the cells, and each cell's row
 * and column also come from S. The fractions of the basin cells are normalised, and the channel
 * and internal slopes become square roots, with a stop on a negative channel slope. The counts are
 * echoed and the value grids released. Each test sets the counts through the fixture, allocates
 * the cell arrays, fills a few values and checks the results and what reached the console.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shed/class_fractions.h"
#include "shed/model_arrays.h"
#include "shed_test_support.h"

namespace {

using shed_testing::add_attribute;
using shed_testing::free_form;
using shed_testing::ShedFixture;
using shed_testing::stop_text_of;

// Adds an attribute header for add_attribute to fill; allocate sizes the cell arrays from the
// counts set_counts gave, without a dummy grid.
struct ClassFractions : ShedFixture {
    toolkit::ShedParam header;

    void allocate() { shed::allocate_cell_arrays(io, at, nullptr); }
};

TEST_F(ClassFractions, LastAttributesAreTheClassesByPosition) {
    set_counts(3, 1, 2, 2, 2);
    allocate();
    // Squares are walked in order. S(1,1) hands the first value of each class attribute to cell 2
    // (0.25 and 0.75), the 0 square is passed over, and S(1,3) hands the third values to cell 1
    // (0.5 and 0.5).
    at.S(1, 1) = 2;
    at.S(1, 2) = 0; // outside: its values are passed over, the index still advances
    at.S(1, 3) = 1;
    add_attribute(header, "rank", {2, 0, 1});
    add_attribute(header, "crops", {0.25f, 9.0f, 0.5f});
    add_attribute(header, "elev", {0.75f, 9.0f, 0.5f}); // a class whatever its name
    shed::store_class_fractions(at, header, 3);
    EXPECT_EQ(at.ACLASS(1, 1), 0.5f);
    EXPECT_EQ(at.ACLASS(1, 2), 0.5f);
    EXPECT_EQ(at.ACLASS(2, 1), 0.25f);
    EXPECT_EQ(at.ACLASS(2, 2), 0.75f);
}

TEST_F(ClassFractions, RowsAndColumnsComeFromTheLastSquareOfACell) {
    set_counts(2, 2, 3, 3, 0);
    allocate();
    at.S(1, 1) = 1;
    at.S(1, 2) = 2;
    // In row order S(2,1) comes after S(1,2), so cell 2 ends at row 2, column 1; the -1 square
    // names no cell.
    at.S(2, 1) = 2; // cell 2 again, later in row order
    at.S(2, 2) = -1;
    shed::store_cell_rows_and_columns(at);
    EXPECT_EQ(at.YYY(1), 1);
    EXPECT_EQ(at.XXX(1), 1);
    EXPECT_EQ(at.YYY(2), 2);
    EXPECT_EQ(at.XXX(2), 1);
    EXPECT_EQ(at.YYY(3), 0); // no square carries it
}

// Sums of 0.8 and 4 are divided through (0.4 / 0.8 = 0.5, 2 / 4 = 0.5). A zero, negative or NaN
// sum leaves the values as read, and cell 7 lies beyond naa = 6, so it is not touched.
TEST_F(ClassFractions, NormalisationOfTheBasinCells) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::vector<float> read, kept;
    } cells[] = {
        {{0.5f, 0.25f, 0.25f}, {0.5f, 0.25f, 0.25f}}, // exactly 1
        {{0.4f, 0.4f, 0.0f}, {0.5f, 0.5f, 0.0f}},     {{1.0f, 1.0f, 2.0f}, {0.25f, 0.25f, 0.5f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},     // sum 0
        {{0.5f, -1.0f, 0.25f}, {0.5f, -1.0f, 0.25f}}, // negative sum
        {{nan, 0.5f, 0.5f}, {nan, 0.5f, 0.5f}},       // not a number
        {{0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}},     // beyond naa: as read
    };
    set_counts(1, 1, 7, 6, 3);
    allocate();
    for (int n = 1; n <= 7; ++n)
        for (int c = 1; c <= 3; ++c)
            at.ACLASS(n, c) = cells[n - 1].read[c - 1];
    shed::normalise_class_fractions(at);
    for (int n = 1; n <= 7; ++n)
        for (int c = 1; c <= 3; ++c) {
            const float want = cells[n - 1].kept[c - 1];
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(at.ACLASS(n, c)));
            else
                EXPECT_EQ(at.ACLASS(n, c), want) << n << "," << c;
        }
}

TEST_F(ClassFractions, SumOffByOneBitIsCorrected) {
    set_counts(1, 1, 1, 1, 3);
    allocate();
    at.ACLASS(1, 1) = 0.02f;
    at.ACLASS(1, 2) = 0.53f;
    at.ACLASS(1, 3) = 0.45f;
    // Even a sum one bit short of 1.0 must be divided through, so a sum that only rounds near 1 is
    // not taken as exact.
    const float sum = (0.02f + 0.53f) + 0.45f; // one bit below 1.0
    ASSERT_NE(sum, 1.0f);
    shed::normalise_class_fractions(at);
    EXPECT_EQ(at.ACLASS(1, 1), 0.02f / sum);
    EXPECT_EQ(at.ACLASS(1, 3), 0.45f / sum);
}

TEST_F(ClassFractions, WithoutClassesNothingChanges) {
    set_counts(1, 1, 2, 2, 0);
    allocate();
    shed::normalise_class_fractions(at);
    EXPECT_EQ(at.ACLASS.size(), 0u);
}

TEST_F(ClassFractions, SlopesBecomeSquareRoots) {
    set_counts(1, 1, 3, 3, 0);
    allocate();
    // Cell 1: slope 0 stays and internal 0.25 becomes 0.5. Cell 2: 0.04 becomes 0.2. Cell 3: a
    // negative-zero slope passes without a stop, and the internal -1 yields NaN.
    const float slope[] = {0.0f, 0.04f, -0.0f};
    const float internal[] = {0.25f, 0.0f, -1.0f};
    for (int n = 1; n <= 3; ++n) {
        at.SLOPE(n) = slope[n - 1];
        at.SL1(n) = internal[n - 1];
    }
    shed::root_channel_slopes(io, at, at.FLN(1));
    EXPECT_EQ(at.SLOPE(1), 0.0f);
    EXPECT_EQ(at.SL2(1), 0.5f);
    EXPECT_EQ(at.SLOPE(2), std::sqrt(0.04f));
    EXPECT_EQ(at.SL2(2), 0.0f);
    EXPECT_TRUE(std::isnan(at.SL2(3))); // the internal slope is not checked
    EXPECT_EQ(console.str(), "");
}

TEST_F(ClassFractions, NegativeChannelSlopeStopsAfterTheEarlierCells) {
    set_counts(1, 1, 3, 3, 0);
    allocate();
    set_fln(1, "basin\\creek_shd.r2c");
    at.SLOPE(1) = 0.09f;
    at.SLOPE(2) = 0.16f;
    at.SLOPE(3) = -0.0001f;
    at.YYY(3) = 4;
    at.XXX(3) = 5;
    // Cells 1 and 2 are rooted (0.09 to 0.3, 0.16 to 0.4) before cell 3 stops. The message names
    // the file, the cell, and its row and column taken from YYY and XXX.
    EXPECT_EQ(stop_text_of([&] { shed::root_channel_slopes(io, at, at.FLN(1)); }),
              "Program aborted in read_shed_ef @ 756");
    EXPECT_FLOAT_EQ(at.SLOPE(1), 0.3f);
    EXPECT_FLOAT_EQ(at.SLOPE(2), 0.4f);
    EXPECT_EQ(at.SLOPE(3), -0.0001f);
    EXPECT_EQ(console.str(), free_form("In read_shed_ef reading the file :", at.FLN(1)) +
                                 free_form("The slope in grid no ", 3, " is ", -0.0001f) +
                                 free_form("row", 4, " col", 5) +
                                 free_form("Please check the elevations in the map file ") +
                                 free_form("or change the slope value in the shd file") +
                                 free_form("The former is recommended as the permanent solution") +
                                 free_form() + "Program aborted in read_shed_ef @ 756\n");
}

TEST_F(ClassFractions, CountEcho) {
    shed::echo_attribute_counts(io, 15, 3);
    EXPECT_EQ(console.str(),
              free_form("attribute count =", 15) + free_form("class count =    ", 3));
}

TEST_F(ClassFractions, ValueGridsAreReleased) {
    add_attribute(header, "rank", {1});
    add_attribute(header, "elev", {1});
    shed::release_attribute_values(io, header, 2);
    EXPECT_FALSE(header.r2c.ensim.ATTLIST(1).VAL.allocated());
    EXPECT_FALSE(header.r2c.ensim.ATTLIST(2).VAL.allocated());
    // Releasing them again fails.
    EXPECT_EQ(stop_text_of([&] { shed::release_attribute_values(io, header, 2); }),
              "deallocation error in read_gsm_ef()");
    EXPECT_EQ(console.str(), "deallocation error in read_gsm_ef()\n");
}

} // namespace
