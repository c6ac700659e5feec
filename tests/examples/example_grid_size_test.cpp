// A whole run of the built program on a copy of the example basin whose elevation grid announces
// 20000 x 20000 values in a small file (each row one repeat count, `20000*0`). The example's grid
// is 12 x 15, so the run must stop on the header alone: reading those 400 million values first
// would take seconds and more than 1.5 GB.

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

using testing_support::free_form;

constexpr int kAnnounced = 20000;

// The example's elevation grid with `count` columns and rows announced, each row given as one
// repeat count.
std::string oversized_elevation_grid(int count) {
    std::string text = examples_testing::elevation_grid_header(
        examples_testing::kElevationAttribute, count, count);
    const std::string row = std::to_string(count) + "*0\n";
    for (int r = 1; r <= count; ++r)
        text += row;
    return text;
}

TEST(ExampleGridSize, OversizedElevationGridStopsOnItsHeader) {
    testing_support::TempDir dir;
    examples_testing::copy_example_here();
    testing_support::write_file(examples_testing::kElevations,
                                oversized_elevation_grid(kAnnounced));
    // Far below the 1.6 GB the announced values would take: a run that read them would fail to
    // hold them and stop otherwise, instead of taking that memory from the machine.
    const rlim_t address_space = rlim_t{768} * 1024 * 1024;
    const testing_support::ChildResult run = testing_support::run_child(
        ".", PLUVEX_BINARY, {}, {{RLIMIT_AS, address_space}, {RLIMIT_CPU, 60}});
    EXPECT_EQ(run.status, 1) << run.console;
    EXPECT_EQ(run.console.find("Normal Ending"), std::string::npos) << run.console;
    EXPECT_EQ(run.console.find("inarray3 allocated"), std::string::npos) << run.console;
    EXPECT_LT(run.max_rss_kb, 100 * 1024);

    const std::string counts = free_form("xCountLoc = ", kAnnounced) +
                               free_form("yCountLoc = ", kAnnounced) +
                               free_form("attCountLoc =", 1) + free_form("conv = ", 1.0f) +
                               free_form("attCountLoc = ", 1) + free_form("xcount_swe.ne.xcount") +
                               free_form("ycount_swe.ne.ycount") + free_form() +
                               free_form("Mismatch between ", rt::fixed("basin\\elv_max.r2c", 40));
    EXPECT_NE(run.console.find(counts), std::string::npos) << run.console;
    const std::string tail = free_form("xcount  ", kAnnounced, 12) +
                             free_form("ycount  ", kAnnounced, 15) +
                             "Error reading basin\\elv_max.r2c: the grid its header announces is "
                             "not the run's grid, so none of its values is read\n"
                             "Program aborted in read_gsm_ef @ 141\n";
    EXPECT_TRUE(run.console.ends_with(tail)) << tail << "\nnot at the end of:\n" << run.console;
}

} // namespace
