/*
 * Keeps, per thread, the allocation requested last, so that a later stop can describe it.
 * try_allocation calls note_allocation before the attempt and note_allocation_failed only if it
 * throws, so the record always describes the most recent attempt. failed_allocation_line turns
 * that record and the reading place into one line.
 */
#include "rt/allocation.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace rt {

namespace {

// One record per thread, so an allocation on one thread never overwrites what another thread's
// stop will read.
thread_local AllocationRequest last_request;

} // namespace

// A zero count returns 0 at once, which also keeps the division from dividing by zero. Otherwise
// each factor is checked by division before multiplying: 4 x 32768 x 175680 gives 23026728960.
bool AllocationRequest::total_bytes(std::uint64_t& bytes) const {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    bytes = value_bytes;
    for (int k = 0; k < rank; ++k) {
        if (counts[k] == 0) {
            bytes = 0;
            return true;
        }
        if (bytes > kMost / counts[k])
            return false;
        bytes *= counts[k];
    }
    return true;
}

const AllocationRequest& last_allocation() {
    return last_request;
}

void note_allocation(std::initializer_list<std::uint64_t> counts, std::uint64_t value_bytes) {
    AllocationRequest request;
    // Counts beyond the three slots are dropped.
    request.rank = static_cast<int>(std::min(counts.size(), request.counts.size()));
    std::copy_n(counts.begin(), request.rank, request.counts.begin());
    request.value_bytes = value_bytes;
    last_request = request;
}

void note_allocation_failed() {
    last_request.failed = true;
}

std::string failed_allocation_line(const AllocationRequest& asked, std::string_view whereabouts) {
    // A request that did not fail, or that has rank 0 because none was noted, leaves only the
    // whereabouts.
    const bool known = asked.failed && asked.rank > 0;
    if (!known && whereabouts.empty())
        return {};
    if (!known)
        return fmt::format("An allocation failed {}", whereabouts);
    std::string line = fmt::format("The failed allocation asked for {}", asked.counts[0]);
    for (int k = 1; k < asked.rank; ++k)
        fmt::format_to(std::back_inserter(line), " x {}", asked.counts[k]);
    fmt::format_to(std::back_inserter(line), " values of {} bytes", asked.value_bytes);
    // An overflowing total prints "more than" the largest 64-bit value instead.
    if (std::uint64_t bytes = 0; asked.total_bytes(bytes))
        fmt::format_to(std::back_inserter(line), " ({} bytes)", bytes);
    else
        fmt::format_to(std::back_inserter(line), " (more than {} bytes)",
                       std::numeric_limits<std::uint64_t>::max());
    if (!whereabouts.empty())
        fmt::format_to(std::back_inserter(line), " {}", whereabouts);
    return line;
}

} // namespace rt
