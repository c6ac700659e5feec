#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "config/event_test_support.h"
#include "rt/text.h"
#include "support/case_names.h"

namespace {

using config_testing::contains;
using config_testing::EventRun;
using testing_support::write_file;

bool matches(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

// Reads `first` as event 1 and `second` as event 2.
struct TwoEvents : EventRun {
    void read_both(const std::string& first, const std::string& second) {
        read_text("event.evt", first, 1);
        read_text("e2.evt", second, 2);
    }
};

// ---- precipitation, snow and temperature factors ----

struct ScaleCase {
    const char* first;  // lines of the first event file
    const char* second; // lines of the second
    float scale1;
    float scale2;
};

TEST(EventRules, PrecipitationScale) {
    const ScaleCase cases[] = {
        // Without a run-wide factor event 1 uses 1.0, later events their own.
        {":eventprecipscalefactor 0.7\n", ":eventprecipscalefactor 0.5\n", 1.0f, 0.5f},
        // A run-wide factor from 1.0 to below 2.0 lets every event use its own.
        {":precipscalefactor 1.5\n:eventprecipscalefactor 0.7\n", ":eventprecipscalefactor 0.5\n",
         0.7f, 0.5f},
        {":precipscalefactor 1.0\n:eventprecipscalefactor 0.7\n", ":eventprecipscalefactor 0.5\n",
         0.7f, 0.5f},
        // Any other positive run-wide factor binds every event.
        {":precipscalefactor 2.5\n:eventprecipscalefactor 0.7\n", ":eventprecipscalefactor 0.5\n",
         2.5f, 2.5f},
        {":precipscalefactor 0.8\n:eventprecipscalefactor 0.7\n", ":eventprecipscalefactor 0.5\n",
         0.8f, 0.8f},
        // A negative one makes event 1 use 1.0 and the others their own.
        {":precipscalefactor -3\n:eventprecipscalefactor 0.7\n", ":eventprecipscalefactor 0.5\n",
         1.0f, 0.5f},
        // Factors too small to be meant become 1.0.
        {":precipscalefactor 1.2\n:eventprecipscalefactor 0.000001\n",
         ":eventprecipscalefactor 0\n", 1.0f, 1.0f},
    };
    for (const ScaleCase& c : cases) {
        TwoEvents run;
        run.read_text("event.evt", c.first, 1);
        EXPECT_EQ(run.scale, c.scale1) << c.first;
        run.read_text("e2.evt", c.second, 2);
        EXPECT_EQ(run.scale, c.scale2) << c.first << c.second;
    }
}

TEST(EventRules, TheFirstEventsSnowScaleOverridesLaterOnesAfterAPause) {
    TwoEvents run;
    run.read_both(":snowscalefactor 1.2\n", ":eventsnowscalefactor 0.8\n");
    EXPECT_EQ(run.at.eventSnowScaleFactor, 1.2f);
    const std::string console = run.console.str();
    EXPECT_TRUE(contains(console, " Warning\n"
                                  " :eventsnowscalefactor will be ignored\n"
                                  " To use this factor, :snowscalefactor must be 0.0\n"
                                  " :snowscalefactor will be used if you proceed\n"
                                  "hit enter to continue - @ 1192; Ctrl C to abort\n"));
    const std::string log = run.warnings_log();
    EXPECT_TRUE(matches(log, " Info: snow precip scaled by\\s*1\\.2"));
    EXPECT_TRUE(contains(log, " Info: as set in evt #1 :snowscalefactor\n"
                              " Info: this will over write :eventsnowscalefacto\n"));
}

TEST(EventRules, AnEventSnowScaleIsUsedWhenTheFirstEventGivesNone) {
    TwoEvents run;
    run.read_both(":snowscalefactor 0\n", ":eventsnowscalefactor 0.8\n");
    EXPECT_EQ(run.at.eventSnowScaleFactor, 0.8f);
    EXPECT_FALSE(contains(run.console.str(), "hit enter"));
}

TEST(EventRules, TemperatureOffsets) {
    EventRun run;
    run.read_text("event.evt", ":tempscalefactor 2.0\n", 1);
    EXPECT_EQ(run.at.eventTempScaleFactor, 2.0f);
    run.read_text("e2.evt", ":eventtempscalefactor 0.005\n", 2);
    EXPECT_EQ(run.at.eventTempScaleFactor, 2.0f);
    run.read_text("e3.evt", ":eventtempscalefactor -1.5\n", 3);
    EXPECT_EQ(run.at.eventTempScaleFactor, -1.5f);
    const std::string log = run.warnings_log();
    EXPECT_TRUE(matches(log, " Info: all temps modified by\\s*2\\.0*\n"));
    EXPECT_TRUE(matches(log, " Info: temps for event #\\s*3\\s*changed by\\s*-1\\.50*\n"));
}

TEST(EventRules, AnOffsetOfOneHundredthCountsAsNone) {
    EventRun run;
    run.read_text("event.evt", ":tempscalefactor 0.01\n", 1);
    EXPECT_EQ(run.at.saved_temp_offset, 0.0f);
    run.read_text("e2.evt", ":eventtempscalefactor 0.01\n", 2);
    EXPECT_EQ(run.at.eventTempScaleFactor, 0.0f);
    EXPECT_FALSE(contains(run.warnings_log(), "temps"));
}

// Hours of data drop their fractions; hours beyond the integer range stop the run.
struct HoursCase {
    const char* line;
    std::int32_t nhr, nhf;
    const char* stop;
};

void PrintTo(const HoursCase& c, std::ostream* os) {
    const std::string line = c.line;
    *os << line.substr(0, line.find('\n'));
}

class HoursOfData : public ::testing::TestWithParam<HoursCase> {};

TEST_P(HoursOfData, AreWholeHoursWithinTheIntegerRange) {
    const HoursCase& c = GetParam();
    EventRun run;
    write_file("event.evt", c.line);
    EXPECT_EQ(run.read_until_stop("event.evt"), c.stop);
    if (std::string(c.stop).empty()) {
        EXPECT_EQ(run.nhr, c.nhr);
        EXPECT_EQ(run.nhf, c.nhf);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EventRules, HoursOfData,
    ::testing::Values(
        HoursCase{":hoursraindata 47.9\n:hoursflowdata -0.5\n", 47, 0, ""},
        HoursCase{":hoursraindata 2147483520\n", 2147483520, 0, ""},
        HoursCase{
            ":hoursraindata 3e9\n", 0, 0,
            "Error in event file event.evt: :hoursRainData 3000000000 is beyond the hours that "
            "can be counted"},
        HoursCase{":hoursflowdata -3e38\n", 0, 0,
                  "Error in event file event.evt: :hoursFlowData -3e+38 is beyond the hours that "
                  "can be counted"},
        // Beyond the largest float a value cannot be read at all.
        HoursCase{":hoursflowdata -1e39\n", 0, 0,
                  "Error reading the text \"-1e39\" (line 1 of event.evt): item 1 \"-1e39\" "
                  "cannot be read"}),
    testing_support::PrintedCaseName());

// ---- flags kept from the first event ----

TEST(EventRules, LaterEventsTakeTheFirstEventsFlags) {
    EventRun run;
    run.copy_fixture("three_events");
    run.read("event/event.evt", 1);
    toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.sedflg, "y");
    EXPECT_EQ(at.wetflg, "y");
    EXPECT_EQ(at.ensimflg, "y");
    EXPECT_EQ(at.ntrlflg, "y");
    EXPECT_EQ(at.deltat_report, 3);

    run.read(run.at.EVENT_FLN(2), 2);
    EXPECT_EQ(at.snwflg, "y");
    EXPECT_EQ(at.sedflg, "y");
    EXPECT_EQ(at.wetflg, "y");
    EXPECT_EQ(at.ensimflg, "y");
    EXPECT_EQ(at.ntrlflg, "y");
    EXPECT_EQ(at.netcdfoutflg, "y");
    EXPECT_EQ(at.deltat_report, 3);
    EXPECT_EQ(at.year1, 2021);
    EXPECT_EQ(at.mo1, 5);
    EXPECT_EQ(at.first_event_month, 4);
    EXPECT_EQ(at.FLN(5), rt::fixed("raing/e2.tb0", 256));
    EXPECT_EQ(run.nhr, 36);
    EXPECT_EQ(run.scale, 2.5f);
    EXPECT_EQ(at.eventSnowScaleFactor, 1.2f);
    EXPECT_EQ(at.eventTempScaleFactor, 2.0f);

    run.read(run.at.EVENT_FLN(3), 3);
    EXPECT_EQ(at.snwflg, "y");
    EXPECT_EQ(at.mo1, 6);
    EXPECT_EQ(at.eventTempScaleFactor, -1.5f);
    EXPECT_EQ(at.FLN(10), rt::fixed("radcl/e3.r2c", 256));
}

TEST(EventRules, TheValueAInALaterFileMeansNothingSpecial) {
    TwoEvents run;
    run.read_both(":grdflg n\n:ntrlflg n\n", ":grdflg a\n:ntrlflg A\n");
    EXPECT_EQ(run.at.grdflg, "a");
    EXPECT_EQ(run.at.ntrlflg, "a");
}

TEST(EventRules, TheValueAInTheFirstFileMeansYesForEveryEvent) {
    TwoEvents run;
    run.read_both(":grdflg A\n:smrflg a\n:ntrlflg A\n", ":grdflg n\n:smrflg n\n:ntrlflg n\n");
    EXPECT_EQ(run.at.grdflg, "y");
    EXPECT_EQ(run.at.smrflg, "y");
    EXPECT_EQ(run.at.ntrlflg, "y");
}

TEST(EventRules, AnOptimisationSwitchClearsTracerFlagsOnlyUntilTheRestore) {
    TwoEvents run;
    run.read_text("event.evt", ":trcflg y\n:frcflg y\n", 1);
    run.at.numa = 1;
    run.read_text("e2.evt", ":trcflg n\n", 2);
    EXPECT_EQ(run.at.trcflg, "y");
    EXPECT_EQ(run.at.frcflg, "y");
    const std::string info = run.info_log();
    EXPECT_EQ(info.find("Input files"), info.rfind("Input files"));
}

TEST(EventRules, ANonNoFlagForcesTheReportingIntervalForTheRun) {
    const std::string warning = " Warning: deltat_report set to 24\n"
                                " Warning: because nbsflg = y\n";
    for (const char* flag : {"y", "Y", "YES", "x"}) {
        SCOPED_TRACE(flag);
        TwoEvents run;
        run.read_both(std::string(":nbsflg ") + flag + "\n:deltat_report 6\n",
                      ":deltat_report 2\n");
        EXPECT_EQ(run.at.deltat_report, 24);
        EXPECT_TRUE(contains(run.console.str(), warning));
        EXPECT_TRUE(contains(run.warnings_log(), warning));
    }
    // "N" is "n" as any flag's letter is in either case: the interval stays as written.
    for (const char* flag : {"n", "N", "No"}) {
        SCOPED_TRACE(flag);
        TwoEvents run;
        run.read_both(std::string(":nbsflg ") + flag + "\n:deltat_report 6\n",
                      ":deltat_report 2\n");
        EXPECT_EQ(run.at.nbsflg, "n");
        EXPECT_EQ(run.at.deltat_report, 6);
        EXPECT_FALSE(contains(run.console.str(), "nbsflg"));
        EXPECT_FALSE(contains(run.warnings_log(), "nbsflg"));
    }
}

TEST(EventRules, ResumeIsDroppedAfterTheFirstEvent) {
    TwoEvents run;
    run.read_text("event.evt", ":year 2021\n", 1);
    EXPECT_FALSE(contains(run.console.str(), "resumflg"));
    run.read_text("e2.evt", ":year 2021\n", 2);
    EXPECT_EQ(run.at.resumflg, "n");
    const std::string lines = " WARNING:\n"
                              " resumflg =" +
                              std::string(1, '\0') +
                              "\n"
                              " Carrying on with the model values\n"
                              " resumflg set to `n` & resume files ignored \n"
                              "\n";
    EXPECT_TRUE(contains(run.console.str(), lines));
    EXPECT_TRUE(contains(run.warnings_log(), lines));
}

// ---- flags in any case ----

using AT = toolkit::AreaTalveros;

struct NamedFlag {
    NamedFlag(const char* n, std::string AT::*f) : name(n), flag(f) {}
    const char* name;
    std::string AT::*flag;
};

#define NAMED(name) NamedFlag(#name, &AT::name)
// Every flag the run keeps, in the order of the event record.
const NamedFlag kEveryFlag[] = {
    NAMED(snwflg),   NAMED(sedflg),       NAMED(vapflg),    NAMED(smrflg),       NAMED(resinflg),
    NAMED(tbcflg),   NAMED(resumflg),     NAMED(contflg),   NAMED(routeflg),     NAMED(crseflg),
    NAMED(ensimflg), NAMED(picflg),       NAMED(wetflg),    NAMED(modelflg),     NAMED(shdflg),
    NAMED(trcflg),   NAMED(frcflg),       NAMED(initflg),   NAMED(grdflg),       NAMED(ntrlflg),
    NAMED(nudgeflg), NAMED(flowresetflg), NAMED(divertflg), NAMED(pafflg),       NAMED(fliflg),
    NAMED(lakeflg),  NAMED(iceflg),       NAMED(icerivflg), NAMED(icelakeflg),   NAMED(tb0flg),
    NAMED(xmlflg),   NAMED(nbsflg),       NAMED(fewsflg),   NAMED(netcdfoutflg),
};
#undef NAMED

// A flag's letter counts in either case, and a word by its first letter, for every flag: in the
// first event, where some flags bind the whole run, and in a later one.
TEST(EventRules, EveryFlagCountsItsLetterInEitherCaseInEveryEvent) {
    const std::pair<const char*, const char*> values[] = {
        {"Y", "y"}, {"YES", "y"}, {"Yes", "y"}, {"y", "y"},
        {"N", "n"}, {"No", "n"},  {"NO", "n"},  {"n", "n"},
    };
    for (const NamedFlag& f : kEveryFlag) {
        for (const auto& [value, letter] : values) {
            SCOPED_TRACE(std::string(f.name) + " " + value);
            const std::string line = std::string(":") + f.name + " " + value + "\n";
            TwoEvents run;
            run.read_text("event.evt", ":modelflg n\n" + line, 1);
            EXPECT_EQ(run.at.*(f.flag), letter);
            run.read_text("e2.evt", ":modelflg n\n" + line, 2);
            // Resume files belong to the start of a run: any other letter drops them.
            EXPECT_EQ(run.at.*(f.flag), f.flag == &AT::resumflg ? "n" : letter);
        }
    }
}

// A later event file's own letter in capitals counts as the lower-case one, where the later file
// decides.
TEST(EventRules, ALaterFilesCapitalLetterCountsAsItsLowerCaseOne) {
    TwoEvents run;
    run.read_both(":modelflg n\n:smrflg n\n:vapflg y\n:initflg n\n",
                  ":modelflg n\n:smrflg Y\n:vapflg N\n:initflg N\n");
    EXPECT_EQ(run.at.smrflg, "y");
    EXPECT_EQ(run.at.vapflg, "n");
    EXPECT_EQ(run.at.initflg, "n");
}

TEST(EventRules, EveryLetterOfAFlagCountsInEitherCase) {
    const struct {
        const char* line;
        std::string AT::*flag;
        const char* letter;
    } cases[] = {
        {":vapflg T", &AT::vapflg, "t"},       {":smrflg T", &AT::smrflg, "t"},
        {":smrflg D", &AT::smrflg, "d"},       {":resumflg S", &AT::resumflg, "s"},
        {":resumflg D", &AT::resumflg, "d"},   {":initflg Y", &AT::initflg, "y"},
        {":divertflg N", &AT::divertflg, "n"}, {":modelflg R", &AT::modelflg, "r"},
    };
    for (const auto& c : cases) {
        EventRun run;
        run.read_text("event.evt", std::string(":modelflg n\n") + c.line + "\n", 1);
        EXPECT_EQ(run.at.*(c.flag), c.letter) << c.line;
    }
    // A quoted blank is no letter: it stops the run rather than read as "n".
    EventRun run;
    write_file("event.evt", ":modelflg n\n:vapflg \"' '\"\n");
    EXPECT_EQ(run.read_until_stop("event.evt"),
              "Error reading event.evt, line 2: the value \"' '\" of :vapflg does not begin with a "
              "letter; a flag is a letter, such as y or n");
}

TEST(EventRules, TheFirstEventsModelFlagIsKeptInLowerCase) {
    const std::pair<const char*, const char*> cases[] = {{"R", "r"}, {"I", "i"}, {"D", "d"},
                                                         {"N", "n"}, {"Y", "y"}, {"L", "l"}};
    for (const auto& [letter, folded] : cases) {
        EventRun run;
        run.read_text("event.evt", std::string(":modelflg ") + letter + "\n", 1);
        EXPECT_EQ(run.state.first.modelflg, folded) << letter;
        EXPECT_EQ(run.at.modelflg, folded) << letter;
    }
}

// ---- the two refusals and the ice flags ----

TEST(EventRules, InitialisingStatesConflictsWithAModelFlag) {
    const std::string lines = " In the event file: initflg can not be `y`\n"
                              " if the modelflg = not `n`\n"
                              " i.e. if the modelflg = `i`, `r` or `l`\n"
                              "\n"
                              "Program aborted in rdevt @ 257\n";
    {
        // A first file without a model flag leaves it unset, which is not "n".
        EventRun run;
        write_file("event.evt", ":initflg y\n");
        EXPECT_EQ(run.read_until_stop("event.evt"), "Program aborted in rdevt @ 257");
        EXPECT_TRUE(contains(run.console.str(), lines));
    }
    {
        // Tested at every event with the event's own initflg.
        EventRun run;
        run.read_text("event.evt", ":modelflg r\n:initflg n\n", 1);
        write_file("e2.evt", ":modelflg n\n:initflg y\n");
        EXPECT_EQ(run.read_until_stop("e2.evt", 2), "Program aborted in rdevt @ 257");
    }
    {
        // Either letter in either case.
        EventRun run;
        write_file("event.evt", ":modelflg R\n:initflg Y\n");
        EXPECT_EQ(run.read_until_stop("event.evt"), "Program aborted in rdevt @ 257");
    }
    {
        EventRun run;
        run.read_text("event.evt", ":modelflg N\n:initflg y\n", 1);
        EXPECT_EQ(run.at.initflg, "y");
    }
}

TEST(EventRules, RoutingConflictsWithAModelFlagInTheFirstEvent) {
    const std::string lines = "\n"
                              "  You can not have the routeflg = y AND\n"
                              "  the modelflg = r, i or l \n"
                              "\n"
                              "  Please pick one or the other as \"n\"\n"
                              "    and try again. Sorry.\n"
                              "\n"
                              " Program aborted in rdevt @ 198\n";
    for (const char* file :
         {":routeflg y\n", ":routeflg Y\n:modelflg R\n", ":routeflg y\n:modelflg r\n"}) {
        EventRun run;
        write_file("event.evt", file);
        EXPECT_EQ(run.read_until_stop("event.evt"), " Program aborted in rdevt @ 198") << file;
        EXPECT_TRUE(contains(run.console.str(), lines)) << file;
    }
    for (const char* file : {":routeflg y\n:modelflg n\n", ":routeflg Y\n:modelflg N\n"}) {
        EventRun run;
        run.read_text("event.evt", file, 1);
        EXPECT_EQ(run.at.routeflg, "y") << file;
        EXPECT_EQ(run.at.modelflg, "n") << file;
    }
}

TEST(EventRules, IceFlags) {
    struct Case {
        const char* file;
        const char* iceflg;
        const char* icerivflg;
    };
    const Case cases[] = {
        {":modelflg n\n:icerivflg y\n", "y", "y"},
        {":modelflg n\n:iceflg y\n", "y", "y"},
        {":modelflg n\n:iceflg Y\n", "y", "y"},
        {":modelflg n\n", "n", "n"},
        {":modelflg r\n:iceflg y\n:icerivflg y\n", "n", "n"},
        {":iceflg y\n", "n", "n"},
    };
    for (const Case& c : cases) {
        EventRun run;
        run.read_text("event.evt", c.file, 1);
        EXPECT_EQ(run.at.iceflg, c.iceflg) << c.file;
        EXPECT_EQ(run.at.icerivflg, c.icerivflg) << c.file;
    }
}

// ---- daily differences ----

TEST(EventRules, DailyDifferencesOfTheFirstEventAreNeededByEveryEvent) {
    EventRun run;
    write_file("diff.r2c", "");
    run.read_text("event.evt", ":climatenormalsdiff diff.r2c\n", 1);
    run.read_text("e2.evt", ":climatenormalsdiff diff.r2c\n", 2);
    write_file("e3.evt", ":year 2021\n");
    EXPECT_EQ(run.read_until_stop("e3.evt", 3), "Program aborted in read_evt @ L727");
    EXPECT_TRUE(contains(run.console.str(),
                         "\n daily differences found for previous event(s) but\n"
                         " no this one. Not a good idea so program terminated\n"));
}

TEST(EventRules, AFileNamedDummyStandsForUnnamedDailyDifferences) {
    EventRun run;
    write_file("dummy", "");
    run.read_text("event.evt", ":year 2021\n", 1);
    run.read_text("e2.evt", ":year 2021\n", 2);
    std::filesystem::remove("dummy");
    write_file("e3.evt", ":year 2021\n");
    EXPECT_EQ(run.read_until_stop("e3.evt", 3), "Program aborted in read_evt @ L727");
}

TEST(EventRules, NoDailyDifferencesAtTheFirstEventBindNothing) {
    EventRun run;
    run.read_text("event.evt", ":year 2021\n", 1);
    write_file("diff.r2c", "");
    run.read_text("e2.evt", ":climatenormalsdiff diff.r2c\n", 2);
    std::filesystem::remove("diff.r2c");
    run.read_text("e3.evt", ":climatenormalsdiff diff.r2c\n", 3);
    EXPECT_EQ(run.at.FLN(60), rt::fixed("diff.r2c", 256));
}

// ---- echoes ----

TEST(EventRules, EchoesAtEchoLevelOne) {
    EventRun run;
    run.read_text("event.evt", ":year 2021\n", 1);
    run.at.iopt = 1;
    run.read_text("e2.evt",
                  ":year 2021\n:month 5\n:day 2\n:sedflg Y\n:flowresetflg y\n"
                  ":icelakeflg n\n:intsoilmoisture 0.25\n:pointprecip raing\\e2.tb0\n",
                  2);
    const std::string info = run.info_log();
    EXPECT_TRUE(
        contains(info, " " + std::string(35, '~') + "\n data as read from the event file:\n"));
    EXPECT_TRUE(contains(info, " flags as read from the event file:\n"));
    EXPECT_TRUE(contains(info, " event%sedflg   Y\n"));
    EXPECT_TRUE(contains(info, " event%flowresetflg y\n"));
    EXPECT_TRUE(contains(info, " event%icelakeflg   n\n"));
    EXPECT_TRUE(contains(info, "     file #    file name (fln(#)\n"));
    EXPECT_TRUE(matches(info, " +5 ?raing\\\\e2\\.tb0 {48}\n"));
    EXPECT_TRUE(contains(info, " flags and data as used in the model\n"
                               " Some data/flags from evt 1 are used\n"
                               " #                       \n"));
    // The first event gave no sedflg, and its copy is what the run uses.
    EXPECT_TRUE(contains(info, " " + rt::fixed(":sedflg", 24) + std::string(1, '\0') + "\n"));
    EXPECT_TRUE(contains(info, " " + rt::fixed(":esimflg", 24) + std::string(1, '\0') + "\n"));
    EXPECT_TRUE(contains(info, " " + rt::fixed(":routeflg", 23) + std::string(1, '\0') + "\n"));
    EXPECT_TRUE(contains(info, " " + rt::fixed(":flowresetflg", 22) + "y\n"));
    EXPECT_TRUE(matches(info, " :intSoilMoisture   ( *0\\.250* *){5}\n"));
    EXPECT_TRUE(matches(info, " :deltat_report       *1\n"));
    // The information log gets the input-file note at every event of a normal run.
    EXPECT_TRUE(contains(info, "  Input files from event.evt\n"));
    EXPECT_TRUE(contains(run.trace_log(), "2021/ 5/ 2\n"));
}

TEST(EventRules, TheRecordEchoLabelsEveryFlagInOrder) {
    EventRun run;
    run.at.iopt = 1;
    run.read_text("event.evt", ":modelflg n\n", 1);
    // Each label is "event%" and the flag's name in 15 characters, except five wider ones.
    const std::string labels = " event%snwflg   \n"
                               " event%sedflg   \n"
                               " event%vapflg   \n"
                               " event%smrflg   \n"
                               " event%resinflg \n"
                               " event%tbcflg   \n"
                               " event%resumflg \n"
                               " event%contflg  \n"
                               " event%routeflg \n"
                               " event%crseflg  \n"
                               " event%ensimflg \n"
                               " event%picflg   \n"
                               " event%wetflg   \n"
                               " event%modelflg n\n"
                               " event%shdflg   \n"
                               " event%trcflg   \n"
                               " event%frcflg   \n"
                               " event%initflg  \n"
                               " event%grdflg   \n"
                               " event%ntrlflg  \n"
                               " event%nudgeflg \n"
                               " event%flowresetflg \n"
                               " event%resetflg \n"
                               " event%hdrflg   \n"
                               " event%divertflg\n"
                               " event%pafflg   \n"
                               " event%fliflg   n\n"
                               " event%lakeflg   n\n"
                               " event%iceflg   n\n"
                               " event%icerivflg   n\n"
                               " event%icelakeflg   n\n"
                               " event%tb0flg   n\n"
                               " event%xmlflg   n\n"
                               " event%nbsflg   n\n"
                               " event%fewsflg   n\n";
    // Flags that nothing has set hold the zero character; drop it to compare the labels.
    std::string info = run.info_log();
    std::erase(info, '\0');
    EXPECT_TRUE(contains(info, " flags as read from the event file:\n" + labels)) << info;
}

// The record's echo shows the letters as the file writes them; the flags in force are in lower
// case.
TEST(EventRules, TheEchoShowsTheFlagsInForceInLowerCase) {
    EventRun run;
    run.at.iopt = 1; // as if the parameter file had been read already
    run.read_text("event.evt", ":modelflg n\n:sedflg Y\n:initflg Y\n:divertflg N\n", 1);
    EXPECT_EQ(run.at.sedflg, "y");
    const std::string info = run.info_log();
    EXPECT_TRUE(contains(info, " event%sedflg   Y\n"));
    EXPECT_TRUE(contains(info, " event%initflg  Y\n"));
    EXPECT_TRUE(contains(info, " " + rt::fixed(":sedflg", 24) + "y\n"));
    EXPECT_TRUE(contains(info, " " + rt::fixed(":initflg", 24) + "y\n"));
    EXPECT_TRUE(contains(info, " " + rt::fixed(":divertflg", 24) + "n\n"));
}

// Slots that no event file named show as blanks in the echo of the file names, as in the file
// table: never a NUL byte.
TEST(EventRules, TheFileNameEchoShowsUnnamedSlotsAsBlanks) {
    EventRun run;
    run.at.iopt = 1;
    run.read_text("event.evt", ":pointhourlyprecip raing\\hourly.tb0\n", 1);
    const std::string info = run.info_log();
    const std::size_t from = info.find("    file #    file name (fln(#)");
    const std::size_t to = info.find(" Input files from event.evt", from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    const std::string echo = info.substr(from, to - from);
    EXPECT_EQ(echo.find('\0'), std::string::npos) << echo;
    EXPECT_TRUE(contains(echo, rt::fixed("raing\\hourly.tb0", 60) + "\n")) << echo;
    EXPECT_TRUE(contains(echo, std::string(60, ' ') + "\n")) << echo;
    EXPECT_EQ(run.at.FLN(64), std::string(256, ' '));
    EXPECT_EQ(run.at.FLTYPE(64), "   ");
}

} // namespace
