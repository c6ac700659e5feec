#include "rt/array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// Arrays large and small start at zero, also when they take memory that an earlier array wrote.
template <class A> bool all_zero(const A& a) {
    return std::all_of(a.begin(), a.end(), [](auto v) { return v == 0; });
}

TEST(ArrayZero, AllocationsStartAtZeroAgainAndAgain) {
    for (const std::int64_t rows : {3, 2048}) { // 24 bytes, then 9 MB: heap and system pages
        rt::Array2<float> grid;
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(grid.allocate(rows, 1100));
            ASSERT_TRUE(all_zero(grid)) << rows << " round " << round;
            grid.fill(3.5f);
        }
        rt::Array3<std::int16_t> cells;
        ASSERT_TRUE(cells.allocate(rows, 1100, 2));
        EXPECT_TRUE(all_zero(cells));
        cells.fill(7);
        cells.deallocate();
        ASSERT_TRUE(cells.allocate(rows, 1100, 2));
        EXPECT_TRUE(all_zero(cells));
    }
}

} // namespace
