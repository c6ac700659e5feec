// The modes "dhp" and "ddp" on a copy of the example basin, whose event files name no hourly or
// daily files: the run stops before it opens any file of the event, naming the keyword that is
// missing and the event file, and no NUL byte of the unnamed slot reaches the console or a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "examples/example_support.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

struct ModeStop {
    const char* mode;
    const char* error_line;
};

// A failing case shows by its mode, not as a dump of its bytes.
void PrintTo(const ModeStop& c, std::ostream* os) {
    *os << c.mode;
}

class ExampleInAMode : public testing::TestWithParam<ModeStop> {};

TEST_P(ExampleInAMode, StopsNamingTheMissingKeywordAndWritesNoNulByte) {
    const ModeStop& c = GetParam();
    testing_support::TempDir dir;
    fs::create_directory("run");
    examples_testing::copy_example_here("run");
    const testing_support::ChildResult run =
        testing_support::run_child("run", PLUVEX_BINARY, {c.mode});
    ASSERT_NE(run.status, -1) << "ended by a signal";
    EXPECT_EQ(run.status, 1);

    const std::string& console = run.console;
    // The first event's title is the last line before the stop.
    EXPECT_LT(console.find(" event #"), console.find(" ERROR:"));
    EXPECT_TRUE(console.ends_with(std::string(c.error_line) +
                                  "\nPluvex aborted: the event file names no file for a slot "
                                  "the run uses\n"))
        << console;
    EXPECT_EQ(console.find('\0'), std::string::npos);

    // Nothing of the event was opened: no watershed echo, no gridded output, no gauge lists.
    EXPECT_EQ(console.find("Gone to read"), std::string::npos);
    EXPECT_FALSE(fs::exists("run/radcl/20230612_met.r2c"));
    EXPECT_FALSE(fs::exists("run/precip_sta.xyz"));
    // Whatever was written is closed and holds no NUL byte.
    for (const auto& entry : fs::recursive_directory_iterator("run")) {
        if (!entry.is_regular_file())
            continue;
        EXPECT_EQ(testing_support::read_file(entry.path()).find('\0'), std::string::npos)
            << entry.path();
    }
    EXPECT_TRUE(fs::exists("run/debug/pluvex_info.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ExampleInAMode,
    testing::Values(ModeStop{"dhp",
                             " ERROR: event/event.evt names no :pointhourlyprecip file, which mode "
                             "dhp reads"},
                    ModeStop{"ddp",
                             " ERROR: event/event.evt names no :pointdailyprecip file, which mode "
                             "ddp reads"}),
    [](const testing::TestParamInfo<ModeStop>& info) { return std::string(info.param.mode); });

} // namespace
