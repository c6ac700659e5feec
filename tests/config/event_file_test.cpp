#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "config/event_test_support.h"
#include "rt/text.h"

namespace {

using config_testing::contains;
using config_testing::EventRun;
using testing_support::write_file;

std::string trimmed(const std::string& s) {
    return std::string(rt::trimmed(s));
}

bool matches(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

// ---- one event ----

struct OneEvent : EventRun {
    OneEvent() {
        copy_fixture("one_event");
        read("event/event.evt");
    }
};

TEST(EventFileReader, ReadsOneEventIntoTheRun) {
    OneEvent run;
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.year1, 2021);
    EXPECT_EQ(at.mo1, 4);
    EXPECT_EQ(at.day1, 1);
    EXPECT_EQ(at.hour1, 6);
    EXPECT_EQ(at.first_event_month, 4);
    EXPECT_EQ(at.disaggregate, 0.5f);
    EXPECT_EQ(at.deltat_report, 1);
    EXPECT_EQ(at.ni, 1);
    EXPECT_FALSE(at.EVENT_FLN.allocated());

    EXPECT_EQ(run.conv, 1.0f);
    EXPECT_EQ(run.scale, 1.0f);
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(run.smc(i), 0.25f);
    // Hours drop their fractions.
    EXPECT_EQ(run.nhr, 47);
    EXPECT_EQ(run.nhf, 0);

    EXPECT_EQ(at.smrflg, "y");
    EXPECT_EQ(at.snwflg, "n");
    EXPECT_EQ(at.netcdfoutflg, "n");
    EXPECT_EQ(at.fliflg, "n");
    EXPECT_EQ(at.lakeflg, "n");
    EXPECT_EQ(run.state.event.writestr, "n");
}

TEST(EventFileReader, FillsTheFileTableAndItsKinds) {
    OneEvent run;
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.FLN(1), rt::fixed("basin\\lake_shd.r2c", 256));
    EXPECT_EQ(at.FLN(2), rt::fixed("basin/lake_par.csv", 256));
    EXPECT_EQ(at.FLN(3), rt::fixed("basin\\lake.pdl", 256));
    EXPECT_EQ(at.FLN(5), rt::fixed("raing/20210401_rag.tb0", 256));
    EXPECT_EQ(at.FLN(10), rt::fixed("radcl\\20210401_met.r2c", 256));
    EXPECT_EQ(at.FLN(65), rt::fixed("radcl/hourly.r2c", 256));
    EXPECT_EQ(at.FLTYPE(1), "r2c");
    EXPECT_EQ(at.FLTYPE(2), "csv");
    EXPECT_EQ(at.FLTYPE(5), "tb0");
    EXPECT_EQ(at.FLTYPE(65), "r2c");
    // Slots the file leaves out are "dummy" up to 60; later ones keep what no file has set,
    // blanks: no NUL byte of an unnamed slot can reach a message or a file name.
    EXPECT_EQ(at.FLN(6), rt::fixed("dummy", 256));
    EXPECT_EQ(at.FLTYPE(6), "   ");
    EXPECT_EQ(at.FLN(62), std::string(256, ' '));
    EXPECT_EQ(at.FLTYPE(62), "   ");
    // Slots outside the event file's range are not touched.
    EXPECT_EQ(at.FLN(61), std::string(256, ' '));
    EXPECT_EQ(at.FLN(99), rt::fixed("event/event.evt", 256));
}

TEST(EventFileReader, EveryLineGoesToTheTraceLogAndOnlyKeywordLinesCount) {
    OneEvent run;
    const std::string trace = run.trace_log();
    EXPECT_TRUE(contains(trace, rt::fixed("#        pluvex event file", 60) + "\n"));
    EXPECT_TRUE(contains(trace, "\n  # spring event" + std::string(44, ' ') + "\n"));
    EXPECT_TRUE(contains(trace, "\n  :Year                       2021" + std::string(26, ' ')));
    EXPECT_TRUE(contains(trace, "\n\t:hour\t6" + std::string(52, ' ') + "\n"));
    EXPECT_TRUE(contains(trace, "\n" + std::string(60, ' ') + "\n"));
    // A line without the colon is passed over.
    EXPECT_TRUE(contains(trace, "\nyear 1999"));
    EXPECT_EQ(run.at.year1, 2021);
    // Nothing about the passed-over lines on the console or in the logs.
    EXPECT_FALSE(contains(run.console.str(), "filetype"));
    // The line after ":noeventstofollow" is consumed and echoed too.
    EXPECT_TRUE(matches(run.console.str(), "nch=\\s*0\\s+0"));
}

