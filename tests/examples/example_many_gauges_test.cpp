// A whole run of the built program on a copy of the example basin whose first event brings more
// gauges than a line of the long-event sums holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "examples/example_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The first event's station table with `stations` stations at one place, in 42 steps of 24
// hours: an event of 1008 hours, whose sums go to the yearly file at once. Only the first
// station reports, so that the weighting's trace stays short.
std::string crowded_table(int stations) {
    const std::string all = std::to_string(stations) + "*";
    std::string names;
    for (int k = 0; k < stations; ++k)
        names += " G";
    std::string text = ":FileType tb0  ASCII  EnSim 1.0\n:Name crowded_rain\n:Projection UTM\n"
                       ":Zone 17\n:Ellipsoid GRS80\n:StartTime 2023/06/12 00:00:00.000\n"
                       ":UnitConversion 1.0\n:DeltaT 24\n:ColumnMetaData\n:ColumnName" +
                       names + "\n:ColumnLocationX " + all + "506000.0\n:ColumnLocationY " + all +
                       "4804800.0\n:Elevation " + all + "216.0\n:EndColumnMetaData\n:EndHeader\n";
    for (int step = 1; step <= 42; ++step)
        text += "2.0 " + std::to_string(stations - 1) + "*-1.0\n";
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ExampleManyGauges, TenThousandGaugesEndNormallyWithEverySumWritten) {
    testing_support::TempDir dir;
    examples_testing::copy_example_here();
    testing_support::write_file("raing/20230612_rag.tb0", crowded_table(10000));
    const testing_support::ChildResult run = testing_support::run_child(".", PLUVEX_BINARY, {});
    EXPECT_EQ(run.status, 0) << run.console.substr(run.console.size() - 2000);
    EXPECT_NE(run.console.find(" no stations = 10000\n"), std::string::npos);
    EXPECT_TRUE(run.console.ends_with(" Normal Ending\n"));

    // The heading of the first 200 stations, then the event's row: its number and 9999 sums
    // (no station has the 360 values a sum needs), then the last station's sum on a line of
    // its own. The shorter events that follow write no row.
    const std::vector<std::string> yearly =
        lines_of(testing_support::read_file("debug/pluvex_yrly.txt"));
    ASSERT_EQ(yearly.size(), 3u);
    EXPECT_EQ(yearly[0].size(), 5u + 200u * 10u);
    std::string sums = "    1";
    for (int k = 0; k < 9999; ++k)
        sums += "      -1.0";
    EXPECT_EQ(yearly[1], sums);
    EXPECT_EQ(yearly[2], "      -1.0");
}

} // namespace
