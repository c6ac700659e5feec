// The console line of a fault that ends the run without a stop of its own.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "driver/run.h"

namespace {

// Both allocation failures, std::bad_alloc and std::bad_array_new_length, give the same
// out-of-memory line, with the reading context appended after one space exactly as passed, whether
// it starts with while or after.
TEST(FatalErrorLine, AFailedAllocationNamesWhereTheRunWasReading) {
    const std::string reading = "while reading basin\\example_shd.r2c, line 12";
    EXPECT_EQ(driver::fatal_error_line(std::bad_alloc(), reading),
              "Fatal error: out of memory while reading basin\\example_shd.r2c, line 12");
    EXPECT_EQ(driver::fatal_error_line(std::bad_array_new_length(), reading),
              "Fatal error: out of memory while reading basin\\example_shd.r2c, line 12");
    EXPECT_EQ(driver::fatal_error_line(std::bad_alloc(),
                                       "after reading basin\\example_par.csv, line 240"),
              "Fatal error: out of memory after reading basin\\example_par.csv, line 240");
    // An empty context leaves the line ending at memory, with no trailing space.
    EXPECT_EQ(driver::fatal_error_line(std::bad_alloc(), ""), "Fatal error: out of memory");
}

TEST(FatalErrorLine, AnyOtherFaultGivesItsOwnText) {
    // Any other exception drops the context: the line carries only the exception's own message
    // after the prefix.
    EXPECT_EQ(driver::fatal_error_line(std::runtime_error("netCDF: HDF error"),
                                       "while reading event/event.evt, line 3"),
              "Fatal error: netCDF: HDF error");
}

} // namespace
