// The guard of the interpolation's loops: an array must cover every cell and gauge they visit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace rt {
class Io;
}

namespace interp {

// Stops the run unless each extent in `have` reaches the one in `need`; the stop text names the
// routine, the array and both sets of extents.
void require_cover(rt::Io& io, std::string_view routine, std::string_view array,
                   std::initializer_list<std::int64_t> have,
                   std::initializer_list<std::int64_t> need);

} // namespace interp
