/*
 * Tests the gauge-input stage of the driver. That stage settles the disaggregation threshold from
 * the event value or a12, and picks input and output units and slots by run mode. It chooses a
 * reader by the file kind after the point, stops on wrong kinds, narr names and legacy files, and
 * limits netCDF output to daily data. It also checks station elevations against rlapse. StageRun
 * tests call single driver functions and capture the console. BasinRun tests run a whole basin on
 * fixture files and match the console text, often only its ending.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "driver/gauge_input.h"
#include "driver/stages.h"
#include "rt/text.h"
#include "support/case_names.h"
#include "support/free_form.h"

namespace {

using driver_testing::BasinRun;
using driver_testing::contains;
using driver_testing::contains_in_order;
using driver_testing::StageRun;
using testing_support::free_form;

// Opening of the legacy-file notice: a newline, 47 tildes, then the text that comes right before
// the file name. legacy_notice_rest holds the text after the name, through " Passed L474".
const std::string kLegacyNotice = "\n " + std::string(47, '~') +
                                  "\n"
                                  " The input file found is ";

std::string legacy_notice_rest() {
    return " Check if\n"
           " The first data line in the .rag file is the \n"
           " initial soil moisture at selected locations.\n"
           "\n"
           " This is no longer allowed as the initial soil\n"
           " moisture is now entered with the .psm and .gsm \n"
           " files.\n"
           "\n"
           " Please note also that the initial soil moisture\n"
           " is now required for each land cover class.\n"
           " Please create the .psm file and run HUMEX.exe\n"
           " " +
           std::string(47, '~') + "\n\n Passed L474\n";
}

// ---- the disaggregation threshold ----

struct ThresholdCase {
    const char* name;
    float disaggregate;
    const char* smrflg;
    float a12;
    float settled;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << c.name;
}

class Threshold : public testing::TestWithParam<ThresholdCase> {};

// The a12 fallback applies only to an event value of exactly 0 with smrflg "y". Every case here
// settles without printing anything. With "n", even -1 is kept.
TEST_P(Threshold, FallsBackToA12OnlyFor0WithSplitting) {
    const ThresholdCase& c = GetParam();
    StageRun run;
    run.at.disaggregate = c.disaggregate;
    rt::assign(run.at.smrflg, c.smrflg);
    run.at.a12 = c.a12;
    driver::settle_disaggregation_threshold(run.io, run.at);
    EXPECT_EQ(run.at.disaggregate, c.settled);
    EXPECT_EQ(run.console.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Threshold,
    testing::Values(ThresholdCase{"FallBack", 0.0f, "y", 2.5f, 2.5f},
                    ThresholdCase{"EventValueKept", 1.5f, "y", 2.5f, 1.5f},
                    ThresholdCase{"NoSplitting", 0.0f, "n", 0.0f, 0.0f},
                    ThresholdCase{"NoSplittingNegative", -1.0f, "n", 0.0f, -1.0f}),
    [](const testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

// Message used when the threshold is still 0 after the fallback. It differs from the below-zero
// message.
const std::string kZeroThresholdLines = " ERROR:\n"
                                        " disaggregation flag smrflg = `y`\n"
                                        " but a12 in the par file = 0.0\n"
                                        " Please set the a12 value or set smrflg = `n`\n"
                                        "\n"
                                        "PLUVEX aborted at 408\n";

// With a12 2.5 the event value -1 is kept and shown. With an event value of 0 the fallback takes
// a12 = -0.5, and that is shown. Both stop at 408.
TEST(Threshold, ANegativeThresholdWithSplittingStopsAt408) {
    for (const float a12 : {2.5f, -0.5f}) {
        StageRun run;
        run.at.disaggregate = a12 == 2.5f ? -1.0f : 0.0f; // the event's or the fallback's
        rt::assign(run.at.smrflg, "y");
        run.at.a12 = a12;
        const std::string stop =
            run.until_stop([&] { driver::settle_disaggregation_threshold(run.io, run.at); });
        EXPECT_EQ(stop, "PLUVEX aborted at 408");
        const float shown = a12 == 2.5f ? -1.0f : -0.5f;
        EXPECT_EQ(run.console.str(),
                  free_form("ERROR:") + free_form("disaggregation flag smrflg = `y`") +
                      free_form("but the disaggregation threshold is below 0.0:", shown) +
                      free_form("Please set a positive :disaggregate or a12 value or set "
                                "smrflg = `n`") +
                      "\nPLUVEX aborted at 408\n");
    }
}

TEST(Threshold, AZeroThresholdAfterTheFallbackStopsAt408) {
    StageRun run;
    run.at.disaggregate = 0.0f;
    rt::assign(run.at.smrflg, "y");
    run.at.a12 = 0.0f;
    const std::string stop =
        run.until_stop([&] { driver::settle_disaggregation_threshold(run.io, run.at); });
    EXPECT_EQ(stop, "PLUVEX aborted at 408");
    EXPECT_EQ(run.console.str(), kZeroThresholdLines);
}

class ZeroThreshold : public testing::TestWithParam<std::string> {};

// With smrflg "y" the parameter reader replaces an a12 of 0.0 by its default before the driver
// judges the threshold, so a whole run in any mode goes on instead of stopping at 408.
TEST_P(ZeroThreshold, TheParameterReaderDefaultKeepsTheRunGoingInEveryMode) {
    // In the par file, ":a12,0.200," (11 characters) is replaced by ":a12,0.0,". The console must
    // then announce the assumed 0.001 and must not stop.
    BasinRun basin;
    basin.set_event_value("event/event.evt", ":smrflg", "y");
    std::string par = basin.file("basin/creek_par.csv");
    par.replace(par.find(":a12,0.200,"), 11, ":a12,0.0,");
    basin.write("basin/creek_par.csv", par);
    const auto result = basin.run(GetParam());
    EXPECT_EQ(result.status, 0) << result.console;
    EXPECT_NE(result.console.find(" a12=0.001 assumed - matches previous results\n"),
              std::string::npos);
    EXPECT_EQ(result.console.find("PLUVEX aborted at 408"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Modes, ZeroThreshold, testing::Values("", "dhp"),
                         testing_support::PrintedCaseName());

// The same below-zero stop as above, seen through a whole run: it follows " Passed L389" and ends
// the console output.
TEST(GaugeInput, ANegativeEventThresholdWithSplittingStopsTheRun) {
    BasinRun basin;
    basin.set_event_value("event/event.evt", ":smrflg", "y");
    basin.set_event_value("event/event.evt", ":disaggregate", "-1.0");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with(
        " Passed L389\n ERROR:\n disaggregation flag smrflg = `y`\n" +
        free_form("but the disaggregation threshold is below 0.0:", -1.0f) +
        " Please set a positive :disaggregate or a12 value or set smrflg = `n`\n"
        "\n"
        "PLUVEX aborted at 408\n"))
        << result.console;
}

// ---- modes ----

struct ModeCase {
    std::string runmode;
    std::int32_t unit, slot, output_slot;
    bool no_disaggregation;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << "runmode '" << c.runmode << "'";
}

class Mode : public testing::TestWithParam<ModeCase> {};

// Only the exact lowercase "dhp" and "ddp" select their own unit, slot and output slot, and switch
// disaggregation off. "DHP", "dh ", "nul" and blanks all fall back to unit 35, slot 5 and output
// slot 10.
TEST_P(Mode, ChoosesTheInputAndOutputFiles) {
    const ModeCase& c = GetParam();
    const driver::ModeFiles& files = driver::mode_files(c.runmode);
    EXPECT_EQ(files.unit, c.unit);
    EXPECT_EQ(files.slot, c.slot);
    EXPECT_EQ(files.output_slot, c.output_slot);
    EXPECT_EQ(files.no_disaggregation, c.no_disaggregation);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Mode,
    testing::Values(ModeCase{"dhp", 293, 63, 65, true}, ModeCase{"ddp", 294, 64, 68, true},
                    ModeCase{"nul", 35, 5, 10, false}, ModeCase{"   ", 35, 5, 10, false},
                    ModeCase{"DHP", 35, 5, 10, false}, ModeCase{"dh ", 35, 5, 10, false}),
    testing_support::PrintedCaseName());

// Default mode: slot 5 names the station table, and its "tb0" kind picks the reader. The output
// name ends in _met.r2c.
TEST(GaugeInput, TheDefaultModeReadsTheStationTableOfSlot5) {
    BasinRun basin;
    basin.set_event_value("event/event.evt", ":smrflg", "y");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 0) << result.console;
    EXPECT_TRUE(contains(result.console, " Passed L389\n"
                                         " Passed L400\n"
                                         "\n"
                                         " filetype=tb0\n"
                                         " Passed L474\n"
                                         " Using input file   " +
                                             rt::fixed("raing\\20200101_rag.tb0", 40) +
                                             "\n"
                                             " Creating           " +
                                             rt::fixed("radcl\\20200101_met.r2c", 40) + "\n"))
        << result.console;
    // The station table's statistics show that it was read: both gauges, two days.
    EXPECT_TRUE(contains(basin.file("debug/pluvex_recl.txt"), "    1         2         2"));
    // The default fixture's stations draw no elevation warning.
    EXPECT_FALSE(contains(result.console, "One or more station elevations"));
}

// Mode dhp reads the file named by :pointhourlyprecip and creates an _hly.r2c output. The
// "filetype=" line still comes from the slot-5 name.
TEST(GaugeInput, ModeDhpReadsTheHourlyTableButTakesTheKindFromSlot5) {
    BasinRun basin;
    basin.set_event_value("event/event.evt", ":pointhourlyprecip", "raing\\20200201_rag.tb0");
    const auto result = basin.run("dhp");
    EXPECT_EQ(result.status, 0) << result.console;
    EXPECT_TRUE(contains(result.console, " filetype=tb0\n Passed L474\n"
                                         " Using input file   " +
                                             rt::fixed("raing\\20200201_rag.tb0", 40) +
                                             "\n"
                                             " Creating           " +
                                             rt::fixed("radcl\\20200101_hly.r2c", 40) + "\n"))
        << result.console;

    // A slot-5 name without a kind stops the run, whatever slot 63 names.
    basin.set_event_value("event/event.evt", ":pointprecip", "raing\\gauges");
    const auto stopped = basin.run("dhp");
    EXPECT_EQ(stopped.status, 1);
    EXPECT_TRUE(stopped.console.ends_with("Pluvex aborted @ 429\n")) << stopped.console;
}

// ---- the reader chosen by the kind ----

struct KindCase {
    const char* name;
    std::string pointprecip;
    std::string shown_kind;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongKind : public testing::TestWithParam<KindCase> {};

// The kind comparison is case sensitive: "TB0" is refused like "csv". The run announces its input
// and output files before stopping at 429. A name without a point shows a kind of three blanks.
TEST_P(WrongKind, StopsAt429) {
    const KindCase& c = GetParam();
    BasinRun basin;
    basin.set_event_value("event/event.evt", ":pointprecip", c.pointprecip);
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with(" filetype=" + c.shown_kind + "\n Passed L474\n" +
                                         " Using input file   " + rt::fixed(c.pointprecip, 40) +
                                         "\n Creating           " +
                                         rt::fixed("radcl\\20200101_met.r2c", 40) +
                                         "\n"
                                         "\n"
                                         " wrong file format found\n"
                                         " file extension =" +
                                         c.shown_kind +
                                         "\n"
                                         "\n"
                                         "Pluvex aborted @ 429\n"))
        << result.console;
}

INSTANTIATE_TEST_SUITE_P(Kinds, WrongKind,
                         testing::Values(KindCase{"Capitals", "raing\\20200101_rag.TB0", "TB0"},
                                         KindCase{"NoPoint", "raing\\gauges", "   "},
                                         KindCase{"Other", "raing\\gauges.csv", "csv"}),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

class NarrMarker : public testing::TestWithParam<std::string> {};

// A name under raing\narr goes to read_narr, which reads no gauges. The run then stops with the
// event number and the name.
TEST_P(NarrMarker, ReadsNoGaugesAndStops) {
    BasinRun basin;
    basin.set_event_value("event/event.evt", ":pointprecip", GetParam());
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with(" gone to read_narr\n"
                                         " ERROR:\n" +
                                         free_form("no gauge data were read for event", 1) +
                                         " from " + GetParam() +
                                         "\n"
                                         "Pluvex aborted: no gauge data for the event\n"))
        << result.console;
    // A marker with the legacy kind draws the legacy-file notice first.
    EXPECT_EQ(contains(result.console, kLegacyNotice), GetParam().ends_with(".rag"));
}

INSTANTIATE_TEST_SUITE_P(Names, NarrMarker,
                         testing::Values("raing\\narr\\narr380", "raing\\narr\\narr380_2020.rag"),
                         testing_support::PrintedCaseName());

// The "tb0" kind takes precedence over the narr marker. A copy of the fixture table under the narr
// name is read as an ordinary station table.
TEST(GaugeInput, TheNarrMarkerWithTheStationTableKindIsReadAsAStationTable) {
    BasinRun basin;
    std::filesystem::create_directories(basin.basin() / "raing" / "narr");
    std::filesystem::copy_file(basin.basin() / "raing" / "20200101_rag.tb0",
                               basin.basin() / "raing" / "narr" / "narr380.tb0");
    basin.set_event_value("event/event.evt", ":pointprecip", "raing\\narr\\narr380.tb0");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 0) << result.console;
    EXPECT_FALSE(contains(result.console, "gone to read_narr"));
}

// The legacy reader itself announces the model product and stops: the file holds no gauges.
TEST(GaugeInput, ALegacyFileOfAModelProductIsAnnouncedAndStopsInTheReader) {
    // The file holds a single product line. The console shows the legacy notice with the file name
    // before " Using input file". After that the run hands off to inprag_mo, returns empty and
    // aborts in rdrag.
    BasinRun basin;
    basin.write("raing/20200101.rag", "MOLOCH\n");
    basin.set_event_value("event/event.evt", ":pointprecip", "raing\\20200101.rag");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(contains_in_order(result.console,
                                  {" filetype=rag\n", kLegacyNotice + "raing\\20200101.rag",
                                   legacy_notice_rest(),
                                   " Using input file   " + rt::fixed("raing\\20200101.rag", 40)}))
        << result.console;
    EXPECT_TRUE(result.console.ends_with("  Going to special case inprag_mo\n"
                                         "  Back from inprag_mo  .... \n"
                                         " No gauge data read from raing\\20200101.rag\n"
                                         "program aborted in rdrag: no gauge data in this file\n"))
        << result.console;
}

// ---- netCDF output ----

TEST(GaugeInput, NetcdfOutputRefusesGaugeDataThatAreNotDaily) {
    // ":DeltaT                  24" (27 characters) becomes ":DeltaT                  1", making
    // the table hourly. netCDF output then refuses it and stops.
    BasinRun basin;
    basin.set_event_value("event/event.evt", ":netcdfoutflg", "y");
    basin.set_event_value("event/event.evt", ":griddedrainfile", "radcl\\20200101_met.nc");
    std::string table = basin.file("raing/20200101_rag.tb0");
    table.replace(table.find(":DeltaT                  24"), 27, ":DeltaT                  1");
    basin.write("raing/20200101_rag.tb0", table);
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with(
        " ERROR:\n" +
        free_form("netCDF output needs daily gauge data (deltat = 24), found deltat =", 1) +
        " raing\\20200101_rag.tb0\n"
        "Pluvex aborted: netCDF output needs deltat = 24\n"))
        << result.console;
}

// The daily fixture table passes the deltat check, and the run finishes with status 0. The output
// directory is created before the run.
TEST(GaugeInput, NetcdfOutputTakesDailyGaugeData) {
    BasinRun basin;
    std::filesystem::create_directory(basin.basin() / "radcl");
    basin.set_event_value("event/event.evt", ":netcdfoutflg", "y");
    basin.set_event_value("event/event.evt", ":griddedrainfile", "radcl\\20200101_met.nc");
    const auto result = basin.run();
    EXPECT_EQ(result.status, 0) << result.console;
}

// A netCDF run writes the default output in every mode: that is the file it announces.
TEST(GaugeInput, NetcdfOutputInModeDhpAnnouncesTheFileItWrites) {
    BasinRun basin;
    std::filesystem::create_directory(basin.basin() / "radcl");
    basin.set_event_value("event/event.evt", ":netcdfoutflg", "y");
    basin.set_event_value("event/event.evt", ":griddedrainfile", "radcl\\20200101_met.nc");
    basin.set_event_value("event/event.evt", ":pointhourlyprecip", "raing\\20200101_rag.tb0");
    const auto result = basin.run("dhp");
    EXPECT_EQ(result.status, 0) << result.console;
    EXPECT_TRUE(contains(result.console,
                         " Creating           " + rt::fixed("radcl\\20200101_met.nc", 40) + "\n"))
        << result.console;
    EXPECT_TRUE(std::filesystem::exists(basin.basin() / "radcl" / "20200101_met.nc"));
    EXPECT_FALSE(std::filesystem::exists(basin.basin() / "radcl" / "20200101_hly.r2c"));
}

// ---- station elevations ----

struct ElevationCase {
    const char* name;
    float rlapse;
    std::vector<float> elevations;
    bool warning;
    bool elevflg;
};

void PrintTo(const ElevationCase& c, std::ostream* os) {
    *os << c.name;
}

class StationElevations : public testing::TestWithParam<ElevationCase> {};

// STA_ELV gets one entry more than NG, set to 1000. In "AllAtOrBelow0" that entry would set
// elevflg if it were checked, so only the first NG stations count. A warning needs rlapse > 0 and
// an elevation <= 0. elevflg needs rlapse > 0 and an elevation > 0. NaN meets neither, and a zero
// or negative rlapse sets nothing.
TEST_P(StationElevations, SetTheReductionFlagAndWarnOfLowStations) {
    const ElevationCase& c = GetParam();
    StageRun run;
    run.at.rlapse = c.rlapse;
    run.d.NG = static_cast<std::int32_t>(c.elevations.size());
    ASSERT_TRUE(run.at.STA_ELV.allocate(run.d.NG + 1)); // one more than the event's gauges
    for (std::size_t n = 0; n < c.elevations.size(); ++n)
        run.at.STA_ELV(static_cast<std::int64_t>(n + 1)) = c.elevations[n];
    run.at.STA_ELV(run.d.NG + 1) = 1000.0f;
    driver::check_station_elevations(run.io, run.at, run.d);
    EXPECT_EQ(run.d.elevflg, c.elevflg);
    const std::string warning = " WARNING:\n"
                                " One or more station elevations <= 0.0 were found\n"
                                " while the rlapse .ne. 0.0\n"
                                " OK if no data for the station(s)\n"
                                " " +
                                std::string(32, '-') + "\n";
    EXPECT_EQ(run.console.str(), c.warning ? warning : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StationElevations,
    testing::Values(ElevationCase{"MissingAndHigh", 0.002f, {-999.0f, 250.0f}, true, true},
                    ElevationCase{"AllAtOrBelow0", 0.002f, {0.0f, -999.0f}, true, false},
                    ElevationCase{"AllAbove0", 0.002f, {245.0f, 212.5f}, false, true},
                    ElevationCase{"NotANumber", 0.002f, {std::nanf(""), 10.0f}, false, true},
                    ElevationCase{"NoLapse", 0.0f, {-999.0f, 250.0f}, false, false},
                    ElevationCase{"NegativeLapse", -0.002f, {-999.0f, 250.0f}, false, false}),
    [](const testing::TestParamInfo<ElevationCase>& info) { return std::string(info.param.name); });

// Only the second event's table is edited. "245.0      212.5" becomes "-5.0       0.0  ", both 16
// characters, so the columns stay aligned.
TEST(GaugeInput, StationElevationsAreCheckedAtEveryEvent) {
    BasinRun basin;
    basin.list_further_events("event/event.evt", {"event\\20200201.evt"});
    std::string table = basin.file("raing/20200201_rag.tb0");
    table.replace(table.find("245.0      212.5"), 16, "-5.0       0.0  ");
    basin.write("raing/20200201_rag.tb0", table);
    const auto result = basin.run();
    EXPECT_EQ(result.status, 0) << result.console;
    // Event 1 has high stations and no warning; event 2 warns.
    EXPECT_TRUE(contains_in_order(
        result.console, {" event # 2 of 2\n", " Passed L389\n", " One or more station elevations"}))
        << result.console;
    // Nothing before the header of event 2 may carry the warning, so event 1 is checked on its
    // own.
    EXPECT_FALSE(contains(result.console.substr(0, result.console.find(" event # 2 of 2")),
                          "One or more station elevations"));
}

// elevflg is set true beforehand, then the ".csv" kind stops selection at 429. By that point
// elevflg is already false, NG is 2, and the default mode's unit 35 and slot 5 are in place.
TEST(GaugeInput, TheReductionFlagStartsFalseAtEveryEvent) {
    StageRun run;
    run.d.elevflg = true;
    rt::assign(run.at.smrflg, "n");
    rt::assign(run.at.FLN(5), "raing\\gauges.csv");
    const std::string stop =
        run.until_stop([&] { driver::select_gauge_input(run.io, run.at, run.d); });
    EXPECT_EQ(stop, "Pluvex aborted @ 429");
    EXPECT_FALSE(run.d.elevflg);
    EXPECT_EQ(run.d.NG, 2);
    EXPECT_EQ(run.d.UN, 35);
    EXPECT_EQ(run.d.FN, 5);
}

} // namespace
