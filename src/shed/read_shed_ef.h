// The reader of the watershed file in its grid-attribute form (a keyword-header r2c file with one
// value grid per cell property).
#pragma once

#include <cstdint>

#include "rt/array.h"
#include "shed/shed_front.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace shed {

// What READ_SHED_EF keeps for the run: its header record, its line-list switch and its own grid.
struct ShedEfState {
    ShedFrontState front;
    rt::Array2<float> DUMMY;
};

// Reads the watershed file of slot `flnNum` on unit `unitnum` into the grid geometry, the
// cell-number grid and the per-cell arrays, checks the cells, closes the file and allocates the
// model arrays.
void READ_SHED_EF(rt::Io& io, toolkit::AreaTalveros& at, ShedEfState& state, std::int32_t unitnum,
                  std::int32_t flnNum);

} // namespace shed
