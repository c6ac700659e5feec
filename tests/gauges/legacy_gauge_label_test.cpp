// The label form of the legacy gauge file, the first-line dispatch, the opening, and the unit
// conversion factor of both forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gauges/label_list_stop.h"
#include "gauges/legacy_gauge_run.h"
#include "rt/text.h"

namespace {

using legacy_testing::gauge_data;
using legacy_testing::LegacyRun;
using legacy_testing::shown_name;
using Lines = std::vector<std::string>;
using Values = std::vector<float>;

// A label-form file of `names` gauges named G1, G2, ... with coordinates i and 10*i, step
// length `deltat_line`, the factor `factor`, and `data` after the two label lines.
std::string label_file(int names, const std::string& deltat_line, const std::string& data,
                       const std::string& factor = "1.0") {
    std::string text = "#\nFileFormat rag\nCoordSys UTM\nDatum NAD83\nZone 14\nStart\n"
                       "StartDate 2003/06/01\nStartTime 12:00\nGauges\nNoOfGauges " +
                       std::to_string(names) + "\nNoOfHours 2\n" + deltat_line + "\nUnitConv " +
                       factor + "\nLocations\n";
    std::string xs, ys;
    for (int n = 1; n <= names; ++n) {
        text += "G" + std::to_string(n) + " ";
        xs += std::to_string(n) + " ";
        ys += std::to_string(10 * n) + " ";
    }
    return text + "\n" + xs + "\n" + ys + "\nData\nValues\n" + data;
}

// The file of two gauges and two hourly steps, with `from` made `to` where it first stands.
std::string two_gauge_file_with(const std::string& from, const std::string& to) {
    std::string text = label_file(2, "DeltaT 1", "1.0 2.0\n3.0 4.0\n");
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST_F(LegacyRun, LabelFormLoadsEveryStepAtItsLastHourScaledByTheFactor) {
    fixture("label.rag");
    read();
    EXPECT_EQ(ng, 3);
    EXPECT_EQ(nhours, 10);
    EXPECT_EQ(conv, 1.0f);
    EXPECT_EQ(fileformat, rt::fixed("rag", 10));
    EXPECT_EQ(at.deltat, 3);
    EXPECT_EQ(at.COORDSYS1, rt::fixed("UTM", 10));
    EXPECT_EQ(at.datum1, rt::fixed("NAD83", 10));
    EXPECT_EQ(at.zone1, 14);
    EXPECT_EQ(at.startdate, "2003-06-01");
    EXPECT_EQ(at.starttime, rt::fixed("12:00:00", 10));
    EXPECT_EQ(at.GNAME(3), "STATION_THRE");
    EXPECT_EQ(at.XSTA(2), 510.5f);
    EXPECT_EQ(at.YSTA(3), 5420.25f);
    EXPECT_EQ(hour_values(3), (Values{2.0f, 4.0f, -2.0f}));
    EXPECT_EQ(hour_values(6), (Values{1.0f, 0.0f, 6.5f}));
    EXPECT_EQ(hour_values(9), (Values{4.0f, 8.0f, 12.0f}));
    // Hour 10 is no data hour; the hours between keep the zero-filled start.
    EXPECT_EQ(hour_values(10), (Values{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(state.newfmtflg, "y");
    EXPECT_FALSE(gauges::gauges_in_grid_cells(state));
    EXPECT_EQ(at.STA_ELV.extent(1), 3u);
    EXPECT_EQ(at.iall, 1);
    EXPECT_FALSE(io.is_open(gauges::kLegacyGaugeUnit));
}

TEST_F(LegacyRun, LabelFormEchoesTheFileToTheInformationLog) {
    fixture("label.rag");
    read();
    const std::string name = shown_name("label.rag");
    EXPECT_EQ(info_lines(), (Lines{" Opened  " + name + "  in rdrag",
                                   "",
                                   "#                             ignored - in rdrag",
                                   " FileFormat          rag       ",
                                   " CoordSys            UTM       ",
                                   " Datum               NAD83     ",
                                   " Zone                14",
                                   " Start               ",
                                   " StartDate           2003-06-01",
                                   " StartTime           12:00:00  ",
                                   " NoOfGauges          3",
                                   " NoOfHours           10",
                                   " DeltaT              3",
                                   " UnitConv            2.0",
                                   " Locations           ",
                                   " STA_ONE     STA_TWO     STATION_THRE",
                                   " 500.0 510.5 520.0",
                                   " 5400.0 5410.0 5420.25",
                                   "Data                ",
                                   "Values              ",
                                   "",
                                   " ***rag       ***",
                                   " newfmtflg=y",
                                   "",
                                   "  gname   STA_ONE   STA_TWO   STATION_TH",
                                   "  ysta       5400.00   5410.00   5420.25",
                                   "  xsta        500.00    510.50    520.00",
                                   "",
                                   "         3     1.000     2.000    -1.000",
                                   "         6     0.500     0.000     3.250",
                                   "         9     2.000     4.000     6.000",
                                   " hours of data entered = 10",
                                   " Closed unit 35. Filename =  " + name,
                                   ""}));
    EXPECT_EQ(console_lines(),
              (Lines{"  .rag format rain gauge file found", " no of gauges for allocation = 3",
                     " iall = 0", " finished reading header in .rag file", " 10 3",
                     " hours of data entered = 10", " Closed unit 35. Filename =  " + name, ""}));
    EXPECT_EQ(gauge_list(), (Lines{" 500.0 5400.0 STA_ONE     ", " 510.5 5410.0 STA_TWO     ",
                                   " 520.0 5420.25 STATION_THRE"}));
}

TEST_F(LegacyRun, TraceCheckpointOnlyAtEchoLevelTwo) {
    fixture("label.rag");
    at.iopt = 2;
    read();
    EXPECT_EQ(console_lines().at(1), "  In rdrag @ checkpoint a1");
}

// A short data line continues on the next: the steps shift by a line and the last step meets
// the end of the file.
TEST_F(LegacyRun, ShortDataLineShiftsTheStepsUntilTheFileEnds) {
    gauge_file("short.rag", label_file(3, "DeltaT 1", "1.0 2.0\n3.0 4.0 5.0\n"));
    EXPECT_EQ(stop_of(), " program aborted in rdrag @zxc");
    EXPECT_EQ(hour_values(1), (Values{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(hour_values(2), (Values{-1.0f, -1.0f, -1.0f}));
    const auto console = console_lines();
    ASSERT_GE(console.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(console.end() - 6, console.end()),
              (Lines{"  end of file reached in raing/yymmdd.rag",
                     "  probable cause: missing init soil moisture", "  for first data line", "",
                     " program aborted in rdrag @zxc",
                     "The read stopped at the end of short.rag, after line 21"}));
    EXPECT_EQ(info_lines().back(), "         2    -1.000    -1.000    -1.000");
}

// Runs of equal values written as repeat counts read as the values written out.
TEST_F(LegacyRun, RepeatCountsReadAsTheValuesWrittenOut) {
    gauge_file("repeats.rag", label_file(3, "DeltaT 1", "3*1.5\n2*0 2.5\n"));
    read();
    EXPECT_EQ(hour_values(1), (Values{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(hour_values(2), (Values{0.0f, 0.0f, 2.5f}));
}

// Values a failed read did not reach, values after a slash and values that are not finite are
// missing, as if the file held -1 there; no earlier event's value stands in for them. Those that
// could not be read, or that the factor takes beyond the largest real, are counted in a warning.
TEST_F(LegacyRun, ValuesNotReadAreMissingNotLeftOver) {
    struct Case {
        std::string line;
        std::vector<float> expected;
        std::string warning;
    };
    const std::string unread = "WARNING: values of values.rag that cannot be read, taken as "
                               "missing: ";
    const std::string where = "The first is on values.rag, line 20: ";
    const std::vector<Case> cases = {
        {"0.5 abc 3.0", {1.0f, -2.0f, -2.0f}, unread + "2\n" + where + "0.5 abc 3.0\n"},
        {"0.5 / 3.0", {1.0f, -2.0f, -2.0f}, ""},
        // Beyond the largest float a value cannot be read, like "abc".
        {"1e39 1.0 2.0", {-2.0f, -2.0f, -2.0f}, unread + "3\n" + where + "1e39 1.0 2.0\n"},
        {"1.0 -1e39 2.0", {2.0f, -2.0f, -2.0f}, unread + "2\n" + where + "1.0 -1e39 2.0\n"},
        // Written NaN or Inf, as some programs write a value not measured, a value is missing
        // alone, and counted.
        {"0.5 NaN 3.0", {1.0f, -2.0f, 6.0f}, unread + "1\n" + where + "0.5 NaN 3.0\n"},
        {"-inf 2*+Infinity", {-2.0f, -2.0f, -2.0f}, unread + "3\n" + where + "-inf 2*+Infinity\n"},
        // The factor 2 makes it infinite.
        {"3e38 1.0 2.0",
         {-1.0f, 2.0f, 4.0f},
         "WARNING: values of values.rag beyond the largest real once multiplied by its "
         "UnitConversion 2, taken as missing: 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fresh_logs();
        // An earlier event left values everywhere.
        ASSERT_TRUE(at.RRAIN.allocate(3, 2));
        at.RRAIN.fill(9.0f);
        gauge_file("values.rag", label_file(3, "DeltaT 1", c.line + "\n4.0 5.0 6.0\n", "2.0"));
        read();
        EXPECT_EQ(hour_values(1), c.expected);
        EXPECT_EQ(hour_values(2), (Values{8.0f, 10.0f, 12.0f}));
        EXPECT_EQ(console.str().find("error"), std::string::npos);
        const std::string shown = console.str();
        const std::string sought = c.warning.empty() ? "WARNING" : c.warning;
        EXPECT_EQ(shown.find(sought) != std::string::npos, !c.warning.empty()) << shown;
    }
}

// The stop of a file of `gauges` gauges whose first data step, at `place`, holds no number;
// `word`, when given, is the word the read failed on.
std::string first_step_holds_no_number(const std::string& place, int gauges,
                                       const std::string& word = "") {
    return "Error reading " + place + ": expected the first data step, a value for each of its " +
           std::to_string(gauges) + " gauges, but it holds no number" +
           (word.empty() ? "" : ": \"" + word + "\" cannot be read as one");
}

// The stop of a file whose every data step begins with a number beyond the range of a real, on
// the file's first data line, with that number.
std::string no_step_keeps_a_value(const std::string& place, const std::string& first) {
    return "Error reading " + place +
           ": no data step keeps a value, as each begins with a value that cannot be read as a "
           "number and so loses the rest of its step; the first is \"" +
           first + "\"";
}

// A first data step that holds no number is no data step, but a line that stands where the step
// belongs: a word before the numbers, values joined by ";" or every value in quotes, as a
// spreadsheet may write them, or nothing but values left out. Taken as a step, the file would be
// read a line off, or every value would be missing and the event's grids empty, with no more than
// a warning. It stops the run naming the line and what stands there; the detail line shows the
// line as written.
TEST_F(LegacyRun, AFirstDataStepOfNoNumberStopsNamingItsLine) {
    struct Case {
        std::string data, word, line;
    };
    const std::vector<Case> cases = {
        {"1.0;2.0;3.0\n4.0;5.0;6.0\n", "1.0;2.0;3.0", "1.0;2.0;3.0"},
        {"1.0; 2.0; 3.0\n4.0; 5.0; 6.0\n", "1.0;", "1.0; 2.0; 3.0"},
        {"\"1.0\" \"2.0\" \"3.0\"\n\"4.0\",\"5.0\",\"6.0\"\n", "\"1.0\"",
         "\"1.0\" \"2.0\" \"3.0\""},
        {"'1.0' '2.0' '3.0'\n1e39 abc 1.0\n", "'1.0'", "'1.0' '2.0' '3.0'"},
        // Numbers after the word: lost with it.
        {"abc 2.0 3.0\nabc 5.0 6.0\n", "abc", "abc 2.0 3.0"},
        // The first step alone so: the steps after it read, but one line off.
        {"1.0;2.0;3.0\n4.0 5.0 6.0\n", "1.0;2.0;3.0", "1.0;2.0;3.0"},
        {", , abc\n1 2 3\n", "abc", ", , abc"},
        // Nothing but values left out.
        {"/\n /\n", "", "/"},
        {",,,\n3*\n", "", ",,,"},
        {"3*\n1 2 3\n", "", "3*"},
        {"/ 1.0 2.0 3.0\n4.0 5.0 6.0\n", "", "/ 1.0 2.0 3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        fresh_logs();
        gauge_file("nonumber.rag", label_file(3, "DeltaT 1", c.data));
        EXPECT_EQ(stop_of(), first_step_holds_no_number("nonumber.rag, line 20", 3, c.word));
        EXPECT_EQ(console_lines().back(), "The line reads: " + c.line);
        // The stop says it all: no warning before it.
        EXPECT_EQ(console.str().find("WARNING"), std::string::npos) << console.str();
    }
    // A line of many gauges joined by ";" is one value as long as the line: the stop shows its
    // first 200 characters, as it shows the line.
    std::string joined;
    for (int n = 0; n < 100; ++n)
        joined += "12.5;";
    gauge_file("long.rag", label_file(100, "DeltaT 1", joined + "\n" + joined + "\n"));
    const std::string shown = joined.substr(0, 200);
    EXPECT_EQ(stop_of(), first_step_holds_no_number("long.rag, line 20", 100, shown));
    EXPECT_EQ(console_lines().back(), "The line reads: " + shown);
    // A number beyond the range of a real is a number: the step loses its values, as any step
    // does; when every step does, no step keeps a value.
    gauge_file("range.rag", label_file(3, "DeltaT 1", "1e39 1.0 2.0\n-1e39 4.0 5.0\n"));
    EXPECT_EQ(stop_of(), no_step_keeps_a_value("range.rag, line 20", "1e39"));
    EXPECT_EQ(console_lines().back(), "The line reads: 1e39 1.0 2.0");
}

// The stop of a label line, at `place`, that begins with `number`.
std::string label_line_begins_with_a_number(const std::string& place, const std::string& which,
                                            const std::string& number) {
    return "Error reading " + place + ": expected the " + which +
           " label line after the y coordinates, which begins with a word that is no number, but "
           "the line begins with the number \"" +
           number + "\"";
}

// The form takes the two label lines after the y line, and the data steps after them, by their
// place: a line too many before the data (a note), or a number where a label line stands, would
// read every step a line off, the frames an hour late and the last step dropped. A label line
// begins with a word that is no number and the first data step holds a number, or the run stops
// naming the line and what was expected there. Blank lines are passed over, as before.
TEST_F(LegacyRun, TheLabelLinesAndTheFirstStepKeepTheirPlace) {
    const std::string file = label_file(3, "DeltaT 1", "1.0 2.0 3.0\n4.0 5.0 6.0\n");
    struct Case {
        std::string from, to;
        std::string stop{}, detail{}; // both "" when the file reads
        std::vector<float> first = {1.0f, 2.0f, 3.0f};
    };
    const std::string place = "place.rag, line ";
    const std::vector<Case> cases = {
        // A note after the y line: the label lines move down, and "Values" stands for a step.
        {"30 \nData\n", "30 \n# a note\nData\n",
         first_step_holds_no_number(place + "20", 3, "Values"), "The line reads: Values"},
        {"Data\n", "Data\n999.0\n",
         label_line_begins_with_a_number(place + "19", "second", "999.0")},
        {"Values\n", "Values\n# a note\n", first_step_holds_no_number(place + "20", 3, "#"),
         "The line reads: # a note"},
        // A note after a slash, a blank line before it, a label line missing or a number for one.
        {"Values\n", "Values\n/ a note\n", first_step_holds_no_number(place + "20", 3),
         "The line reads: / a note"},
        {"30 \nData\n", "30 \n/ a note\nData\n",
         first_step_holds_no_number(place + "20", 3, "Values"), "The line reads: Values"},
        {"Values\n", "Values\n\n# a note\n", first_step_holds_no_number(place + "21", 3, "#"),
         "The line reads: # a note"},
        {"Data\nValues\n", "Data\n",
         label_line_begins_with_a_number(place + "19", "second", "1.0")},
        {"Data\nValues\n", "", label_line_begins_with_a_number(place + "18", "first", "1.0")},
        {"Data\n", "\n  -1 Data\n", label_line_begins_with_a_number(place + "19", "first", "-1")},
        {"Values\n", "2*0.0\n", label_line_begins_with_a_number(place + "19", "second", "2*0.0")},
        {"Values\n", "NaN\n", label_line_begins_with_a_number(place + "19", "second", "NaN")},
        // Read as the plain file: blank lines, words that are no numbers, a label with numbers
        // after it, and a first step that holds one number.
        {"30 \nData\nValues\n", "30 \n\nData\n\t\nValues\n \n"},
        {"Data\n", "'999.0'\n"},
        {"Data\n", "#\n"},
        {"Data\nValues\n", "Data 2023\nValues 1 2 3\n"},
        {"Values\n", "V1\n"},
        {"1.0 2.0 3.0\n", ",,3.0\n", "", "", {-1.0f, -1.0f, 3.0f}},
        {"1.0 2.0 3.0\n", "-1 / a note\n", "", "", {-1.0f, -1.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        fresh_logs();
        std::string text = file;
        text.replace(text.find(c.from), c.from.size(), c.to);
        gauge_file("place.rag", text);
        EXPECT_EQ(stop_of(), c.stop);
        if (!c.stop.empty()) {
            if (!c.detail.empty()) {
                EXPECT_EQ(console_lines().back(), c.detail);
            }
            EXPECT_EQ(console.str().find("WARNING"), std::string::npos) << console.str();
            continue;
        }
        EXPECT_EQ(hour_values(1), c.first);
        EXPECT_EQ(hour_values(2), (Values{4.0f, 5.0f, 6.0f}));
    }
}

// Values written as -1.0, left out by null values or by a slash, or written NaN or Inf, are
// missing, not unreadable: a file of nothing else after a first step that holds a number reads as
// before, even when every step begins with NaN or Inf. So does one with a single line after the
// first that cannot be read. The warning counts the values that cannot be read and those written
// NaN or Inf.
TEST_F(LegacyRun, DataLinesOfMissingValuesOrSomeUnreadableRun) {
    struct Case {
        std::string data;
        std::vector<float> first, second;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"-1.0 -1.0 -1.0\n-1 -1 -1\n", {-1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f}, false},
        {"-1 /\n /\n", {-1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f}, false},
        {",,-1\n3*\n", {-1.0f, -1.0f, -1.0f}, {-1.0f, -1.0f, -1.0f}, false},
        {"1.0 2.0 3.0\n4.0;5.0;6.0\n", {1.0f, 2.0f, 3.0f}, {-1.0f, -1.0f, -1.0f}, true},
        {"1.0 2.0 3.0\n\"4.0\" \"5.0\" \"6.0\"\n", {1.0f, 2.0f, 3.0f}, {-1.0f, -1.0f, -1.0f}, true},
        {"NaN 1.0 -1\n-Inf 2.0 INFINITY\n", {-1.0f, 1.0f, -1.0f}, {-1.0f, 2.0f, -1.0f}, true},
        {"1e39 1.0 2.0\n4.0 5.0 6.0\n", {-1.0f, -1.0f, -1.0f}, {4.0f, 5.0f, 6.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        fresh_logs();
        gauge_file("missing.rag", label_file(3, "DeltaT 1", c.data));
        EXPECT_EQ(stop_of(), "");
        EXPECT_EQ(hour_values(1), c.first);
        EXPECT_EQ(hour_values(2), c.second);
        EXPECT_EQ(console.str().find("WARNING: values of missing.rag that cannot be read, taken as "
                                     "missing: 3\n") != std::string::npos,
                  c.warned)
            << console.str();
    }
}

// A fixed-column file of two gauges and two hours whose counts line ends with `factor`.
std::string fixed_file(const std::string& factor) {
    return "title\n    2    2" + factor + "\n 5001  301 ONE\n 5002  302 TWO\n0.25 0.3\n" +
           "     1.0     2.0\n     3.0     4.0\n";
}

// A factor below 0 would make rain of the missing values, one of 0 a measured 0.0 of every
// value, and one that is not a finite number a missing value of every value: in either form it
// stops before anything is sized, naming the file and the factor. A blank factor field reads as
// 0; a field of "NaN" or "Inf" as itself.
TEST_F(LegacyRun, FactorOfZeroOrBelowOrNotFiniteStopsNamingTheFileAndTheFactor) {
    legacy_testing::old_metric_description(at);
    const std::string below =
        " No Good. A conversion factor below 0.0 makes rain of missing values";
    const std::string zero =
        " No Good. A conversion factor of 0.0 makes every value 0.0, missing ones too";
    const std::string not_finite =
        " No Good. A conversion factor that is not a finite number makes every value missing";
    const std::string zero_or_below = "program aborted in rdrag: UnitConversion 0.0 or below";
    const std::string not_a_number = "program aborted in rdrag: UnitConversion not a finite number";
    struct Case {
        std::string name, text, factor_line, why, stop;
    };
    const std::vector<Case> cases = {
        {"neg.rag", label_file(2, "DeltaT 1", "1.0 2.0\n3.0 4.0\n", "-2.5"),
         "UnitConversion = -2.5 in neg.rag", below, zero_or_below},
        {"zero.rag", label_file(2, "DeltaT 1", "1.0 2.0\n3.0 4.0\n", "0.0"),
         "UnitConversion = 0 in zero.rag", zero, zero_or_below},
        {"fixed_neg.rag", fixed_file(" -1.0"), "UnitConversion = -1 in fixed_neg.rag", below,
         zero_or_below},
        {"fixed_zero.rag", fixed_file("  0.0"), "UnitConversion = 0 in fixed_zero.rag", zero,
         zero_or_below},
        {"fixed_blank.rag", fixed_file(""), "UnitConversion = 0 in fixed_blank.rag", zero,
         zero_or_below},
        {"fixed_nan.rag", fixed_file("  NaN"), "UnitConversion = nan in fixed_nan.rag", not_finite,
         not_a_number},
        {"fixed_inf.rag", fixed_file("  Inf"), "UnitConversion = inf in fixed_inf.rag", not_finite,
         not_a_number},
        {"fixed_minus_inf.rag", fixed_file(" -Inf"), "UnitConversion = -inf in fixed_minus_inf.rag",
         not_finite, not_a_number},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_logs();
        gauge_file(c.name, c.text);
        EXPECT_EQ(stop_of(), c.stop);
        const Lines console_text = console_lines();
        ASSERT_GE(console_text.size(), 4u);
        EXPECT_EQ(Lines(console_text.end() - 4, console_text.end() - 1),
                  (Lines{c.factor_line, c.why, ""}));
        EXPECT_FALSE(at.RRAIN.allocated());
    }
    // Any factor above 0 is taken.
    gauge_file("half.rag", fixed_file("  0.5"));
    EXPECT_EQ(stop_of(), "");
    EXPECT_EQ(hour_values(2), (Values{1.5f, 2.0f}));
}

// A text that a null value or a slash leaves out would keep an earlier file's coordinate system,
// datum or start: it stops the run as a number left out does, and, where the line goes on to give
// a value, names the label and that value.
TEST_F(LegacyRun, ATextLeftOutStopsNamingTheLine) {
    const auto before = [](const char* line, const char* label, const char* by, const char* value) {
        const std::string stated = std::string("Error reading text.rag, line ") + line +
                                   ": the value of " + label + " is left out by the \"" + by +
                                   "\" before \"" + value + "\"; ";
        if (std::string_view(by) == "/")
            return stated + "what follows a slash is a note: write the value after the label and "
                            "a blank, before the slash";
        return stated + "write the value after the label and a blank: " + label + " " + value;
    };
    struct Case {
        std::string from, to, stop;
    };
    const std::vector<Case> cases = {
        {"Datum NAD83", "Datum ,,", "Error reading text.rag, line 4: item 2 is left out by \",\""},
        {"Datum NAD83", "Datum /", "Error reading text.rag, line 4: item 2 is left out by \"/\""},
        {"Datum NAD83", "Datum 1*", "Error reading text.rag, line 4: item 2 is left out by \"1*\""},
        {"Datum NAD83", "Datum ,,NAD27", before("4", "Datum", ",", "NAD27")},
        {"Datum NAD83", "Datum , , NAD27", before("4", "Datum", ",", "NAD27")},
        {"Datum NAD83", "Datum\t,\t,NAD27", before("4", "Datum", ",", "NAD27")},
        {"CoordSys UTM", "CoordSys / UTM", before("3", "CoordSys", "/", "UTM")},
        {"CoordSys UTM", "'Coord Sys',,'UTM'", before("3", "Coord Sys", ",", "'UTM'")},
        {"FileFormat rag", "FileFormat 1* rag", before("2", "FileFormat", "1*", "rag")},
        {"StartTime 12:00", "StartTime,,12:00", before("8", "StartTime", ",", "12:00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        fresh_logs();
        rt::assign(at.datum1, "WGS84");
        gauge_file("text.rag", two_gauge_file_with(c.from, c.to));
        EXPECT_EQ(stop_of(), c.stop);
        EXPECT_FALSE(at.RRAIN.allocated());
    }
    // A comma with a blank before it, or one alone, only separates the label from its value.
    for (const char* line : {"Datum ,NAD27", "Datum,NAD27", "Datum , NAD27", "Datum 'NAD27'"}) {
        SCOPED_TRACE(line);
        fresh_logs();
        gauge_file("text.rag", two_gauge_file_with("Datum NAD83", line));
        read();
        EXPECT_EQ(at.datum1, rt::fixed("NAD27", 10));
    }
}

// A header text follows the keyword files' rules for quotes: nothing but blanks in quotes leaves
// it out, a quote left open before a blank stops the run, and a slash after the closing quote
// begins a note. A label whose line holds no value after it stops naming that line: the read would
// take the next line's label for the text, and every line after it would be read one line off. A
// number may still stand on the next line.
TEST_F(LegacyRun, HeaderTextsInQuotesAndLabelsWithoutTheirValue) {
    const auto before = [](const char* line, const char* label, const char* by, const char* value) {
        return std::string("Error reading text.rag, line ") + line + ": the value of " + label +
               " is left out by the \"" + by + "\" before \"" + value +
               "\"; write the value after the label and a blank: " + label + " " + value;
    };
    const auto open_quote = [](const char* line, const char* label, const char* quote) {
        return std::string("Error reading text.rag, line ") + line + ": the value of " + label +
               " opens a quote (" + quote +
               ") that the line does not close; a value in quotes is the whole text up to its "
               "closing quote";
    };
    const auto no_value = [](const char* line, const char* label) {
        return std::string("Error reading text.rag, line ") + line + ": the value of " + label +
               " is left out: its line holds no value after the label";
    };
    struct Case {
        std::string from, to, stop;
    };
    const std::vector<Case> cases = {
        {"Datum NAD83", "Datum '' NAD27", before("4", "Datum", "''", "NAD27")},
        {"Datum NAD83", "Datum \"  \",NAD27", before("4", "Datum", "\"  \"", "NAD27")},
        {"Datum NAD83", "Datum ''", "Error reading text.rag, line 4: item 2 is left out by \"''\""},
        {"Datum NAD83", "Datum \" \" ,,",
         "Error reading text.rag, line 4: item 2 is left out by \"\" \"\""},
        // What follows a slash after the quotes is a note, never the value.
        {"Datum NAD83", "Datum ''/ NAD27",
         "Error reading text.rag, line 4: item 2 is left out by \"''\""},
        {"CoordSys UTM", "CoordSys \"UTM x", open_quote("3", "CoordSys", "\"")},
        {"CoordSys UTM", "CoordSys 'UTM 83", open_quote("3", "CoordSys", "'")},
        {"CoordSys UTM", "CoordSys", no_value("3", "CoordSys")},
        {"Datum NAD83", "Datum", no_value("4", "Datum")},
        {"Datum NAD83", "Datum  ,", no_value("4", "Datum")},
        {"Datum NAD83", "Datum\n\nNAD83", no_value("4", "Datum")},
        {"FileFormat rag", "FileFormat\t", no_value("2", "FileFormat")},
        {"StartDate 2003/06/01", "'Start Date'", no_value("7", "Start Date")},
        {"StartTime 12:00", "StartTime", no_value("8", "StartTime")},
        {"Zone 14", "Zone", no_value("5", "Zone")},
        {"NoOfHours 2", "NoOfHours", no_value("11", "NoOfHours")},
        {"UnitConv 1.0", "UnitConv", no_value("13", "UnitConv")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        fresh_logs();
        rt::assign(at.datum1, "WGS84");
        gauge_file("text.rag", two_gauge_file_with(c.from, c.to));
        EXPECT_EQ(stop_of(), c.stop);
        EXPECT_FALSE(at.RRAIN.allocated());
    }
    struct Reads {
        std::string from, to, datum;
    };
    const std::vector<Reads> reads = {
        {"Datum NAD83", "Datum 'NAD27'/note", "NAD27"},
        {"Datum NAD83", "Datum \"NAD27\" / note", "NAD27"},
        {"Datum NAD83", "Datum 'NAD 27'", "NAD 27"},
        {"Datum NAD83", "Datum 'NAD27", "NAD27"},
        {"Datum NAD83", "\nDatum NAD27\n", "NAD27"},
        {"Zone 14", "Zone\n14", "NAD83"},
    };
    for (const Reads& r : reads) {
        SCOPED_TRACE(r.to);
        fresh_logs();
        gauge_file("text.rag", two_gauge_file_with(r.from, r.to));
        EXPECT_EQ(stop_of(), "");
        EXPECT_EQ(at.datum1, rt::fixed(r.datum, 10));
        EXPECT_EQ(at.zone1, 14);
        EXPECT_EQ(hour_values(2), (Values{3.0f, 4.0f}));
    }
}

TEST_F(LegacyRun, StepLengthBelowOneStops) {
    for (const std::string line : {"DeltaT 0", "DeltaT -1", "DeltaT -5"}) {
        SCOPED_TRACE(line);
        fresh_logs();
        // A missing value takes the next line's label as its value; the file then misses a line.
        gauge_file("step.rag", label_file(2, line, "1.0 2.0\n"));
        EXPECT_EQ(stop_of(), "Program aborted in rdrag @ 165");
        const auto console_text = console_lines();
        ASSERT_GE(console_text.size(), 2u);
        EXPECT_EQ(console_text[console_text.size() - 2], " deltat not specified - must be > 1");
    }
    gauge_file("step.rag", label_file(2, "DeltaT 1", "1.0 2.0\n3.0 4.0\n"));
    EXPECT_EQ(stop_of(), "");
    EXPECT_EQ(at.deltat, 1);
}

// A header value that cannot be read, or a number that a null value or a slash leaves out, stops
// the run naming the file, the line and the text: kept as it was, the driver's gauge count or a
// factor of 0.0 would change every value of the event.
TEST_F(LegacyRun, UnreadableOrLeftOutHeaderValuesStopNamingTheLine) {
    struct Case {
        std::string from, to, stop;
    };
    const std::vector<Case> cases = {
        {"NoOfGauges 2\n", "NoOfGauges 3x\n",
         "Error reading header.rag, line 10: item 2 \"3x\" cannot be read"},
        {"NoOfHours 2\n", "NoOfHours two\n",
         "Error reading header.rag, line 11: item 2 \"two\" cannot be read"},
        {"DeltaT 1\n", "DeltaT x\n",
         "Error reading header.rag, line 12: item 2 \"x\" cannot be read"},
        // The read would take the next line's label for the value: the stop names the line
        // that holds none.
        {"DeltaT 1\n", "DeltaT\n",
         "Error reading header.rag, line 12: the value of DeltaT is left out: its line holds no "
         "value after the label"},
        {"UnitConv 1.0\n", "UnitConv x25.4\n",
         "Error reading header.rag, line 13: item 2 \"x25.4\" cannot be read"},
        {"UnitConv 1.0\n", "UnitConv 1e39\n",
         "Error reading header.rag, line 13: item 2 \"1e39\" cannot be read"},
        {"Zone 14\n", "Zone ,,\n", "Error reading header.rag, line 5: item 2 is left out by \",\""},
        {"NoOfGauges 2\n", "NoOfGauges /\n",
         "Error reading header.rag, line 10: item 2 is left out by \"/\""},
        {"NoOfHours 2\n", "NoOfHours ,,\n",
         "Error reading header.rag, line 11: item 2 is left out by \",\""},
        {"DeltaT 1\n", "DeltaT 1*\n",
         "Error reading header.rag, line 12: item 2 is left out by \"1*\""},
        {"UnitConv 1.0\n", "UnitConv / 2.0\n",
         "Error reading header.rag, line 13: item 2 is left out by \"/\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        fresh_logs();
        gauge_file("header.rag", two_gauge_file_with(c.from, c.to));
        EXPECT_EQ(stop_of(), c.stop);
        EXPECT_FALSE(at.RRAIN.allocated());
    }
}

TEST_F(LegacyRun, NamesEndingEarlyStopAtTheGaugeWhereTheReadStopped) {
    std::string text = label_file(5, "DeltaT 1", "");
    // Blanks between the names keep the file long enough for the gauges it announces.
    text = text.substr(0, text.find("G1 ")) + "G1" + std::string(60, ' ') + "G2\n";
    gauge_file("names.rag", text);
    EXPECT_EQ(stop_of(), " program aborted in pluvex @ 166");
    const auto console = console_lines();
    ASSERT_GE(console.size(), 3u);
    EXPECT_EQ(console[console.size() - 3], "  error reading precip station name n= 3");
    EXPECT_EQ(console[console.size() - 2], "The read stopped at the end of names.rag");
}

// Every list of the label form, names, x and y alike, holds one entry per gauge, as a station
// table's do: blanks and commas separate them, a quoted name is one, a null value is one, r*c is
// r, and a slash ends them. A list runs on over lines as the read takes them, the end of a line
// separating as a blank does, so that a comma beginning the next line only separates. A list of
// more or fewer stops naming the file, its lines and both counts, where the read would pass over
// an entry or take one of the next list for one, and every later list with it. A list one short
// is named as that list: the next line, which holds an entry for every gauge by itself or begins
// with a word that is no coordinate, is not counted in.
TEST_F(LegacyRun, ListsHoldOneEntryPerGauge) {
    struct Case {
        std::string from, to;
        std::vector<std::string> names; // as read, when the file reads
        std::string place{};            // of the stop, when it stops
        std::string list{};
        int entries = 0;
    };
    const std::string names = "G1 G2 \n", xs = "1 2 \n", ys = "10 20 \n";
    const std::vector<std::string> plain = {"G1", "G2"};
    const std::vector<Case> cases = {
        {names, "G1, G2\n", plain},
        {names, "\"G1\", \"G2\",\n", plain},
        {names, "'Bow River',G2\n", {"Bow River", "G2"}},
        {names, "G1\nG2\n", plain},
        {names, "G1\n, G2\n", plain},
        {names, "G1,\nG2\n", plain},
        {names, "'G1'\n,'G2',\n", plain},
        {names, "2*G\n", {"G", "G"}},
        {names, "G1 G2 / two gauges\n", plain},
        {xs, "1\n2\n", plain},
        {xs, "1 2 / km 1,5\n", plain},
        {ys, "10\n, 20\n", plain},
        {ys, "10 20 / m\n", plain},
        {names, ", G1 G2\n", {}, "line 15", "names", 3},
        {names, "G1,,G2\n", {}, "line 15", "names", 3},
        {names, "G1 G2 G3\n", {}, "line 15", "names", 3},
        {names, "3*G\n", {}, "line 15", "names", 3},
        {names, "G1 / G2\n", {}, "line 15", "names", 1},
        {names, "G1 G2 ! two gauges\n", {}, "line 15", "names", 5},
        {names, "G1\n", {}, "line 15", "names", 1},
        {names, "G1\n\n", {}, "line 15", "names", 1},
        {names, "\nG1\n", {}, "line 16", "names", 1},
        {xs, "0 1 2\n", {}, "line 16", "x coordinates", 3},
        {xs, "1 2 ! km\n", {}, "line 16", "x coordinates", 4},
        {xs, "1\n", {}, "line 16", "x coordinates", 1},
        {xs, "1 2 3*0\n", {}, "line 16", "x coordinates", 5},
        {ys, "10 20 30\n", {}, "line 17", "y coordinates", 3},
        {ys, "10\n", {}, "line 17", "y coordinates", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        fresh_logs();
        gauge_file("lists.rag", two_gauge_file_with(c.from, c.to));
        if (c.names.empty()) {
            EXPECT_EQ(stop_of(),
                      legacy_testing::label_list_stop("lists.rag", c.place, c.list, c.entries, 2));
            continue;
        }
        EXPECT_EQ(stop_of(), "");
        for (std::int32_t n = 1; n <= 2; ++n)
            EXPECT_EQ(at.GNAME(n), rt::fixed(c.names[static_cast<std::size_t>(n - 1)], 12)) << n;
        EXPECT_EQ(at.XSTA(2), 2.0f);
        EXPECT_EQ(at.YSTA(2), 20.0f);
        EXPECT_EQ(hour_values(2), (Values{3.0f, 4.0f}));
    }
}

// Seven gauges, as the example's first station table written in the label form: names run on
// over two lines with a comma at the start of the second, an x line with a value more in front,
// a y line with an eighth value at its end, and a names line one name short.
TEST_F(LegacyRun, SevenGaugeListsReadOrStopAsTheyAreWritten) {
    const std::string file = label_file(7, "DeltaT 1", "1 2 3 4 5 6 7\n8 9 10 11 12 13 14\n");
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = file;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    gauge_file("seven.rag", with("G1 G2 G3 G4 G5 G6 G7 \n", "G1 G2 G3 G4\n, G5 G6 G7\n"));
    EXPECT_EQ(stop_of(), "");
    EXPECT_EQ(at.GNAME(5), rt::fixed("G5", 12));
    EXPECT_EQ(at.GNAME(7), rt::fixed("G7", 12));
    EXPECT_EQ(at.XSTA(7), 7.0f);
    EXPECT_EQ(at.YSTA(7), 70.0f);
    struct Case {
        std::string from, to, place, list;
        int entries;
    };
    const std::vector<Case> cases = {
        {"1 2 3 4 5 6 7 \n", "0 1 2 3 4 5 6 7 \n", "line 16", "x coordinates", 8},
        {"10 20 30 40 50 60 70 \n", "10 20 30 40 50 60 70 80\n", "line 17", "y coordinates", 8},
        {"G1 G2 G3 G4 G5 G6 G7 \n", "G1 G2 G3 G4 G5 G6\n", "line 15", "names", 6},
        {"G1 G2 G3 G4 G5 G6 G7 \n", "G1 G2 G3\nG4 G5 G6\n", "lines 15 to 16", "names", 6},
        {"G1 G2 G3 G4 G5 G6 G7 \n", "G1 G2 G3 G4,\n, G5 G6 G7\n", "lines 15 to 16", "names", 8},
        {"1 2 3 4 5 6 7 \n", "1 2 3 4 5 6\n", "line 16", "x coordinates", 6},
        {"10 20 30 40 50 60 70 \n", "10 20 30\n40 50 60\n", "lines 17 to 18", "y coordinates", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        fresh_logs();
        gauge_file("seven.rag", with(c.from, c.to));
        EXPECT_EQ(stop_of(),
                  legacy_testing::label_list_stop("seven.rag", c.place, c.list, c.entries, 7));
    }
}

// A name a null value leaves out is blank, never the name an earlier event gave that gauge.
TEST_F(LegacyRun, ANameLeftOutIsBlankNotAnEarlierEventsName) {
    gauge_file("first.rag", label_file(3, "DeltaT 1", "1 2 3\n4 5 6\n"));
    read();
    EXPECT_EQ(at.GNAME(2), rt::fixed("G2", 12));
    std::string text = label_file(3, "DeltaT 1", "1 2 3\n4 5 6\n");
    text.replace(text.find("G1 G2 G3 \n"), 10, "A,,C\n");
    gauge_file("second.rag", text);
    read();
    EXPECT_EQ(at.GNAME(1), rt::fixed("A", 12));
    EXPECT_EQ(at.GNAME(2), rt::fixed("", 12));
    EXPECT_EQ(at.GNAME(3), rt::fixed("C", 12));
}

// Counts are held to what the rest of the file can hold before anything is sized for them:
// 3 names, 3 coordinates each way and 2 steps of values for every gauge.
TEST_F(LegacyRun, CountsBeyondTheFileStopBeforeSizing) {
    struct Case {
        std::string from, to, stop;
    };
    const std::vector<Case> cases = {
        {"NoOfGauges 2\n", "NoOfGauges 32768\n",
         "Error reading counts.rag: 32768 gauges over 2 hours in steps of 1 are more names, "
         "coordinates and values than the 47 characters after the header can hold"},
        {"NoOfHours 2\n", "NoOfHours 2000000000\n",
         "Error reading counts.rag: 2 gauges over 2000000000 hours in steps of 1 are more names, "
         "coordinates and values than the 47 characters after the header can hold"},
        {"DeltaT 1\n", "DeltaT 8785\n", "Program aborted in rdrag: deltat beyond a year"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        fresh_logs();
        gauge_file("counts.rag", two_gauge_file_with(c.from, c.to));
        EXPECT_EQ(stop_of(), c.stop);
        EXPECT_FALSE(at.RRAIN.allocated());
    }
    EXPECT_EQ(console_lines().end()[-2], " deltat longer than a year - must be 8784 or less");
}

// A file of `gauges` gauges and two hourly steps whose every list is one repeat count: the fewest
// characters a count of gauges can take.
std::string repeated_lists_file(const std::string& gauges) {
    std::string text = two_gauge_file_with("NoOfGauges 2\n", "NoOfGauges " + gauges + "\n");
    text.erase(text.find("Locations\n") + std::string("Locations\n").size());
    const std::string all = gauges + "*";
    return text + all + "G\n" + all + "500.0\n" + all + "5400.0\nData\nValues\n" + all + "1.0\n" +
           all + "2.0\n";
}

// Repeat counts let a file of a few lines hold any count of gauges, which no size of the file
// bounds: the count is held to what a station table can give before anything is sized for it.
// A file at that limit reads.
TEST_F(LegacyRun, GaugeCountsAboveTheMostAGaugeFileHoldsStopBeforeSizing) {
    for (const std::string gauges : {"32769", "100000000", "2147483647"}) {
        SCOPED_TRACE(gauges);
        fresh_logs();
        gauge_file("many.rag", repeated_lists_file(gauges));
        EXPECT_EQ(stop_of(), "Error reading many.rag: NoOfGauges " + gauges +
                                 " is above 32768, the most gauges a gauge file can hold");
        EXPECT_FALSE(at.GNAME.allocated());
        EXPECT_FALSE(at.XSTA.allocated());
        EXPECT_FALSE(at.STA_ELV.allocated());
        EXPECT_FALSE(at.RRAIN.allocated());
    }
    gauge_file("most.rag", repeated_lists_file("32768"));
    EXPECT_EQ(stop_of(), "");
    EXPECT_EQ(ng, 32768);
    EXPECT_EQ(at.GNAME(32768), rt::fixed("G", 12));
    EXPECT_EQ(at.YSTA(32768), 5400.0f);
    EXPECT_EQ(at.RRAIN(32768, 1), 1.0f);
    EXPECT_EQ(at.RRAIN(32768, 2), 2.0f);
}

// The factor is applied at the data steps' hours alone: nothing reads the hours between, and
// left as they are they take no memory, however many hours a year-long step spans.
TEST_F(LegacyRun, OnlyTheDataStepsHoursTakeTheFactor) {
    // An earlier event left values everywhere.
    ASSERT_TRUE(at.RRAIN.allocate(2, 4));
    at.RRAIN.fill(9.0f);
    std::string text = label_file(2, "DeltaT 2", "1.0 2.0\n3.0 4.0\n", "2.0");
    text.replace(text.find("NoOfHours 2\n"), 12, "NoOfHours 4\n");
    gauge_file("steps.rag", text);
    read();
    EXPECT_EQ(hour_values(1), (Values{9.0f, 9.0f}));
    EXPECT_EQ(hour_values(2), (Values{2.0f, 4.0f}));
    EXPECT_EQ(hour_values(3), (Values{9.0f, 9.0f}));
    EXPECT_EQ(hour_values(4), (Values{6.0f, 8.0f}));
}

// A coordinate that a null value or a slash leaves out stops as one that cannot be read: kept, it
// would place the gauge where an earlier event or the zero-filled start left it. The stop names
// the gauge, and the file's line as written (x on line 16, y on line 17).
TEST_F(LegacyRun, UnreadableOrLeftOutCoordinatesStopWithTheirOwnTexts) {
    struct Case {
        std::string from, to, message, stop, line;
    };
    const std::vector<Case> cases = {
        {"1 2 \n", "1 x \n", "  error reading x coordinate n= 2",
         " program aborted in pluvex @ 178", "line 16: 1 x"},
        {"10 20 \n", "10 y \n", "  error reading y coordinate n= 2",
         " program aborted in pluvex @ 172", "line 17: 10 y"},
        {"1 2 \n", "1 / \n", "  error reading x coordinate n= 2",
         " program aborted in pluvex @ 178", "line 16: 1 /"},
        {"10 20 \n", ", 20 \n", "  error reading y coordinate n= 1",
         " program aborted in pluvex @ 172", "line 17: , 20"},
        {"1 2 \n", "1,,2 \n", "  error reading x coordinate n= 2",
         " program aborted in pluvex @ 178", "line 16: 1,,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        fresh_logs();
        gauge_file("coords.rag", two_gauge_file_with(c.from, c.to));
        EXPECT_EQ(stop_of(), c.stop);
        const auto console_text = console_lines();
        ASSERT_GE(console_text.size(), 3u);
        EXPECT_EQ(console_text[console_text.size() - 3], c.message);
        EXPECT_EQ(console_text[console_text.size() - 2],
                  "The read stopped on coords.rag, " + c.line);
    }
}

// A number written with a decimal comma would read as two and move the later numbers along:
// in a header line, a coordinate list or a data line it stops the run naming the file's line,
// the label or list and the number. Commas that separate read as before.
TEST_F(LegacyRun, ADecimalCommaStopsNamingTheLineAndTheNumber) {
    struct Case {
        std::string from, to, stop; // stop "" when the file reads as before
    };
    const std::vector<Case> cases = {
        {"NoOfGauges 2\n", "NoOfGauges 2,0\n", "line 10: the value \"2,0\" of NoOfGauges"},
        {"UnitConv 1.0\n", "UnitConv 1,0\n", "line 13: the value \"1,0\" of UnitConv"},
        {"1 2 \n", "1,5 2 \n", "line 16: the value \"1,5\" of the x coordinates"},
        {"10 20 \n", "10 20,5\n", "line 17: the value \"20,5\" of the y coordinates"},
        {"3.0 4.0\n", "3,0\n", "line 21: the value \"3,0\" of data line 2"},
        {"1.0 2.0\n", "1.0, 2.0\n", ""},
        {"1 2 \n", "1, 2,\n", ""},
        {"3.0 4.0\n", "3.0,4.0\n", ""},
        // What a read passes over, after its values or after a slash, is no value of it.
        {"NoOfGauges 2\n", "NoOfGauges 2 ! two gauges, 1,2\n", ""},
        {"1 2 \n", "1 2 / km 1,5\n", ""},
        {"3.0 4.0\n", "3.0 4.0 / 2,5\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        fresh_logs();
        gauge_file("commas.rag", two_gauge_file_with(c.from, c.to));
        if (c.stop.empty()) {
            EXPECT_EQ(stop_of(), "");
            EXPECT_EQ(hour_values(2), (Values{3.0f, 4.0f}));
            EXPECT_EQ(at.XSTA(2), 2.0f);
            continue;
        }
        EXPECT_EQ(stop_of(), "Error reading commas.rag, " + c.stop +
                                 " is written with a decimal comma or a thousands separator; "
                                 "numbers in this file take a decimal point and no thousands "
                                 "separator");
    }
}

TEST_F(LegacyRun, MissingFileStopsWithAdvice) {
    rt::assign(at.FLN(5), "raing\\missing.rag");
    EXPECT_EQ(stop_of(), "program aborted in rdrag @ 57");
    const auto console = console_lines();
    ASSERT_EQ(console.size(), 12u);
    EXPECT_EQ(console[1], " Fatal error");
    EXPECT_EQ(console[2], " file " + shown_name("raing\\missing.rag") + " not found");
    EXPECT_EQ(console[3], " file name should be something like: raing\\yyyymmdd.rag");
    EXPECT_EQ(console[8], " and make reference to it in the event.evt file");
    EXPECT_EQ(console[9], "Error opening raing\\missing.rag: No such file or directory");
}

TEST_F(LegacyRun, FolderInPlaceOfTheFileCannotBeOpened) {
    std::filesystem::create_directory("dir.rag");
    rt::assign(at.FLN(5), "dir.rag");
    // A folder does not count as an existing file.
    EXPECT_EQ(stop_of(), "program aborted in rdrag @ 57");
    EXPECT_EQ(console_lines().at(9), "Error opening dir.rag: Is a directory");
}

// Data kinds without gauge data: their notices, then the run stops, since nothing was loaded.
TEST_F(LegacyRun, FirstLinesWithoutGaugeDataStop) {
    struct Case {
        std::string first_line;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases = {
        {"MOLOCH", {"  Going to special case inprag_mo", "  Back from inprag_mo  .... "}},
        {"MESO-NH", {"  Back from inprag_nh  .... "}},
        {"MC2", {"  Back from inprag_mc  .... "}},
        {"MM5RE", {"  Back from inprag_mc  .... "}},
        {"MM5E1", {"  Back from inprag_mc  .... "}},
        {"BOLAM3", {"  Back from inprag_mc  .... "}},
        {"GAUGE                    and text from column 26", {"  Back from inprag_mc  .... "}},
        {" -103.81  50.04 remo.422.", {"  Back from inp_data_remo  .... "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_line);
        fresh_logs();
        at.deltat = 4;
        conv = 7.0f;
        gauge_file("model.rag", c.first_line + "\n1 2 3\n");
        EXPECT_EQ(stop_of(), "program aborted in rdrag: no gauge data in this file");
        std::vector<std::string> expected = c.notices;
        expected.push_back(" No gauge data read from model.rag");
        expected.push_back("program aborted in rdrag: no gauge data in this file");
        EXPECT_EQ(console_lines(), expected);
        const bool remo = c.first_line[0] == ' ';
        EXPECT_EQ(at.deltat, remo ? 6 : 4);
        EXPECT_EQ(conv, remo ? 1.0f : 7.0f);
        EXPECT_EQ(ng, 2);
        EXPECT_EQ(nhours, 24);
        EXPECT_EQ(fileformat, rt::fixed("driver", 10));
        EXPECT_FALSE(at.XSTA.allocated());
        EXPECT_EQ(info_lines().back(), rt::fixed(c.first_line, 25) + "     ignored - in rdrag");
    }
}

// Case matters and nothing but blanks may follow a tag within 25 columns: such first lines are
// titles of the fixed-column form, as is "#" with more text.
TEST_F(LegacyRun, LookalikeFirstLinesSelectTheFixedColumnForm) {
    for (const std::string first : {"moloch", "Gauge", "GAUGE x", "#label form?", " GAUGE"}) {
        SCOPED_TRACE(first);
        fresh_logs();
        gauge_file("title.rag", first + "\n");
        // Without an old-format description the fixed-column form refuses the file.
        EXPECT_EQ(stop_of(),
                  "program aborted in rdrag: the fixed-column gauge file needs an old-format pdl "
                  "file");
        EXPECT_EQ(state.newfmtflg, "n");
        EXPECT_EQ(at.deltat, -1);
    }
}

// The log's 999-gauge formats go on over further lines for more gauges.
TEST_F(LegacyRun, MoreThan999GaugesContinueTheLogLines) {
    std::string values;
    for (int n = 1; n <= 1001; ++n)
        values += "1.5 ";
    gauge_file("many.rag", label_file(1001, "DeltaT 2", values + "\n"));
    read();
    EXPECT_EQ(ng, 1001);
    EXPECT_EQ(at.RRAIN(1001, 2), 1.5f);
    const auto info = info_lines();
    const auto at_line = [&](const std::string& start) {
        for (std::size_t k = 0; k < info.size(); ++k)
            if (info[k].rfind(start, 0) == 0)
                return k;
        return info.size();
    };
    const std::size_t names = at_line("  gname   ");
    ASSERT_LT(names + 1, info.size());
    EXPECT_EQ(info[names].size(), 10u + 999u * 10u);
    EXPECT_EQ(info[names + 1], "G1000     G1001     ");
    const std::size_t echo = at_line("         2");
    ASSERT_LT(echo + 1, info.size());
    EXPECT_EQ(info[echo + 1], "     1.500     1.500");
}

} // namespace
