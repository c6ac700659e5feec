// The reader's frame on the complete fixture and on small files: loading, marker lines, header
// comments, the reports and the stops of the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "params/par_test_support.h"
#include "support/case_names.h"

namespace {

using params_testing::free_form;
using params_testing::has_run;
using params_testing::ParRun;

// Builds the expected form of a fixed-width text field through rt::fixed at width n. The tests use
// 10 for class names, 72 for stored header comments, 50 for echoed lines and 512 for held lines.
std::string padded(const std::string& s, std::size_t n) {
    return rt::fixed(s, n);
}

TEST(ParReader, ReadsTheCompleteFixture) {
    ParRun run;
    run.use_fixture();
    // ddsflg starts at 3, so the later check for 0 shows that the read sets it rather than keeping
    // what the caller left there.
    run.at.ddsflg = 3;
    run.read();
    const toolkit::AreaTalveros& at = run.at;

    EXPECT_EQ(at.ddsflg, 0);
    EXPECT_EQ(at.iopt, 1);
    EXPECT_EQ(at.itype, 0);
    EXPECT_EQ(at.a1, -999.999f);
    EXPECT_EQ(at.a5, 0.985f);
    EXPECT_EQ(at.a10, 1.0f);
    EXPECT_EQ(at.a12, 0.2f);
    EXPECT_EQ(at.rlapse, 0.0002f);
    EXPECT_EQ(at.tlapse, 0.0065f);
    EXPECT_EQ(at.elvref, 1250.0f);
    EXPECT_EQ(at.radinfl, 40.0f);
    EXPECT_EQ(at.smoothdist, 15.0f);
    EXPECT_EQ(at.flgevp2, 2.0f);
    EXPECT_EQ(at.lat, 51.0f);
    // The accessors are one-based: CHNL(1) through CHNL(5) cover all five entries.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(at.CHNL(k), 1.0f);

    // Class names are held in 10 columns, so each expected name is blank-padded to 10 before
    // comparing.
    const char* names[] = {"forest", "crop", "wetland", "water", "impervious"};
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(at.NCLASS(j), padded(names[j - 1], 10));
    // The fourth class is expected with ak = -1.0 while the other four are positive, exactly as
    // the fixture gives them.
    const float ak[] = {2.0e-5f, 1.0e-5f, 5.0e-6f, -1.0f, 1.0e-7f};
    const float fratio[] = {1.0f, 1.2f, 0.8f, 1.0f, 1.0f};
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(at.AK(j), ak[j - 1]);
        EXPECT_EQ(at.FRATIO(j), fratio[j - 1]);
    }
    EXPECT_EQ(at.DS(3), 3.0f);
    EXPECT_EQ(at.RETN(1), 60.0f);
    EXPECT_EQ(at.AK2FS(5), 1.0e-8f);
    EXPECT_EQ(at.R4(2), 10.0f);
    EXPECT_EQ(at.FTALL(4), 1.0f);
    EXPECT_EQ(at.SPORE(3), 0.4f);

    // The fixture has four header comments; each is stored blank-padded to 72 columns.
    EXPECT_EQ(at.parcomment_count, 4);
    EXPECT_EQ(at.PARFILECOMMENT(2),
              padded("#  5 land-cover classes: forest, crop, wetland, water, impervious", 72));

    // The console opens with the unit and the 30-column file name, then the global marker's line,
    // 5. Each header comment is then echoed twice: first at 50 columns as a line read, then at 72
    // as the stored comment.
    const std::vector<std::string> expected = {
        free_form("Opened unit", 32, "fln=", padded("basin\\creek_par.csv", 30)),
        free_form("GlobalParLine - line", 5),
        free_form(padded("#  Parameter file for the Hand Creek test basin", 50)),
        free_form(padded("#  Parameter file for the Hand Creek test basin", 72)),
    };
    // The console is split into lines once and reused by every has_run check; on failure the whole
    // console text is streamed for context.
    const std::vector<std::string> lines = run.console_lines();
    EXPECT_TRUE(has_run(lines, expected)) << run.console.str();
    // After the marker line's echo comes the end marker's line, 42, then each global value as
    // name= and value, with unlabelled values last.
    EXPECT_TRUE(has_run(lines, {free_form(padded(":GlobalParameters", 50)),
                                free_form("EndGlobalParLine - line", 42), free_form("iopt=", 1),
                                free_form("itype=", 0), free_form("itrace=", 0),
                                free_form("a1=", -999.999f), free_form("a2=", -999.999f),
                                free_form(0.05f), free_form(0.03f)}))
        << run.console.str();
    EXPECT_TRUE(has_run(
        lines,
        {free_form("chnl(5)=", 1.0f), free_form("no of lines read in the par file =", 241),
         free_form("RoutingParLine - line", 44), free_form(":RiverClasses", 2),
         free_form("EndRoutingParLine - line", 60), free_form("HydrologicalParLine - line ", 62),
         free_form("forest    crop      wetland   water     impervious"),
         free_form("EndHydrologicalParLine - line ", 83)}))
        << run.console.str();
    // A completed read leaves exactly one line in the trace log fort.63.
    EXPECT_EQ(run.trace_log(), free_form("Finished read_par_parser before return @ 9989") + "\n");
}

