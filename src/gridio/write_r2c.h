// The r2c grid writer: one call writes a file's keyword header, every later call one frame (or
// one class) of grid values.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace gridio {

// What the writer keeps from call to call: the buffer its data rows are formatted into, so that
// frames cost no allocation once it has grown.
struct R2CWriterState {
    std::string row;
};

// Header call (frame_index and class_index both 0): opens FLN(file_slot) on `unit`, replacing
// the file, and writes the header from the shared r2c header values; the unit stays open.
// Frame call (any other indices): writes the ":Frame" line, the rows of OUTARRAY in the layout
// of `format_code` and ":EndFrame" as the indices ask, and closes the unit after the last frame
// and class. More than one frame together with more than one class stops the run.
void WRITE_R2C(rt::Io& io, const toolkit::AreaTalveros& at, R2CWriterState& state,
               std::int32_t unit, std::int32_t file_slot, std::int32_t no_frames,
               std::int32_t no_classes, std::int32_t frame_index, std::int32_t class_index,
               std::int32_t format_code);

} // namespace gridio
