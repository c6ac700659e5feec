#include "toolkit/station_arrays.h"

#include <algorithm>

namespace toolkit {

void allocate_legacy_station_arrays(rt::Io& io, AreaTalveros& at, std::int32_t n,
                                    std::string_view stop_text) {
    const auto size = static_cast<std::size_t>(std::max<std::int32_t>(n, 0));
    // Every array is visited: a station table may have sized XSTA but not SMCRAG or the minutes.
    bool allocated_any = false;
    allocated_any |= ensure_extent(io, at.SMCRAG, stop_text, size);
    allocated_any |= ensure_extent(io, at.XSTA, stop_text, size);
    allocated_any |= ensure_extent(io, at.YSTA, stop_text, size);
    allocated_any |= ensure_extent(io, at.SNG, stop_text, size);
    allocated_any |= ensure_extent(io, at.SNGMIN, stop_text, size);
    allocated_any |= ensure_extent(io, at.EWG, stop_text, size);
    allocated_any |= ensure_extent(io, at.EWGMIN, stop_text, size);
    allocated_any |= ensure_extent(io, at.GNAME, stop_text, size);
    if (allocated_any)
        ++at.iall;
}

} // namespace toolkit
