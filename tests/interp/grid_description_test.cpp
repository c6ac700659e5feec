// The precipitation-grid description reader: both header formats, their echoes and console
// lines, the refusals of grids that cannot be used, the open failures and the modes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "interp/grid_description.h"
#include "interp/grid_test_support.h"
#include "rt/text.h"
#include "support/case_names.h"

namespace {

using interp_testing::GridRun;
using interp_testing::interp_data;
using interp_testing::kPdlName;
using interp_testing::shown_name;
using Lines = std::vector<std::string>;

// Tests for the precipitation-grid description reader, run through the GridRun fixture. Each test
// sets watershed state in `at`, supplies a description as a named fixture file or as built text,
// then calls read or stop_of with a mode and compares the resulting grid fields, `ixr`/`iyr`,
// console lines and information-log lines. New-format texts are made by editing lines of
// new_utm.pdl, and old-format texts are fixed-column lines built by old_line. The parameterized
// suites each give their case type a PrintTo overload, which gtest uses to print the parameter.
// Loops that run several descriptions in one test clear the console with console.str("") so each
// case sees only its own lines.
class GridDescriptionTest : public GridRun {};

// The new-format description with its line `file_line` made `replacement`.
std::string new_utm_with_line(int file_line, const std::string& replacement) {
    // file_line is 1-based and must lie within the file's line count, since the index is not
    // checked.
    Lines lines = interp_testing::split_lines(interp_data("new_utm.pdl"));
    lines[static_cast<std::size_t>(file_line - 1)] = replacement;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// iopt = 1 turns the echo to the information log on; al is preset to show that a new-format read
// leaves it alone.
TEST_F(GridDescriptionTest, NewFormatReplacesTheGeometryAndEchoesEveryLine) {
    at.iopt = 1;
    at.al = 1000.0f;
    fixture("new_utm.pdl");
    // read returns the mode it was given, which the console also prints as " ng= 2".
    EXPECT_EQ(read(2), 2);

    // Texts are kept blank-padded to ten characters, so "UTM" compares as "UTM" and seven blanks.
    EXPECT_EQ(at.COORDSYS1, "UTM       ");
    EXPECT_EQ(at.datum1, "NAD83     ");
    EXPECT_EQ(at.zone1, 17);
    EXPECT_EQ(at.xorigin, 500000.0f);
    EXPECT_EQ(at.yorigin, 4800000.0f);
    EXPECT_EQ(at.xcount, 10);
    EXPECT_EQ(at.ycount, 8);
    EXPECT_EQ(at.xdelta, 1000.0f);
    EXPECT_EQ(at.ydelta, 1000.0f);
    // The spacings are the cell sizes over 1000: 1000.0 / 1000 gives 1.0 in both directions.
    EXPECT_EQ(at.grde, 1.0f);
    EXPECT_EQ(at.grdn, 1.0f);
    // The row and column counts take the file's xCount and yCount, 10 and 8.
    EXPECT_EQ(ixr, 10);
    EXPECT_EQ(iyr, 8);
    EXPECT_EQ(at.llflg, "n") << "the watershed reader's flag stays";
    EXPECT_EQ(at.al, 1000.0f);
    // A new-format read leaves the old-format fields at zero and the format flag false.
    EXPECT_FALSE(at.pdl_old_format);
    EXPECT_EQ(at.gridkm_pdl, 0);
    EXPECT_EQ(at.grdn_pdl, 0.0f);
    // The description's unit is closed again by the time read returns.
    EXPECT_FALSE(io.is_open(interp::kGridDescriptionUnit));

    // In mode 2 the console shows the open, the first line, the format found, the hint line, the
    // header's end, the mode and the closing of unit 33, each group followed by a blank line.
    EXPECT_EQ(console_lines(), (Lines{
                                   " Opened " + shown_name(50),
                                   "",
                                   " First line pdl file =  # precipitation grid",
                                   " New format " + shown_name(30) + " pdl file found",
                                   " Please look in ???_info.txt for error hints",
                                   "",
                                   " finished reading the pdl file header",
                                   "",
                                   " ng= 2",
                                   " closed unit 33",
                                   " file name:  " + shown_name(50),
                                   "",
                               }));
    // The echo repeats each header line with its label padded to a fixed width and reals shown
    // with three decimals, then the counts and the closing of unit 33 under a dashed rule.
    EXPECT_EQ(info_lines(), (Lines{
                                " Opened " + shown_name(50),
                                " First line pdl file =  # precipitation grid",
                                "  ",
                                " Echo data from    " + shown_name(40),
                                "  ",
                                " Name                testbasin ",
                                "Projection          UTM       ",
                                "Ellipsoid           NAD83     ",
                                "Zone                          17",
                                "#                   ",
                                "xOrigin               500000.000",
                                "yOrigin              4800000.000",
                                "#                   ",
                                "xCount                        10",
                                "yCount                         8",
                                "xDelta                  1000.000",
                                "yDelta                  1000.000",
                                " Finished reading header " + shown_name(40),
                                "#                   ",
                                "iyr=    8  ixr=   10",
                                " finished reading the pdl file header",
                                " closed u 33,file name: " + shown_name(30),
                                "",
                                " -----------------------------------------",
                                "",
                            }));
}

// iopt is left unset and mode -1 is used, so nothing reaches the information log. The mode still
// shows on the console's ninth line.
TEST_F(GridDescriptionTest, WithoutEchoLevelTheInformationLogStaysEmpty) {
    fixture("new_utm.pdl");
    read(-1);
    EXPECT_EQ(info_lines(), Lines{});
    EXPECT_EQ(console_lines()[8], " ng= -1");
    EXPECT_FALSE(io.is_open(interp::kGridDescriptionUnit));
}

// One coordinate system's expected zone and spacings, read from the named fixture.
struct CoordinateCase {
    const char* fixture;
    const char* coordsys;
    std::int32_t zone;
    float grde;
    float grdn;
};

// Names the case by its fixture file.
void PrintTo(const CoordinateCase& c, std::ostream* os) {
    *os << c.fixture;
}

class CoordinateSystemTest : public GridRun,
                             public ::testing::WithParamInterface<CoordinateCase> {};

// Only a system whose first three characters are "UTM" reads the zone; the spacings are the cell
// sizes over 1000 whatever the system.
TEST_P(CoordinateSystemTest, ZoneAndSpacings) {
    const CoordinateCase& c = GetParam();
    fixture(c.fixture);
    read(2);
    // rt::fixed pads the expected system to the ten characters the reader stores.
    EXPECT_EQ(at.COORDSYS1, rt::fixed(c.coordsys, 10));
    EXPECT_EQ(at.zone1, c.zone);
    EXPECT_EQ(at.grde, c.grde);
    EXPECT_EQ(at.grdn, c.grdn);
    EXPECT_EQ(ixr, 10);
    EXPECT_EQ(iyr, 8);
}

// The zone test is case sensitive, so "utm" gets zone 0. The lat-long fixture's spacings come out
// as its cell sizes over 1000, for example 0.25 / 1000.
INSTANTIATE_TEST_SUITE_P(Systems, CoordinateSystemTest,
                         ::testing::Values(CoordinateCase{"new_utm.pdl", "UTM", 17, 1.0f, 1.0f},
                                           CoordinateCase{"new_utm_lower.pdl", "utm", 0, 1.0f,
                                                          1.0f},
                                           CoordinateCase{"new_latlong.pdl", "LATLONG", 0,
                                                          0.25f / 1000.0f, 0.125f / 1000.0f}),
                         testing_support::PrintedCaseName());

TEST_F(GridDescriptionTest, UtmPrefixReadsTheZoneAndAnyOtherSystemSetsItToZero) {
    std::string text = interp_data("new_utm.pdl");
    // "UTM83" still begins with "UTM", so the zone is read.
    text.replace(text.find("UTM"), 3, "UTM83");
    description(text);
    read(2);
    EXPECT_EQ(at.zone1, 17);

    // Presetting 5 shows that the reader writes the zero rather than leaving the old zone in
    // place.
    at.zone1 = 5;
    text.replace(text.find("UTM83"), 5, "Other");
    description(text);
    read(2);
    EXPECT_EQ(at.zone1, 0);
}

// new_utm.pdl with another value on its x-origin line.
std::string new_with_origin(const std::string& value) {
    // Only the first "500000.0", the x origin, is replaced; the y origin "4800000.0" does not
    // contain it.
    std::string text = interp_data("new_utm.pdl");
    const std::string from = "500000.0";
    text.replace(text.find(from), from.size(), value);
    return text;
}

TEST_F(GridDescriptionTest, BlankLinesAreSkippedByFreeFormLinesAndTakenByLabelLines) {
    fixture("new_blank_lines.pdl");
    // stop_of returns an empty text when the read ends without a stop.
    EXPECT_EQ(stop_of(2), "");
    EXPECT_EQ(at.xorigin, 500000.0f);
    EXPECT_EQ(at.yorigin, 4800000.0f);
    EXPECT_EQ(at.xcount, 10);
    EXPECT_EQ(at.ydelta, 1000.0f);
}

TEST_F(GridDescriptionTest, LongLinesAreReadWhole) {
    // The value sits after 9000 blanks, so the read must take the line whole to find it.
    description(new_with_origin(std::string(9000, ' ') + "612345.5"));
    EXPECT_EQ(stop_of(2), "");
    EXPECT_EQ(at.xorigin, 612345.5f);
}

// A new_utm.pdl line to replace or cut off, and the line number the failure names.
struct BadLineCase {
    int file_line;           // 1-based line of new_utm.pdl that is changed
    const char* replacement; // nullptr: the file ends before this line
    int message;             // the line number the failure message names
};

// Prints the file line and the replacement, or "missing" when the file is cut there.
void PrintTo(const BadLineCase& c, std::ostream* os) {
    *os << "line " << c.file_line << " " << (c.replacement ? c.replacement : "missing");
}

class NewFormatBadLineTest : public GridRun, public ::testing::WithParamInterface<BadLineCase> {};

// Each line's failure names its own fixed number, also when the file ends before it. A number
// that a null value or a slash leaves out fails its line as one that cannot be read.
TEST_P(NewFormatBadLineTest, StopsNamingTheLinesNumber) {
    // The text is rebuilt line by line. A null replacement ends it just before file_line, so that
    // line and all later ones are absent.
    const BadLineCase& c = GetParam();
    Lines lines = interp_testing::split_lines(interp_data("new_utm.pdl"));
    std::string text;
    for (int k = 1; k <= static_cast<int>(lines.size()); ++k) {
        if (k == c.file_line && c.replacement == nullptr)
            break;
        text += (k == c.file_line ? std::string(c.replacement) : lines[k - 1]) + "\n";
    }
    description(text);
    // Every bad line, whatever its field, ends in the same stop @ 1356.
    EXPECT_EQ(stop_of(2), "Program aborted in inpgrd @ 1356");
    const Lines console = console_before_stop();
    ASSERT_GE(console.size(), 3u);
    // The last three console lines before the stop are the problem line, the file's line or its
    // end, and a blank.
    EXPECT_EQ(console[console.size() - 3],
              " Problems reading line " + std::to_string(c.message) + " in file: " + shown_name());
    // The file's own line, as written, or the end of the file.
    EXPECT_EQ(console[console.size() - 2],
              c.replacement == nullptr ? "The read stopped at the end of " + kPdlName
                                       : "The read stopped on " + kPdlName + ", line " +
                                             std::to_string(c.file_line) + ": " + c.replacement);
    EXPECT_EQ(console.back(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NewFormatBadLineTest,
    ::testing::Values(BadLineCase{2, nullptr, 2}, BadLineCase{3, nullptr, 5},
                      BadLineCase{4, nullptr, 6}, BadLineCase{5, nullptr, 7},
                      BadLineCase{5, "Zone  seventeen", 7}, BadLineCase{6, nullptr, 8},
                      BadLineCase{7, nullptr, 9}, BadLineCase{7, "xOrigin  east", 9},
                      BadLineCase{8, "yOrigin  north", 9}, BadLineCase{9, nullptr, 10},
                      BadLineCase{10, "xCount  10.5", 11}, BadLineCase{11, "yCount  eight", 12},
                      BadLineCase{12, "xDelta  1km", 13}, BadLineCase{13, "yDelta  'x'", 14},
                      BadLineCase{13, nullptr, 14}, BadLineCase{14, nullptr, 26},
                      BadLineCase{5, "Zone  ,,", 7}, BadLineCase{7, "xOrigin  /", 9},
                      BadLineCase{8, "yOrigin  ,,", 9}, BadLineCase{10, "xCount  1*", 11},
                      BadLineCase{11, "yCount  / 8", 12}, BadLineCase{12, "xDelta  ,,", 13},
                      BadLineCase{13, "yDelta  /", 14}),
    testing_support::PrintedCaseName());

// A number written with a decimal comma would be read as its whole part: the run stops naming
// the file's line, the label and the number. Commas that separate, and a decimal comma in a
// text, leave the grid as it was.
TEST_F(GridDescriptionTest, ADecimalCommaInANumberStopsNamingTheLine) {
    // stop holds the message part that names the line, the label and the value.
    struct Case {
        int file_line;
        const char* replacement;
        const char* stop; // "" when the grid reads
    };
    // The first three have a comma inside the number and stop. A trailing comma, a comma in a "!"
    // note, a comma after the label and a comma inside the Name text all read.
    const Case cases[] = {
        {7, "xOrigin  500000,5", "line 7: the value \"500000,5\" of xOrigin"},
        {5, "Zone  1,7", "line 5: the value \"1,7\" of Zone"},
        {13, "yDelta  1000,0 ", "line 13: the value \"1000,0\" of yDelta"},
        {12, "xDelta  1000.0,", ""},
        {12, "xDelta  1000.0   ! cells of 1,000 m", ""},
        {7, "xOrigin, 500000.0", ""},
        {2, "Name  basin1,2", ""},
    };
    for (const Case& c : cases) {
        description(new_utm_with_line(c.file_line, c.replacement));
        const std::string stop = stop_of(2);
        // An empty stop means the grid read, so the checked fields keep new_utm.pdl's values.
        if (*c.stop == '\0') {
            EXPECT_EQ(stop, "") << c.replacement;
            EXPECT_EQ(at.xdelta, 1000.0f) << c.replacement;
            EXPECT_EQ(at.xorigin, 500000.0f) << c.replacement;
            continue;
        }
        // The stop names the line and value, then gives the rule for writing numbers.
        EXPECT_EQ(stop, "Error reading " + kPdlName + ", " + c.stop +
                            " is written with a decimal comma or a thousands separator; "
                            "numbers in this file take a decimal point and no thousands "
                            "separator");
    }
}

// A text that a null value or a slash leaves out would keep the watershed's coordinate system or
// datum in a grid said to be this one: where the line goes on to give a value, the run stops
// naming the line, the label and the value; otherwise the line fails as a number left out does.
TEST_F(GridDescriptionTest, ATextLeftOutStopsNamingTheLine) {
    // stop is empty where the line ends after the left-out value and so fails as an unreadable
    // line.
    struct Case {
        int file_line;
        const char* replacement;
        const char* stop;
    };
    const Case cases[] = {
        {3, "Projection ,,UTM",
         "line 3: the value of Projection is left out by the \",\" before "
         "\"UTM\"; write the value after the label and a blank: Projection "
         "UTM"},
        {4, "Ellipsoid / NAD83",
         "line 4: the value of Ellipsoid is left out by the \"/\" before "
         "\"NAD83\"; what follows a slash is a note: write the value after the label and a "
         "blank, before the slash"},
        {2, "Name 1* testbasin",
         "line 2: the value of Name is left out by the \"1*\" before "
         "\"testbasin\"; write the value after the label and a blank: "
         "Name testbasin"},
        {3, "Projection ,,", ""},
        {4, "Ellipsoid /", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        console.str("");
        // The old system is preset so a left-out projection would visibly keep it rather than set
        // "UTM".
        rt::assign(at.COORDSYS1, "UTM");
        description(new_utm_with_line(c.file_line, c.replacement));
        // A value given after the ",", "/" or "1*" stops with the message naming the line, the
        // label and that value.
        if (*c.stop != '\0') {
            EXPECT_EQ(stop_of(2), "Error reading " + kPdlName + ", " + c.stop);
            continue;
        }
        // With nothing after ",," or "/", the line fails as a number left out does, at @ 1356.
        EXPECT_EQ(stop_of(2), "Program aborted in inpgrd @ 1356");
        const Lines console = console_lines();
        ASSERT_GE(console.size(), 4u);
        // In the full console the echo of the failed line sits third from the end.
        EXPECT_EQ(console[console.size() - 3], "The read stopped on " + kPdlName + ", line " +
                                                   std::to_string(c.file_line) + ": " +
                                                   c.replacement);
    }
    // A comma after a blank, or one alone, only separates the label from its value.
    for (const char* line : {"Projection ,UTM", "Projection,UTM", "Projection 'UTM'"}) {
        SCOPED_TRACE(line);
        console.str("");
        // LATLONG is preset so that reading "UTM" proves the value was taken; zone 17 shows the
        // UTM branch ran.
        rt::assign(at.COORDSYS1, "LATLONG");
        description(new_utm_with_line(3, line));
        EXPECT_EQ(stop_of(2), "");
        EXPECT_EQ(at.COORDSYS1, rt::fixed("UTM", 10));
        EXPECT_EQ(at.zone1, 17);
    }
}

// A text follows the keyword files' rules for quotes: nothing but blanks in quotes leaves it out,
// a quote left open before a blank stops the run, and a slash after the closing quote begins a
// note. A label whose line holds no value after it fails naming that line, not the later one whose
// label the read would take for the value; a number may still stand on the next line.
TEST_F(GridDescriptionTest, TextsInQuotesAndLabelsWithoutTheirValue) {
    // The stop for a label whose line ends with no value after it.
    const auto no_value = [](int line, const char* label) {
        return "Error reading " + kPdlName + ", line " + std::to_string(line) + ": the value of " +
               label + " is left out: its line holds no value after the label";
    };
    // The console line echoing the file's line, as written, after a failure.
    const auto read_stopped = [](int line, const char* text) {
        return "The read stopped on " + kPdlName + ", line " + std::to_string(line) + ": " + text;
    };
    struct Case {
        int file_line;
        const char* replacement;
        std::string stop; // the stop text, or the failure line before @ 1356
        int message = 0;  // the number the failure message names; 0: the stop is `stop`
    };
    // The first four stop with their own messages. An empty quote before a value leaves it out,
    // and a quote opened before a blank and never closed stops. The rest fail at @ 1356 naming
    // their fixed number, and "Name  ," counts as a label with no value.
    const Case cases[] = {
        {3, "Projection '' UTM",
         "Error reading " + kPdlName +
             ", line 3: the value of Projection is left out by the \"''\" before \"UTM\"; write "
             "the value after the label and a blank: Projection UTM"},
        {4, "Ellipsoid \" \" , NAD83",
         "Error reading " + kPdlName +
             ", line 4: the value of Ellipsoid is left out by the \"\" \"\" before \"NAD83\"; "
             "write the value after the label and a blank: Ellipsoid NAD83"},
        {3, "Projection \"UTM x",
         "Error reading " + kPdlName +
             ", line 3: the value of Projection opens a quote (\") that the line does not close; "
             "a value in quotes is the whole text up to its closing quote"},
        {2, "Name 'test basin",
         "Error reading " + kPdlName +
             ", line 2: the value of Name opens a quote (') that the line does not close; a value "
             "in quotes is the whole text up to its closing quote"},
        {3, "Projection ''", read_stopped(3, "Projection ''"), 5},
        {3, "Projection ''/ UTM", read_stopped(3, "Projection ''/ UTM"), 5},
        {3, "Projection", no_value(3, "Projection"), 5},
        {4, "Ellipsoid", no_value(4, "Ellipsoid"), 6},
        {2, "Name  ,", no_value(2, "Name"), 2},
        {7, "xOrigin", no_value(7, "xOrigin"), 9},
        {10, "xCount", no_value(10, "xCount"), 11},
        {13, "yDelta", no_value(13, "yDelta"), 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        console.str("");
        description(new_utm_with_line(c.file_line, c.replacement));
        // message 0 marks a case whose whole stop text is in stop.
        if (c.message == 0) {
            EXPECT_EQ(stop_of(2), c.stop);
            continue;
        }
        EXPECT_EQ(stop_of(2), "Program aborted in inpgrd @ 1356");
        const Lines console = console_before_stop();
        ASSERT_GE(console.size(), 3u);
        // Third from the end is the problem line with the field's fixed number, then the stop
        // text, then a blank.
        EXPECT_EQ(console[console.size() - 3], " Problems reading line " +
                                                   std::to_string(c.message) +
                                                   " in file: " + shown_name());
        EXPECT_EQ(console[console.size() - 2], c.stop);
    }
    struct Reads {
        int file_line;
        const char* replacement;
    };
    // A slash after a closing quote starts a note. A quote left open with no blank after it still
    // reads. A blank line may come before a label, and a number may stand on the line after its
    // label, although the inserted newline moves every later line down by one.
    const Reads reads[] = {
        {3, "Projection 'UTM'/note"}, {3, "Projection \"UTM\" / note"}, {3, "Projection 'UTM"},
        {3, "\nProjection UTM"},      {7, "xOrigin\n500000.0"},
    };
    for (const Reads& r : reads) {
        SCOPED_TRACE(r.replacement);
        console.str("");
        rt::assign(at.COORDSYS1, "LATLONG");
        description(new_utm_with_line(r.file_line, r.replacement));
        EXPECT_EQ(stop_of(2), "");
        EXPECT_EQ(at.COORDSYS1, rt::fixed("UTM", 10));
        EXPECT_EQ(at.zone1, 17);
        EXPECT_EQ(at.xorigin, 500000.0f);
        EXPECT_EQ(at.ycount, 8);
    }
}

TEST_F(GridDescriptionTest, FailedLineIsEchoedBeforeTheStop) {
    at.iopt = 1;
    std::string text = interp_data("new_utm.pdl");
    // The 22 characters replaced are "yCount", fifteen blanks and "8", the fixture's whole value
    // field.
    text.replace(text.find("yCount               8"), 22, "yCount  eight");
    description(text);
    EXPECT_EQ(stop_of(2), "Program aborted in inpgrd @ 1356");
    // The last echo line shows yCount as 8, the value held before the failed read, not anything
    // taken from "eight".
    EXPECT_EQ(info_lines().back(), "yCount                         8")
        << "the echo shows the count as the failed read left it";
}

// Expected old-format results: flag, size, limits, spacings as used and as read, and the counts.
struct OldCase {
    const char* fixture;
    const char* llflg;
    std::int32_t gridkm, iymin, iymax, jxmin, jxmax;
    float grdn, grde, grdn_pdl, grde_pdl;
    std::int32_t ixr, iyr;
};

void PrintTo(const OldCase& c, std::ostream* os) {
    *os << c.fixture;
}

class OldFormatTest : public GridRun, public ::testing::WithParamInterface<OldCase> {};

TEST_P(OldFormatTest, LimitsSpacingsAndCounts) {
    const OldCase& c = GetParam();
    // The watershed geometry is preset so that the end of the test can show an old-format read
    // leaves it unchanged.
    at.xorigin = 300.0f;
    at.ydelta = 2000.0f;
    rt::assign(at.COORDSYS1, "UTM");
    fixture(c.fixture);
    read(2);
    EXPECT_TRUE(at.pdl_old_format);
    EXPECT_EQ(at.llflg, c.llflg);
    EXPECT_EQ(at.gridkm_pdl, c.gridkm);
    EXPECT_EQ(at.iymin_pdl, c.iymin);
    EXPECT_EQ(at.iymax_pdl, c.iymax);
    EXPECT_EQ(at.jxmin_pdl, c.jxmin);
    EXPECT_EQ(at.jxmax_pdl, c.jxmax);
    EXPECT_EQ(at.grdn, c.grdn);
    EXPECT_EQ(at.grde, c.grde);
    EXPECT_EQ(at.grdn_pdl, c.grdn_pdl);
    EXPECT_EQ(at.grde_pdl, c.grde_pdl);
    EXPECT_EQ(ixr, c.ixr);
    EXPECT_EQ(iyr, c.iyr);
    // The watershed geometry stays.
    EXPECT_EQ(at.xcount, 10);
    EXPECT_EQ(at.ycount, 8);
    EXPECT_EQ(at.xorigin, 300.0f);
    EXPECT_EQ(at.ydelta, 2000.0f);
    EXPECT_EQ(at.COORDSYS1, "UTM       ");
}

// Lat-long limits are degrees and minutes turned into minutes: 45 30 gives 2730 and 81 30 gives
// 4890. Counts are span over spacing plus one. For lat-long, (4890 - 4800) / 10 + 1 = 10 and (2760
// - 2730) / 5 + 1 = 7. The no-point case uses grdn 7.5, giving 30 / 7.5 + 1 = 5. For metric, 31 /
// 2 truncates to 15, so 16, and 20 / 2 + 1 = 11.
INSTANTIATE_TEST_SUITE_P(Forms, OldFormatTest,
                         ::testing::Values(OldCase{"old_latlong.pdl", "y", 0, 2730, 2760, 4800,
                                                   4890, 5.0f, 10.0f, 5.0f, 10.0f, 10, 7},
                                           OldCase{"old_latlong_no_point.pdl", "y", 0, 2730, 2760,
                                                   4800, 4890, 7.5f, 10.0f, 7.0f, 10.0f, 10, 5},
                                           OldCase{"old_metric.pdl", "n", 2, 5000, 5020, 300, 331,
                                                   2.0f, 2.0f, 2.0f, 2.0f, 16, 11}),
                         testing_support::PrintedCaseName());

// The console reports that the new format was not found, then the file name and a zero iostat for
// the old-format read.
TEST_F(GridDescriptionTest, OldFormatWritesItsConsoleAndEchoLines) {
    at.iopt = 1;
    fixture("old_latlong.pdl");
    read(2);
    const std::string first = " First line pdl file =      0    0    0    0";
    EXPECT_EQ(console_lines(), (Lines{
                                   " Opened " + shown_name(50),
                                   "",
                                   first,
                                   " New format " + shown_name() + " pdl file NOT found",
                                   " Please look in ???_info.txt for error hints",
                                   "",
                                   " fln(3)= " + shown_name(),
                                   " iostat= 0",
                                   "",
                                   " finished reading the pdl file header",
                                   "",
                                   " ng= 2",
                                   " closed unit 33",
                                   " file name:  " + shown_name(50),
                                   "",
                               }));
    // The echo gives the thirteen limit fields and two spacings as read, then the limits and
    // spacings again and the counts.
    EXPECT_EQ(info_lines(),
              (Lines{
                  " Opened " + shown_name(50),
                  first,
                  " Old format found",
                  "",
                  "    0    0    0    0    0   45   30   46    0   80    0   81   30  5.0 10.0",
                  "   45   30   46    0   80    0   81   30     5.0    10.0",
                  "iyr=    7  ixr=   10",
                  " finished reading the pdl file header",
                  " closed u 33,file name: " + shown_name(30),
                  "",
                  " -----------------------------------------",
                  "",
              }));
}

// For a metric grid, the echo line after the blank shows only the size and the four limits.
TEST_F(GridDescriptionTest, OldMetricEchoShowsTheSizeAndLimitsOnly) {
    at.iopt = 1;
    fixture("old_metric.pdl");
    read(2);
    const Lines info = info_lines();
    EXPECT_EQ(info[5], "    2 5000 5020  300  331");
    EXPECT_EQ(info[6], "iyr=   11  ixr=   16");
}

// Pads or cuts the limit fields to 65 columns, so the spacings always begin in column 66.
// kLatLongLimits is thirteen 5-column fields, exactly 65.
std::string old_line(const std::string& limits, const std::string& spacings) {
    std::string line = limits;
    line.resize(65, ' ');
    return line + spacings + "\n";
}

// The status lines, then the file's line where the read stopped, as written, or its end.
TEST_F(GridDescriptionTest, AnUnreadableOldLineStopsAfterItsStatusLines) {
    struct Case {
        const char* what;
        std::string content;
        std::string place; // the last line before the stop
    };
    // A blank before the mark, an empty file, a comma in a field and a letter in a field all fail
    // the old-format read.
    const Case cases[] = {
        {"blank before the mark", interp_data("old_blank_before_mark.pdl"),
         "The read stopped on " + kPdlName + ", line 1:  #  blank before the mark"},
        {"empty", interp_data("empty.pdl"), "The read stopped at the end of " + kPdlName},
        // A comma in a fixed-column field, as in a limit written with a thousands separator.
        {"comma in a field", "    14,800 4814  500  511\n",
         "The read stopped on " + kPdlName + ", line 1:     14,800 4814  500  511"},
        {"word in a field", old_line("    2 5000 5020  300  3x1", ""),
         "The read stopped on " + kPdlName + ", line 1:     2 5000 5020  300  3x1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console.str("");
        description(c.content);
        // Old-format failures stop @ 235, unlike the new format's @ 1356.
        EXPECT_EQ(stop_of(2), "Program aborted in inpgrd @ 235");
        const Lines console = console_before_stop();
        // The stop is preceded by six lines: the file name, a nonzero iostat, a blank, the problem
        // line, the hint and the place where the read stopped.
        ASSERT_GE(console.size(), 6u);
        EXPECT_EQ(console[console.size() - 6], " fln(3)= " + shown_name());
        EXPECT_NE(console[console.size() - 5], " iostat= 0");
        EXPECT_EQ(console[console.size() - 4], "");
        EXPECT_EQ(console[console.size() - 3], "  Problem reading " + shown_name());
        EXPECT_EQ(console[console.size() - 2], "  The above line = values found");
        EXPECT_EQ(console.back(), c.place);
    }
}

TEST_F(GridDescriptionTest, AnEmptyOldFileShowsABlankFirstLine) {
    fixture("empty.pdl");
    EXPECT_EQ(stop_of(2), "Program aborted in inpgrd @ 235");
    // With no first line to show, the console prints twenty blanks after the label.
    EXPECT_EQ(console_lines()[2], " First line pdl file =  " + std::string(20, ' '));
}

// A description that reads but gives a grid the run cannot use.
struct RefusalCase {
    const char* what;
    std::string content;
    const char* stop;
    const char* console; // the console line before the stop, after the file name
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what;
}

class GridRefusalTest : public GridRun, public ::testing::WithParamInterface<RefusalCase> {};

// A grid without cells, or one that differs from the watershed grid, is refused by name.
TEST_P(GridRefusalTest, StopsWithTheFileAndTheValues) {
    const RefusalCase& c = GetParam();
    description(c.content);
    EXPECT_EQ(stop_of(2), c.stop) << c.what;
    const std::string expected = std::string(c.console);
    // Only the console's last line before the stop is compared; it names the file and the
    // offending values.
    EXPECT_EQ(console_before_stop().back(), expected) << c.what;
}

const char* const kNoGrid = "Program aborted in inpgrd: no valid grid";
const char* const kMismatch = "Program aborted in inpgrd: pdl grid does not match the shd grid";
// Thirteen 5-column fields spanning 45 0 to 46 0 north and 80 0 to 81 0 east, with no spacings.
const std::string kLatLongLimits =
    "    0    0    0    0    0   45    0   46    0   80    0   81    0";

std::string new_with(const std::string& from, const std::string& to) {
    // Replaces the first match only, so each from must be unique in new_utm.pdl.
    std::string text = interp_data("new_utm.pdl");
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Lat-long and metric grids are refused when a spacing is zero or negative, when a maximum is
// below its minimum, or when a count would overflow. For example 9999 degrees gives 599940
// minutes, which over a y spacing near 1e-31 exceeds the integers. New-format grids are refused
// for a spacing of 0 or -1, and for counts that differ from the watershed's 10 by 8.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridRefusalTest,
    ::testing::Values(
        RefusalCase{"lat-long without spacings", old_line(kLatLongLimits, ""), kNoGrid,
                    " No valid grid in basin\\test.pdl: grdn = 0.0 grde = 0.0"},
        RefusalCase{"lat-long negative spacing", old_line(kLatLongLimits, " -5.0 10.0"), kNoGrid,
                    " No valid grid in basin\\test.pdl: grdn = -5.0 grde = 10.0"},
        RefusalCase{"lat-long north below south",
                    old_line("    0    0    0    0    0   46    0   45    0   80    0   81    0",
                             "  5.0 10.0"),
                    kNoGrid,
                    " No valid grid in basin\\test.pdl: jxmin, jxmax = 4800 4860 grde = 10.0 "
                    "iymin, iymax = 2760 2700 grdn = 5.0"},
        RefusalCase{"lat-long count beyond the integers",
                    old_line("    0    0    0    0    0    0    0 9999    0   80    0   81    0",
                             "1E-305.0"),
                    kNoGrid,
                    " No valid grid in basin\\test.pdl: jxmin, jxmax = 4800 4860 grde = 5.0 "
                    "iymin, iymax = 0 599940 grdn = 1e-31"},
        RefusalCase{"metric east below west", old_line("    2    0   10  300  200", ""), kNoGrid,
                    " No valid grid in basin\\test.pdl: jxmin, jxmax = 300 200 grde = 2.0 "
                    "iymin, iymax = 0 10 grdn = 2.0"},
        RefusalCase{"new format without x spacing",
                    new_with("xDelta               1000.0", "xDelta 0"), kNoGrid,
                    " No valid grid in basin\\test.pdl: xdelta = 0.0 ydelta = 1000.0"},
        RefusalCase{"new format negative y spacing",
                    new_with("yDelta               1000.0", "yDelta -1"), kNoGrid,
                    " No valid grid in basin\\test.pdl: xdelta = 1000.0 ydelta = -1.0"},
        RefusalCase{"new format with other counts", new_with("yCount               8", "yCount 9"),
                    kMismatch,
                    " Grid of basin\\test.pdl: xcount, ycount = 10 9 but in the shd file = 10 8"}),
    testing_support::PrintedCaseName());

TEST_F(GridDescriptionTest, MissingFileStopsWithItsHints) {
    // No file is written, so the open fails with ENOENT and the reader stops @40 after its
    // renaming hints.
    EXPECT_EQ(stop_of(2), "program aborted in inpgrd @40");
    const std::string ios = std::to_string(ENOENT);
    EXPECT_EQ(console_before_stop(), (Lines{
                                         "  file " + shown_name(40) + " not found   ios= " + ios,
                                         " It looks like there was no bsnm.pdl file",
                                         " If you have already run kartex.exe, you need to rename",
                                         " new.pdl to bsnm.pdl (where bsnm = your basin nime)",
                                         "Error opening basin\\test.pdl: No such file or "
                                         "directory",
                                     }));
}

TEST_F(GridDescriptionTest, UnopenableFileStopsWithItsName) {
    // A directory where the description is expected makes the open fail differently, stopping @
    // 44.
    std::filesystem::create_directories("basin/test.pdl");
    EXPECT_EQ(stop_of(2), "program aborted in inpgrd @ 44");
    const Lines console = console_before_stop();
    ASSERT_EQ(console.size(), 5u);
    EXPECT_EQ(console[0], "  problems opening pdl file ");
    EXPECT_EQ(console[1], " " + shown_name(72));
    // Only the nonzero status is checked, since its value depends on the platform.
    EXPECT_NE(console[2], "  ios= 0");
    EXPECT_EQ(console[3], "  filename =" + shown_name(40));
    EXPECT_EQ(console[4], "Error opening basin\\test.pdl: Is a directory");
}

TEST_F(GridDescriptionTest, OtherModesCloseWithTheGaugeListsClosingLines) {
    // Modes 3 and -2 are each returned, close the unit and end the console with the mode and the
    // closing lines.
    for (std::int32_t mode : {3, -2}) {
        console.str("");
        fixture("new_utm.pdl");
        EXPECT_EQ(read(mode), mode);
        EXPECT_FALSE(io.is_open(interp::kGridDescriptionUnit));
        const Lines console = console_lines();
        EXPECT_EQ(Lines(console.end() - 4, console.end()),
                  (Lines{" ng= " + std::to_string(mode), " closed unit 33",
                         " file name:  " + shown_name(50), ""}));
    }
    // The information log is checked after both runs and is written even with the echo level
    // unset. It ends with the closing line and the longer dashed rule, not the mode-2 form.
    const Lines info = info_lines();
    EXPECT_EQ(info.size(), 8u) << "written whatever the echo level";
    EXPECT_EQ(Lines(info.end() - 4, info.end()),
              (Lines{" closed unit 33, file name:  " + shown_name(30), "",
                     " -----------------------------------------------", ""}));
}

} // namespace
