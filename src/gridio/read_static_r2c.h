// The single-frame r2c reader: a grid file of one frame of one or more attributes (such as the
// elevation replacement grid), checked against the run's grid and kept layer by layer in
// INARRAY3.
#pragma once

#include <cstdint>

#include "toolkit/area_talveros.h"
#include "toolkit/header_records.h"

namespace rt {
class Io;
}

namespace gridio {

// What the reader keeps from call to call: the header record of the last file read (reset at
// every read; its attribute list keeps names of earlier reads beyond attCount) and the header's
// counts. The header walk of the toolkit holds the line, keyword and value buffers.
struct StaticR2CState {
    toolkit::GSMParam header;
    std::int32_t xCountLoc = 0;
    std::int32_t yCountLoc = 0;
};

// Reads FLN(file_slot) on `unit` into INARRAY3, one attribute per layer, and returns the file's
// attribute count in `attcount`. A missing file is skipped when resumflg is "y"; every other
// fault (missing or unreadable file, bad header, a grid that differs from the run's) stops the
// run. A grid that differs from the run's is refused from its header, before any value is read.
void READ_STATIC_R2C(rt::Io& io, toolkit::AreaTalveros& at, StaticR2CState& state,
                     std::int32_t unit, std::int32_t file_slot, std::int32_t& attcount);

} // namespace gridio