TEST(EventFileReader, TheFirstEventNotesItsInputFilesInTheInformationLog) {
    OneEvent run;
    EXPECT_EQ(run.info_log(), "  Input files from event.evt\n");
    // Nothing is echoed before the parameter file has set the echo level.
    EXPECT_FALSE(contains(run.console.str(), "Opened event file"));
}

TEST(EventFileReader, TheEventFileIsClosedAfterReading) {
    OneEvent run;
    EXPECT_FALSE(run.io.is_open(config::kEventUnit));
}

// ---- the list of further events ----

TEST(EventFileReader, TheFirstFileListsTheFurtherEvents) {
    EventRun run;
    run.copy_fixture("three_events");
    run.read("event/event.evt");
    EXPECT_TRUE(matches(run.console.str(), "nch=\\s*2\\s+2"));
    EXPECT_EQ(run.at.ni, 3);
    ASSERT_TRUE(run.at.EVENT_FLN.allocated());
    EXPECT_EQ(run.at.EVENT_FLN.extent(1), 3u);
    EXPECT_EQ(run.at.EVENT_FLN(2), rt::fixed("event/e2.evt", 256));
    EXPECT_EQ(run.at.EVENT_FLN(3), rt::fixed("event/e3.evt", 256));
    const std::string info = run.info_log();
    EXPECT_TRUE(contains(info, "event/e2.evt" + std::string(18, ' ') + "\n"));
    EXPECT_TRUE(contains(info, "event/e3.evt" + std::string(18, ' ') + "\n"));
    // Keyword lines after the list take effect.
    EXPECT_EQ(run.conv, 1.5f);
}

TEST(EventFileReader, TheLineAfterTheCountIsNeverAName) {
    EventRun run;
    run.read_text("event.evt", ":noeventstofollow 2\nevent/e2.evt\nevent/e3.evt\nevent/e4.evt\n");
    EXPECT_EQ(run.at.ni, 3);
    EXPECT_EQ(trimmed(run.at.EVENT_FLN(2)), "event/e3.evt");
    EXPECT_EQ(trimmed(run.at.EVENT_FLN(3)), "event/e4.evt");
    // The consumed line is echoed as the free-form item it was read as.
    EXPECT_TRUE(contains(run.trace_log(), "\nevent" + std::string(55, ' ') + "\n"));
}

TEST(EventFileReader, AShortListStops) {
    EventRun run;
    run.copy_fixture("failures");
    EXPECT_EQ(run.read_until_stop("short_list.evt"), "Program abortedin rdevt @ 460");
    const std::string console = run.console.str();
    EXPECT_TRUE(matches(console, "Error reading file no\\s+3\\s* in rdevt"));
    EXPECT_TRUE(contains(console, " possible cause: number of files listed \n"));
    EXPECT_TRUE(contains(console, " in the event file is shorter\n"));
    EXPECT_TRUE(matches(console, " than the specified\\s+2\n\n"));
}

// A count that the lines left cannot hold is a short list found before anything is allocated for
// it; the largest count must not overflow the number of events.
TEST(EventFileReader, ACountBeyondTheFileIsAShortList) {
    EventRun run;
    testing_support::write_file("event.evt", ":noeventstofollow 2147483647\n#\nevent/e2.evt\n");
    EXPECT_EQ(run.read_until_stop("event.evt"), "Program abortedin rdevt @ 460");
    EXPECT_TRUE(matches(run.console.str(), "Error reading file no\\s+3\\s* in rdevt"));
    EXPECT_TRUE(matches(run.console.str(), " than the specified\\s+2147483647\n"));
    EXPECT_EQ(run.at.ni, 1);
    EXPECT_FALSE(run.at.EVENT_FLN.allocated());
}

// A listed name that runs on through column 30 is its whole line; one that ends within the first
// 30 characters is those characters as they stand, indentation included, and a note written after
// column 30 is no part of it. The information log shows a name in 30 characters, or whole when
// longer.
TEST(EventFileReader, ListedNamesAreWholeAndNotesAfterColumnThirtyStayOut) {
    EventRun run;
    const std::string long_name = "/data/" + std::string(300, 'l') + "/event 2.evt";
    const std::string noted = rt::fixed("event/e3.evt", 34) + "# the July storm";
    run.read_text("event.evt",
                  ":noeventstofollow 3\n#\n" + long_name + "   \n  event/Two.evt\n" + noted + "\n");
    EXPECT_EQ(run.at.EVENT_FLN(2), long_name);
    EXPECT_EQ(run.at.EVENT_FLN(3), rt::fixed("  event/Two.evt", 256));
    EXPECT_EQ(run.at.EVENT_FLN(4), rt::fixed("event/e3.evt", 256));
    EXPECT_TRUE(run.info_log().starts_with(long_name + "\n" + rt::fixed("  event/Two.evt", 30) +
                                           "\n" + rt::fixed("event/e3.evt", 30) + "\n"))
        << run.info_log();
}

