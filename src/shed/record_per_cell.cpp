#include "shed/record_per_cell.h"

#include "rt/io.h"
#include "shed/model_arrays.h"

namespace shed {

void RDSHED(rt::Io& io, toolkit::AreaTalveros& at, RdshedState& state, std::int32_t unitnum,
            std::int32_t flnNum) {
    run_shed_front(io, at, state.front, unitnum, flnNum, ShedForm::RecordPerCell);
    allocate_cell_arrays(io, at, nullptr);
    read_cell_records(io, at, unitnum);
    check_and_list_cells(io, at, unitnum);
    allocate_model_arrays(io, at);
}

} // namespace shed