TEST(ParReader, EmptyFileHasNoLinesNoMarkersAndNoErrors) {
    ParRun run;
    run.write_par("");
    // Without a land-cover section no class has a conductivity: the first range check stops.
    EXPECT_EQ(run.read_until_stop(), "program aborted in read_par_parser @ 1195");
    EXPECT_EQ(
        run.console_lines(),
        (std::vector<std::string>{
            free_form("Opened unit", 32, "fln=", padded("basin\\creek_par.csv", 30)),
            free_form("GlobalParLine - line", 0), free_form("EndGlobalParLine - line", 0),
            free_form("RoutingParLine - line", 0), free_form("EndRoutingParLine - line", 0),
            free_form("HydrologicalParLine - line ", 0),
            free_form("EndHydrologicalParLine - line ", 0),
            free_form("Passed EndSnowParLine - line ", 0),
            free_form("EndInterceptionParLine - line ", 0),
            // FTALL of the water class is 0 without a land-cover section.
            free_form(), free_form("Error:"),
            free_form("ftall for the water class has an inappropriate value"),
            free_form("It should be 0.1 < ftall(water) < 1.5"), free_form(),
            free_form("Your value =", 0.0f), free_form("You`re allowed to go on assuming you "),
            free_form("are just testing things"),
            "In read_par_parser @ 850 - hit enter to continue",
            free_form("EndMonthlyEvapParLine - line ", 0),
            free_form("EndOptimizationParLine - line ", 0),
            free_form("EndAPILimitsLine - line ", 0),
            free_form("EndHydrologicalParLimitsLine - line ", 0),
            free_form("EndGlobalSnowParLimitsLine - line ", 0),
            free_form("EndSnowParLimitsLine - line ", 0),
            free_form("EndRoutingParLimitsLine - line ", 0), free_form("WARNING:"),
            free_form("New section of GlobalParLimits not found"), free_form("in the par file."),
            free_form("rlapsedlt,tlapsedlt,radinfldlt & smoothdist"),
            free_form("set - -1.0  <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<"), free_form(),
            free_form("ak(", 1, ")<= 0.0", 0.0f), "program aborted in read_par_parser @ 1195"}));
    // After that stop nothing was read: no comments are counted, iopt is 0, and radinfl is 1.0e6
    // with no value in the file.
    EXPECT_EQ(run.at.parcomment_count, 0);
    EXPECT_EQ(run.at.iopt, 0);
    EXPECT_EQ(run.at.radinfl, 1.0e6f);
}

TEST(ParReader, MissingFileStopsWithoutCreatingIt) {
    ParRun run;
    // The stop at 280 is not one of the later checks, so read_sections_until_stop returns its
    // text.
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 280");
    EXPECT_EQ(run.console_lines(),
              (std::vector<std::string>{free_form(), free_form("Fatal error"),
                                        free_form("Attempting to open the par file"),
                                        free_form("file name ", padded("basin\\creek_par.csv", 40)),
                                        free_form("but it is not found (in this location)"),
                                        free_form("check for correct keyword and/or file name"),
                                        "Error opening basin\\creek_par.csv: No such file or "
                                        "directory",
                                        free_form(), "Program aborted in read_par_parser @ 280"}));
    // Opening a missing file for reading must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(params_testing::kParPath));
    // The stop at the open comes after allocate_parameter_tables has run.
    EXPECT_TRUE(run.at.DS.allocated()) << "the tables come before the file";
}

