// The climatology numbers the cells of the precipitation grid row by row, while the step grid
// and the frame buffer keep a column's rows together: passing between the two reads or writes
// one side across its rows. Walking the grid in square tiles keeps both sides of a tile in the
// cache, which a plain row or column walk of a large grid does not.
#pragma once

#include <algorithm>
#include <cstdint>

namespace driver {

// Calls f(i, j) once for every row i in [0, rows) and column j in [0, columns), tile by tile.
template <class F> void for_each_cell_in_tiles(std::int32_t rows, std::int32_t columns, F&& f) {
    constexpr std::int32_t kTile = 64;
    for (std::int32_t i0 = 0; i0 < rows; i0 += kTile) {
        const std::int32_t i1 = std::min(rows, i0 + kTile);
        for (std::int32_t j0 = 0; j0 < columns; j0 += kTile) {
            const std::int32_t j1 = std::min(columns, j0 + kTile);
            for (std::int32_t i = i0; i < i1; ++i)
                for (std::int32_t j = j0; j < j1; ++j)
                    f(i, j);
        }
    }
}

} // namespace driver
