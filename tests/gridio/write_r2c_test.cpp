/*
 * Tests WRITE_R2C by setting the driver's header fields and OUTARRAY, making calls in the driver's
 * order, then reading back the written file, the fort.98 and fort.51 logs and the console. A call
 * with frame and class index 0 writes the header; later calls with other indices write grid rows,
 * and the tests expect the unit to close once both indices reach their counts. Header tests
 * compare whole files with stored fixtures after masking the creation date line, while frame tests
 * compare only the text after ":endHeader". Stop tests capture the abort text with stop_text_of
 * and check the log and console lines it leaves.
 */
#include "gridio/write_r2c.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "rt/io.h"
#include "rt/text.h"
#include "shed/shed_test_support.h"
#include "support/temp_dir.h"

namespace gridio {
namespace {

using shed_testing::free_form;
using shed_testing::stop_text_of;
using testing_support::read_file;

// kUnit is the unit the writer opens; kSlot is the FLN slot whose name gives the file.
constexpr int kUnit = 40;
constexpr int kSlot = 10;
// The creation date line holds the wall-clock time of the run, so header tests check its shape and
// then mask it.
constexpr std::size_t kCreationDateLine = 9; // 0-based

// Splits at each '\n' and drops the line ends, so "a\n\nb\n" gives "a", "", "b" and an empty text
// gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = text.find('\n', at);
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// Ends every line with '\n', so joined(lines_of(t)) rebuilds any text t that ends in a line end.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Reads an expected file from the gridio folder of the test data directory.
std::string fixture(const std::string& name) {
    return read_file(std::filesystem::path(PLUVEX_TEST_DATA) / "gridio" / name);
}

// state is passed to every call, so one test's calls share it from header to last frame.
struct WriteR2C : shed_testing::ShedFixture {
    R2CWriterState state;

    // Every test starts with slot kSlot naming grid.r2c and the event grid's header values.
    WriteR2C() {
        set_fln(kSlot, "grid.r2c");
        event_header();
    }

    // The driver's header values for an event grid.
    void event_header() {
        rt::assign(at.written_by, "pluvex.exe");
        rt::assign(at.header_name, "Precipitation");
        rt::assign(at.source_file_name, "raing\\20230601_rag.tb0");
        rt::assign(at.COORDSYS_TEMP, "UTM");
        rt::assign(at.datum_temp, "NAD83");
        at.zone_temp = 17;
        at.xorigin_temp = 500000.0f;
        at.yorigin_temp = 4800000.0f;
        at.xcount_temp = 4;
        at.ycount_temp = 3;
        at.xdelta_temp = 1000.0f;
        at.ydelta_temp = 1000.0f;
        at.unit_conversion = 1.0f;
        // Only the first two of the four allocated comment entries are counted, so the header
        // echoes two comments.
        at.hdrcomment_count = 2;
        at.HDRCOMMENT.allocate(4);
        at.HDRCOMMENT_VALUE.allocate(4);
        rt::assign(at.HDRCOMMENT(1), "precipitation scale factor");
        at.HDRCOMMENT_VALUE(1) = 1.25f;
        rt::assign(at.HDRCOMMENT(2), "lapse rate");
        at.HDRCOMMENT_VALUE(2) = -0.0005f;
    }

    // The run total's values: no comments, no conversion, the lat-long grid.
    void total_header(std::string_view projection) {
        rt::assign(at.source_file_name, "multiple_events");
        rt::assign(at.COORDSYS_TEMP, projection);
        rt::assign(at.datum_temp, "WGS84");
        at.zone_temp = 0;
        at.xorigin_temp = -80.5f;
        at.yorigin_temp = 45.25f;
        at.xcount_temp = 2;
        at.ycount_temp = 2;
        at.xdelta_temp = 0.125f;
        at.ydelta_temp = 0.0625f;
        at.unit_conversion = 0.0f;
        // Only the count is zeroed; the comment texts set by event_header stay in HDRCOMMENT.
        at.hdrcomment_count = 0;
    }

    // A grid whose value at (row, column) is row + column / 10.
    void fill_outarray(std::int32_t rows, std::int32_t columns) {
        // Each cell holds row + column / 10, so row 2, column 3 holds 2.3 and a printed grid shows
        // each value's place.
        at.OUTARRAY.allocate(rows, columns);
        for (std::int32_t i = 1; i <= rows; ++i)
            for (std::int32_t j = 1; j <= columns; ++j)
                at.OUTARRAY(i, j) = static_cast<float>(i) + static_cast<float>(j) / 10.0f;
    }

