// Whole runs of the built program on record-per-cell watershed files whose headers announce huge
// grids and no cell. Rows (or columns) beyond the most a grid may have are refused before
// anything is sized; within those limits the reader allocates the cell-number grid for the
// header's counts, but no record fills it, so its memory must stay untouched until the run
// stops. The files are the saved finding of the watershed records' fuzz target and a copy of it
// within the limits.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/driver_test_support.h"
#include "support/free_form.h"

namespace {

namespace fs = std::filesystem;
using driver_testing::contains;

std::string saved_finding() {
    std::ifstream in(fs::path(PLUVEX_FUZZ_CRASHES) / "watershed_records" /
                         "grid_beyond_its_records.shd",
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

driver_testing::ProgramResult run_with_watershed(const std::string& text) {
    driver_testing::BasinRun basin(true, "whole_run");
    std::ofstream(basin.basin() / "basin" / "huge.shd", std::ios::binary) << text;
    basin.set_event_value("event/event.evt", ":basinfilename", "basin\\huge.shd");
    return basin.run();
}

TEST(HostileWatershed, RowsBeyondTheMostAGridHasStopBeforeAnythingIsSized) {
    const driver_testing::ProgramResult result = run_with_watershed(saved_finding());
    EXPECT_EQ(result.status, 1) << result.console;
    EXPECT_TRUE(contains(result.console, "Error in watershed file basin\\huge.shd: yCount "
                                         "500000000 is above 32767, the most grid rows"))
        << result.console;
    EXPECT_FALSE(contains(result.console, testing_support::free_form("na =", 0))) << result.console;
    EXPECT_LT(result.max_rss_kb, 200 * 1024);
}

TEST(HostileWatershed, AGridNoRecordFillsStopsWithinLittleMemory) {
    std::string text = saved_finding();
    const std::string counts = ":xCount 3\n:yCount 500000000\n";
    ASSERT_EQ(text.rfind(counts, 0), 0u);
    // The most squares a grid may have: 1.07 billion, as many columns as rows.
    text.replace(0, counts.size(), ":xCount 32767\n:yCount 32767\n");
    const driver_testing::ProgramResult result = run_with_watershed(text);
    EXPECT_EQ(result.status, 1) << result.console;
    EXPECT_FALSE(contains(result.console, "Normal Ending")) << result.console;
    // The reader came to its records: the grid was allocated by then.
    EXPECT_TRUE(contains(result.console, testing_support::free_form("na =", 0))) << result.console;
    EXPECT_LT(result.max_rss_kb, 200 * 1024);
}

} // namespace
