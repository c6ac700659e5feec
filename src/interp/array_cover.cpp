/*
 * Checks array extents against what a loop will visit, and stops the run with a message giving
 * both sets of extents when any extent falls short.
 */
#include "interp/array_cover.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "rt/io.h"

namespace interp {

void require_cover(rt::Io& io, std::string_view routine, std::string_view array,
                   std::initializer_list<std::int64_t> have,
                   std::initializer_list<std::int64_t> need) {
    // The four-iterator std::equal also returns false when the two lists differ in length, so a
    // rank mismatch stops the run too.
    const bool covers = std::equal(have.begin(), have.end(), need.begin(), need.end(),
                                   [](std::int64_t h, std::int64_t n) { return h >= n; });
    if (covers)
        return;
    // For example: "Error in distr: p is 10 x 20, the call needs 12 x 20".
    io.stop(fmt::format("Error in {}: {} is {}, the call needs {}", routine, array,
                        fmt::join(have, " x "), fmt::join(need, " x ")));
}

} // namespace interp