    // format_code picks the number layout of the rows: in these tests 9 gives "   1.10", 12 gives
    // "     1.10", 3 gives "  1.100" and 7 gives " 0.110000E+01".
    void call(std::int32_t no_frames, std::int32_t no_classes, std::int32_t frame_index,
              std::int32_t class_index, std::int32_t format_code = 9, int unit = kUnit) {
        WRITE_R2C(io, at, state, unit, kSlot, no_frames, no_classes, frame_index, class_index,
                  format_code);
    }

    // What follows the header in the file written so far.
    std::string body(const std::string& file = "grid.r2c") {
        // Flushing first makes the file on disk hold every write made so far.
        io.flush_all();
        const std::string text = read_file(file);
        // The header ends with ":endHeader" padded to 40 columns, and the body is all text after
        // that line.
        const std::string end = rt::fixed(":endHeader", 40) + "\n";
        const std::size_t at_end = text.find(end);
        EXPECT_NE(at_end, std::string::npos);
        return text.substr(at_end + end.size());
    }

    // Flushes so the log file holds every line written so far; fort.98 takes the Info and Error
    // lines, fort.51 the close lines.
    std::string log(const char* file) {
        io.flush_all();
        return read_file(file);
    }
};

// ---------------------------------------------------------------------------------------------
// Header

struct HeaderCase {
    const char* fixture;
    // A non-null projection applies total_header on top of the event values and then sets this
    // coordinate system.
    const char* projection; // nullptr: the event grid's values
    const char* name;
    std::int32_t no_frames;
    std::int32_t no_classes;
    // A null date or time leaves the field unassigned rather than blank.
    const char* startdate; // nullptr: never assigned
    const char* starttime;
    float unit_conversion;
};

TEST_F(WriteR2C, HeadersAreWrittenLineByLine) {
    const HeaderCase cases[] = {
        {"header_utm_24_frames.r2c", nullptr, "Precipitation", 24, 1, nullptr, nullptr, 1.0f},
        {"header_latlong_total.r2c", "LatLong", "Precipitation", 1, 1, nullptr, nullptr, 0.0f},
        {"header_caps_snow.r2c", "LATLONG", "Snow Water Equivalent", 1, 3, "2023/06/01", "05:00",
         0.001f},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Resets the event values each case, since the previous case may have changed them.
        event_header();
        if (c.projection != nullptr)
            total_header(c.projection);
        rt::assign(at.header_name, c.name);
        if (rt::eq_padded(c.name, "Snow Water Equivalent"))
            rt::assign(at.written_by, "snow model");
        at.unit_conversion = c.unit_conversion;
        // The cases with no start date and time still must write no NUL byte into the file, as
        // checked below.
        at.startdate = c.startdate ? rt::fixed(c.startdate, 10) : rt::unassigned(10);
        at.starttime = c.starttime ? rt::fixed(c.starttime, 10) : rt::unassigned(10);

        call(c.no_frames, c.no_classes, 0, 0);
        // Closing completes the file, and the next case's header call opens it anew.
        io.close(kUnit);
        const std::string text = read_file("grid.r2c");
        EXPECT_EQ(text.find('\0'), std::string::npos);
        std::vector<std::string> lines = lines_of(text);
        ASSERT_GT(lines.size(), kCreationDateLine);
        // The creation date must be "YYYY-MM-DD  HH:MM" after the padded key.
        EXPECT_TRUE(std::regex_match(
            lines[kCreationDateLine],
            std::regex(":CreationDate       [0-9]{4}-[0-9]{2}-[0-9]{2}  [0-9]{2}:[0-9]{2}")))
            << lines[kCreationDateLine];
        // The fixture files hold this placeholder on the same line.
        lines[kCreationDateLine] = "<creation date>";
        EXPECT_EQ(joined(lines), fixture(c.fixture));
    }
}

TEST_F(WriteR2C, ProjectionSelectsEllipsoidAndZone) {
    struct Case {
        const char* projection;
        bool ellipsoid, zone;
    };
    // The match is case sensitive: "UTM17" counts as UTM but "utm" gets neither line, and
    // "LatLongXY" gets the ellipsoid but no zone.
    const Case cases[] = {{"UTM", true, true},        {"UTM17", true, true},
                          {"utm", false, false},      {"LatLong", true, false},
                          {"LatLongXY", true, false}, {"latlong", false, false},
                          {"Cartesian", false, false}};
    for (const Case& c : cases) {
        rt::assign(at.COORDSYS_TEMP, c.projection);
        call(24, 1, 0, 0);
        io.close(kUnit);
        const std::string text = read_file("grid.r2c");
        EXPECT_EQ(text.find("\n:Ellipsoid          NAD83     \n") != std::string::npos, c.ellipsoid)
            << c.projection;
        EXPECT_EQ(text.find("\n:Zone                             17\n") != std::string::npos,
                  c.zone)
            << c.projection;
    }
}

TEST_F(WriteR2C, NoClassesWriteNoAttributeLine) {
    // With no classes the header has no :AttributeName line.
    call(1, 0, 0, 0);
    io.close(kUnit);
    EXPECT_EQ(read_file("grid.r2c").find(":AttributeName"), std::string::npos);
}

TEST_F(WriteR2C, EchoLevelAddsInfoLinesAndEchoesComments) {
    // Echo level 1 adds two Info lines to fort.98 and echoes each header comment to the console,
    // e.g. 1.25 as "1.2500000".
    at.iopt = 1;
    call(24, 1, 0, 0);
    EXPECT_EQ(log("fort.98"), free_form("Info: In write_r2c opened unit=", kUnit) +
                                  free_form("Info: filename=", rt::fixed("grid.r2c", 50)));
    EXPECT_EQ(console.str(), "\n"
                             "precipitation scale factor                     1.2500000\n"
                             "lapse rate                                    -0.0005000\n");
}

TEST_F(WriteR2C, QuietHeaderCallWritesNoLogLine) {
    call(24, 1, 0, 0);
    io.flush_all();
    // At the default echo level the header call never creates fort.98.
    EXPECT_FALSE(std::filesystem::exists("fort.98"));
    EXPECT_EQ(console.str(), "");
}

// The hourly and daily modes leave the unit open from one event to the next.
TEST_F(WriteR2C, HeaderCallOnAnOpenUnitStartsTheFileAfresh) {
    fill_outarray(3, 4);
    // Header, one frame, then a second header on the still open unit; the file must hold only the
    // second header.
    call(24, 1, 0, 0);
    call(24, 1, 1, 0);
    rt::assign(at.written_by, "second event");
    call(24, 1, 0, 0);
    io.close(kUnit);
    const std::string text = read_file("grid.r2c");
    EXPECT_EQ(text.find("pluvex.exe"), std::string::npos);
    EXPECT_NE(text.find("second event"), std::string::npos);
    EXPECT_EQ(text.find(":Frame"), std::string::npos);
    // The file ends with the 40-column ":endHeader" line and its line end, 41 characters.
    EXPECT_EQ(text.substr(text.size() - 41), rt::fixed(":endHeader", 40) + "\n");
}

TEST_F(WriteR2C, BackslashNamesReachTheirFolder) {
    std::filesystem::create_directory("debug");
    // The backslash in the FLN name becomes a folder separator, so the file lands in
    // debug/pluvex_sum.r2c and starts with a line of 40 '#'.
    set_fln(599, "debug\\pluvex_sum.r2c");
    WRITE_R2C(io, at, state, 599, 599, 1, 1, 0, 0, 1);
    io.close(599);
    EXPECT_EQ(read_file("debug/pluvex_sum.r2c").substr(0, 41), std::string(40, '#') + "\n");
}

TEST_F(WriteR2C, MissingFolderStopsWithTheOpenFailureLines) {
    // Without the debug folder the open fails and the run stops with the open failure lines.
    set_fln(599, "debug\\pluvex_sum.r2c");
    EXPECT_EQ(stop_text_of([&] { WRITE_R2C(io, at, state, 599, 599, 1, 1, 0, 0, 1); }),
              "in write_r2c @ L83");
    // The name is padded to 40 columns in both the log and the console lines.
    const std::string name = rt::fixed("debug\\pluvex_sum.r2c", 40);
    const int ios = 2; // no such file or directory
    // Each log line carries "Error: " while the console lines have no prefix, and the console also
    // shows the open error with its system text.
    EXPECT_EQ(read_file("fort.98"),
              free_form("Error: Unable to open file ", name) + free_form("Error: On unit ", 599) +
                  free_form("Error: ios = ", ios) + free_form("Error: Possible cause(s):") +
                  free_form("Error: file in use by another application") +
                  free_form("Error: or target directory does not exist") +
                  free_form("Error: or New event files req`d for the new") +
                  free_form("Error: wind and temp. difference files") +
                  free_form("Error: Program aborted in write_r2c @ L83"));
    EXPECT_EQ(console.str(),
              free_form() + free_form("Unable to open file ", name) + free_form("On unit ", 599) +
                  free_form("ios = ", ios) +
                  "Error opening debug\\pluvex_sum.r2c: No such file or directory\n" +
                  free_form("Possible cause(s):") +
                  free_form("file in use by another application") +
                  free_form("or target directory does not exist") +
                  free_form("or New event files req`d for the new") +
                  free_form("wind and temp. difference files") + "in write_r2c @ L83\n");
}

// More than one frame and more than one class together stop the run before any file is opened, for
// a header call and for a frame call alike.
TEST_F(WriteR2C, FramesAndClassesTogetherAreAProgrammingError) {
    for (const std::int32_t frame : {0, 1}) {
        // Each stop writes to the console and to fort.98, so both are cleared between iterations.
        console.str("");
        std::filesystem::remove("fort.98");
        EXPECT_EQ(stop_text_of([&] { call(2, 2, frame, 0); }),
                  "Program aborted due to programming error");
        EXPECT_FALSE(std::filesystem::exists("grid.r2c"));
        EXPECT_EQ(read_file("fort.98"),
                  free_form("Error: Programming error") +
                      free_form("Error: no_frames > 1  and  no_classes > 1") +
                      free_form("Error: This is not allowed") +
                      free_form("Error: Program aborted due to programming error"));
        EXPECT_EQ(console.str(), free_form("Programming error") +
                                     free_form("no_frames > 1  and  no_classes > 1") +
                                     free_form("This is not allowed") + free_form() +
                                     "Program aborted due to programming error\n");
    }
}

// ---------------------------------------------------------------------------------------------
// Frames

TEST_F(WriteR2C, EventFrameHasFrameLineRowsAndEndFrame) {
    fill_outarray(3, 4);
    // 1000 overflows the seven-column field and prints as "******", and -0.001 rounds to "-0.00".
    at.OUTARRAY(2, 3) = 1000.0f;
    at.OUTARRAY(3, 1) = -0.001f;
    at.year_now = 2023;
    at.month_now = 6;
    at.day_now = 1;
    at.hour_now = 5;
    call(24, 1, 0, 0);
    // The :Frame line shows frame index 12 twice and the quoted date and time from year_now,
    // month_now, day_now and hour_now, 54 characters in all.
    call(24, 1, 12, 0);
    EXPECT_EQ(body(), ":Frame        12        12   \"2023/06/01 05:00:00.000\"\n"
                      "   1.10   1.20   1.30   1.40\n"
                      "   2.10   2.20 ******   2.40\n"
                      "  -0.00   3.20   3.30   3.40\n"
                      ":EndFrame\n");
    EXPECT_EQ(lines_of(body())[0].size(), 54u);
    EXPECT_TRUE(io.is_open(kUnit)); // class 0 stays below no_classes 1
}

TEST_F(WriteR2C, RunTotalIsRowsOnlyAndClosesTheFile) {
    total_header("LatLong");
    set_fln(kSlot, "debug\\pluvex_sum.r2c");
    std::filesystem::create_directory("debug");
    fill_outarray(2, 2);
    at.OUTARRAY(1, 1) = 1234.5f;
    call(1, 1, 0, 0, 1);
    // A class index above 0 writes bare rows with no :EndFrame, and index 1 reaching both counts
    // of 1 closes the unit.
    call(1, 1, 1, 1, 10);
    EXPECT_FALSE(io.is_open(kUnit));
    EXPECT_EQ(body("debug/pluvex_sum.r2c"), "      1234.         1.\n"
                                            "         2.         2.\n");
    // The close lines pad the name to 72 columns and end with the index and its count; fort.51
    // puts two blanks after "Filename=", fort.98 one.
    const std::string name = rt::fixed("debug\\pluvex_sum.r2c", 72);
    EXPECT_EQ(log("fort.51"), free_form("Closed unit ", kUnit, " Filename=  ", name, "fr #", 1, 1));
    EXPECT_EQ(log("fort.98"),
              free_form("Info: Closed unit ", kUnit, " Filename= ", name, "fr #", 1, 1));
}

TEST_F(WriteR2C, SingleFrameFileWritesEndFrameWithoutFrameLine) {
    fill_outarray(3, 4);
    // With one frame and class index 0 the rows end with :EndFrame but have no :Frame line, and
    // the unit stays open.
    call(1, 1, 0, 0);
    call(1, 1, 1, 0, 12);
    EXPECT_EQ(body(), "     1.10     1.20     1.30     1.40\n"
                      "     2.10     2.20     2.30     2.40\n"
                      "     3.10     3.20     3.30     3.40\n"
                      ":EndFrame\n");
    EXPECT_TRUE(io.is_open(kUnit));
}

TEST_F(WriteR2C, ClassCallWritesRowsAndClosesAtTheLastClass) {
    at.xcount_temp = 2;
    at.ycount_temp = 1;
    fill_outarray(1, 2);
    call(0, 2, 0, 0);
    // Each class call writes its one-row grid in its own format; the unit closes only when class
    // index 2 reaches no_classes 2.
    call(0, 2, 0, 1, 3);
    EXPECT_TRUE(io.is_open(kUnit));
    call(0, 2, 0, 2, 7);
    EXPECT_FALSE(io.is_open(kUnit));
    EXPECT_EQ(body(), "  1.100  1.200\n"
                      " 0.110000E+01 0.120000E+01\n");
    // Without frames the log lines count classes.
    EXPECT_EQ(log("fort.51"), free_form("Closed unit ", kUnit,
                                        " Filename=  ", rt::fixed("grid.r2c", 72), "fr #", 2, 2));
}

TEST_F(WriteR2C, NegativeIndicesWriteNothing) {
    fill_outarray(3, 4);
    call(24, 1, 0, 0);
    // Negative indices write no rows, and the unit stays open while the counts exceed them.
    call(24, 1, -1, -1);
    EXPECT_TRUE(io.is_open(kUnit));
    EXPECT_EQ(body(), "");
    // The close rule still holds for counts below the indices.
    call(-2, -2, -1, -1);
    EXPECT_FALSE(io.is_open(kUnit));
    EXPECT_EQ(body(), "");
    EXPECT_EQ(log("fort.51"), free_form("Closed unit ", kUnit,
                                        " Filename=  ", rt::fixed("grid.r2c", 72), "fr #", -1, -2));
}

TEST_F(WriteR2C, WideRowsGoOnInNewLines) {
    // 10001 columns split each row into a line of 9999 six-column values and a line with the last
    // two, so two rows give four lines.
    at.xcount_temp = 10001;
    at.ycount_temp = 2;
    at.OUTARRAY.allocate(2, 10001);
    at.OUTARRAY.fill(0.5f);
    call(1, 1, 0, 0);
    call(1, 1, 1, 1, 0);
    const std::vector<std::string> lines = lines_of(body());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 9999u * 6u);
    EXPECT_EQ(lines[1], "    0.    0.");
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[3], lines[1]);
}

