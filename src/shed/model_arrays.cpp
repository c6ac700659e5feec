/*
 * Allocates the watershed arrays from tables of BlockEntry. In each entry, dims_of turns the
 * Extent into one or two sizes from the current counts of the AreaTalveros, so na, classcount,
 * xcount and ycount must be set before any call. allocate_block walks a table in order and hands
 * each entry to allocate_entry, which picks the one- or two-dimensional allocate call from the
 * array's own type. The unnamed model arrays are described by the run table kModelBlock and bound
 * to the pools of the AreaTalveros by unnamed_entries. Static asserts keep the table and the pool
 * sizes equal.
 */
#include "shed/model_arrays.h"

#include <algorithm>
#include <cassert>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "rt/io.h"

namespace shed {

namespace {

using toolkit::AreaTalveros;

// Rank and sizes of one extent; n[1] is unused when rank is 1.
struct Dims {
    int rank;
    std::int64_t n[2];
};

Dims dims_of(Extent extent, const AreaTalveros& at) {
    const std::int64_t na = at.na;
    switch (extent) {
    case Extent::Grid:
        return {2, {at.ycount, at.xcount}};
    case Extent::Cells:
        return {1, {na, 0}};
    case Extent::Classes:
        return {1, {at.classcount, 0}};
    case Extent::CellsByClasses:
        return {2, {na, at.classcount}};
    case Extent::CellsByDirections:
        return {2, {na, 8}};
    case Extent::CellsPlusOne:
        // The model sizes this array by the cell counter after the readers' last pass over
        // cells 1..na.
        return {1, {std::max<std::int64_t>(na, 0) + 1, 0}};
    }
    // Reached only for a value outside the enum, and gives an empty one-dimensional array.
    return {1, {0, 0}};
}

// Only declared, since it is used only inside decltype: overload matching reads R out of a pointer
// to rt::Array<T, R>.
template <class T, int R> std::integral_constant<int, R> rank_tag(const rt::Array<T, R>*);
template <class A> constexpr int array_rank = decltype(rank_tag(std::declval<A*>()))::value;

bool is_allocated(const BlockArray& array) {
    return std::visit([](auto* a) { return a->allocated(); }, array);
}

// False when the array already has storage or the storage cannot be had.
bool allocate_entry(const BlockEntry& entry, const AreaTalveros& at) {
    const Dims d = dims_of(entry.extent, at);
    return std::visit(
        [&](auto* a) {
            constexpr int rank = array_rank<std::remove_pointer_t<decltype(a)>>;
            // The extent's rank must match the array's. This is checked only where asserts are on;
            // otherwise the allocate call is chosen by the array type alone.
            assert(rank == d.rank);
            // An array with storage is refused rather than kept, which is what makes a
            // BlockTest::None block fail when it meets an array allocated before.
            if (a->allocated())
                return false;
            if constexpr (rank == 1)
                return a->allocate(d.n[0]);
            else
                return a->allocate(d.n[0], d.n[1]);
        },
        entry.array);
}

// A run of unnamed arrays of one extent within a block.
struct ArrayRun {
    Extent extent;
    int count;
};

// The first of the three last model blocks, in allocation order.
constexpr ArrayRun kModelBlock[] = {
    {Extent::Cells, 20},         {Extent::CellsByClasses, 4}, {Extent::Cells, 1},
    {Extent::CellsByClasses, 1}, {Extent::Cells, 7},          {Extent::CellsByClasses, 4},
    {Extent::Cells, 1},          {Extent::CellsByClasses, 1}, {Extent::Cells, 1},
    {Extent::CellsByClasses, 1}, {Extent::Cells, 1},          {Extent::Classes, 3},
    {Extent::CellsByClasses, 4}, {Extent::Classes, 2},        {Extent::Cells, 2},
    {Extent::CellsByClasses, 2}, {Extent::Classes, 7},        {Extent::Cells, 10},
    {Extent::CellsPlusOne, 1},
};

constexpr int count_of(std::span<const ArrayRun> runs, int rank) {
    int n = 0;
    for (const ArrayRun& r : runs) {
        // Only CellsByClasses counts as two-dimensional, matching unnamed_entries, which sends
        // exactly those runs to the tables pool. A Grid or CellsByDirections run here would be
        // counted and placed as one-dimensional.
        const bool two_d = r.extent == Extent::CellsByClasses;
        if ((rank == 2) == two_d)
            n += r.count;
    }
    return n;
}

// The runs add up to 56 vectors and 17 tables. Changing a run needs the pool sizes changed with
// it, or compilation stops here.
static_assert(count_of(kModelBlock, 1) ==
              std::tuple_size_v<decltype(AreaTalveros::model_block_vectors)>);
static_assert(count_of(kModelBlock, 2) ==
              std::tuple_size_v<decltype(AreaTalveros::model_block_tables)>);

// Entries of unnamed arrays taken in order from the pools of their rank.
std::vector<BlockEntry> unnamed_entries(std::span<const ArrayRun> runs,
                                        std::span<rt::Array1<float>> vectors,
                                        std::span<rt::Array2<float>> tables) {
    std::vector<BlockEntry> entries;
    std::size_t v = 0, t = 0;
    for (const ArrayRun& r : runs) {
        // v and t each advance only within their own pool, so the order of the runs decides which
        // pool element gets which extent.
        for (int k = 0; k < r.count; ++k) {
            if (r.extent == Extent::CellsByClasses)
                entries.push_back({"", r.extent, &tables[t++]});
            else
                entries.push_back({"", r.extent, &vectors[v++]});
        }
    }
    assert(v == vectors.size() && t == tables.size());
    return entries;
}

} // namespace

void allocate_block(rt::Io& io, const AreaTalveros& at, std::span<const BlockEntry> block,
                    BlockTest test, std::string_view stop_text) {
    // An empty block returns before block.front() is read.
    if (block.empty())
        return;
    // Only the first entry is tested: a block whose first array is allocated is skipped as a
    // whole, even when later arrays are not.
    if (test == BlockTest::FirstArray && is_allocated(block.front().array))
        return;
    for (const BlockEntry& entry : block)
        if (!allocate_entry(entry, at))
            io.stop_on_failed_allocation(stop_text);
}

void allocate_cell_arrays(rt::Io& io, AreaTalveros& at, rt::Array2<float>* dummy) {
    // S leads the block, so once either reader has allocated it, a later call skips the whole
    // block, DUMMY included.
    std::vector<BlockEntry> area16a = {{"S", Extent::Grid, &at.S}};
    if (dummy != nullptr)
        area16a.push_back({"DUMMY", Extent::Grid, dummy});
    const BlockEntry cells[] = {
        {"XXX", Extent::Cells, &at.XXX},
        {"YYY", Extent::Cells, &at.YYY},
        {"DA", Extent::Cells, &at.DA},
        {"BNKFLL", Extent::Cells, &at.BNKFLL},
        {"SLOPE", Extent::Cells, &at.SLOPE},
        {"ELEV", Extent::Cells, &at.ELEV},
        {"RL", Extent::Cells, &at.RL},
        {"IBN", Extent::Cells, &at.IBN},
        {"SL1", Extent::Cells, &at.SL1},
        {"SL2", Extent::Cells, &at.SL2},
        {"IROUGH", Extent::Cells, &at.IROUGH},
        {"ICHNL", Extent::Cells, &at.ICHNL},
        {"NEXT", Extent::Cells, &at.NEXT},
        {"IREACH", Extent::Cells, &at.IREACH},
        {"FRAC", Extent::Cells, &at.FRAC},
        {"ACLASS", Extent::CellsByClasses, &at.ACLASS},
        {"", Extent::Cells, &at.cell_flag_spare},
        {"FLZ", Extent::Cells, &at.FLZ},
        {"PWR", Extent::Cells, &at.PWR},
        {"R1N", Extent::Cells, &at.R1N},
        {"R2N", Extent::Cells, &at.R2N},
        {"MNDR", Extent::Cells, &at.MNDR},
        {"AA2", Extent::Cells, &at.AA2},
        {"AA3", Extent::Cells, &at.AA3},
        {"AA4", Extent::Cells, &at.AA4},
        {"WIDEP", Extent::Cells, &at.WIDEP},
        {"THETA", Extent::Cells, &at.THETA},
        {"KCOND", Extent::Cells, &at.KCOND},
        {"POOL", Extent::Cells, &at.POOL},
        {"RLAKE", Extent::Cells, &at.RLAKE},
        {"", Extent::Cells, &at.cell_spares_after_rlake[0]},
        {"", Extent::Cells, &at.cell_spares_after_rlake[1]},
        {"", Extent::Cells, &at.cell_spares_after_rlake[2]},
        {"GRID_AREA", Extent::Cells, &at.GRID_AREA},
        {"", Extent::Cells, &at.cell_spare_after_grid_area},
        {"POT", Extent::Classes, &at.POT},
        {"POTFS", Extent::Classes, &at.POTFS},
    };
    area16a.insert(area16a.end(), std::begin(cells), std::end(cells));
    allocate_block(io, at, area16a, BlockTest::FirstArray,
                   "Error with allocation of area16a arrays in sheda");

    // FETCH is a block of its own with its own test, so it is still allocated when the cell block
    // was skipped.
    const BlockEntry fetch[] = {{"FETCH", Extent::CellsByDirections, &at.FETCH}};
    allocate_block(io, at, fetch, BlockTest::FirstArray,
                   "Error with allocation of Fetch vectors in read_shed @ 336");
}

void allocate_model_arrays(rt::Io& io, AreaTalveros& at) {
    const BlockEntry r1r2[] = {{"r1", Extent::Cells, &at.r1}, {"r2", Extent::Cells, &at.r2}};
    // With BlockTest::None, a second call that finds r1 still allocated stops the run.
    allocate_block(io, at, r1r2, BlockTest::None,
                   "Error with allocation of r1 & r2 arrays in rdshed @ 968");

    std::vector<BlockEntry> flags;
    for (auto& v : at.model_cell_vectors)
        flags.push_back({"", Extent::Cells, &v});
    flags.push_back({"STORE_ERROR_FLAG", Extent::Cells, &at.STORE_ERROR_FLAG});
    allocate_block(io, at, flags, BlockTest::FirstArray,
                   "Warning: error with allocation of  arrays in read_shd @ 676");

    allocate_block(
        io, at, unnamed_entries(kModelBlock, at.model_block_vectors, at.model_block_tables),
        BlockTest::FirstArray, "Warning: error with allocation of  arrays in read_shd @ 710");

    const BlockEntry qqlow[] = {{"qqlow", Extent::Cells, &at.qqlow}};
    allocate_block(io, at, qqlow, BlockTest::FirstArray,
                   "Warning: error with allocation of  qqlow in read_shd @ 710");

    std::vector<BlockEntry> last;
    for (auto& t : at.model_class_tables)
        last.push_back({"", Extent::CellsByClasses, &t});
    allocate_block(io, at, last, BlockTest::FirstArray,
                   "Warning: error with allocation of arrays in read_shd @ 731");

    // This runs on every call, even when the flags block was skipped as already allocated; naa
    // must not exceed the na the flag was sized with.
    for (std::int32_t n = 1; n <= at.naa; ++n)
        at.STORE_ERROR_FLAG(n) = 0;
}

} // namespace shed
