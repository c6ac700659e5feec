// A whole run of the built program on a copy of the example basin whose watershed file is a
// gigabyte long (its lines, then a hole that costs no disk), under an address-space limit far
// below it: holding the file fails, no stop of the program's own names that allocation, and the
// run must still say which file it was reading, end with exit status 1 and leave every file
// written so far complete.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "examples/example_support.h"
#include "support/child_process.h"
#include "support/free_form.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ExampleOutOfMemory, AFailedAllocationNamesTheFileBeingRead) {
    testing_support::TempDir dir;
    fs::create_directory("normal");
    examples_testing::copy_example_here("normal");
    const testing_support::ChildResult normal =
        testing_support::run_child("normal", PLUVEX_BINARY, {});
    ASSERT_EQ(normal.status, 0) << normal.console;

    fs::create_directory("huge");
    examples_testing::copy_example_here("huge");
    fs::resize_file(fs::path("huge") / examples_testing::kShed, std::uintmax_t{1} << 30);
    const rlim_t address_space = rlim_t{256} * 1024 * 1024;
    const testing_support::ChildResult run = testing_support::run_child(
        "huge", PLUVEX_BINARY, {}, {{RLIMIT_AS, address_space}, {RLIMIT_CPU, 10}});
    examples_testing::expect_stop(
        run,
        {testing_support::free_form(
            "Fatal error: out of memory while reading basin\\example_shd.r2c")},
        "huge");

    // What the run wrote before is there whole: the trace log and the information log as far
    // as the run came, ending where a normal run's go on.
    for (const char* log : {"fort.63", "debug/pluvex_info.txt"}) {
        SCOPED_TRACE(log);
        const std::string written = testing_support::read_file(fs::path("huge") / log);
        EXPECT_TRUE(written.ends_with("\n"));
        EXPECT_TRUE(testing_support::read_file(fs::path("normal") / log).starts_with(written));
    }
    EXPECT_TRUE(testing_support::read_file("huge/debug/pluvex_info.txt")
                    .ends_with("  Input files from event.evt\n"));
}

} // namespace
