// Allocation of the watershed arrays: the cell-number grid and the per-cell arrays that both
// watershed readers fill, and the model arrays that they only allocate. Each block is a table of
// (name, extent) entries allocated in order by one routine; the first failure stops the run
// with the block's own text.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "rt/array.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace shed {

// Extent of a block's array, from the watershed counts (a negative count gives 0).
enum class Extent {
    Grid,              // (ycount, xcount)
    Cells,             // (na)
    Classes,           // (classcount)
    CellsByClasses,    // (na, classcount)
    CellsByDirections, // (na, 8)
    CellsPlusOne,      // (na + 1), 1 when na is 0 or less
};

// The array of a block entry.
using BlockArray = std::variant<rt::Array1<float>*, rt::Array1<std::int32_t>*, rt::Array2<float>*,
                                rt::Array2<std::int16_t>*, rt::TextArray<1>*>;

struct BlockEntry {
    std::string_view name; // empty for arrays without a name of their own
    Extent extent;
    BlockArray array;
};

// Whether a block is skipped when it has been allocated before.
enum class BlockTest {
    None,       // runs every time; an array that already has storage fails the block
    FirstArray, // skipped as a whole when its first array is allocated
};

// Allocates the entries in order. An entry whose array already has storage, or whose storage
// cannot be had, ends the block: the run stops with `stop_text` and the arrays after it stay
// unallocated.
void allocate_block(rt::Io& io, const toolkit::AreaTalveros& at, std::span<const BlockEntry> block,
                    BlockTest test, std::string_view stop_text);

// The cell-number grid, the per-cell and per-class arrays and FETCH, in the readers' order.
// `dummy` is the grid-attribute reader's own grid, allocated second; the record-per-cell reader
// passes nullptr.
void allocate_cell_arrays(rt::Io& io, toolkit::AreaTalveros& at, rt::Array2<float>* dummy);

// The model arrays in their five blocks, then STORE_ERROR_FLAG cleared for cells 1..naa.
// Ends both readers.
void allocate_model_arrays(rt::Io& io, toolkit::AreaTalveros& at);

} // namespace shed
