// What the allocations of the program's arrays ask for, so that a stop after a failed one can say
// what was asked and where the run stood, beside its own text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

// One allocation: its counts along each dimension and the bytes of one value.
struct AllocationRequest {
    std::array<std::uint64_t, 3> counts{};
    int rank = 0; // 0: no allocation made yet
    std::uint64_t value_bytes = 0;
    bool failed = false;

    // The bytes asked for in all; false when they do not fit 64 bits.
    bool total_bytes(std::uint64_t& bytes) const;
};

// The allocation made last in this thread, failed or not. Like errno it lives beside the thread
// rather than in the run's state: the arrays are allocated far below the code that names their
// stop, through helpers that only say whether it worked, and the stop reads what the allocation
// that failed there asked for.
const AllocationRequest& last_allocation();

// Notes an allocation about to be made (not failed yet), and that the one noted last failed.
void note_allocation(std::initializer_list<std::uint64_t> counts, std::uint64_t value_bytes);
void note_allocation_failed();

// Runs `make`, which allocates `counts` values of `value_bytes` bytes each (a text: its
// characters), and notes it as the allocation made last. Returns false when the memory cannot be
// had (or the size is beyond what a container can hold); the caller gives the stop.
template <class F>
bool try_allocation(std::initializer_list<std::uint64_t> counts, std::uint64_t value_bytes,
                    F&& make) {
    note_allocation(counts, value_bytes);
    try {
        make();
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    note_allocation_failed();
    return false;
}

// The line added after the stop text of a failed allocation: what it asked for and where the run
// stood in its input (see Io::reading_whereabouts), either of them left out when unknown:
// "The failed allocation asked for 32768 x 175680 values of 4 bytes (23026728960 bytes) while
// reading raing\20230612.rag, line 14". "" when neither is known.
std::string failed_allocation_line(const AllocationRequest& asked, std::string_view whereabouts);

} // namespace rt
