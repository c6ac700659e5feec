// Allocatable arrays of rank 1 to 3: 1-based in every dimension, first index fastest,
// contiguous, zero-filled when allocated, with an allocated test.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <type_traits>
#include <utility>
#include <vector>

#include "rt/allocation.h"
#include "rt/memory_reserve.h"

namespace rt {

namespace detail {
inline std::size_t extent(std::int64_t n) {
    return n < 1 ? 0 : static_cast<std::size_t>(n);
}

// Memory the system hands out zeroed. A large block comes as fresh pages that are zero until
// written, so the parts of a big array that a run never touches (the climatology's steps beyond
// the longest event) cost neither time nor memory; it is asked for in huge pages, so that a
// large grid is not paid for in thousands of page faults. Value-initialising an element leaves
// its zero bytes, which are 0 for every number type; the arrays only ever value-initialise fresh
// storage.
inline constexpr std::size_t kLargeBlock = std::size_t{8} << 20;

template <class T> struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U> ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T))
            fail();
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlock) {
            void* p =
                ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                fail();
            ::madvise(p, bytes, MADV_HUGEPAGE); // only advice: without it the pages are small
            return static_cast<T*>(p);
        }
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr)
            fail();
        return static_cast<T*>(p);
    }
    // As operator new fails: the run's reserve goes back first, so that the failure can be
    // raised and reported.
    [[noreturn]] static void fail() {
        release_memory_reserve();
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n * sizeof(T) >= kLargeBlock)
            ::munmap(p, n * sizeof(T));
        else
            std::free(p);
    }
    template <class U> void construct(U*) noexcept {}
    template <class U, class A, class... More> void construct(U* p, A&& a, More&&... more) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a), std::forward<More>(more)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

template <class T>
using ArrayStorage = std::conditional_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>,
                                        std::vector<T, ZeroedAllocator<T>>, std::vector<T>>;
} // namespace detail

template <class T, int Rank> class Array {
  public:
    static_assert(Rank >= 1 && Rank <= 3);

    bool allocated() const { return allocated_; }

    // Allocates (or allocates again) with the given extents, all elements zero (or blank-free
    // default for texts). An extent below 1 gives an empty dimension. Returns false when the
    // memory cannot be had; the caller turns that into its own stop text.
    template <class... N> bool allocate(N... n) {
        static_assert(sizeof...(N) == Rank);
        const std::size_t dims[] = {detail::extent(static_cast<std::int64_t>(n))...};
        std::size_t total = 1;
        for (int k = 0; k < Rank; ++k) {
            ext_[k] = dims[k];
            total *= dims[k];
        }
        const auto store = [&] {
            detail::ArrayStorage<T> fresh(total);
            data_.swap(fresh);
        };
        const bool made =
            try_allocation({detail::extent(static_cast<std::int64_t>(n))...}, sizeof(T), store);
        if (!made) {
            deallocate();
            return false;
        }
        allocated_ = true;
        return true;
    }

    void deallocate() {
        detail::ArrayStorage<T>().swap(data_);
        for (auto& e : ext_)
            e = 0;
        allocated_ = false;
    }

    std::size_t size() const { return data_.size(); }
    // An array has no extent along a dimension beyond its rank: 0, like an unallocated one.
    std::size_t extent(int dim) const { return dim >= 1 && dim <= Rank ? ext_[dim - 1] : 0; }

    T& operator()(std::int64_t i) requires(Rank == 1) { return data_[index(i)]; }
    const T& operator()(std::int64_t i) const requires(Rank == 1) { return data_[index(i)]; }
    T& operator()(std::int64_t i, std::int64_t j) requires(Rank == 2) { return data_[index(i, j)]; }
    const T& operator()(std::int64_t i, std::int64_t j) const requires(Rank == 2) {
        return data_[index(i, j)];
    }
    T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) requires(Rank == 3) {
        return data_[index(i, j, k)];
    }
    const T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) const requires(Rank == 3) {
        return data_[index(i, j, k)];
    }

    // Whole storage in index order (first index fastest).
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }

    void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }

  private:
    std::size_t index(std::int64_t i) const {
        assert(i >= 1 && static_cast<std::size_t>(i) <= ext_[0]);
        return static_cast<std::size_t>(i - 1);
    }
    std::size_t index(std::int64_t i, std::int64_t j) const {
        assert(i >= 1 && static_cast<std::size_t>(i) <= ext_[0]);
        assert(j >= 1 && static_cast<std::size_t>(j) <= ext_[1]);
        return static_cast<std::size_t>(i - 1) + ext_[0] * static_cast<std::size_t>(j - 1);
    }
    std::size_t index(std::int64_t i, std::int64_t j, std::int64_t k) const {
        assert(k >= 1 && static_cast<std::size_t>(k) <= ext_[2]);
        return index(i, j) + ext_[0] * ext_[1] * static_cast<std::size_t>(k - 1);
    }

    detail::ArrayStorage<T> data_;
    std::size_t ext_[Rank] = {};
    bool allocated_ = false;
};

template <class T> using Array1 = Array<T, 1>;
template <class T> using Array2 = Array<T, 2>;
template <class T> using Array3 = Array<T, 3>;

// An allocatable array of fixed-length texts: allocation fills every element with `len` blanks.
template <int Rank> class TextArray : public Array<std::string, Rank> {
  public:
    explicit TextArray(std::size_t len) : len_(len) {}
    template <class... N> bool allocate(N... n) {
        if (!Array<std::string, Rank>::allocate(n...))
            return false;
        // Beside their slots, the texts ask for their characters.
        if (try_allocation({detail::extent(static_cast<std::int64_t>(n))...}, len_,
                           [&] { this->fill(std::string(len_, ' ')); }))
            return true;
        this->deallocate();
        return false;
    }
    std::size_t text_length() const { return len_; }

  private:
    std::size_t len_;
};

} // namespace rt

namespace rt {

// A fixed-size array indexed from 1, for the tables of the static block.
template <class T, std::size_t N> class Fixed1 {
  public:
    Fixed1() = default;
    explicit Fixed1(const T& v) { fill(v); }
    T& operator()(std::int64_t i) {
        assert(i >= 1 && static_cast<std::size_t>(i) <= N);
        return data_[static_cast<std::size_t>(i - 1)];
    }
    const T& operator()(std::int64_t i) const {
        assert(i >= 1 && static_cast<std::size_t>(i) <= N);
        return data_[static_cast<std::size_t>(i - 1)];
    }
    static constexpr std::size_t size() { return N; }
    void fill(const T& v) { std::fill(std::begin(data_), std::end(data_), v); }
    T* begin() { return data_; }
    T* end() { return data_ + N; }

  private:
    T data_[N] = {};
};

} // namespace rt
