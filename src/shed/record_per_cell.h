// The record-per-cell watershed reader: after the keyword header, two text lines and one
// free-form record per cell, then the cell checks and the two cell listings.
#pragma once

#include <cstdint>

#include "shed/shed_front.h"
#include "toolkit/area_talveros.h"
#include "toolkit/log_units.h"

namespace rt {
class Io;
}

namespace shed {

// What RDSHED keeps for the run: its own header record and its line-list switch.
struct RdshedState {
    ShedFrontState front;
};

// Reads the record-per-cell watershed file of slot `flnNum` on unit `unitnum` into the grid
// geometry, the cell-number grid and the per-cell arrays, checks and lists the cells, closes the
// file and allocates the model arrays.
void RDSHED(rt::Io& io, toolkit::AreaTalveros& at, RdshedState& state, std::int32_t unitnum,
            std::int32_t flnNum);

// The two steps of RDSHED between its cell arrays and its model arrays:

// Reads the cell part of a record-per-cell watershed file, open on `unit` just after its header,
// into `S` (which must hold zeros) and the per-cell arrays: echoes the records on the information
// log, reports the debug cell and normalises the class fractions of the basin cells with warnings
// on the warnings log.
void read_cell_records(rt::Io& io, toolkit::AreaTalveros& at, std::int32_t unit);

// Checks the slopes and takes their roots, scales the elevations, checks the river-class count
// (pause, stop), closes `unit`, and writes the basin listing (unit 51) and the cell list (56).
void check_and_list_cells(rt::Io& io, toolkit::AreaTalveros& at, std::int32_t unit);

// Columns of class fractions in a cell record and in the listings (none for a negative count).
inline std::int32_t class_columns(const toolkit::AreaTalveros& at) {
    return at.classcount > 0 ? at.classcount : 0;
}

} // namespace shed