// A listed name in quotes, of either kind, is the text between them, however long, blanks
// included; what follows the closing quote is a note. The information log shows the name.
TEST(EventFileReader, AListedNameInQuotesIsTheTextBetweenThem) {
    EventRun run;
    const std::string long_name = "event/My Documents/" + std::string(40, 'l') + ".evt";
    run.read_text("event.evt", ":noeventstofollow 4\n#\n\"event/my event.evt\"   # the July storm\n"
                               "  '" +
                                   long_name +
                                   "' note\n'event/it''s.evt'\n"
                                   "\"event/a.evt\"" +
                                   std::string(30, ' ') + "x\n");
    EXPECT_EQ(run.at.EVENT_FLN(2), rt::fixed("event/my event.evt", 256));
    EXPECT_EQ(run.at.EVENT_FLN(3), rt::fixed(long_name, 256));
    EXPECT_EQ(run.at.EVENT_FLN(4), rt::fixed("event/it's.evt", 256));
    EXPECT_EQ(run.at.EVENT_FLN(5), rt::fixed("event/a.evt", 256));
    EXPECT_TRUE(run.info_log().starts_with(rt::fixed("event/my event.evt", 30) + "\n" + long_name +
                                           "\n" + rt::fixed("event/it's.evt", 30) + "\n" +
                                           rt::fixed("event/a.evt", 30) + "\n"))
        << run.info_log();
}

TEST(EventFileReader, AListedNameWithAnOpenQuoteBeforeABlankStops) {
    EventRun run;
    testing_support::write_file("event.evt",
                                ":noeventstofollow 1\n#\n\"event/my event.evt   # note\n");
    EXPECT_EQ(run.read_until_stop("event.evt"),
              "Error reading event.evt, line 3: the name of a further event file opens a quote "
              "(\") that the line does not close; a value in quotes is the whole text up to its "
              "closing quote");
}

// Cut at the line's limit, a listed name would name a file that is not there.
TEST(EventFileReader, AListedNameBeyondTheLineLimitStops) {
    EventRun run;
    const std::string name = "event/" + std::string(4090, 'l') + ".evt";
    testing_support::write_file("event.evt", ":noeventstofollow 1\n#\n" + name + "\n");
    EXPECT_EQ(run.read_until_stop("event.evt"),
              "Error reading event.evt, line 3: the line is 4100 characters long, more than the "
              "4096 a line naming a further event file may hold");
    // Blanks beyond the limit cut nothing.
    EventRun padded;
    padded.read_text("event.evt",
                     ":noeventstofollow 1\n#\nevent/e2.evt" + std::string(5000, ' ') + "\n");
    EXPECT_EQ(padded.at.EVENT_FLN(2), rt::fixed("event/e2.evt", 256));
}

// A note that no read takes may run on beyond the line's limit, after a name in quotes of either
// kind and after one that ends within the first 30 columns, as after any keyword's value.
TEST(EventFileReader, ANoteBeyondTheLineLimitIsPassedOver) {
    const std::string note = "# " + std::string(5000, 'n');
    const std::pair<std::string, std::string> lines[] = {
        {"\"event\\20230704.evt\"   " + note, "event\\20230704.evt"},
        {"'event\\20230704.evt'/" + note, "event\\20230704.evt"},
        {"\"event\\20230704.evt\"/" + std::string(5000, 'n'), "event\\20230704.evt"},
        {rt::fixed("event\\20230704.evt", 34) + note, "event\\20230704.evt"},
    };
    for (const auto& [line, name] : lines) {
        SCOPED_TRACE(line.substr(0, 40));
        EventRun run;
        run.read_text("event.evt", ":noeventstofollow 1\n#\n" + line + "\n");
        EXPECT_EQ(run.at.EVENT_FLN(2), rt::fixed(name, 256));
    }
}

// A line of the list that names no file, blank or nothing but blanks in quotes, stops the run
// naming the event file, the line and the lines that must name the further events.
TEST(EventFileReader, AListedLineThatNamesNoFileStops) {
    for (const char* line : {"", "   ", "\"\"", "''", "\"  \"   # the July storm", "''/note"}) {
        SCOPED_TRACE(line);
        EventRun run;
        testing_support::write_file(
            "event.evt", std::string(":noeventstofollow 3\n#\nevent/e2.evt\n") + line + "\ne4\n");
        EXPECT_EQ(run.read_until_stop("event.evt"),
                  "Error reading event.evt, line 4: the line names no further event file; "
                  ":noeventstofollow 3 asks for the name of one on each of lines 3 to 5");
    }
}

