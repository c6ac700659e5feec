#include "rt/memory_reserve.h"

#include <cstdlib>
#include <new>

namespace rt {

namespace {

// Process-wide, as the allocation handler that gives it back is.
void* reserve_block = nullptr;

// The failed allocation fails all the same; the block given back is what raising it, and the
// run's ending after it, can use.
void give_back_and_fail() {
    release_memory_reserve();
    throw std::bad_alloc();
}

} // namespace

MemoryReserve::MemoryReserve(std::size_t bytes) noexcept {
    reserve_block = std::malloc(bytes);
    held_ = reserve_block != nullptr;
    if (held_)
        earlier_ = std::set_new_handler(give_back_and_fail);
}

MemoryReserve::~MemoryReserve() {
    if (held_)
        std::set_new_handler(earlier_);
    release_memory_reserve();
}

void release_memory_reserve() noexcept {
    std::free(reserve_block);
    reserve_block = nullptr;
}

} // namespace rt
