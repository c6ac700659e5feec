#include "shed/record_per_cell.h"

#include "rt/io.h"
#include "rt/text.h"
#include "shed/model_arrays.h"

namespace shed {

void RDSHED(rt::Io& io, toolkit::AreaTalveros& at, RdshedState& state, std::int32_t unitnum,
            std::int32_t flnNum) {
    run_shed_front(io, at, state.front, unitnum, flnNum, ShedForm::RecordPerCell);
    check_cell_records_fit(io, at, unitnum, rt::trimmed(at.FLN(flnNum)));
    allocate_cell_arrays(io, at, nullptr);
    read_cell_records(io, at, unitnum);
    check_and_list_cells(io, at, unitnum);
    allocate_model_arrays(io, at);
}

} // namespace shed
