// The files an event opens must have been named by an event file: a slot that holds no name
// stops the run before anything of the event is opened, naming the keyword and the event file.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "driver/driver_test_support.h"
#include "driver/stages.h"
#include "rt/text.h"
#include "toolkit/file_kinds.h"

namespace {

using driver_testing::contains;

constexpr const char* kStop =
    "Pluvex aborted: the event file names no file for a slot the run uses";
constexpr const char* kKindStop =
    "Pluvex aborted: the gridded output is named for a kind the run does not write";

struct NamedFilesCase {
    const char* name;
    const char* mode;
    int event;
    std::map<int, std::string> names; // slots 1, 3, 5 and 10 otherwise name files
    std::string error_line;           // "" when the run goes on
    bool netcdf = false;              // the first event file set :netcdfoutflg y
    const char* stop = kStop;
};

// A failing case shows by its name, not as a dump of its bytes.
void PrintTo(const NamedFilesCase& c, std::ostream* os) {
    *os << c.name;
}

class NamedFiles : public testing::TestWithParam<NamedFilesCase> {};

TEST_P(NamedFiles, StopOnlyForASlotTheEventUses) {
    const NamedFilesCase& c = GetParam();
    driver_testing::StageRun run;
    std::map<int, std::string> names = {{1, "basin\\lake_shd.r2c"},
                                        {3, "basin\\lake.pdl"},
                                        {5, "raing\\20200201_rag.tb0"},
                                        {10, "radcl\\20200201_met.r2c"}};
    for (const auto& [slot, name] : c.names)
        names[slot] = name;
    for (const auto& [slot, name] : names) {
        rt::assign(run.at.FLN(slot), name);
        toolkit::FIND_FILETYPE(run.at, slot);
        run.at.FLTYPE(slot) = run.at.filetype;
    }
    rt::assign(run.at.FLN(99), "event\\20200201.evt");
    run.at.id = c.event;
    rt::assign(run.d.runmode, c.mode);
    rt::assign(run.at.netcdfoutflg, c.netcdf ? "y" : "n");

    const std::string stop =
        run.until_stop([&] { driver::require_named_files(run.io, run.at, run.d); });
    if (c.error_line.empty()) {
        EXPECT_EQ(stop, "");
        EXPECT_EQ(run.console.str(), "");
        return;
    }
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(run.console.str(), c.error_line + "\n" + c.stop + "\n");
}

const std::string kBlank(256, ' ');
const std::string kNul = std::string(60, '\0') + std::string(196, ' ');

INSTANTIATE_TEST_SUITE_P(
    Slots, NamedFiles,
    testing::Values(
        NamedFilesCase{"DefaultFilesNamed", "   ", 1, {}, ""},
        NamedFilesCase{"NoWatershed",
                       "   ",
                       1,
                       {{1, "dummy"}},
                       " ERROR: event\\20200201.evt names no :basinfilename file, which the run "
                       "reads"},
        NamedFilesCase{"NoGridDescription",
                       "nul",
                       1,
                       {{3, "dummy"}},
                       " ERROR: event\\20200201.evt names no :pointdatalocations file, which the "
                       "run reads"},
        // The watershed and the grid description are read at the first event only.
        NamedFilesCase{"LaterEventNeedsNoWatershed", "   ", 2, {{1, "dummy"}, {3, "dummy"}}, ""},
        NamedFilesCase{"NoGaugeFile",
                       "   ",
                       2,
                       {{5, "dummy"}},
                       " ERROR: event\\20200201.evt names no :pointprecip file, which the run "
                       "reads"},
        NamedFilesCase{"NoOutput",
                       "   ",
                       2,
                       {{10, kBlank}},
                       " ERROR: event\\20200201.evt names no :griddedrainfile file, which the run "
                       "writes"},
        NamedFilesCase{"HourlyInputNul",
                       "dhp",
                       1,
                       {{63, kNul}, {65, "radcl\\hourly.r2c"}},
                       " ERROR: event\\20200201.evt names no :pointhourlyprecip file, which mode "
                       "dhp reads"},
        NamedFilesCase{"HourlyFilesNamed",
                       "dhp",
                       1,
                       {{63, "raing\\hourly.tb0"}, {65, "radcl\\hourly.r2c"}},
                       ""},
        // A legacy gauge file in slot 5 is read in every mode: the hourly table is not.
        NamedFilesCase{"HourlyModeWithLegacyFile",
                       "dhp",
                       1,
                       {{5, "raing\\gauges.rag"}, {63, kBlank}, {65, "radcl\\hourly.r2c"}},
                       ""},
        NamedFilesCase{"DailyOutputMissing",
                       "ddp",
                       2,
                       {{64, "raing\\daily.tb0"}, {68, kBlank}},
                       " ERROR: event\\20200201.evt names no :griddeddailyprecip file, which mode "
                       "ddp writes"},
        // A netCDF run writes slot 10 in every mode.
        NamedFilesCase{"DailyModeWithNetcdf",
                       "ddp",
                       2,
                       {{10, "radcl\\20200201_met.nc"}, {64, "raing\\daily.tb0"}, {68, kBlank}},
                       "",
                       true},
        // Outside a netCDF run the output is written as r2c frames, under a name of that kind
        // alone, in any case; under any other name nothing would be written.
        NamedFilesCase{"OutputNamedInCapitals", "   ", 2, {{10, "radcl\\20200201_MET.R2C"}}, ""},
        NamedFilesCase{"NetcdfOutputOutsideANetcdfRun",
                       "   ",
                       1,
                       {{10, "radcl\\20200201_met.nc"}},
                       " ERROR: event\\20200201.evt names radcl\\20200201_met.nc as its "
                       ":griddedrainfile, which the run writes as r2c frames: the name must be of "
                       "the kind r2c (\".r2c\" after its name, in any case), or of the kind nc "
                       "with :netcdfoutflg y in the first event file",
                       false,
                       kKindStop},
        NamedFilesCase{"OutputOfAnotherKind",
                       "   ",
                       2,
                       {{10, "radcl\\20200201_met.txt"}},
                       " ERROR: event\\20200201.evt names radcl\\20200201_met.txt as its "
                       ":griddedrainfile, which the run writes as r2c frames: the name must be of "
                       "the kind r2c (\".r2c\" after its name, in any case), or of the kind nc "
                       "with :netcdfoutflg y in the first event file",
                       false,
                       kKindStop},
        // The mode's own output is written only as r2c frames under slot 10's kind.
        NamedFilesCase{
            "HourlyModeWithAnOutputWithoutAKind",
            "dhp",
            1,
            {{10, "radcl\\20200201_met"}, {63, "raing\\hourly.tb0"}, {65, "radcl\\hourly.r2c"}},
            " ERROR: event\\20200201.evt names radcl\\20200201_met as its "
            ":griddedrainfile, which the run writes as r2c frames: the name must be of "
            "the kind r2c (\".r2c\" after its name, in any case), or of the kind nc "
            "with :netcdfoutflg y in the first event file",
            false,
            kKindStop},
        // In the modes, slot 5's kind still chooses the reader and slot 10's the output form.
        NamedFilesCase{"HourlyModeWithoutSlot5",
                       "dhp",
                       2,
                       {{5, "dummy"}, {63, "raing\\hourly.tb0"}, {65, "radcl\\hourly.r2c"}},
                       " ERROR: event\\20200201.evt names no :pointprecip file, which mode dhp "
                       "needs"},
        NamedFilesCase{"DailyModeWithoutSlot10",
                       "ddp",
                       2,
                       {{10, "dummy"}, {64, "raing\\daily.tb0"}, {68, "radcl\\daily.r2c"}},
                       " ERROR: event\\20200201.evt names no :griddedrainfile file, which mode "
                       "ddp needs"}),
    [](const testing::TestParamInfo<NamedFilesCase>& info) {
        return std::string(info.param.name);
    });

// ---- whole runs ----

// An event that names no gauge file stops the run in its turn; the events before it keep their
// outputs whole, also the hourly output of mode dhp, which stays open from event to event.
TEST(NamedFilesRun, ALaterEventWithoutItsGaugeFileLeavesTheEarlierOutputsWhole) {
    driver_testing::BasinRun single;
    const auto whole = single.run("dhp");
    ASSERT_EQ(whole.status, 0) << whole.console;

    driver_testing::BasinRun basin;
    basin.list_further_events("event/event.evt", {"event\\20200201.evt"});
    basin.set_event_value("event/20200201.evt", ":pointprecip", "");
    const auto result = basin.run("dhp");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with(
        " ERROR: event\\20200201.evt names no :pointprecip file, which mode dhp needs\n"
        "Pluvex aborted: the event file names no file for a slot the run uses\n"))
        << result.console;
    // The second event stopped before its gauge input was chosen.
    EXPECT_EQ(result.console.rfind(" Passed L389"), result.console.find(" Passed L389"));
    const std::string hourly = basin.file("radcl/20200101_hly.r2c");
    const std::string expected = single.file("radcl/20200101_hly.r2c");
    ASSERT_NE(expected.find(":endHeader"), std::string::npos);
    EXPECT_EQ(hourly.substr(hourly.find(":endHeader")),
              expected.substr(expected.find(":endHeader")));
    EXPECT_TRUE(contains(basin.file("debug/pluvex_info.txt"), "Summary of rainfall:"));
}

} // namespace
