// STAND-IN, to be removed: the legacy gauge reader is being built on its own branch. Until it
// lands, this header gives the driver a minimal version of it; once its header exists, the real
// reader is used and the stand-in drops out.
#pragma once

#if __has_include("gauges/legacy_gauge_file.h")
#include "gauges/legacy_gauge_file.h"
#else
#include <cstdint>
#include <string>

#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/area_talveros.h"

namespace gauges {

constexpr std::size_t kFileFormatLength = 10;

struct LegacyGaugeState {
    std::string newfmtflg = rt::unassigned(1);
};

inline bool gauges_in_grid_cells(const LegacyGaugeState& state) {
    return rt::eq_padded(state.newfmtflg, "n");
}

// Reads nothing yet: a legacy gauge file ends the run.
inline void RDRAG(rt::Io& io, toolkit::AreaTalveros& /*at*/, LegacyGaugeState& /*state*/,
                  std::int32_t& /*nhours*/, float& /*conv*/, std::int32_t& /*ng*/,
                  std::string& /*FILEFORMAT*/) {
    io.stop("legacy gauge files cannot be read yet");
}

} // namespace gauges
#endif