TEST_F(WriteR2C, NoColumnsGiveEmptyLines) {
    // With no columns each of the three rows is an empty line, and the unset date fields print as
    // zeros.
    at.xcount_temp = 0;
    call(24, 1, 0, 0);
    call(24, 1, 1, 0);
    EXPECT_EQ(body(),
              ":Frame         1         1   \"   0/00/00 00:00:00.000\"\n\n\n\n:EndFrame\n");
}

TEST_F(WriteR2C, SmallOutarrayStops) {
    call(24, 1, 0, 0);
    // An OUTARRAY with fewer rows or columns than the 3 x 4 grid, or none at all (reported as 0
    // and 0), stops the run with a line giving both shapes.
    for (const auto& [rows, columns] : {std::pair{2, 4}, std::pair{3, 3}, std::pair{0, 0}}) {
        console.str("");
        if (rows > 0)
            fill_outarray(rows, columns);
        else
            at.OUTARRAY.deallocate();
        EXPECT_EQ(stop_text_of([&] { call(24, 1, 1, 0); }),
                  "Program aborted in write_r2c: outarray smaller than the grid");
        EXPECT_EQ(console.str(),
                  free_form("write_r2c: ", "grid.r2c", " has", 3, "rows and", 4,
                            "columns but outarray only", rows, "rows and", columns, "columns") +
                      "Program aborted in write_r2c: outarray smaller than the grid\n");
    }
}

TEST_F(WriteR2C, LargerOutarrayIsWrittenInTheHeadersPart) {
    // Only the top-left 2 x 2 part of a larger OUTARRAY is written.
    fill_outarray(5, 6);
    at.xcount_temp = 2;
    at.ycount_temp = 2;
    call(1, 1, 0, 0);
    call(1, 1, 1, 1, 9);
    EXPECT_EQ(body(), "   1.10   1.20\n   2.10   2.20\n");
}

} // namespace
} // namespace gridio
