// Whole runs of the built program on copies of the example basin under address-space limits. A
// gauge file that asks for a value table beyond the limit stops with the reader's own text and a
// line saying what was asked and where the run was reading; a limit just above what the program
// needs to start makes some allocation fail somewhere, and every such run still ends with exit
// status 1 and a line that says so, never with the runtime's own abort.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "examples/example_support.h"
#include "support/child_process.h"
#include "support/console_lines.h"
#include "support/free_form.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ChildResult;

constexpr rlim_t kKiB = 1024;
constexpr rlim_t kMiB = 1024 * kKiB;
// The loader's status when it cannot load the program at all: the program never ran.
constexpr int kNotLoaded = 127;

ChildResult run_under_limit(const fs::path& folder, rlim_t address_space) {
    return testing_support::run_child(folder, PLUVEX_BINARY, {},
                                      {{RLIMIT_AS, address_space}, {RLIMIT_CPU, 20}});
}

// A fresh copy of the example in `folder`, changed by `change` made inside it.
void make_example(const fs::path& folder, const std::function<void()>& change = {}) {
    fs::create_directory(folder);
    examples_testing::copy_example_here(folder);
    if (change) {
        const fs::path back = fs::current_path();
        fs::current_path(folder);
        change();
        fs::current_path(back);
    }
}

// ---- a value table beyond the limit ----

// The first event's gauge file named in its event file instead of the station table.
void name_first_gauge_file(const std::string& name) {
    std::string event = testing_support::read_file("event/event.evt");
    event = std::regex_replace(event, std::regex(R"((:pointprecip\s+)\S+)"), "$1" + name);
    testing_support::write_file("event/event.evt", event);
}

// 472 bytes of the label form that announce 32768 gauges over 20 steps of 8784 hours: a value
// table of 23 GB.
void label_file_of_a_year_per_step() {
    std::string text = "#\nFileFormat rag\nCoordSys UTM\nDatum NAD83\nZone 14\nStart\n"
                       "StartDate 2003-06-01\nStartTime 12:00:00\nGauges\nNoOfGauges 32768\n"
                       "NoOfHours 175680\nDeltaT 8784\nUnitConv 2.0\nLocations\n32768*A\n"
                       "32768*500.0\n32768*5400.0\nData\nValues\n";
    for (int step = 0; step < 20; ++step)
        text += "32768*1.0\n";
    testing_support::write_file("raing/20230612.rag", text);
    name_first_gauge_file("raing\\20230612.rag");
}

// The example's first station table with 16000 stations at one place and two steps of 8784
// hours: a value table of 1.1 GB.
void station_table_of_16000_gauges() {
    const fs::path table = "raing/20230612_rag.tb0";
    std::string text;
    for (const std::string& line :
         testing_support::split_lines(testing_support::read_file(table))) {
        std::string kept = line;
        if (line.starts_with(":DeltaT"))
            kept = ":DeltaT 8784";
        else if (line.find(":ColumnUnits") != std::string::npos)
            kept = "   :ColumnUnits 16000*mm";
        else if (line.find(":ColumnType") != std::string::npos)
            kept = "   :ColumnType 16000*float";
        else if (line.find(":ColumnName") != std::string::npos)
            kept = "   :ColumnName" + [] {
                std::string names;
                for (int n = 0; n < 16000; ++n)
                    names += " G";
                return names;
            }();
        else if (line.find(":ColumnLocationX") != std::string::npos)
            kept = "   :ColumnLocationX 16000*506000.0";
        else if (line.find(":ColumnLocationY") != std::string::npos)
            kept = "   :ColumnLocationY 16000*4804800.0";
        else if (line.find(":Elevation") != std::string::npos)
            kept = "   :Elevation 16000*216.0";
        text += kept + "\n";
        if (line.starts_with(":EndHeader"))
            break;
    }
    text += "16000*1.0\n16000*2.0\n";
    testing_support::write_file(table, text);
}

struct LargeTable {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> console; // the last lines, in this order
};

void PrintTo(const LargeTable& c, std::ostream* out) {
    *out << c.what;
}

class ExampleLargeValueTable : public testing::TestWithParam<LargeTable> {};

