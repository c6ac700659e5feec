// Whole runs of the built program on the whole-run basin (tests/data/driver/whole_run) in which
// one output cannot be written: a file linked to /dev/full (every write refused with "No space
// left on device"), a file-size limit set in the program's process, a read-only file or a missing
// folder. Each run stops with exit status 1 and a line naming the file and the system's reason,
// never with "Normal Ending", and the files written before the failure are closed complete.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "driver/driver_test_support.h"

namespace {

namespace fs = std::filesystem;
using driver_testing::BasinRun;
using driver_testing::contains;

constexpr const char* kWriteStop = "Program aborted: a file could not be written\n";

struct WholeRunBasin : BasinRun {
    WholeRunBasin() : BasinRun(true, "whole_run") {}

    void link_to_full(const std::string& file) { fs::create_symlink("/dev/full", basin() / file); }

    // Event 1 alone, with daily steps written as a netCDF time series to `output`.
    void netcdf_first_event_only(const std::string& output = "radcl\\20200227_met.nc") {
        set_event_value("event/event.evt", ":noeventstofollow", "0");
        set_event_value("event/event.evt", ":netcdfoutflg", "y");
        set_event_value("event/event.evt", ":pointprecip", "raing\\20200227_dly.tb0");
        set_event_value("event/event.evt", ":griddedrainfile", output);
    }
};

struct WriteFaultCase {
    const char* label;
    std::function<void(WholeRunBasin&)> fault;
    std::vector<testing_support::ResourceLimit> limits;
    std::vector<std::string> console;    // parts of the console, in this order
    const char* kept_file = "";          // a file closed complete before or at the stop ...
    std::string kept_ending = "";        // ... and how it ends
    bool refused_by_permissions = false; // the superuser would write it anyway
};

void PrintTo(const WriteFaultCase& c, std::ostream* out) {
    *out << c.label;
}

class WriteFaults : public testing::TestWithParam<WriteFaultCase> {};

TEST_P(WriteFaults, StopWithTheFileAndTheReasonNamedAndExitStatusOne) {
    const WriteFaultCase& c = GetParam();
    if (c.refused_by_permissions && ::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only files";
    WholeRunBasin basin;
    c.fault(basin);
    const driver_testing::ProgramResult result = basin.run("", c.limits);
    EXPECT_EQ(result.status, 1) << result.console;
    EXPECT_FALSE(contains(result.console, "Normal Ending")) << result.console;
    ASSERT_TRUE(driver_testing::contains_in_order(result.console, c.console))
        << "not found in order: " << testing::PrintToString(c.console) << "\n"
        << result.console;
    // The hints about a netCDF name's extension come only where that name does not end in .nc.
    const bool hints = std::ranges::any_of(
        c.console, [](const std::string& part) { return contains(part, "should be .nc"); });
    EXPECT_EQ(contains(result.console, "should be .nc"), hints) << result.console;
    if (*c.kept_file != '\0') {
        EXPECT_TRUE(basin.file(c.kept_file).ends_with(c.kept_ending)) << basin.file(c.kept_file);
    }
}

const std::string kEvent1Maxima = " Hour= -999                    Maximum rainfall:\n"
                                  "     8.     8.     8.    12.\n"
                                  "     8.     9.     8.     8.\n"
                                  "     3.     8.     8.     8.\n";

INSTANTIATE_TEST_SUITE_P(
    WholeRun, WriteFaults,
    testing::Values(
        // Closed at the end of event 1; the information log keeps everything up to then.
        WriteFaultCase{
            "event_output_on_a_full_disk",
            [](WholeRunBasin& b) { b.link_to_full("radcl/20200227_met.r2c"); },
            {},
            {"Error writing radcl\\20200227_met.r2c: No space left on device\n", kWriteStop},
            "debug/pluvex_info.txt",
            kEvent1Maxima},
        // Closed by the end of the run, before "Normal Ending" would be printed.
        WriteFaultCase{
            "debug_log_on_a_full_disk",
            [](WholeRunBasin& b) { b.link_to_full("debug/pluvex_info.txt"); },
            {},
            {"Error writing debug\\pluvex_info.txt: No space left on device\n", kWriteStop},
            "model/climate_pcp.r2c",
            ":EndFrame\n"},
        // The climatology file stays open until the end of the run.
        WriteFaultCase{"climatology_on_a_full_disk",
                       [](WholeRunBasin& b) { b.link_to_full("model/climate_pcp.r2c"); },
                       {},
                       {" Wrote: model\\climate_pcp.r2c",
                        "Error writing model\\climate_pcp.r2c: No space left on device\n",
                        kWriteStop},
                       "debug/pluvex_sum.r2c",
                       "        71.        71.        71.        87.\n"},
        // Opened at its first write: the file keeps what it held.
        WriteFaultCase{"event_output_read_only",
                       [](WholeRunBasin& b) {
                           b.write("radcl/20200227_met.r2c", "old content\n");
                           fs::permissions(b.basin() / "radcl/20200227_met.r2c",
                                           fs::perms::owner_read | fs::perms::group_read |
                                               fs::perms::others_read);
                       },
                       {},
                       {"Error writing to unit 40: file radcl\\20200227_met.r2c cannot be "
                        "written: Permission denied\n"},
                       "radcl/20200227_met.r2c",
                       "old content\n",
                       true},
        // The library writes the file's header as it creates it: the creation fails.
        WriteFaultCase{"netcdf_output_on_a_full_disk",
                       [](WholeRunBasin& b) {
                           b.netcdf_first_event_only();
                           b.link_to_full("radcl/20200227_met.nc");
                       },
                       {},
                       {"Error writing radcl\\20200227_met.nc: No space left on device\n",
                        "Aborted in generic write_2D\n"}},
        WriteFaultCase{
            "netcdf_output_in_a_missing_folder",
            [](WholeRunBasin& b) { b.netcdf_first_event_only("radcl\\missing\\20200227_met.nc"); },
            {},
            {"Error writing radcl\\missing\\20200227_met.nc: No such file or directory\n",
             "Aborted in generic write_2D\n"}},
        // A netCDF kind whose name ends otherwise: the hints may be right.
        WriteFaultCase{"netcdf_output_named_otherwise_on_a_full_disk",
                       [](WholeRunBasin& b) {
                           b.netcdf_first_event_only("radcl\\20200227_met.nc4");
                           b.link_to_full("radcl/20200227_met.nc4");
                       },
                       {},
                       {"Error writing radcl\\20200227_met.nc4: No space left on device\n",
                        " If error = permission denied\n",
                        " likely problem is wrong file name extension\n",
                        " lilename found = radcl\\20200227_met.nc4",
                        " in the event file - should be .nc\n", "Aborted in generic write_2D\n"}},
        // Event 1's output (1931 bytes) is the first file closed beyond the limit.
        WriteFaultCase{"file_size_limit",
                       [](WholeRunBasin&) {},
                       {{RLIMIT_FSIZE, 1800}},
                       {"Error writing radcl\\20200227_met.r2c: File too large\n", kWriteStop}},
        // The header fits; the records and the time axis, written as the file is closed, do not.
        WriteFaultCase{"netcdf_file_size_limit",
                       [](WholeRunBasin& b) { b.netcdf_first_event_only(); },
                       {{RLIMIT_FSIZE, 600}},
                       {"Error writing radcl\\20200227_met.nc: File too large\n",
                        "Aborted in generic write_2D\n"}}),
    [](const testing::TestParamInfo<WriteFaultCase>& info) {
        return std::string(info.param.label);
    });

} // namespace
