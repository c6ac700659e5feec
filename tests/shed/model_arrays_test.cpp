/*
 * Checks how allocate_cell_arrays and allocate_model_arrays size every array from the counts in
 * the area: cell arrays by na, class arrays by classcount, and S and the dummy grid by rows and
 * columns. Counts of zero or below give allocated empty arrays. Arrays are handled in blocks. A
 * block whose first array already exists is skipped whole, while an existing array later in a
 * block stops the run with that block's own text and leaves later blocks unallocated. Error flags
 * are cleared only for the basin cells.
 */
#include <gtest/gtest.h>

#include "shed/model_arrays.h"
#include "shed_test_support.h"

namespace {

using shed_testing::ShedFixture;
using shed_testing::stop_text_of;

struct ModelArrays : ShedFixture {};

TEST_F(ModelArrays, CellArraysTakeTheirExtentsFromTheCounts) {
    // Counts go in as columns, rows, na, naa and classes. S is 3 rows by 4 columns, the dummy grid
    // has 12 squares, ACLASS is 8 by 2 and FETCH is 8 by 8.
    set_counts(4, 3, 8, 7, 2);
    rt::Array2<float> dummy;
    shed::allocate_cell_arrays(io, at, &dummy);
    EXPECT_EQ(at.S.extent(1), 3u);
    EXPECT_EQ(at.S.extent(2), 4u);
    EXPECT_EQ(dummy.size(), 12u);
    for (const auto* a : {&at.DA, &at.SLOPE, &at.ELEV, &at.FRAC, &at.GRID_AREA, &at.RLAKE,
                          &at.THETA, &at.cell_spare_after_grid_area})
        EXPECT_EQ(a->size(), 8u);
    for (const auto* a : {&at.XXX, &at.YYY, &at.IBN, &at.IROUGH, &at.NEXT})
        EXPECT_EQ(a->size(), 8u);
    EXPECT_EQ(at.cell_flag_spare.size(), 8u);
    EXPECT_EQ(at.ACLASS.extent(1), 8u);
    EXPECT_EQ(at.ACLASS.extent(2), 2u);
    EXPECT_EQ(at.POT.size(), 2u);
    EXPECT_EQ(at.POTFS.size(), 2u);
    EXPECT_EQ(at.FETCH.extent(1), 8u);
    EXPECT_EQ(at.FETCH.extent(2), 8u);
}

TEST_F(ModelArrays, ModelBlocksTakeTheirExtentsFromTheCounts) {
    set_counts(4, 3, 5, 3, 2);
    shed::allocate_model_arrays(io, at);
    EXPECT_EQ(at.r1.size(), 5u);
    EXPECT_EQ(at.r2.size(), 5u);
    for (const auto& a : at.model_cell_vectors)
        EXPECT_EQ(a.size(), 5u);
    EXPECT_EQ(at.STORE_ERROR_FLAG.size(), 5u);
    // With na = 5 and two classes, 43 block vectors are cell-sized, 12 are class-sized, and one
    // has na + 1 = 6 entries; each class table holds 5 × 2 = 10.
    std::size_t cells = 0, classes = 0, other = 0;
    for (const auto& a : at.model_block_vectors) {
        ASSERT_TRUE(a.allocated());
        (a.size() == 5u ? cells : a.size() == 2u ? classes : other) += 1;
    }
    EXPECT_EQ(cells, 43u);
    EXPECT_EQ(classes, 12u);
    EXPECT_EQ(other, 1u);
    EXPECT_EQ(at.model_block_vectors.back().size(), 6u); // na + 1
    for (const auto& a : at.model_block_tables) {
        EXPECT_EQ(a.extent(1), 5u);
        EXPECT_EQ(a.extent(2), 2u);
    }
    EXPECT_EQ(at.qqlow.size(), 5u);
    for (const auto& a : at.model_class_tables)
        EXPECT_EQ(a.size(), 10u);
}

TEST_F(ModelArrays, EmptyCountsGiveEmptyArrays) {
    set_counts(0, -3, 0, 0, 0);
    rt::Array2<float> dummy;
    shed::allocate_cell_arrays(io, at, &dummy);
    shed::allocate_model_arrays(io, at);
    EXPECT_TRUE(at.S.allocated());
    EXPECT_EQ(at.S.size(), 0u);
    EXPECT_EQ(dummy.size(), 0u);
    EXPECT_EQ(at.ACLASS.size(), 0u);
    EXPECT_EQ(at.FETCH.size(), 0u);
    EXPECT_EQ(at.model_block_tables[0].size(), 0u);
    // The na + 1 vector still has one entry when na is 0.
    EXPECT_EQ(at.model_block_vectors.back().size(), 1u);
    EXPECT_TRUE(at.model_class_tables[6].allocated());
}

TEST_F(ModelArrays, ErrorFlagsAreClearedForTheBasinCellsOnly) {
    set_counts(1, 1, 5, 3, 1);
    shed::allocate_model_arrays(io, at);
    at.STORE_ERROR_FLAG.fill(7);
    // A second pass: r1 and r2 must be free again, every tested block is skipped.
    at.r1.deallocate();
    at.r2.deallocate();
    at.na = 9; // the kept arrays are not resized
    shed::allocate_model_arrays(io, at);
    EXPECT_EQ(at.qqlow.size(), 5u);
    // The second pass clears the flags of cells 1 to naa = 3 only. The kept flag array was not
    // resized to na = 9, so cells 4 and 5 keep 7.
    const int want[] = {0, 0, 0, 7, 7};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(at.STORE_ERROR_FLAG(n), want[n - 1]) << n;
}

TEST_F(ModelArrays, BlockFailureStopsAndLeavesTheRestUnallocated) {
    set_counts(2, 2, 4, 4, 1);
    at.XXX.allocate(1); // already has storage: the block fails there
    rt::Array2<float> dummy;
    EXPECT_EQ(stop_text_of([&] { shed::allocate_cell_arrays(io, at, &dummy); }),
              "Error with allocation of area16a arrays in sheda");
    // S and the dummy grid come before the failing array and stay allocated. YYY, later in the
    // same block, and FETCH, in a later block, are never allocated.
    EXPECT_TRUE(at.S.allocated());
    EXPECT_TRUE(dummy.allocated());
    EXPECT_FALSE(at.YYY.allocated());
    EXPECT_FALSE(at.FETCH.allocated());
    EXPECT_EQ(console.str(), "Error with allocation of area16a arrays in sheda\n");
}

TEST_F(ModelArrays, EachBlockHasItsOwnStopText) {
    set_counts(1, 1, 3, 3, 1);
    const struct {
        const char* label;
        void (*prepare)(toolkit::AreaTalveros&);
        const char* stop;
    } cases[] = {
        {"r1 on a second call", [](auto& a) { a.r1.allocate(1); },
         "Error with allocation of r1 & r2 arrays in rdshed @ 968"},
        {"r2", [](auto& a) { a.r2.allocate(1); },
         "Error with allocation of r1 & r2 arrays in rdshed @ 968"},
        {"flags", [](auto& a) { a.STORE_ERROR_FLAG.allocate(1); },
         "Warning: error with allocation of  arrays in read_shd @ 676"},
        {"large block", [](auto& a) { a.model_block_tables[16].allocate(1, 1); },
         "Warning: error with allocation of  arrays in read_shd @ 710"},
        {"last block", [](auto& a) { a.model_class_tables[3].allocate(1, 1); },
         "Warning: error with allocation of arrays in read_shd @ 731"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a fresh area, so only the prepared array exists; the block it
        // belongs to decides the stop text.
        toolkit::AreaTalveros fresh;
        fresh.na = 3;
        fresh.naa = 3;
        fresh.classcount = 1;
        c.prepare(fresh);
        EXPECT_EQ(stop_text_of([&] { shed::allocate_model_arrays(io, fresh); }), c.stop);
    }
}

TEST_F(ModelArrays, TestedBlocksAreSkippedWhenTheirFirstArrayExists) {
    set_counts(2, 2, 4, 4, 1);
    at.S.allocate(1, 1);
    at.FETCH.allocate(1, 1);
    shed::allocate_cell_arrays(io, at, nullptr);
    // Because S already exists, its whole block is skipped: XXX, in that block, stays unallocated,
    // and FETCH keeps its one entry.
    EXPECT_EQ(at.S.size(), 1u);
    EXPECT_FALSE(at.XXX.allocated());
    EXPECT_EQ(at.FETCH.size(), 1u);

    at.qqlow.allocate(2);
    at.model_block_vectors[0].allocate(2);
    shed::allocate_model_arrays(io, at);
    // qqlow's block is skipped and keeps size 2. The block led by the first block vector is
    // skipped, so its tables stay unallocated, while the class tables belong to a block that still
    // runs.
    EXPECT_EQ(at.qqlow.size(), 2u);
    EXPECT_FALSE(at.model_block_tables[0].allocated());
    EXPECT_TRUE(at.model_class_tables[0].allocated());
}

} // namespace