TEST_P(ExampleLargeValueTable, StopsSayingWhatWasAskedAndWhere) {
    const LargeTable& c = GetParam();
    testing_support::TempDir dir;
    make_example("run", c.change);
    const ChildResult run = run_under_limit("run", rlim_t{1024} * kMiB);
    examples_testing::expect_stop(run, c.console, "run");
}

const LargeTable kLargeTables[] = {
    {"label_form_32768_gauges_20_steps_of_a_year",
     label_file_of_a_year_per_step,
     {testing_support::free_form("iall =", 0),
      "***Allocation of AREA16A arrays failed in rdrag @190***\n",
      "The failed allocation asked for 32768 x 175680 values of 4 bytes (23026728960 bytes) "
      "while reading raing\\20230612.rag, line 14\n"}},
    // The reader's lines before its stop text stay where they were; the added line follows it.
    {"station_table_16000_gauges_2_steps_of_a_year",
     station_table_of_16000_gauges,
     {testing_support::free_form("No of stations found =", 16000),
      testing_support::free_form("No of hrs data found =", 17568),
      " Error with allocation of arrays in read_rag_ef\n", "Program stopped in read_rag_ef @ 176\n",
      "The failed allocation asked for 16000 x 17568 values of 4 bytes (1124352000 bytes) "
      "while reading raing\\20230612_rag.tb0, line 33\n"}},
};

INSTANTIATE_TEST_SUITE_P(WholeRun, ExampleLargeValueTable, testing::ValuesIn(kLargeTables),
                         [](const testing::TestParamInfo<LargeTable>& info) {
                             return std::string(info.param.what);
                         });

// ---- limits just above the start ----

// The lowest limit, to 64 KiB, at which the system loads the program at all: it depends on the
// build and the shared libraries, not on the program's own allocations.
rlim_t lowest_starting_limit(const fs::path& folder) {
    rlim_t loads = 1024 * kMiB; // the whole example runs within this
    rlim_t fails = 4 * kMiB;
    while (loads - fails > 64 * kKiB) {
        const rlim_t middle = fails + (loads - fails) / 2;
        (run_under_limit(folder, middle).status == kNotLoaded ? fails : loads) = middle;
    }
    return loads;
}

// Every limit from the lowest start up to what the whole run needs ends in order: exit status 0
// after a normal ending, or 1 with the out-of-memory line or a stop's line on what was asked,
// whichever allocation failed.
TEST(ExampleMemoryLimits, EveryLimitAboveTheStartEndsInOrder) {
    testing_support::TempDir dir;
    make_example("probe");
    const rlim_t start = lowest_starting_limit("probe");
    const std::regex out_of_memory(R"( Fatal error: out of memory( (while|after) reading .*)?)");
    const std::regex asked(R"(The failed allocation asked for [0-9x ]+ values of [0-9]+ bytes )"
                           R"(\([0-9]+ bytes\)( (while|after) reading .*)?)");
    int stopped = 0;
    for (const rlim_t above : {0, 256, 1024, 1536, 2048, 2560, 3072, 65536}) {
        const rlim_t limit = start + above * kKiB;
        SCOPED_TRACE(testing::Message() << "limit " << limit / kKiB << " KiB");
        const fs::path folder = "run_" + std::to_string(above);
        make_example(folder);
        const ChildResult run = run_under_limit(folder, limit);
        EXPECT_EQ(run.console.find("terminate called"), std::string::npos) << run.console;
        const std::vector<std::string> lines = testing_support::split_lines(run.console);
        ASSERT_FALSE(lines.empty());
        if (run.status == 0) {
            EXPECT_EQ(lines.back(), " Normal Ending");
            continue;
        }
        ASSERT_EQ(run.status, 1) << run.console;
        EXPECT_TRUE(std::regex_match(lines.back(), out_of_memory) ||
                    std::regex_match(lines.back(), asked))
            << lines.back();
        ++stopped;
        if (above == 0) {
            EXPECT_EQ(lines.back(), " Fatal error: out of memory") << "nothing read yet";
        }
    }
    // The lowest limits fail, and a generous one runs the whole example.
    EXPECT_GE(stopped, 1);
    EXPECT_LT(stopped, 8);
}

} // namespace
