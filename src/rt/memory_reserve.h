// A block of memory held from the start of the run and given back the moment an allocation
// fails, so that the run can still end in order: raise the failure, close its files and say why.
#pragma once

#include <cstddef>
#include <new>

namespace rt {

// Holds the block while it lives and makes every failed allocation of the program give it back
// before the failure is raised; at most one lives at a time (the program's main holds it).
class MemoryReserve {
  public:
    explicit MemoryReserve(std::size_t bytes) noexcept;
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // False when the block could not be had: too little memory to raise a failure at all.
    bool held() const noexcept { return held_; }

  private:
    bool held_ = false;
    std::new_handler earlier_ = nullptr;
};

// Gives the block back, when one is held. Called by allocations that fail without operator new
// (which gives it back by itself), before they raise the failure.
void release_memory_reserve() noexcept;

} // namespace rt