TEST(EventFileReader, ACountOfZeroListsNothing) {
    EventRun run;
    run.read_text("event.evt", ":noeventstofollow 0\nevent/e2.evt\n:year 2020\n");
    EXPECT_EQ(run.at.ni, 1);
    EXPECT_FALSE(run.at.EVENT_FLN.allocated());
    EXPECT_EQ(run.at.year1, 2020);
}

// A count below 0 would list nothing and leave the run at this event without a word, in the first
// event file or a later one.
TEST(EventFileReader, ACountBelowZeroStopsNamingTheFileAndTheCount) {
    for (const std::int32_t id : {1, 2}) {
        SCOPED_TRACE(id);
        EventRun run;
        write_file("event/neg.evt", ":year 2021\n:noeventstofollow -1\n#\nevent/e2.evt\n");
        EXPECT_EQ(run.read_until_stop("event\\neg.evt", id),
                  "Error in event file event\\neg.evt: :noeventstofollow -1 is below 0");
        EXPECT_EQ(run.at.ni, 1);
        EXPECT_FALSE(run.at.EVENT_FLN.allocated());
    }
}

TEST(EventFileReader, ACountOnTheLastLineEndsTheRun) {
    EventRun run;
    write_file("event.evt", ":year 2021\n:noeventstofollow 1\n");
    EXPECT_NE(run.read_until_stop("event.evt"), "");
}

TEST(EventFileReader, ALaterEventFileListsNoEvents) {
    EventRun run;
    run.copy_fixture("three_events");
    run.read("event/event.evt");
    run.read("event/e2.evt", 2);
    // e2 says three events follow: its count is shown, its names skipped.
    EXPECT_TRUE(matches(run.console.str(), "nch=\\s*3\\s+3"));
    EXPECT_EQ(run.at.ni, 3);
    EXPECT_EQ(run.at.EVENT_FLN.extent(1), 3u);
    EXPECT_EQ(trimmed(run.at.EVENT_FLN(2)), "event/e2.evt");
    EXPECT_EQ(trimmed(run.at.EVENT_FLN(3)), "event/e3.evt");
}

TEST(EventFileReader, ASecondLargerCountEnlargesTheList) {
    EventRun run;
    run.read_text("event.evt", ":noeventstofollow 1\n#\nevent/a.evt\n"
                               ":noeventstofollow 3\n#\nevent/b.evt\nevent/c.evt\nevent/d.evt\n");
    EXPECT_EQ(run.at.ni, 4);
    ASSERT_GE(run.at.EVENT_FLN.extent(1), 4u);
    EXPECT_EQ(trimmed(run.at.EVENT_FLN(2)), "event/b.evt");
    EXPECT_EQ(trimmed(run.at.EVENT_FLN(3)), "event/c.evt");
    EXPECT_EQ(trimmed(run.at.EVENT_FLN(4)), "event/d.evt");
}

// Passed over, a count line without its value would leave the events it lists unrun. A later
// event file lists no events, so its count line may still go without one.
TEST(EventFileReader, AFirstFilesCountLineWithoutAValueStops) {
    for (const char* count : {":noeventstofollow", ":NoEventsToFollow,"}) {
        SCOPED_TRACE(count);
        EventRun run;
        testing_support::write_file("event.evt", ":noeventstofollow 1\n#\nevent/a.evt\n" +
                                                     std::string(count) + "\n#\nevent/b.evt\n");
        EXPECT_EQ(run.read_until_stop("event.evt"), " Stopped in read_evt @ 577");
        EXPECT_TRUE(contains(run.console.str(),
                             "ERROR parsing event.evt\n   in line: " + std::string(count) + "\n"))
            << run.console.str();
    }
    EventRun run;
    run.read_text("event.evt", ":noeventstofollow 1\n#\nevent/a.evt\n");
    run.read_text("event.evt", ":noeventstofollow\n#\nevent/b.evt\n", 2);
    EXPECT_EQ(run.at.ni, 2);
    EXPECT_EQ(trimmed(run.at.EVENT_FLN(2)), "event/a.evt");
}

// ---- keyword lines ----

TEST(EventFileReader, PassedOverLinesAndLinesWithoutValues) {
    EventRun run;
    run.read_text("event.evt", ":snwflg y\n:filetype r2c\n:fileversionno 2.0\n:year 2021\n");
    run.read_text("event.evt", ":snwflg\n:FileType\n:year 2022\n", 2);
    EXPECT_EQ(run.state.event.snwflg, "y");
    EXPECT_EQ(run.at.year1, 2022);
}

