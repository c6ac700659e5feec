// A whole run of the built program on a record-per-cell watershed file whose header announces a
// grid of 1.5 billion squares (3 columns, 500 million rows) and no cell: the reader allocates
// the cell-number grid for the header's counts, but no record fills it, so its memory must stay
// untouched until the run stops. The file is the saved finding of the watershed records' fuzz
// target.

#include <gtest/gtest.h>

#include <filesystem>

#include "driver/driver_test_support.h"
#include "support/free_form.h"

namespace {

namespace fs = std::filesystem;
using driver_testing::contains;

TEST(HostileWatershed, AGridNoRecordFillsStopsWithinLittleMemory) {
    driver_testing::BasinRun basin(true, "whole_run");
    fs::copy_file(fs::path(PLUVEX_FUZZ_CRASHES) / "watershed_records" /
                      "grid_beyond_its_records.shd",
                  basin.basin() / "basin" / "huge.shd");
    basin.set_event_value("event/event.evt", ":basinfilename", "basin\\huge.shd");
    const driver_testing::ProgramResult result = basin.run();
    EXPECT_EQ(result.status, 1) << result.console;
    EXPECT_FALSE(contains(result.console, "Normal Ending")) << result.console;
    // The reader came to its records: the grid was allocated by then.
    EXPECT_TRUE(contains(result.console, testing_support::free_form("na =", 0))) << result.console;
    EXPECT_LT(result.max_rss_kb, 200 * 1024);
}

} // namespace
