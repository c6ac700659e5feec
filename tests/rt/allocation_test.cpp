// What a failed allocation asked for, as the arrays note it and as the line after its stop text
// says it; and the reserve that lets a run out of memory still raise the failure.

#include "rt/allocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <sstream>

#include "rt/array.h"
#include "rt/io.h"
#include "rt/memory_reserve.h"
#include "support/temp_dir.h"

namespace {

constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();

rt::AllocationRequest failed_request(std::initializer_list<std::uint64_t> counts,
                                     std::uint64_t value_bytes) {
    rt::AllocationRequest asked;
    for (const std::uint64_t n : counts)
        asked.counts[static_cast<std::size_t>(asked.rank++)] = n;
    asked.value_bytes = value_bytes;
    asked.failed = true;
    return asked;
}

TEST(FailedAllocationLine, SaysWhatWasAskedAndWhereEitherWhenKnown) {
    struct Case {
        rt::AllocationRequest asked;
        const char* whereabouts;
        const char* line;
    };
    const Case cases[] = {
        {failed_request({32768, 175680}, 4), "while reading raing\\20230612.rag, line 14",
         "The failed allocation asked for 32768 x 175680 values of 4 bytes (23026728960 bytes) "
         "while reading raing\\20230612.rag, line 14"},
        // Before anything is read.
        {failed_request({999}, 256), "",
         "The failed allocation asked for 999 values of 256 bytes (255744 bytes)"},
        {failed_request({12, 15, 4}, 4), "after reading basin\\example_shd.r2c, line 311",
         "The failed allocation asked for 12 x 15 x 4 values of 4 bytes (2880 bytes) after "
         "reading basin\\example_shd.r2c, line 311"},
        // Counts whose bytes are beyond any size.
        {failed_request({2147483647, 2147483647, 8}, 4), "",
         "The failed allocation asked for 2147483647 x 2147483647 x 8 values of 4 bytes (more "
         "than 18446744073709551615 bytes)"},
        // The allocation noted last did not fail: no request to name.
        {rt::AllocationRequest{{5, 0, 0}, 1, 4, false}, "while reading a.txt, line 2",
         "An allocation failed while reading a.txt, line 2"},
        {rt::AllocationRequest{}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(rt::failed_allocation_line(c.asked, c.whereabouts), c.line);
    }
}

// An array that cannot be had is noted with its counts and the size of its values; the next
// allocation, made, clears the failure. A text counts its characters.
TEST(FailedAllocationLine, ArraysNoteWhatTheyAsk) {
    rt::Array2<float> grid;
    ASSERT_FALSE(grid.allocate(kHuge, kHuge));
    EXPECT_FALSE(grid.allocated());
    const rt::AllocationRequest asked = rt::last_allocation();
    EXPECT_TRUE(asked.failed);
    EXPECT_EQ(asked.rank, 2);
    EXPECT_EQ(asked.counts[0], std::uint64_t(kHuge));
    EXPECT_EQ(asked.counts[1], std::uint64_t(kHuge));
    EXPECT_EQ(asked.value_bytes, sizeof(float));

    rt::TextArray<1> names(256);
    ASSERT_TRUE(names.allocate(999));
    EXPECT_FALSE(rt::last_allocation().failed);
    EXPECT_EQ(rt::last_allocation().counts[0], 999u);
    EXPECT_EQ(rt::last_allocation().value_bytes, 256u);
}

// The stop text comes first, as every stop's, then the added line; both are raised with the stop
// and every unit is closed before.
TEST(FailedAllocationStop, AddsALineOnWhatWasAskedAndWhereTheRunWasReading) {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io(console, keyboard);
    testing_support::write_file("raing/table.tb0", ":DeltaT 8784\n:EndHeader\n1.0\n");
    ASSERT_EQ(io.open(31, "raing\\table.tb0", rt::OpenMode::Old), 0);
    std::string line(20, ' ');
    io.read_record(31, line);
    io.read_record(31, line);
    io.write_line(51, "kept");
    rt::Array2<float> table;
    ASSERT_FALSE(table.allocate(kHuge, kHuge));
    const std::string added = "The failed allocation asked for 2147483647 x 2147483647 values of 4 "
                              "bytes (18446744056529682436 bytes) while reading raing\\table.tb0, "
                              "line 2";
    try {
        io.stop_on_failed_allocation("Program stopped in read_rag_ef @ 176");
        FAIL() << "stop returned";
    } catch (const rt::Stop& stop) {
        EXPECT_EQ(stop.status, 1);
        EXPECT_EQ(stop.text, "Program stopped in read_rag_ef @ 176");
        EXPECT_EQ(stop.detail, added);
    }
    EXPECT_EQ(console.str(), "Program stopped in read_rag_ef @ 176\n" + added + "\n");
    EXPECT_FALSE(io.is_open(51));
    EXPECT_EQ(testing_support::read_file("fort.51"), "kept\n");
}

// With the reserve held, an allocation that fails gives it back and still fails; once the
// reserve is gone, allocations fail as they would without it.
TEST(MemoryReserve, AFailedAllocationGivesTheReserveBackAndStillFails) {
    volatile std::size_t beyond_any_memory = std::numeric_limits<std::size_t>::max() / 2;
    {
        const rt::MemoryReserve reserve(64 << 10);
        ASSERT_TRUE(reserve.held());
        EXPECT_NE(std::get_new_handler(), nullptr);
        EXPECT_THROW(static_cast<void>(::operator new(beyond_any_memory)), std::bad_alloc);
        EXPECT_THROW(static_cast<void>(::operator new(beyond_any_memory)), std::bad_alloc);
    }
    EXPECT_EQ(std::get_new_handler(), nullptr);
}

} // namespace