// A flag or a file name that a null value (or, for a flag, a slash) leaves out before the line's
// value would keep the previous file's value: the line stops the run, naming the file, the line
// and the keyword, wherever the comma stands (joined to the keyword, after a blank or a tab).
TEST(EventFileReader, AValueLeftOutBeforeTheLinesValueStopsNamingTheLine) {
    const struct {
        const char* line;
        const char* stop;
    } cases[] = {
        {":parfilename,,basin\\x_par.csv",
         "Error reading event.evt, line 2: the value of :parfilename is left out by the \",\" "
         "before "
         "\"basin\\x_par.csv\"; write the value after the keyword and a blank: :parfilename "
         "basin\\x_par.csv"},
        {":smrflg ,y",
         "Error reading event.evt, line 2: the value of :smrflg is left out by the "
         "\",\" before \"y\"; write the value after the keyword and a blank: :smrflg y"},
        {"\t:SMRflg\t,y",
         "Error reading event.evt, line 2: the value of :smrflg is left out by the "
         "\",\" before \"y\"; write the value after the keyword and a blank: "
         ":smrflg y"},
        {":smrflg 1* y", "Error reading event.evt, line 2: the value of :smrflg is left out by the "
                         "\"1*\" before \"y\"; write the value after the keyword and a blank: "
                         ":smrflg y"},
        {":netcdfoutflg / y", "Error reading event.evt, line 2: the value of :netcdfoutflg is left "
                              "out by the \"/\" before \"y\"; what follows a slash is a note: "
                              "write the value after the keyword and a blank, before the slash"},
        {":pointhourlyprecip,,raing\\h.tb0",
         "Error reading event.evt, line 2: the value of :pointhourlyprecip is left out by the "
         "\",\" before \"raing\\h.tb0\"; write the value after the keyword and a blank: "
         ":pointhourlyprecip raing\\h.tb0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EventRun run;
        testing_support::write_file("event.evt", ":smrflg n\n" + std::string(c.line) + "\n");
        EXPECT_EQ(run.read_until_stop("event.evt"), c.stop);
    }
}

// A value of nothing but commas is no value, as a spreadsheet writes an empty cell: the line reads
// as its keyword alone, passed over or stopping as that one does.
TEST(EventFileReader, AValueOfCommasAloneIsNoValue) {
    EventRun run;
    run.read_text("event.evt", ":smrflg y\n:pointprecip raing\\a.tb0\n:streamflowdatafile,,,\n"
                               ":smrflg ,\n:pointprecip, ,\n:griddedtemperaturefile\n");
    EXPECT_EQ(run.state.event.smrflg, "y");
    EXPECT_EQ(trimmed(run.at.FLN(5)), "raing\\a.tb0");
    EXPECT_EQ(trimmed(run.at.FLN(6)), "dummy");

    EventRun required;
    testing_support::write_file("event.evt", ":netcdfoutflg,,,\n");
    EXPECT_EQ(required.read_until_stop("event.evt"), " Stopped in read_evt @ 577");
    EXPECT_TRUE(contains(required.console.str(), "   in line: :netcdfoutflg,,,\n"));
}

// The same holds for a number: passed over as its keyword alone is, or stopping where a value is
// needed. Kept, a value left out would be another event's.
TEST(EventFileReader, ANumberOfCommasAloneIsNoValue) {
    EventRun run;
    run.read_text("event.evt", ":year 2023\n:deltat_report 6\n:hoursraindata 48\n"
                               ":deltat_report,,,\n:deltat_report,\n:deltat_report ,\n"
                               ":hoursraindata, , ,\n:spinupevents,,,\n");
    EXPECT_EQ(run.state.event.deltat_report, 6);
    EXPECT_EQ(run.at.deltat_report, 6);
    EXPECT_EQ(run.nhr, 48);
    EXPECT_EQ(run.state.event.spinupevents, 0);
    EXPECT_EQ(run.console.str(), "");

    for (const char* line :
         {":year,,,", ":day ,", ":hour /", ":intsoilmoisture,,,", ":noeventstofollow,,,"}) {
        SCOPED_TRACE(line);
        EventRun required;
        testing_support::write_file("event.evt", ":year 2023\n" + std::string(line) + "\n");
        EXPECT_EQ(required.read_until_stop("event.evt"), " Stopped in read_evt @ 577");
        EXPECT_TRUE(contains(required.console.str(),
                             "ERROR parsing event.evt\n   in line: " + std::string(line) + "\n"))
            << required.console.str();
    }
}

// The start of an event has no value to keep: its four keywords without a value stop the run as
// the keywords that require one do, and a number a null value leaves out stops as anywhere.
TEST(EventFileReader, AStartKeywordWithoutAValueStops) {
    const struct {
        const char* line;
        const char* echoed;
    } cases[] = {{":year", ":year"},
                 {":year,", ":year,"},
                 {":Month", ":Month"},
                 {":day,", ":day,"},
                 {"\t:hour\t", ":hour"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EventRun run;
        testing_support::write_file("event.evt", ":year 2023\n" + std::string(c.line) + "\n");
        EXPECT_EQ(run.read_until_stop("event.evt"), " Stopped in read_evt @ 577");
        EXPECT_TRUE(contains(run.console.str(), "ERROR parsing event.evt\n   in line: " +
                                                    std::string(c.echoed) + "\n"))
            << run.console.str();
    }
    EventRun run;
    testing_support::write_file("event.evt", ":hour ,12\n");
    EXPECT_EQ(run.read_until_stop("event.evt"),
              "Error reading the text \",12\" (line 1 of event.evt): item 1 is left out by \",\"");
}

// A comma right after a keyword separates it from its value as a blank does, as a spreadsheet
// writes the lines; an unknown keyword so joined is still unknown, and named alone.
TEST(EventFileReader, AKeywordJoinedToItsValueByACommaIsSplitThere) {
    EventRun run;
    run.read_text("event.evt", ":rainconvfactor,2.5\n:Year, 2021\n:snwflg,y,n\n"
                               ":pointprecip,raing\\x_rag.tb0\n:filetype,.evt\n");
    EXPECT_EQ(run.state.event.rainConvFactor, 2.5f);
    EXPECT_EQ(run.at.year1, 2021);
    EXPECT_EQ(run.state.event.snwflg, "y");
    EXPECT_EQ(trimmed(run.at.FLN(5)), "raing\\x_rag.tb0");
    testing_support::write_file("event.evt", ":snwflg,\n:initsoilmoisture,0.25\n");
    EXPECT_EQ(run.read_until_stop("event.evt"), "Program aborted in EF_module @ 2763");
    EXPECT_TRUE(contains(run.console.str(), " :initsoilmoisture\n"));
}

// A line longer than the event file's 4096 columns stops the run where the part cut off holds the
// keyword, the value word read, or a keyword line's whole text; a long comment, other lines, and
// text after the value word are passed over.
TEST(EventFileReader, ALineCutWhereTheReaderTakesTextStops) {
    const std::string far(4100, ' ');
    const struct {
        const char* name;
        std::string line;
        bool stops;
    } cases[] = {
        {"value word beyond", ":year" + far + "2021", true},
        {"value word cut", ":pointprecip" + std::string(4080, ' ') + "raing\\x_rag.tb0", true},
        // The reader takes 128 characters of a value word, but a file name whole.
        {"value word beyond its 128th character", ":smrflg " + std::string(4095, 'y'), false},
        {"file name beyond", ":pointprecip " + std::string(4090, 'x') + ".tb0", true},
        {"file name to the limit", ":pointprecip " + std::string(4079, 'x') + ".tb0 note", false},
        // A name in quotes runs on to its closing quote, blanks included.
        {"quoted name beyond", ":pointprecip \"raing\\my" + far + "x.tb0\"", true},
        {"note after a quoted name", ":pointprecip \"raing\\my x.tb0\"" + far + "note", false},
        {"note glued to a quoted name by a slash",
         ":pointprecip \"raing\\my x.tb0\"/" + std::string(4100, 'n'), false},
        {"note glued to a quoted number by a slash", ":year '2021'/" + std::string(4100, 'n'),
         false},
        {"flag in quotes beyond", ":smrflg 'y" + far + "es'", true},
        {"keyword line indented beyond", far + ":year 2021", true},
        {"passed-over keyword's value beyond", ":fileversionno" + far + "2.0", false},
        {"text after the value word", ":year 2021" + far + "note", false},
        {"long comment", "# " + std::string(5000, 'c'), false},
        {"other line indented beyond", far + "event/e2.evt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventRun run;
        testing_support::write_file("event.evt", ":month 6\n" + c.line + "\n:day 3\n");
        EXPECT_EQ(run.read_until_stop("event.evt"),
                  c.stops ? "Error reading event.evt, line 2: the line is " +
                                std::to_string(c.line.size()) +
                                " characters long, more than the 4096 a line of an event file "
                                "may hold"
                          : "");
        if (!c.stops) {
            EXPECT_EQ(run.at.day1, 3);
        }
    }
}

// Names of any length reach the file table whole, with the kind of the file's own name, and the
// reader keeps the line that named each slot.
TEST(EventFileReader, LongFileNamesReachTheFileTableWhole) {
    EventRun run;
    const std::string folder = "/" + std::string(300, 'd') + "/";
    run.read_text("event.evt", ":year 2021\n:pointprecip " + folder + "g.tb0\n:parfilename " +
                                   folder + "p.CSV\n:griddedrainfile radcl\\x.r2c\n");
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.FLN(5), folder + "g.tb0");
    EXPECT_EQ(at.FLTYPE(5), "tb0");
    EXPECT_EQ(at.FLN(2), folder + "p.CSV");
    EXPECT_EQ(at.FLTYPE(2), "CSV");
    EXPECT_EQ(at.FLN(10), rt::fixed("radcl\\x.r2c", 256));
    const config::EventParam& ev = run.state.event;
    EXPECT_EQ(ev.file_name_line(5), 2u);
    EXPECT_EQ(ev.file_name_line(2), 3u);
    EXPECT_EQ(ev.file_name_line(10), 4u);
    EXPECT_EQ(ev.file_name_line(1), 0u);
    // The next file names its own: a slot it leaves out points to no line of it.
    run.read_text("e2.evt", ":year 2021\n#\n:pointprecip raing\\b.tb0\n", 2);
    EXPECT_EQ(run.at.FLN(5), rt::fixed("raing\\b.tb0", 256));
    EXPECT_EQ(run.at.FLN(2), rt::fixed("dummy", 256));
    EXPECT_EQ(ev.file_name_line(5), 3u);
    EXPECT_EQ(ev.file_name_line(2), 0u);
}

TEST(EventFileReader, AFlagThatIsNoLetterStopsNamingTheLine) {
    EventRun run;
    testing_support::write_file("event.evt", ":year 2021\n:smrflg y\n\t:SMRFLG\t1\n");
    EXPECT_EQ(run.read_until_stop("event.evt"),
              "Error reading event.evt, line 3: the value \"1\" of :smrflg does not begin with a "
              "letter; a flag is a letter, such as y or n");
}

// A number left out before a value stops naming the line it stands on; a flag left out with
// nothing after it keeps its value.
TEST(EventFileReader, ANumberLeftOutStopsNamingItsLine) {
    EventRun run;
    testing_support::write_file("event.evt", ":snwflg y\n:snwflg ,\n:year 2021\n:hour / 6\n");
    EXPECT_EQ(run.read_until_stop("event.evt"),
              "Error reading the text \"/\" (line 4 of event.evt): item 1 is left out by \"/\"");
    EXPECT_EQ(run.state.event.snwflg, "y");
}

TEST(EventFileReader, TheLastLineTakesEffectOnce) {
    EventRun run;
    run.read_text("event.evt", ":year 2021\n:month 7");
    EXPECT_EQ(run.at.mo1, 7);
    const std::string trace = run.trace_log();
    EXPECT_EQ(trace.find(":month 7"), trace.rfind(":month 7"));
}

TEST(EventFileReader, AStrictKeywordWithoutAValueStops) {
    EventRun run;
    run.copy_fixture("failures");
    EXPECT_EQ(run.read_until_stop("missing_value.evt"), " Stopped in read_evt @ 577");
    // Both lines without the blanks that pad the file name and the line.
    const std::string file_line = "ERROR parsing missing_value.evt\n";
    const std::string echo_line = "   in line: :kenueflg\n";
    EXPECT_EQ(run.console.str(), file_line + echo_line + " Stopped in read_evt @ 577\n");
    EXPECT_EQ(testing_support::read_file("fort.98"),
              file_line + echo_line + " Error: Stopped in read_evt @ 577\n");
}

TEST(EventFileReader, EveryStrictKeywordStopsWithoutAValue) {
    const char* const strict[] = {
        ":intsoilmoisture",    ":KenueFlg",           ":netcdfoutflg",
        ":griddedmodelfile",   ":climateNormalsDiff", ":griddeddailydifference",
        ":pointhourlyprecip",  ":pointdailyprecip",   ":griddedhourlyprecip",
        ":griddeddailyprecip",
    };
    for (const char* k : strict) {
        EventRun run;
        write_file("event.evt", std::string(k) + "\n");
        EXPECT_EQ(run.read_until_stop("event.evt"), " Stopped in read_evt @ 577") << k;
    }
}

TEST(EventFileReader, AnUnknownKeywordStops) {
    EventRun run;
    run.copy_fixture("failures");
    EXPECT_EQ(run.read_until_stop("unknown_keyword.evt"), "Program aborted in EF_module @ 2763");
    EXPECT_TRUE(contains(run.console.str(), " :initsoilmoisture\n"));
}

// ---- missing and unreadable files ----

TEST(EventFileReader, AMissingFirstEventFileStops) {
    EventRun run;
    EXPECT_EQ(run.read_until_stop("event/event.evt"), " program terminated in rdevt");
    const std::string console = run.console.str();
    EXPECT_TRUE(contains(console, " Attempting to open the file " +
                                      rt::fixed("event/event.evt", 40) + "\n"));
    EXPECT_TRUE(contains(console, " but it is not found (in this location)\n"));
    EXPECT_TRUE(matches(console, " in read_evt @ 188  unit=\\s*99\n"));
    EXPECT_TRUE(contains(console, " Possibel cause: Not in proper working directory\n"
                                  "Error opening event/event.evt: No such file or directory\n\n"));
    EXPECT_FALSE(contains(console, "Continuing"));
}

TEST(EventFileReader, AMissingLaterFileInAnOptimisationRunPausesAndGoesOn) {
    EventRun run;
    run.copy_fixture("three_events");
    run.read("event/event.evt");
    run.read("event/e2.evt", 2);
    run.at.ddsflg = 1;
    std::filesystem::remove("event/e3.evt");
    run.read("event/e3.evt", 3);
    const std::string console = run.console.str();
    EXPECT_TRUE(contains(console, " Continuing will not calculate the error function\n"
                                  " program paused in rdevt\n"));
    const config::EventParam& ev = run.state.event;
    EXPECT_EQ(ev.year, 0);
    EXPECT_EQ(ev.hour, 0);
    EXPECT_EQ(ev.deltat_report, 1);
    EXPECT_EQ(ev.spinupevents, 0);
    EXPECT_EQ(trimmed(ev.INFLN(5)), "dummy");
    EXPECT_EQ(ev.fliflg, "n");
    EXPECT_EQ(ev.writestr, "n");
    // Everything else is the second event's.
    EXPECT_EQ(ev.hoursRainData, 36.0f);
    EXPECT_EQ(ev.eventPrecipScaleFactor, 0.5f);
}

TEST(EventFileReader, AnUnreadableFileStops) {
    EventRun run;
    // A file that exists but that this user may not read: a locked file, or for a user who
    // reads everything, a write-only kernel setting.
    std::string locked = "locked.evt";
    write_file(locked, ":year 2021\n");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (std::ifstream(locked).good())
        locked = "/proc/sys/vm/compact_memory";
    if (!rt::file_exists(locked) || std::ifstream(locked).good())
        GTEST_SKIP() << "no file here exists without being readable";
    write_file("event.evt", ":year 2021\n");
    run.read("event.evt");
    run.at.iopt = 1;
    EXPECT_EQ(run.read_until_stop(locked, 2), " program terminated in rdevt");
    const std::string console = run.console.str();
    EXPECT_FALSE(contains(console, "Opened event file " + rt::fixed(locked, 40)));
    EXPECT_TRUE(matches(console, " iostat=\\s*[1-9][0-9]*\nError opening " + locked +
                                     ": Permission denied\n\n program terminated in rdevt"));
    const std::string notice = " error opening unit 99, file name= " + rt::fixed(locked, 30);
    EXPECT_TRUE(contains(testing_support::read_file("fort.63"), notice + "\n"));
    EXPECT_TRUE(contains(testing_support::read_file("info.txt"), notice + "\n"));
}

// ---- echo level ----

TEST(EventFileReader, TraceLinesAtEchoLevelTwo) {
    EventRun run;
    write_file("event.evt", ":year 2021\n:month 4\n:day 1\n");
    run.read("event.evt");
    run.at.iopt = 2;
    run.console.str("");
    run.read("event.evt", 2);
    const std::string console = run.console.str();
    const std::string expected_order[] = {
        "  In rdevt, passed location  300\n",
        "  opening file name " + rt::fixed("event.evt", 256) + "\n",
        " Opened event file " + rt::fixed("event.evt", 40) + "\n",
        "  In rdevt, passed location  30001\n",
        "  In rdevt, passed location  301\n",
        "  In rdevt, passed location  504\n",
        "  In rdevt, passed location  305\n",
        " flags assigned in read_evt\n",
        "  In rdevt, passed location 870\n",
    };
    std::size_t at = 0;
    for (const std::string& line : expected_order) {
        const std::size_t found = console.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found + line.size();
    }
    EXPECT_TRUE(contains(run.trace_log(), "2021/ 4/ 1\n"));
}

} // namespace
