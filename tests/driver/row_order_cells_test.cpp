/*
 * Checks that for_each_cell_in_tiles calls its callback exactly once for each row and column of a
 * grid: empty shapes, a single cell, ragged edges and many tiles.
 */
#include "driver/row_order_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Every cell once, whatever the shape: empty, smaller than a tile, ragged edges, many tiles.
TEST(CellTiles, VisitEveryCellOnce) {
    const std::int32_t shapes[][2] = {{0, 5},   {5, 0},    {1, 1},   {63, 65},
                                      {64, 64}, {70, 131}, {200, 3}, {1, 300}};
    for (const auto& shape : shapes) {
        const std::int32_t rows = shape[0], columns = shape[1];
        std::vector<int> visits(static_cast<std::size_t>(rows) * columns, 0);
        driver::for_each_cell_in_tiles(rows, columns, [&](std::int32_t i, std::int32_t j) {
            // An ASSERT inside the lambda leaves only the lambda, so the count check below still
            // catches cells missed or visited twice.
            ASSERT_TRUE(i >= 0 && i < rows && j >= 0 && j < columns) << i << " " << j;
            ++visits[static_cast<std::size_t>(i) * columns + j];
        });
        for (const int v : visits)
            ASSERT_EQ(v, 1) << rows << " x " << columns;
    }
}

} // namespace