// ---- marker lines ----

struct MarkerCase {
    // Serves as the test's name and as PrintTo's output.
    const char* name;
    // Each line is written followed by "\n", so the file holds exactly these lines.
    std::vector<std::string> lines;
    params::MarkerLine marker;
    // The one-based line on which the marker should be found, or 0 when it is absent.
    std::int32_t expected;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkerSearch : public ::testing::TestWithParam<MarkerCase> {};

// Only opens and loads the file, with no section parsing, so the test sees the line count and
// marker table straight from loading.
TEST_P(MarkerSearch, FindsTheLineOfTheMarker) {
    const MarkerCase& c = GetParam();
    ParRun run;
    std::string content;
    for (const std::string& line : c.lines)
        content += line + "\n";
    run.write_par(content);
    // A reader built directly on unit 32 and slot 2; open_par_file has to come before
    // load_par_file.
    params::ParReader rd(run.io, run.at, params_testing::kParUnit, params_testing::kParSlot);
    params::open_par_file(rd);
    params::load_par_file(rd);
    EXPECT_EQ(rd.nlines, static_cast<std::int32_t>(c.lines.size()));
    EXPECT_EQ(rd.marker(c.marker), c.expected);
}

// A marker is taken only at column 1 with the exact case. After ":GlobalParameters" (17 columns),
// a comma at column 18 or text at 19 rejects it, while text at 20 is accepted. End and routing
// markers accept a trailing comma, a repeated marker keeps its last line, and a limits keyword
// never counts as the section marker.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerSearch,
    ::testing::Values(
        MarkerCase{"global", {"#", ":GlobalParameters"}, params::GlobalParLine, 2},
        MarkerCase{"global_comma_col18", {":GlobalParameters,"}, params::GlobalParLine, 0},
        MarkerCase{"global_text_col19", {":GlobalParameters x"}, params::GlobalParLine, 0},
        MarkerCase{"global_text_col20", {":GlobalParameters  x"}, params::GlobalParLine, 1},
        MarkerCase{"end_global_comma", {":EndGlobalParameters,"}, params::EndGlobalParLine, 1},
        MarkerCase{"routing_comma", {":RoutingParameters,,,"}, params::RoutingParLine, 1},
        MarkerCase{"lower_case", {":globalparameters"}, params::GlobalParLine, 0},
        MarkerCase{"leading_blank", {" :RoutingParameters"}, params::RoutingParLine, 0},
        MarkerCase{"tab_before", {"\t:SnowParameters"}, params::SnowParLine, 0},
        MarkerCase{"duplicate_keeps_last",
                   {":SnowParameters", ":fm,1", ":SnowParameters"},
                   params::SnowParLine,
                   3},
        MarkerCase{"limits_not_taken_for_section",
                   {":HydrologicalParLimits"},
                   params::HydrologicalParLine,
                   0},
        MarkerCase{
            "limits_marker", {"", ":HydrologicalParLimits"}, params::HydrologicalParLimitsLine, 2},
        MarkerCase{"last_marker", {":EndGlobalParLimits"}, params::EndGlobalParLimitsLine, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected lines are in marker order. The last, 241, equals nlines, so the final marker sits
// on the file's last line.
TEST(ParReader, FindsAll26MarkersOfTheFixture) {
    ParRun run;
    run.use_fixture();
    params::ParReader rd(run.io, run.at, params_testing::kParUnit, params_testing::kParSlot);
    params::open_par_file(rd);
    params::load_par_file(rd);
    EXPECT_EQ(rd.nlines, 241);
    const std::int32_t expected[params::kMarkerCount] = {
        5,   42,  44,  60,  62,  83,  85,  100, 102, 115, 117, 130, 132,
        139, 141, 145, 147, 178, 180, 193, 195, 205, 207, 226, 228, 241};
    for (int m = 0; m < params::kMarkerCount; ++m)
        EXPECT_EQ(rd.markers[m], expected[m]) << "marker " << m;
}

TEST(ParReader, KeepsTheFirst512ColumnsOfALine) {
    ParRun run;
    run.write_par(std::string(600, 'x') + "\r\nnext\n");
    params::ParReader rd(run.io, run.at, params_testing::kParUnit, params_testing::kParSlot);
    params::open_par_file(rd);
    params::load_par_file(rd);
    ASSERT_EQ(rd.nlines, 2);
    EXPECT_EQ(rd.line(1), std::string(512, 'x'));
    EXPECT_EQ(rd.line(2), padded("next", 512));
}

// A line is held in 512 columns: one longer stops the run only when its keyword's values reach
// beyond them; a long comment after the values, or a long comment line, is passed over.
TEST(ParReader, ALineLongerThanItsColumnsStopsOnlyWhereItsValuesReachBeyond) {
    // The 600-character comment stands in both for a trailing comment and for a comment line.
    const std::string comment(600, 'c');
    const struct {
        const char* name;
        std::string from, to;
        std::string stop;
    } cases[] = {
        {"long comment after the value", "echo level", comment, ""},
        {"long comment line", "# Values calibrated", "# " + comment, ""},
        {"value beyond column 512", ":a3,0.050,", ":a3," + std::string(510, ' ') + "0.050,",
         "Error reading basin\\creek_par.csv, line 11: the line is 520 characters long, more "
         "than the 512 a line of a parameter file may hold"},
        {"value cut at column 512", ":a3,0.050,", ":a3," + std::string(505, ' ') + "0.050,",
         "Error reading basin\\creek_par.csv, line 11: the line is 515 characters long, more "
         "than the 512 a line of a parameter file may hold"},
        // The value beyond the columns is given all the same: it does not leave a3 as it was.
        {"value beyond column 512 after an empty cell", ":a3,0.050,",
         ":a3,," + std::string(510, ' ') + "0.050,",
         "Error reading basin\\creek_par.csv line 11: value 1 of :a3 is left out by \",\" before "
         "\"0.050\", a value beyond the 1 it takes"},
        {"empty cells beyond column 512", ":a3,0.050,", ":a3,0.050" + std::string(510, ','), ""},
    };
    // Each case starts from a fresh copy of the fixture in which only the line holding from is
    // changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParRun run;
        run.use_fixture();
        // fixture_with expects from to occur exactly once; write_par then replaces the copied
        // fixture with the edited text.
        run.write_par(params_testing::ParRun::fixture_with(c.from, c.to));
        const std::string stop = run.read_until_stop();
        // Stops from the checks after the sections are counted as no stop, so only the line-length
        // stops are compared.
        EXPECT_EQ(run.is_later_check_stop(stop) ? "" : stop, c.stop);
        // When nothing stops, the over-long line must still give a3 its value of 0.050.
        if (c.stop.empty()) {
            EXPECT_EQ(run.at.a3, 0.05f);
        }
    }
}

// ---- header comments ----

TEST(ParReader, HeaderCommentsAreTheHashLinesBeforeTheGlobalMarker) {
    // Only the two hash lines before the marker are stored. "not a comment" is echoed but not
    // stored, and "# after" follows the marker, so it is not stored either.
    ParRun run;
    run.write_par("# first\n# second\nnot a comment\n:GlobalParameters\n# after\n"
                  ":EndGlobalParameters\n");
    run.read_sections();
    EXPECT_EQ(run.at.parcomment_count, 2);
    EXPECT_EQ(run.at.PARFILECOMMENT(1), padded("# first", 72));
    EXPECT_EQ(run.at.PARFILECOMMENT(2), padded("# second", 72));
    // Every line before the marker is echoed at 50 columns, and each stored comment is echoed
    // again at 72. The marker lines are 4 and 6.
    EXPECT_TRUE(has_run(run.console_lines(),
                        {free_form("GlobalParLine - line", 4), free_form(padded("# first", 50)),
                         free_form(padded("# first", 72)), free_form(padded("# second", 50)),
                         free_form(padded("# second", 72)), free_form(padded("not a comment", 50)),
                         free_form(padded(":GlobalParameters", 50)),
                         free_form("EndGlobalParLine - line", 6)}))
        << run.console.str();
}

// Writes 102 comment lines: 100 are stored, and each one beyond that prints the limit message.
TEST(ParReader, CommentsBeyondAHundredAreReportedWithAPauseEach) {
    ParRun run;
    std::string content;
    for (int k = 1; k <= 102; ++k)
        content += "# comment " + std::to_string(k) + "\n";
    run.write_par(content + ":GlobalParameters\n");
    run.read_sections();
    EXPECT_EQ(run.at.parcomment_count, 100);
    EXPECT_EQ(run.at.PARFILECOMMENT(100), padded("# comment 100", 72));
    // Only comment 101 is followed by the pause line. Comment 102 begins the same message again.
    const std::vector<std::string> beyond = {free_form(padded("# comment 101", 50)),
                                             free_form("max number of comments in the parfile "),
                                             free_form("GlobalParameter section exceeds 100"),
                                             free_form("Rest of comments are not passed on"),
                                             "Hit enter to continue",
                                             free_form(padded("# comment 102", 50)),
                                             free_form("max number of comments in the parfile ")};
    EXPECT_TRUE(has_run(run.console_lines(), beyond)) << run.console.str();
}

// ---- the size limit ----

std::string lines_of_blanks(int n) {
    std::string content;
    for (int k = 0; k < n; ++k)
        content += "\n";
    return content;
}

TEST(ParReader, AThousandLinesAreRead) {
    ParRun run;
    // 2 + 997 + 1 = 1000 lines, exactly the limit, which is still read.
    run.write_par(":GlobalParameters\n:iopt,1\n" + lines_of_blanks(997) + ":EndGlobalParameters\n");
    run.read_sections();
    EXPECT_EQ(run.at.iopt, 1);
    EXPECT_TRUE(
        has_run(run.console_lines(), {free_form("no of lines read in the par file =", 1000)}));
}

TEST(ParReader, MoreThanAThousandLinesStop) {
    ParRun run;
    // 1001 empty lines, one over the limit, so the run stops before any section is read.
    run.write_par(lines_of_blanks(1001));
    EXPECT_EQ(run.read_sections_until_stop(),
              "Program aborted in read_par_parser: more than 1000 lines");
    EXPECT_TRUE(has_run(run.console_lines(),
                        {free_form(), free_form("Fatal error"),
                         free_form("file name ", padded("basin\\creek_par.csv", 40)),
                         free_form("has more than 1000 lines, the most a par file may have"),
                         free_form(), "Program aborted in read_par_parser: more than 1000 lines"}))
        << run.console.str();
}

// ---- the class count the class rules need ----

struct ClassCountCase {
    // Passed to set_watershed as the land-cover class count.
    std::int32_t classcount;
    // Copied into at.wetflg; "y" and "Y" give different outcomes in the cases below.
    const char* wetflg;
    // Whether the class-count check is expected to stop the run.
    bool stops;
};

void PrintTo(const ClassCountCase& c, std::ostream* os) {
    *os << "classcount " << c.classcount << " wetflg " << c.wetflg;
}

class TooFewClasses : public ::testing::TestWithParam<ClassCountCase> {};

// Uses 2 rivers, 6 cells and 5 in the basin, with an empty file. Later-check stops are filtered
// out, so only the class-count stop shows.
TEST_P(TooFewClasses, StopRightAfterTheTables) {
    const ClassCountCase& c = GetParam();
    ParRun run;
    run.set_watershed(c.classcount, 2, 6, 5);
    rt::assign(run.at.wetflg, c.wetflg);
    run.write_par("");
    const std::string stop = run.read_sections_until_stop();
    // For accepted counts, only the absence of a stop is checked.
    if (!c.stops) {
        EXPECT_EQ(stop, "");
        return;
    }
    EXPECT_EQ(stop, "Program aborted in read_par_parser: too few land-cover classes");
    EXPECT_EQ(run.console_lines(),
              (std::vector<std::string>{
                  free_form(), free_form("Fatal error"), free_form("classcount =", c.classcount),
                  free_form("in the watershed file ", padded("basin\\creek_shd.r2c", 40)),
                  free_form("the par file needs at least 2 land-cover classes, 3 with wetflg = y"),
                  free_form(), "Program aborted in read_par_parser: too few land-cover classes"}));
}

// 0 and 1 classes stop and 2 are accepted. With lower-case "y", 2 stop and 3 are accepted;
// upper-case "Y" accepts 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TooFewClasses,
    ::testing::Values(ClassCountCase{0, "n", true}, ClassCountCase{1, "n", true},
                      ClassCountCase{2, "n", false}, ClassCountCase{2, "y", true},
                      ClassCountCase{2, "Y", false}, ClassCountCase{3, "y", false}),
    testing_support::PrintedCaseName());

} // namespace
