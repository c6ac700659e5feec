// Whole runs of the built program on copies of the example basin whose files announce grids far
// beyond the example's 12 x 15 in a few bytes. The elevation grid announces 20000 x 20000 values
// in a small file (each row one repeat count, `20000*0`): the run must stop on the header alone,
// as reading those 400 million values first would take seconds and more than 1.5 GB. A
// record-per-cell watershed header announces 2000000000 columns of a single row: more columns
// than a grid may have, refused before anything is sized for them (sizing them took seconds and
// gigabytes before a bare allocation failure).

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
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

// The example's watershed header in the record-per-cell form (its attribute lines left out),
// announcing `columns` columns and one row, then the two text lines and a record for each of its
// 91 cells, all in row 1.
std::string records_in_one_row(const std::string& columns) {
    std::istringstream in(
        testing_support::read_file(examples_testing::kExample / examples_testing::kShed));
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(":AttributeName"))
            continue;
        if (line.starts_with(":xCount"))
            line = ":xCount                  " + columns;
        else if (line.starts_with(":yCount"))
            line = ":yCount                  1";
        text += line + "\n";
        if (line.starts_with(":EndHeader"))
            break;
    }
    text += " example basin, every cell in row 1\n"
            "    n next  row  col   da  cap slope  elev   rl ibn  int ich reach area fractions\n";
    for (int n = 1; n <= 91; ++n)
        text += std::to_string(n) + " " + std::to_string(n < 91 ? n + 1 : 0) + " 1 " +
                std::to_string(n) +
                " 1.0 1.0 0.001 300.0 1000.0 1 0.01 0 0 1000000.0 0.2 0.2 0.2 0.2 0.2\n";
    return text;
}

TEST(ExampleGridSize, RecordPerCellHeaderOfTooManyColumnsStopsOnItsHeader) {
    testing_support::TempDir dir;
    examples_testing::copy_example_here();
    testing_support::write_file("basin/example.shd", records_in_one_row("2000000000"));
    examples_testing::replace_on_line("event/event.evt", 61, "basin\\example_shd.r2c",
                                      "basin\\example.shd");
    // Far below the 4 GB the cell-number grid of that row would take.
    const rlim_t address_space = rlim_t{512} * 1024 * 1024;
    const testing_support::ChildResult run = testing_support::run_child(
        ".", PLUVEX_BINARY, {}, {{RLIMIT_AS, address_space}, {RLIMIT_CPU, 10}});
    examples_testing::expect_stop(run, {free_form("Reading ", rt::fixed("basin\\example.shd", 50)) +
                                        free_form("Found endheader") +
                                        "Error in watershed file basin\\example.shd: xCount "
                                        "2000000000 is above 32767, the most grid columns\n"});
    EXPECT_LT(run.max_rss_kb, 40 * 1024);
}

} // namespace
