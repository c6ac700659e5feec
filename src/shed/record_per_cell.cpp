#include "shed/record_per_cell.h"

#include "rt/io.h"
#include "rt/text.h"
#include "shed/model_arrays.h"

namespace shed {

void RDSHED(rt::Io& io, toolkit::AreaTalveros& at, RdshedState& state, std::int32_t unitnum,
            std::int32_t flnNum) {
    run_shed_front(io, at, state.front, unitnum, flnNum, ShedForm::RecordPerCell);
    check_cell_records_fit(io, at, unitnum, rt::trimmed(at.FLN(flnNum)));
    // The records start on an empty cell-number grid. A fresh grid is zero already and stays
    // untouched, so that the squares no record names cost no memory (a header may announce far
    // more squares than the file has records); only a grid of an earlier read is cleared.
    const bool earlier_grid = at.S.allocated();
    allocate_cell_arrays(io, at, nullptr);
    if (earlier_grid)
        at.S.fill(0);
    read_cell_records(io, at, unitnum);
    check_and_list_cells(io, at, unitnum);
    allocate_model_arrays(io, at);
}

} // namespace shed
