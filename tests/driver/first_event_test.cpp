/*
 * Tests the first-event stage. After driver::start_up, driver::first_event_setup reads several
 * inputs: the watershed file of either kind, the csv parameter file, which it echoes when asked,
 * the precipitation grid description and an optional elv_max.r2c elevation grid. It sizes the
 * climatology sums, builds and lists the elevation grid, and turns the distances from kilometres
 * into cells. FirstEventRun copies the fixture basin into the working folder and runs the set-up
 * until a stop. Separate tests call distances_to_cells, build_elevation_grid and
 * list_elevation_grid on hand-made state. A whole run checks that the stage runs once however many
 * events follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "driver/first_event.h"
#include "driver/stages.h"
#include "rt/text.h"
#include "support/case_names.h"
#include "support/free_form.h"
#include "toolkit/log_units.h"

namespace {

namespace fs = std::filesystem;
using driver_testing::BasinRun;
using driver_testing::contains;
using driver_testing::contains_in_order;
using driver_testing::StageRun;
using testing_support::free_form;

// The elevations of the fixture basin as the information log lists them, southern row first
// (exact ties round to even).
const std::string kElevationListing = "    0.  212.  215.    0.\n"
                                      "  230.  220.  226.    0.\n"
                                      "  250.  240.  245.    0.\n";

// A copy of the fixture basin as the working folder, started up to its first event file.
struct FirstEventRun : StageRun {
    FirstEventRun() {
        // The recursive copy puts the basin's folders straight into the working folder, where the
        // relative names in the event file resolve.
        fs::copy(fs::path(PLUVEX_TEST_DATA) / "driver" / "basin", fs::current_path(),
                 fs::copy_options::recursive);
        // The information log is written as debug/pluvex_info.txt, so the folder must exist.
        fs::create_directory("debug");
    }

    void set_event_value(const std::string& keyword, const std::string& value) {
        const std::string name = "event/event.evt";
        std::string text = testing_support::read_file(name);
        // The keyword is only matched at a line start and before a space, so a longer keyword
        // sharing its start is not matched. The first line of the file is never matched.
        const std::size_t at = text.find("\n" + keyword + " ");
        // The ASSERT only leaves this helper; the calling test goes on and fails later.
        ASSERT_NE(at, std::string::npos) << keyword;
        const std::size_t end = text.find('\n', at + 1);
        // The whole line is replaced by the keyword, three spaces and the value; an empty value
        // leaves the keyword alone.
        text.replace(at + 1, end - at - 1, keyword + "   " + value);
        testing_support::write_file(name, text);
    }

    // Start-up and the first-event set-up; returns the stop text, or "" when the run went on.
    std::string set_up() {
        return until_stop([&] {
            driver::start_up(io, at, d, {});
            // The start-up output is cleared, so the tests see only what the first-event set-up
            // prints.
            console.str("");
            driver::first_event_setup(io, at, d);
        });
    }
};

// ---- the whole stage in the fixture basin ----

TEST(FirstEvent, ReadsTheWatershedTheParametersAndThePrecipitationGrid) {
    FirstEventRun run;
    ASSERT_EQ(run.set_up(), "") << run.console.str();
    const std::string console = run.console.str();
    EXPECT_TRUE(contains_in_order(
        console, {"\n Gone to read " + rt::fixed("basin\\creek_shd.r2c", 40) + "\n" +
                      "  with read_shed_ef\n",
                  " Finished reading" + rt::fixed("basin\\creek_shd.r2c", 40) + "\n\n",
                  " reading  " + rt::fixed("basin\\creek_par.csv", 50) + "\n", " ni= 1\n"}))
        << console;
    // The fixture's ":iopt" is 0: no echoes.
    EXPECT_FALSE(contains(console, "Echo input parameters:"));
    EXPECT_FALSE(contains(console, "WARNING:"));

    // These values come from the fixture's parameter file. radinfl and smoothdist are already in
    // cells.
    EXPECT_FLOAT_EQ(run.at.rlapse, 0.0002f);
    EXPECT_FLOAT_EQ(run.at.radinfl, 40.0f); // 40 km in cells of 1000 m
    EXPECT_FLOAT_EQ(run.at.smoothdist, 15.0f);
    EXPECT_FLOAT_EQ(run.at.a12, 0.2f);
    // The snow tables, sized by the watershed's land-cover classes, filled by the reader.
    ASSERT_EQ(run.at.NSDC.size(), 3u);
    ASSERT_EQ(run.at.SNOCAP.size(), 3u);
    ASSERT_EQ(run.at.IDUMP.size(), 3u);
    // NSDC(1) is 1, IDUMP(3) is 3 and SNOCAP(1) is 250, checked as the reader stored them.
    EXPECT_EQ(run.at.NSDC(1), 1);
    EXPECT_EQ(run.at.IDUMP(3), 3);
    EXPECT_FLOAT_EQ(run.at.SNOCAP(1), 250.0f);

    // The precipitation grid is 4 by 3, the same as the watershed, so there is no mismatch
    // warning.
    EXPECT_EQ(run.d.IXR, 4);
    EXPECT_EQ(run.d.IYR, 3);
    // One sum per cell: 4 by 3 gives 12.
    EXPECT_EQ(run.d.PCLIMATE.extent(1), 12u);
    // The steps come with the events: the set-up sizes the cells only.
    EXPECT_TRUE(run.d.PCLIMATE.allocated());
    EXPECT_EQ(run.d.PCLIMATE.extent(2), 0u);
    EXPECT_FALSE(run.d.ELV_MAX_FLAG);
    // 212.5 is stored exactly; the listing shows it as "212." because the tie rounds to even.
    EXPECT_FLOAT_EQ(run.d.ELEV_GRID(1, 2), 212.5f);
    EXPECT_FLOAT_EQ(run.d.ELEV_GRID(3, 1), 250.0f);
    // Column 4 of row 2 lies outside the watershed and holds 0.
    EXPECT_FLOAT_EQ(run.d.ELEV_GRID(2, 4), 0.0f);
    EXPECT_TRUE(contains(run.file("debug/pluvex_info.txt"), kElevationListing));
}

TEST(FirstEvent, AWatershedFileNotOfKindR2cIsReadRecordByRecord) {
    FirstEventRun run;
    // A watershed file given record per cell, read by the other reader.
    fs::copy_file(fs::path(PLUVEX_TEST_DATA) / "shed" / "record_per_cell_basin.shd",
                  "basin/creek.shd");
    run.set_event_value(":basinfilename", "basin\\creek.shd");
    std::string pdl = testing_support::read_file("basin/creek.pdl");
    // The precipitation description is narrowed to three columns. The new text has the same
    // length, so nothing else in the file shifts.
    pdl.replace(pdl.find("xCount               4"), 22, "xCount               3");
    testing_support::write_file("basin/creek.pdl", pdl);
    ASSERT_EQ(run.set_up(), "") << run.console.str();
    EXPECT_TRUE(contains_in_order(
        run.console.str(),
        {"\n Gone to read " + rt::fixed("basin\\creek.shd", 40) + "\n  with read_shed_hype\n",
         " Finished reading" + rt::fixed("basin\\creek.shd", 40) + "\n\n"}))
        << run.console.str();
    EXPECT_FLOAT_EQ(run.d.ELEV_GRID(3, 1), 12.4f); // cell 1, its elevation in hundredths
    // Squares the record-per-cell watershed does not fill stay 0.
    EXPECT_EQ(run.d.ELEV_GRID(3, 3), 0.0f);
}

TEST(FirstEvent, EchoesTheDistancesInKilometresAndInCellsWithAnEchoLevel) {
    FirstEventRun run;
    std::string par = testing_support::read_file("basin/creek_par.csv");
    // Echo level 1 turns the echoes on. The old and new texts are both eight characters long.
    par.replace(par.find(":iopt,0,"), 8, ":iopt,1,");
    testing_support::write_file("basin/creek_par.csv", par);
    ASSERT_EQ(run.set_up(), "");
    // The cell side is 1000 m, so 40 km becomes 40 * 1000 / 1000 = 40 cells: the same numbers
    // appear before and after the conversion.
    EXPECT_TRUE(contains(
        run.console.str(),
        free_form("ni=", 1) + free_form("Echo input parameters:") +
            free_form("precip lapse rate /m =", 0.0002f) + free_form("radinfl=", 40.0f, " km") +
            free_form("smoothdist =", 15.0f, " km") + "\n" +
            free_form("Converted to cell numbers used in "
                      "program:") +
            free_form("radinfl=", 40.0f, " cells") + free_form("smoothdist =", 15.0f, " cells")))
        << run.console.str();
}

TEST(FirstEvent, AnOptimisationRunSilencesTheEchoes) {
    FirstEventRun run;
    std::string par = testing_support::read_file("basin/creek_par.csv");
    par.replace(par.find(":iopt,0,"), 8, ":iopt,1,");
    // An optimisation flag of 2 sets iopt back to 0, so the echo level of 1 just written has no
    // effect.
    par.replace(par.find(":ddsflg,0,"), 10, ":ddsflg,2,");
    testing_support::write_file("basin/creek_par.csv", par);
    ASSERT_EQ(run.set_up(), "") << run.console.str();
    EXPECT_EQ(run.at.ddsflg, 2);
    EXPECT_EQ(run.at.iopt, 0);
    EXPECT_FALSE(contains(run.console.str(), "Echo input parameters:"));
    // The ni line is still printed, since it is not one of the echoes.
    EXPECT_TRUE(contains(run.console.str(), " ni= 1\n"));
}

struct ParameterKindCase {
    const char* name;
    // The value written on the :parfilename line; {run} stands for the working folder's own name.
    std::string parfile;
    // Whether the set-up reads the file; when false, the run falls back to the defaults.
    bool read;
};

void PrintTo(const ParameterKindCase& c, std::ostream* os) {
    *os << c.name;
}

// The line of the fixture's first event file that names the parameter file.
std::size_t parameter_file_line() {
    const std::string text = testing_support::read_file("event/event.evt");
    const std::size_t at = text.find("\n:parfilename ");
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + at + 1, '\n')) + 1;
}

class ParameterKind : public testing::TestWithParam<ParameterKindCase> {};

// A file of another kind is not read, as older event files may name a parameter file of another
// form; the console says so, naming the line, since every grid then differs.
TEST_P(ParameterKind, AFileOfKindCsvInAnyCaseIsRead) {
    const ParameterKindCase& c = GetParam();
    FirstEventRun run;
    // These copies give the case-variant and two-point names something to read.
    fs::copy_file("basin/creek_par.csv", "basin/creek_par.CSV");
    fs::copy_file("basin/creek_par.csv", "basin/creek_par.Csv");
    fs::copy_file("basin/creek_par.csv", "basin/creek.par.csv");
    std::string parfile = c.parfile;
    if (const std::size_t at = parfile.find("{run}"); at != std::string::npos)
        parfile.replace(at, 5, fs::current_path().filename().string());
    run.set_event_value(":parfilename", parfile);
    ASSERT_EQ(run.set_up(), "") << run.console.str();
    EXPECT_EQ(contains(run.console.str(), " reading  " + parfile), c.read);
    const std::string unread = " WARNING: event/event.evt, line " +
                               std::to_string(parameter_file_line()) + ": the parameter file " +
                               parfile +
                               " is not read, as its kind is not csv (\".csv\" after its name, in "
                               "any case); the run goes on with the default parameters\n";
    EXPECT_EQ(contains(run.console.str(), unread), !c.read) << run.console.str();
    EXPECT_EQ(contains(run.console.str(), "WARNING"), !c.read) << run.console.str();
    // When the file is not read, the defaults stand: 1000000 and 0 for the distances and 0 for the
    // lapse rate.
    EXPECT_FLOAT_EQ(run.at.radinfl, c.read ? 40.0f : 1000000.0f);
    EXPECT_FLOAT_EQ(run.at.smoothdist, c.read ? 15.0f : 0.0f);
    EXPECT_FLOAT_EQ(run.at.rlapse, c.read ? 0.0002f : 0.0f);
}

// Only the extension after the first point of the last name decides the kind, matched as csv in
// any case. "creek.par.csv" therefore fails, since its first point gives "par.csv".
INSTANTIATE_TEST_SUITE_P(
    Names, ParameterKind,
    testing::Values(ParameterKindCase{"Csv", "basin\\creek_par.csv", true},
                    // Folders before the name never decide the kind; {run} is the working
                    // folder's own name.
                    ParameterKindCase{"RelativeFolder", "..\\{run}\\basin\\creek_par.csv", true},
                    ParameterKindCase{"Capitals", "basin\\creek_par.CSV", true},
                    ParameterKindCase{"MixedCase", "basin\\creek_par.Csv", true},
                    ParameterKindCase{"FirstPointDecides", "basin\\creek.par.csv", false},
                    ParameterKindCase{"AnotherKind", "basin\\creek_par.txt", false},
                    ParameterKindCase{"NearlyCsv", "basin\\creek_par.cs", false},
                    ParameterKindCase{"NoPoint", "basin\\creek_par", false}),
    [](const testing::TestParamInfo<ParameterKindCase>& info) {
        // Each case's own name becomes the test name.
        return std::string(info.param.name);
    });

// Without a :parfilename line the event file names no parameter file: the run goes on with the
// defaults, and says so, as every grid differs from one made with a parameter file.
TEST(ParameterKind, NoParameterFileLineRunsWithTheDefaultsAndSaysSo) {
    FirstEventRun run;
    std::string text = testing_support::read_file("event/event.evt");
    const std::size_t at = text.find("\n:parfilename ");
    // The erase runs from the line's start through its newline, removing the whole line.
    text.erase(at + 1, text.find('\n', at + 1) - at);
    testing_support::write_file("event/event.evt", text);
    ASSERT_EQ(run.set_up(), "") << run.console.str();
    EXPECT_TRUE(contains(run.console.str(),
                         "WARNING: event/event.evt names no parameter file (:parfilename); the run "
                         "goes on with the default parameters\n"))
        << run.console.str();
    EXPECT_FALSE(contains(run.console.str(), " reading  ")) << run.console.str();
    // The default radius of influence stays, as nothing replaced it.
    EXPECT_FLOAT_EQ(run.at.radinfl, 1000000.0f);
}

// ---- kilometres to cells ----

struct DistanceCase {
    const char* name;
    // al is the cell side; the km fields go in, and the cells fields are the expected results.
    float al, radinfl_km, smoothdist_km;
    float radinfl_cells, smoothdist_cells;
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.name;
}

class KilometresToCells : public testing::TestWithParam<DistanceCase> {};

// Cells = km * 1000 / al: 50 km with 10000 m cells gives 5, and 15 km gives 1.5.
TEST_P(KilometresToCells, DividesByTheNominalCellSide) {
    const DistanceCase& c = GetParam();
    StageRun run;
    run.at.al = c.al;
    run.at.radinfl = c.radinfl_km;
    run.at.smoothdist = c.smoothdist_km;
    driver::distances_to_cells(run.io, run.at);
    // Exact equality holds because the expected values use the same single-precision steps.
    EXPECT_EQ(run.at.radinfl, c.radinfl_cells);
    EXPECT_EQ(run.at.smoothdist, c.smoothdist_cells);
    EXPECT_EQ(run.console.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sides, KilometresToCells,
    testing::Values(DistanceCase{"Defaults", 1000.0f, 1000000.0f, 0.0f, 1000000.0f, 0.0f},
                    DistanceCase{"TenKilometreCells", 10000.0f, 50.0f, 15.0f, 5.0f, 1.5f},
                    // The product is taken first, in single precision.
                    DistanceCase{"Rounding", 3000.0f, 0.1f, 7.0f, (0.1f * 1000.0f) / 3000.0f,
                                 (7.0f * 1000.0f) / 3000.0f}),
    [](const testing::TestParamInfo<DistanceCase>& info) { return std::string(info.param.name); });

// Zero, a negative side and NaN all fail the above-zero test, as NaN fails every comparison.
class CellSide : public testing::TestWithParam<float> {};

TEST_P(CellSide, NotAbove0StopsBeforeTheDivision) {
    StageRun run;
    rt::assign(run.at.FLN(1), "basin\\creek_shd.r2c");
    run.at.al = GetParam();
    run.at.radinfl = 40.0f;
    const std::string stop = run.until_stop([&] { driver::distances_to_cells(run.io, run.at); });
    // The stop text reads "al <= 0.0" for NaN as well.
    EXPECT_EQ(stop, "Pluvex aborted: al <= 0.0");
    EXPECT_EQ(run.console.str(),
              free_form("ERROR:") +
                  free_form("the nominal grid size (al) of the watershed file must be above "
                            "0.0, found",
                            GetParam()) +
                  free_form("basin\\creek_shd.r2c") + "Pluvex aborted: al <= 0.0\n");
    // The stop comes before the division, so radinfl keeps its kilometre value.
    EXPECT_EQ(run.at.radinfl, 40.0f);
}

INSTANTIATE_TEST_SUITE_P(Sides, CellSide, testing::Values(0.0f, -1000.0f, std::nanf("")),
                         testing_support::PrintedCaseName());

TEST(FirstEvent, AWatershedWithoutACellSideStopsTheRun) {
    BasinRun basin;
    std::string shd = basin.file("basin/creek_shd.r2c");
    // Only the first "1000.0" after the :NominalGridSize_AL keyword is replaced, so other numbers
    // in the header are left alone.
    shd.replace(shd.find("1000.0", shd.find(":NominalGridSize_AL")), 6, "0.0");
    basin.write("basin/creek_shd.r2c", shd);
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.console.ends_with(
        " ERROR:\n"
        " the nominal grid size (al) of the watershed file must be above 0.0, found 0.0\n"
        " basin\\creek_shd.r2c\n"
        "Pluvex aborted: al <= 0.0\n"))
        << result.console;
}

// ---- the elevation grid ----

// A hand-made watershed of `rows` by `columns` squares whose cells fill the squares in row order
// except where `outside` says.
void make_watershed(toolkit::AreaTalveros& at, std::int32_t rows, std::int32_t columns,
                    const std::vector<bool>& outside = {}) {
    at.ycount = rows;
    at.xcount = columns;
    ASSERT_TRUE(at.S.allocate(rows, columns));
    const std::int32_t cells = rows * columns;
    ASSERT_TRUE(at.XXX.allocate(cells));
    ASSERT_TRUE(at.YYY.allocate(cells));
    ASSERT_TRUE(at.ELEV.allocate(cells));
    std::int32_t n = 0, k = 0;
    for (std::int32_t i = 1; i <= rows; ++i) {
        for (std::int32_t j = 1; j <= columns; ++j, ++k) {
            if (!outside.empty() && outside[static_cast<std::size_t>(k)]) {
                at.S(i, j) = static_cast<std::int16_t>(k % 2 == 0 ? 0 : -1);
                continue;
            }
            ++n;
            at.S(i, j) = static_cast<std::int16_t>(n);
            at.XXX(n) = j;
            at.YYY(n) = i;
            at.ELEV(n) = 100.0f * static_cast<float>(i) + static_cast<float>(j) + 0.4f;
        }
    }
}

TEST(ElevationGrid, SquaresOutsideTheWatershedHold0) {
    StageRun run;
    // The outside flags run in row order, so squares (1,1), (1,3) and (2,3) are outside.
    make_watershed(run.at, 2, 3, {true, false, true, false, false, true});
    driver::build_elevation_grid(run.io, run.at, run.d);
    ASSERT_EQ(run.d.ELEV_GRID.extent(1), 2u);
    ASSERT_EQ(run.d.ELEV_GRID.extent(2), 3u);
    // Cells 1..3 stand at (1,2), (2,1), (2,2).
    EXPECT_EQ(run.d.ELEV_GRID(1, 1), 0.0f);
    EXPECT_EQ(run.d.ELEV_GRID(1, 2), run.at.ELEV(1));
    EXPECT_EQ(run.d.ELEV_GRID(1, 3), 0.0f);
    EXPECT_EQ(run.d.ELEV_GRID(2, 1), run.at.ELEV(2));
    EXPECT_EQ(run.d.ELEV_GRID(2, 2), run.at.ELEV(3));
    EXPECT_EQ(run.d.ELEV_GRID(2, 3), 0.0f);

    driver::list_elevation_grid(run.io, run.at, run.d);
    // Closing the information log finishes fort.51 before it is read.
    run.io.close(toolkit::kInfoLog);
    EXPECT_EQ(testing_support::read_file("fort.51"), "    0.  102.    0.\n  201.  202.    0.\n");
}

// 1200 columns make each row wrap after 999 six-character values, leaving 201 on the next line: 2
// rows give 4 lines.
TEST(ElevationGrid, ARowOfMoreThan999ValuesGoesOnOnTheNextLine) {
    StageRun run;
    make_watershed(run.at, 2, 1200);
    driver::build_elevation_grid(run.io, run.at, run.d);
    driver::list_elevation_grid(run.io, run.at, run.d);
    run.io.close(toolkit::kInfoLog);
    const std::string listing = testing_support::read_file("fort.51");
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = listing.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(listing.substr(from, end - from));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 999u * 6u);
    EXPECT_EQ(lines[1].size(), 201u * 6u);
    EXPECT_EQ(lines[2].size(), 999u * 6u);
    EXPECT_EQ(lines[3].size(), 201u * 6u);
    EXPECT_EQ(lines[0].substr(0, 12), "  101.  102.");
    // Column 1000 of row 1 is 100 + 1000 + 0.4, shown as 1100.
    EXPECT_EQ(lines[1].substr(0, 6), " 1100."); // column 1000 of row 1
    // The last square of row 2 is 200 + 1200 + 0.4, shown as 1400.
    EXPECT_EQ(lines[3].substr(lines[3].size() - 6), " 1400.");
}

// ---- precipitation grid and elevation replacement ----

TEST(FirstEvent, AnOldFormatDescriptionOfALargerGridWarnsAndSizesTheClimatologySums) {
    FirstEventRun run;
    // The description is written in the old fixed-column form, not with keywords.
    testing_support::write_file("basin/creek.pdl", "    2 5000 5020  300  331"
                                                   "                                          "
                                                   "9.9  9.9\n");
    ASSERT_EQ(run.set_up(), "") << run.console.str();
    EXPECT_EQ(run.d.IXR, 16);
    EXPECT_EQ(run.d.IYR, 11);
    EXPECT_TRUE(
        contains(run.console.str(), "\n\n WARNING:\n"
                                    " Grid size in the pdl file does not match the\n"
                                    " grid in the shd file\n" +
                                        free_form("xcount shd =", 4, " in the pdl file =", 16) +
                                        free_form("ycount shd =", 3, " in the pdl file =", 11) +
                                        " OK if you want the precip grid larger\n"
                                        " than the watershed grid\n\n"))
        << run.console.str();
    // The sums follow the larger precipitation grid, 16 * 11 = 176 cells, while the elevation grid
    // keeps the watershed's 4 by 3 size.
    EXPECT_EQ(run.d.PCLIMATE.extent(1), 176u);
    EXPECT_EQ(run.d.PCLIMATE.extent(2), 0u);
    EXPECT_EQ(run.d.ELEV_GRID.extent(1), 3u);
    EXPECT_EQ(run.d.ELEV_GRID.extent(2), 4u);
}

// A replacement grid the same size as the fixture watershed, 4 by 3, with a distinct value in
// every square.
const std::string kElevationReplacement = R"(:FileType r2c  ASCII  EnSim 1.0
#
:Projection         UTM
:Zone               17
:Ellipsoid          GRS80
:xOrigin            500000.0
:yOrigin            4800000.0
:AttributeName 1 elevation
:xCount             4
:yCount             3
:xDelta             1000.0
:yDelta             1000.0
:endHeader
  310.0  320.0  330.0  340.0
  350.0  360.0  370.0  380.0
  390.0  400.0  410.0  420.0
)";

TEST(FirstEvent, ElevationsOfElvMaxReplaceEverySquareButNotTheListing) {
    FirstEventRun run;
    testing_support::write_file("basin/elv_max.r2c", kElevationReplacement);
    // The set-up finds elv_max.r2c in the basin folder on its own; the event file is not changed.
    ASSERT_EQ(run.set_up(), "") << run.console.str();
    EXPECT_TRUE(contains_in_order(run.console.str(), {" WARNING:\n"
                                                      " found the file elv_max.r2c \n"
                                                      " Elev in the shd file will be replaced by "
                                                      "those\n"
                                                      " in the elv_max.r2c file\n"
                                                      "\n"
                                                      " finished reading the header\n",
                                                      "4"}))
        << run.console.str();
    EXPECT_TRUE(run.d.ELV_MAX_FLAG);
    EXPECT_TRUE(run.d.EXISTS);
    EXPECT_EQ(run.d.ATTCOUNT, 1);
    EXPECT_EQ(rt::trimmed(run.at.FLN(499)), "basin\\elv_max.r2c");
    // Replacement fills the squares in data order: the first data row is row 1, so (1,1) is 310
    // and (3,4) is 420.
    EXPECT_EQ(run.d.ELEV_GRID(1, 1), 310.0f); // outside the watershed too
    EXPECT_EQ(run.d.ELEV_GRID(2, 3), 370.0f);
    EXPECT_EQ(run.d.ELEV_GRID(3, 4), 420.0f);
    // The listing still shows the watershed's elevations: it was written before the replacement.
    EXPECT_TRUE(contains(run.file("debug/pluvex_info.txt"), kElevationListing));
}

TEST(FirstEvent, RunsOnlyForTheFirstEvent) {
    BasinRun basin;
    basin.list_further_events("event/event.evt", {"event\\20200201.evt"});
    const auto result = basin.run();
    EXPECT_EQ(result.status, 0) << result.console;
    std::size_t count = 0;
    // Advancing past each match counts every " ni=" in the console, including matches that
    // overlap.
    for (std::size_t at = 0; (at = result.console.find(" ni=", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, 1u);
    // The single ni line comes before the second event starts.
    EXPECT_TRUE(contains_in_order(result.console, {" ni= 2\n", " event # 2 of 2\n"}));
}

} // namespace
