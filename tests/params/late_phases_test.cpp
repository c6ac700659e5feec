// The phases after the sections, on the fixture with one value changed: the routing copy to the
// cells, the range checks, the class conventions, the late checks, the optimisation overrides
// and the latitude tables.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "params/par_phases.h"
#include "params/par_tables.h"
#include "params/par_test_support.h"

namespace {

using params_testing::free_form;
using params_testing::has_run;
using params_testing::ParRun;

using Lines = std::vector<std::string>;

// One changed-fixture case: the text in from is replaced by to in the fixture par file. stop is
// the expected stop message or "", and wetflg sets the wetland flag before the read; it is "n"
// unless a case needs a wetland run.
struct FixtureCase {
    const char* name;
    const char* from;
    const char* to;
    const char* stop; // "" when the run goes on
    Lines lines;      // consecutive console lines
    const char* wetflg = "n";
};

// Prints only the case name, which the instantiations also use as the test name.
void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangedFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ChangedFixture, ReportsReplacesOrStops) {
    const FixtureCase& c = GetParam();
    ParRun run;
    // The wetland flag is set on the shared state before reading, since several cases below stop
    // or warn only when it is "y".
    rt::assign(run.at.wetflg, c.wetflg);
    run.write_par(ParRun::fixture_with(c.from, c.to));
    EXPECT_EQ(run.read_until_stop(), c.stop);
    Lines wanted = c.lines;
    // A stop message is appended, so it must be the console line right after the expected block.
    if (*c.stop != '\0')
        wanted.push_back(c.stop);
    EXPECT_TRUE(has_run(run.console_lines(), wanted)) << run.console.str();
}

// The block expected when class 4 keeps AK at -1.0 but AKFS is changed to 0.0, so the pair no
// longer marks a water class; the last line names the fixture's five classes.
const Lines kWaterClassLines = {free_form(),
                                free_form("Error:"),
                                free_form("Water class not specified"),
                                free_form("ak and akfs NOT given a -ve value"),
                                free_form("ak(", 4, ") value found =", -1.0f),
                                free_form("akfs(", 4, ") value found =", 0.0f),
                                free_form("Please correct the par file"),
                                free_form("No of classed expected =", 5),
                                free_form()};

// An AK or AKFS of 0.0 or below stops at once and names the class. Two fratio values out of range
// both warn before a single pause, while 0.005 raises nothing, and a limit of exactly 0.01 passes.
// Some cases only pause with a default or a notice, so the run goes on with stop "". Theta near
// zero stops only in a wetland run.
INSTANTIATE_TEST_SUITE_P(
    RangeChecks, ChangedFixture,
    ::testing::Values(
        FixtureCase{"ak_land_class",
                    ":ak,2.0E-05,1.0E-05,",
                    ":ak,2.0E-05,0.0,",
                    "program aborted in read_par_parser @ 1195",
                    {free_form("ak(", 2, ")<= 0.0", 0.0f)}},
        FixtureCase{"ak_last_class",
                    ":ak,2.0E-05,1.0E-05,5.0E-06,-1.0,1.0E-07,",
                    ":ak,2.0E-05,1.0E-05,5.0E-06,-1.0,0.0,",
                    "program aborted in read_par_parser @ 1199",
                    {free_form("ak(", 5, ")<= 0.0", 0.0f)}},
        FixtureCase{"akfs_first_class",
                    ":akfs,2.0E-05,",
                    ":akfs,-3.0,",
                    "program aborted in read_par_parser @ 1201",
                    {free_form("akfs(", 1, ")<= 0.0", -3.0f)}},
        FixtureCase{"akfs_last_class",
                    ":akfs,2.0E-05,1.0E-05,5.0E-06,-1.0,1.0E-07,",
                    ":akfs,2.0E-05,1.0E-05,5.0E-06,-1.0,-1.0E-07,",
                    "program aborted in read_par_parser @ 1205",
                    {free_form("akfs(", 5, ")<= 0.0", -1.0e-7f)}},
        FixtureCase{
            "two_fratios_one_pause",
            ":fratio,1.00,1.20,",
            ":fratio,0.0005,10.5,",
            "Program aborted in read_par_parser @ 1204",
            {free_form("WARNING:"), free_form("fratio for class", 1, "=", 0.0005f),
             free_form(" out of range 0.01 - 10.0"), free_form("WARNING:"),
             free_form("fratio for class", 2, "=", 10.5f), free_form(" out of range 0.01 - 10.0"),
             free_form("Please correct h & fratio values"), free_form(), "Hit enter to abort"}},
        FixtureCase{"small_fratio_passes", ":fratio,1.00,", ":fratio,0.005,", "", {}},
        FixtureCase{
            "fratiohgh",
            ":fratiohgh,2.0,",
            ":fratiohgh,10.5,",
            "Program aborted in read_par_parser @ 1219",
            {free_form("WARNING:"), free_form("fratiohgh for class", 1, " above range 0.01 - 10.0"),
             free_form("Please correct fratiohgh values"), free_form(), "Hit enter to abort"}},
        FixtureCase{"fratiolow",
                    ":fratiolow,0.5,",
                    ":fratiolow,0.005,",
                    "Program aborted in read_par_parser @ 1234",
                    {free_form("WARNING:"),
                     free_form("fratiolow for class", 1, " below range 0.01 - 10.0"),
                     free_form("Value =", 0.005f), free_form("Please correct fratiolow values"),
                     free_form(), "Hit enter to abort"}},
        FixtureCase{
            "limits_at_their_bounds_pass", ":fratiolow,0.5,0.5,", ":fratiolow,0.01,0.5,", "", {}},
        FixtureCase{"a7",
                    ":a7,0.900,",
                    ":a7,0.995,",
                    "",
                    {free_form(" Value for weighting factor - old vs. new sca value"),
                     free_form(" a7 not between 0.5-0.99in the par file"),
                     free_form(" a7=0.50 assumed - matches vendra8 results"),
                     free_form(" Hit enter to accept default & continue"),
                     " Program paused in rdpar @ 480"}},
        FixtureCase{"a12_with_smearing",
                    ":a12,0.200,",
                    ":a12,0.0,",
                    "",
                    {free_form(" Value for a12 not defined in the paramerter file"),
                     free_form(" a12=0.001 assumed - matches previous results"),
                     free_form(" Paused in rdpar after reading aNN values"), free_form(),
                     free_form(" Hit enter to accept default & continue"),
                     " Program paused in rdpar @ 480"}},
        FixtureCase{"a9_in_a_wetland_run",
                    ":a9,0.333,",
                    ":a9,0.25,",
                    "",
                    {free_form(),
                     free_form(" a9 (heat deficit / swe ratio outside range 0.333 - 5.0"),
                     free_form(" a9 = .333 assumed"),
                     free_form(" If this default value is unsuitable, please"),
                     free_form(" edit the bsnm.par file and enter proper value"),
                     free_form(" between 0.333 and 5.0"), free_form(), free_form(),
                     free_form(" To continue with the default value(s) hit enter"),
                     free_form(" To prevent this message from reoccurring, please enter"),
                     free_form(" values for a9 and/or a10 in the parameter .par file"), free_form(),
                     "  Program paused in rdpar @ 512"},
                    "y"},
        FixtureCase{"pwr_notice",
                    ":pwr,2.00,2.50,",
                    ":pwr,2.00,5.0,",
                    "",
                    {free_form(), free_form("The value of pwr for land cover class ", 2),
                     free_form("is ", 5.0f, " which"),
                     free_form("is not in the range of 0.1 - 4.0"),
                     free_form("Please check all values"),
                     free_form("This msg not printed for DDS & PS runs"), free_form(),
                     "Hit enter to continue with this value (@ 607)"}},
        FixtureCase{"widep_zero",
                    ":widep,20.0,",
                    ":widep,0.0,",
                    "Program aborted in rdpar @ 715",
                    {free_form("Width/depth ratio must be specified when using"),
                     free_form("Manning n as the roughness parameter."),
                     free_form("Please fix the par file"), free_form()}},
        FixtureCase{"widep_small_in_a_wetland_run",
                    ":widep,20.0,",
                    ":widep,0.5,",
                    "Program aborted in rdpar @ 595",
                    {free_form(" Value for width/depth ratio for river class", 1),
                     free_form(" too close to zero. Please provide reasonable"),
                     free_form(" value say (1 to 100)")},
                    "y"},
        FixtureCase{"theta_near_zero_in_a_wetland_run",
                    ":theta,0.35,",
                    ":theta,-2.0E-06,",
                    "Program aborted in rdpar @ 595",
                    {free_form(" Value for theta for river class ", 1),
                     free_form(" too close to zero. Please provide reasonable"),
                     free_form(" value  (0.01 to 0.5)")},
                    "y"},
        FixtureCase{
            "theta_near_zero_without_wetlands", ":theta,0.35,", ":theta,-2.0E-06,", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case changes one fixture value. A negative recharge stops, while zero passes. "fen" in
// place of the wetland class stops, while "Wetland" in capitals passes. A zero wilting point, a
// zero fpet for water, a high sublimation factor or a zero lower-zone coefficient only warn or
// reset the value. AK2 and AK2fs stop only above 1.0, and lat 0.0 with flgevp2 2.0 stops.
INSTANTIATE_TEST_SUITE_P(
    ConventionsAndLateChecks, ChangedFixture,
    ::testing::Values(
        FixtureCase{"negative_recharge",
                    ":rec,0.30,0.20,0.10,",
                    ":rec,0.30,0.20,-0.001,",
                    "Program aborted in read_par_parser @ 1040",
                    {free_form("the value for rec can not be less than 0.00"),
                     free_form("class=", 3, " value=", -0.001f),
                     free_form("Please change the value in the par file"), free_form()}},
        FixtureCase{"zero_recharge_passes", ":rec,0.30,0.20,0.10,", ":rec,0.30,0.20,0.0,", "", {}},
        FixtureCase{"water_class_conductivity", ":akfs,2.0E-05,1.0E-05,5.0E-06,-1.0,",
                    ":akfs,2.0E-05,1.0E-05,5.0E-06,0.0,",
                    "Program aborted in read_par_parser @ 1514", kWaterClassLines},
        FixtureCase{"wetland_label",
                    ":ClassName,forest,crop,wetland,",
                    ":ClassName,forest,crop,fen,",
                    "Program aborted in read_par_parser at line ~217",
                    {free_form(), free_form("Class no. ", 3, " is expected to be"),
                     free_form("the wetland class and be labelled as such"),
                     free_form("Name found ***", "fen       ", "***"),
                     free_form("It should be ***wetland   ***"),
                     free_form("Please be sure that the order of the parameters"),
                     free_form("and the land cover data are in the same order"),
                     free_form("Also: no  /  allowed in par file"),
                     free_form("Please fix the parameter file and try again"), free_form()},
                    "y"},
        FixtureCase{"wetland_label_in_capitals",
                    ":ClassName,forest,crop,wetland,",
                    ":ClassName,forest,crop,Wetland,",
                    "",
                    {},
                    "y"},
        FixtureCase{"melt_factor_without_limits",
                    ":fmadjust,0.000,",
                    ":fmadjust,0.500,",
                    "",
                    {free_form("fmadjust,fmalow,fmahigh/", 0.5f, 0.0f, 0.0f),
                     free_form("fmadjust is set to 0.0"),
                     free_form(" because there are no limits set in bsnm.par"),
                     free_form(" hit enter to continue")}},
        FixtureCase{"water_class_fpet",
                    ":fpet,2.00,3.00,3.00,1.00,",
                    ":fpet,2.00,3.00,3.00,0.0,",
                    "",
                    {free_form(), free_form("WARNING"),
                     free_form("Value for fpet for water class =", 0.0f),
                     free_form("This value is multiplied by the pet for water"),
                     free_form("so for this value there will be no evaporation"),
                     free_form("from water bodies"), free_form("Reasonable values are 0.5-1.0"),
                     free_form("Please change the par file accordingly"), free_form()}},
        FixtureCase{"wilting_point",
                    ":ffcap,0.100,0.100,",
                    ":ffcap,0.100,0.0,",
                    "",
                    {free_form("pwp(", 2, ") Permanent Wilting Point set too low."),
                     free_form("pwp(", 2, ")  Must be > 0.0"),
                     free_form("pwp(", 2, ") set to 0.01"), free_form()}},
        FixtureCase{"pore_value",
                    ":spore,0.300,0.300,0.400,0.500,",
                    ":spore,0.300,0.300,0.400,0.0,",
                    "Program aborted in rdpar at ~1254",
                    {free_form("spore(", 4, ")=", 0.0f),
                     free_form(" This value can not be .le. 0.0"),
                     free_form(" Please correct the parameter file"), free_form()}},
        FixtureCase{"sublimation_factor",
                    ":sublim_factor,0.10,",
                    ":sublim_factor,0.90,",
                    "",
                    {free_form("Warning: sublimation factor for class", 1),
                     free_form("and is given as ", 0.9f),
                     free_form("is set too high. Sublim reduced to 0.75")}},
        FixtureCase{"ak2_above_one",
                    ":ak2,1.0E-06,1.0E-06,1.0E-06,",
                    ":ak2,1.0E-06,1.0E-06,1.01,",
                    " Please change value for AK2- must be lt 1",
                    {" AK2(    3) =   0.101E+01"}},
        FixtureCase{"ak2fs_above_one",
                    ":ak2fs,1.0E-06,",
                    ":ak2fs,2.0,",
                    " Please change value for AK2fs - must be lt 1",
                    {" AK2fs(    1) =   0.200E+01"}},
        FixtureCase{"ak2_of_one_passes",
                    ":ak2,1.0E-06,1.0E-06,1.0E-06,",
                    ":ak2,1.0E-06,1.0E-06,1.0,",
                    "",
                    {}},
        FixtureCase{"lower_zone_coefficient",
                    ":flz,1.0E-05,2.0E-05,",
                    ":flz,1.0E-05,0.0,",
                    "",
                    {"In read_par,flz_o( 2)=   0.0000000 wrong parameter value - change flz(i) to "
                     "+ve value"}},
        FixtureCase{"lat_zero_with_method_2",
                    ":lat,51.0,",
                    ":lat,0.0,",
                    "Program aborted in read_par_parser @ L1713",
                    {free_form(), free_form("You have lat = 0.0  and flgevp2 = 2.0"),
                     free_form("in the par file"),
                     free_form("flgevp2 = 2.0 requires a value for the lat"),
                     free_form("to use original monthly_climate_normals file"),
                     free_form("the value of lat in the par file must be set as"),
                     free_form("the mid north-south latitude of the watershed"), free_form()}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the complete fixture ----

TEST(LatePhases, FixtureEndToEnd) {
    ParRun run;
    run.use_fixture();
    run.at.FLZ(6) = 7.0f; // beyond naa: the watershed reader's value stays
    run.read();
    const toolkit::AreaTalveros& at = run.at;
    // Cells 1 to 5 take the values of their river class (odd cells 1, even cells 2).
    EXPECT_EQ(at.FLZ(1), 1.0e-5f);
    EXPECT_EQ(at.FLZ(2), 2.0e-5f);
    EXPECT_EQ(at.PWR(4), 2.5f);
    EXPECT_EQ(at.THETA(5), 0.35f);
    EXPECT_EQ(at.WIDEP(2), 15.0f);
    EXPECT_EQ(at.FLZ(6), 7.0f);
    // Soil values from the conductivities; the water class keeps its zero.
    const float pot1 = 250.0f * -std::log10(2.0e-5f / 3600.0f) + 100.0f;
    EXPECT_EQ(at.POT(1), pot1);
    EXPECT_EQ(at.POT(4), 0.0f);
    // One latitude for every cell.
    const float a = 3.1416f * 51.0f / 180.0f;
    ASSERT_EQ(at.SINLAT.size(), 6u);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(at.SINLAT(n), std::sin(a));
        EXPECT_EQ(at.COSLAT(n), std::cos(a));
        EXPECT_EQ(at.TANLAT(n), std::tan(a));
    }
    // Every month of every class must end with H of at least 0.01.
    for (int j = 1; j <= 5; ++j)
        for (int m = 1; m <= 12; ++m)
            EXPECT_GE(at.H(m, j), 0.01f);
    const Lines lines = run.console_lines();
    // The par file is closed on unit 32 and then reported as read, with its name padded to 50
    // characters.
    EXPECT_TRUE(has_run(lines, {free_form("Closed unit=", 32),
                                free_form(rt::fixed(params_testing::kParName, 50), "read")}))
        << run.console.str();
    // The trace log holds only the reader's final line, followed by one newline.
    EXPECT_EQ(run.trace_log(), free_form("Finished read_par_parser before return @ 9989") + "\n");
}

// A negative flz in the file reaches the cells of river class 1 (cells 1 and 3) unchanged, while
// FLZ_O is expected to hold 1.0e-31 for class 1.
TEST(LatePhases, NegativeFlzReachesTheCellsButNotTheClassTable) {
    ParRun run;
    run.write_par(ParRun::fixture_with(":flz,1.0E-05,", ":flz,-0.5,"));
    run.read();
    EXPECT_EQ(run.at.FLZ(1), -0.5f);
    EXPECT_EQ(run.at.FLZ(3), -0.5f);
    EXPECT_EQ(run.at.FLZ_O(1), 1.0e-31f);
}

// Per the message checked below, IBN gives a cell's river class; 3 exceeds the nrvr of 2, so the
// read stops and names the cell, the class and the watershed file.
TEST(LatePhases, RiverClassOutsideTheTablesStops) {
    ParRun run;
    run.use_fixture();
    run.at.IBN(3) = 3;
    EXPECT_EQ(run.read_until_stop(),
              "Program aborted in read_par_parser: river class outside 1 to nrvr");
    EXPECT_TRUE(has_run(run.console_lines(),
                        {free_form(), free_form("Fatal error"),
                         free_form("cell", 3, "of the basin has river class", 3),
                         free_form("in the watershed file ", rt::fixed("basin\\creek_shd.r2c", 40)),
                         free_form("nrvr =", 2), free_form()}));
}

TEST(LatePhases, NoCellsInTheBasinCopiesNothing) {
    ParRun run;
    run.use_fixture();
    // With naa of 0, no cell is copied, so IBN(1)'s 9 is never checked and FLZ(1) stays 0.
    run.at.naa = 0;
    run.at.IBN(1) = 9; // not looked at
    run.read();
    EXPECT_EQ(run.at.FLZ(1), 0.0f);
}

TEST(LatePhases, DefaultsOfA9AndA10GoToTheInformationLog) {
    ParRun run;
    std::string text = ParRun::fixture_with(":a9,0.333,", ":a9,0.25,");
    // An a9 of 0.25 and an a10 of 3.5 are both out of range. Each falls back to its default, 0.333
    // and 1.0, and each fallback writes four lines to the information log.
    text.replace(text.find(":a10,1.000,"), 11, ":a10,3.5,");
    run.write_par(text);
    run.read();
    EXPECT_EQ(run.at.a9, 0.333f);
    EXPECT_EQ(run.at.a10, 1.0f);
    EXPECT_EQ(run.log("debug/pluvex_info.txt"),
              "\n\n Value for a9 heat deficit to swe outside range\n     0.333 assumed\n"
              "\n\n Value for a10 uz exponent outside range\n     1.000 assumed\n");
}

TEST(LatePhases, A7DefaultWritesSixLogLines) {
    ParRun run;
    // An a7 of 0.3 is below 0.5 and falls back to 0.5; the six log lines begin and end with a line
    // holding one blank.
    run.write_par(ParRun::fixture_with(":a7,0.900,", ":a7,0.3,"));
    run.read();
    EXPECT_EQ(run.at.a7, 0.5f);
    EXPECT_EQ(run.log("debug/pluvex_info.txt"),
              " \n WARNING - in rdpar\nValue for weighting factor - old vs. new sca value\n"
              "a7 not between 0.5-0.99in the par file\na7=0.50 assumed - matches vendra8 "
              "results\n \n");
}

TEST(LatePhases, TempA3FloorAndMonthlyRowsInTheInformationLog) {
    ParRun run;
    std::string text = ParRun::fixture_with(":tempa3,2.0,", ":tempa3,0.0,");
    // With iopt 2, the log must carry the hmax, h and fpetm rows and the console the four trace
    // lines; a tempa3 of 0.0 is raised to the floor of 0.0001.
    text.replace(text.find(":iopt,1,"), 8, ":iopt,2,");
    run.write_par(text);
    run.read();
    EXPECT_EQ(run.at.tempa3, 0.0001f);
    const std::string log = run.log("debug/pluvex_info.txt");
    EXPECT_NE(log.find(free_form("WARNING:") + "\n" +
                       free_form("tempa3 < 0.0001 in the par file - set to", 0.0001f) + "\n" +
                       free_form() + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\nhmax "), std::string::npos) << log;
    EXPECT_NE(log.find("\nh(  )"), std::string::npos) << log;
    EXPECT_NE(log.find("\nfpetm"), std::string::npos) << log;
    const Lines lines = run.console_lines();
    for (const char* trace : {"in rdpar @ 637", "in rdpar @ 660", "in rdpar @ 712", "param 9"})
        EXPECT_TRUE(has_run(lines, {free_form(trace)})) << trace;
}

TEST(LatePhases, TracerWithoutGlacierIsSwitchedOff) {
    ParRun run;
    // Tracing glacier melt (itrace 1) with trcflg "y" but no glacier class in the fixture turns
    // trcflg back to "n" after a notice.
    rt::assign(run.at.trcflg, "y");
    run.write_par(ParRun::fixture_with(":itrace,0,", ":itrace,1,"));
    run.read();
    EXPECT_EQ(run.at.trcflg, "n");
    EXPECT_TRUE(
        has_run(run.console_lines(),
                {free_form("Tracer is set to track glacier melt"),
                 free_form("and the tracer flag (trcflg) is set to \"y\""),
                 free_form("but there is no glacier class"), free_form("trcflg is set to \"n\" "),
                 free_form(), "Continue by hitting enter"}));
}

// ---- normal forms, straight on the phase ----

TEST(ClassConventions, NormalFormsAndTheGlacierClass) {
    ParRun run;
    // The tables are allocated first and then filled by hand, and the convention phase runs on its
    // own without reading a file.
    run.set_watershed(8, 2, 6, 5);
    params::allocate_parameter_tables(run.io, run.at);
    const char* names[] = {"Water",    "Glacier", " WATER", "Waterways",
                           "GLACIERS", "WaTeR",   "ice",    "Wetland"};
    // "Water", " WATER" and "Waterways" become "water"; "Glacier" and "GLACIERS" become "glacier";
    // "Wetland" becomes "wetland". The mixed "WaTeR" and "ice" are left as they are.
    const char* normal[] = {"water",   "glacier", "water", "water",
                            "glacier", "WaTeR",   "ice",   "wetland"};
    for (int j = 1; j <= 8; ++j) {
        rt::assign(run.at.NCLASS(j), names[j - 1]);
        // AK and AKFS are 1.0 for every class except class 7, which gets -1.0 for both.
        run.at.AK(j) = run.at.AKFS(j) = j == 7 ? -1.0f : 1.0f;
    }
    params::ParReader rd(run.io, run.at, params_testing::kParUnit, params_testing::kParSlot);
    params::apply_class_conventions(rd);
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(run.at.NCLASS(j), rt::fixed(normal[j - 1], 10)) << j;
    // Two classes are named as glacier; the later one, class 5, is the one kept.
    EXPECT_EQ(rd.glacierclass, 5);
}

// ---- optimisation overrides ----

TEST(OptimisationOverrides, OverrideFileReplacesTheFlag) {
    // In an optimisation run (ddsflg 1), the override file's 0 turns the run into a production
    // run: ddsflg becomes 0, iopt keeps the fixture's 1, and the notice is printed.
    ParRun run;
    run.write_par(ParRun::fixture_with(":ddsflg,0,", ":ddsflg,1,"));
    testing_support::write_file("ddsflg_override.txt", "0\n");
    run.read();
    EXPECT_EQ(run.at.ddsflg, 0);
    EXPECT_EQ(run.at.iopt, 1);
    EXPECT_TRUE(has_run(run.console_lines(),
                        {free_form("---------------------------------------------"),
                         free_form("DDS_flag set to `0` for normal production run"), free_form()}));
}

// An override of 1 keeps ddsflg at 1 and leaves iopt at 0; the production notice line is still
// expected on the console.
TEST(OptimisationOverrides, OverrideOfOneKeepsTheRunQuiet) {
    ParRun run;
    run.write_par(ParRun::fixture_with(":ddsflg,0,", ":ddsflg,1,"));
    testing_support::write_file("ddsflg_override.txt", "1\n");
    run.read();
    EXPECT_EQ(run.at.ddsflg, 1);
    EXPECT_EQ(run.at.iopt, 0);
    EXPECT_TRUE(
        has_run(run.console_lines(), {free_form("DDS_flag set to `0` for normal production run")}));
}

// A flag the override file leaves out would keep the optimisation run it is there to end.
TEST(OptimisationOverrides, AFlagLeftOutInTheOverrideFileStops) {
    // Three ways to leave item 1 out: an empty field before a comma, a slash, and the
    // list-directed null "1*". Each stops the read with a message naming the form, and ddsflg
    // keeps the par file's 1.
    for (const std::string left_out_by : {",", "/", "1*"}) {
        // Only the comma form is followed by a value, 0, so the flag is left out by the comma and
        // not by the end of the line.
        const std::string text = left_out_by + (left_out_by == "," ? "0\n" : "\n");
        ParRun run;
        run.write_par(ParRun::fixture_with(":ddsflg,0,", ":ddsflg,1,"));
        testing_support::write_file("ddsflg_override.txt", text);
        EXPECT_EQ(run.read_until_stop(),
                  "Error reading ddsflg_override.txt, line 1: item 1 is left out by \"" +
                      left_out_by + "\"")
            << text;
        EXPECT_EQ(run.at.ddsflg, 1) << text;
    }
}

TEST(OptimisationOverrides, WetlandPairSharesFourValues) {
    ParRun run;
    std::string text = ParRun::fixture_with(":ddsflg,0,", ":ddsflg,1,");
    // Replacing ":ClassName,forest,crop," (23 characters) makes class 2 "Wetland". With the
    // fixture's class 3 also a wetland, class 3 takes class 2's fratio of 1.2, and its FM and BASE
    // are expected at 0.15 and 0.0.
    text.replace(text.find(":ClassName,forest,crop,"), 23, ":ClassName,forest,Wetland,");
    run.write_par(text);
    run.read();
    EXPECT_EQ(run.at.iopt, 0);
    EXPECT_EQ(run.at.FRATIO(3), 1.2f);
    EXPECT_EQ(run.at.FM(3), 0.15f);
    EXPECT_EQ(run.at.BASE(3), 0.0f);
    EXPECT_TRUE(has_run(run.console_lines(),
                        {free_form("fratio, fm, base & subl set equal for wl classes")}));
}

TEST(OptimisationOverrides, NoCopyWhenOnlyOneClassIsWetland) {
    ParRun run;
    run.write_par(ParRun::fixture_with(":ddsflg,0,", ":ddsflg,1,"));
    run.read();
    // With only class 3 a wetland, it keeps its own fratio of 0.8 and the copy notice is absent.
    EXPECT_EQ(run.at.FRATIO(3), 0.8f);
    EXPECT_FALSE(has_run(run.console_lines(),
                         {free_form("fratio, fm, base & subl set equal for wl classes")}));
}

TEST(OptimisationOverrides, NotLookedForInProductionRuns) {
    ParRun run;
    run.use_fixture();
    // In a production run (ddsflg 0), the override file's 7 is not read: ddsflg stays 0 and no
    // notice appears.
    testing_support::write_file("ddsflg_override.txt", "7\n");
    run.read();
    EXPECT_EQ(run.at.ddsflg, 0);
    EXPECT_FALSE(
        has_run(run.console_lines(), {free_form("DDS_flag set to `0` for normal production run")}));
}

// ---- latitude tables ----

float radians(float degrees) {
    // Uses 3.1416, the same constant as the end-to-end latitude check, so the sines and tangents
    // compare exactly.
    return 3.1416f * degrees / 180.0f;
}

TEST(LatitudeTables, RowsOfALatLongGrid) {
    ParRun run;
    // flgevp2 4.0 on the fixture's lat-long grid gives each row the latitude of its centre, (row -
    // 0.5) × ydelta + yorigin: 50.25 for row 1 and 50.75 for row 2. No fort.98 file is written.
    run.write_par(ParRun::fixture_with(":flgevp2,2.0,", ":flgevp2,4.0,"));
    run.read();
    // yorigin 50.0, ydelta 0.5; cells 1-3 in row 1, 4-6 in row 2.
    EXPECT_EQ(run.at.SINLAT(1), std::sin(radians((1.0f - 0.5f) * 0.5f + 50.0f)));
    EXPECT_EQ(run.at.TANLAT(6), std::tan(radians((2.0f - 0.5f) * 0.5f + 50.0f)));
    EXPECT_TRUE(has_run(run.console_lines(), {free_form(rt::fixed("LATLONG", 10)), free_form()}));
    EXPECT_FALSE(std::filesystem::exists("fort.98"));
}

TEST(LatitudeTables, RowsOfAUtmGridCountFromLat) {
    ParRun run;
    rt::assign(run.at.COORDSYS1, "UTM");
    run.at.ydelta = 1000.0f;
    run.write_par(ParRun::fixture_with(":flgevp2,2.0,", ":flgevp2,4.0,"));
    run.read();
    // A UTM ydelta in metres becomes degrees at 111120 m per degree, counted from lat 51.0. Row
    // 2's centre is 1.5 × 0.0090 + 51.0 ≈ 51.0135, which the fort.98 log reports as the north-most
    // latitude.
    const float step = 1000.0f / 111120.0f;
    const float north = (2.0f - 0.5f) * step + 51.0f;
    EXPECT_EQ(run.at.COSLAT(1), std::cos(radians((1.0f - 0.5f) * step + 51.0f)));
    EXPECT_EQ(run.at.COSLAT(5), std::cos(radians(north)));
    EXPECT_EQ(run.log("fort.98"),
              free_form("Info: variable lat is calculated based on the latitude") + "\n" +
                  free_form("Info: of the origin given in the par file as", 51.0f) + "\n" +
                  free_form("Info: north-most latitude:", north) + "\n" +
                  free_form("Info: Please check") + "\n");
}

TEST(LatitudeTables, UtmOrCartesianWithoutLatStops) {
    for (const char* system : {"UTM", "CARTESIAN"}) {
        ParRun run;
        rt::assign(run.at.COORDSYS1, system);
        std::string text = ParRun::fixture_with(":flgevp2,2.0,", ":flgevp2,4.0,");
        // lat is set to 0.0 (":lat,51.0," is 10 characters); with flgevp2 4.0 on a UTM or
        // Cartesian grid, this stops the read.
        text.replace(text.find(":lat,51.0,"), 10, ":lat,0.0,");
        run.write_par(text);
        EXPECT_EQ(run.read_until_stop(), "Program aborted in read_par_parser @ L1739") << system;
        EXPECT_TRUE(has_run(run.console_lines(),
                            {free_form(), free_form("lat = 0 in the par file"),
                             free_form("lat must have the value of the latitude of the"),
                             free_form("midpoint of the watershed for UTM or Cartesian "),
                             free_form("coordinates"), free_form()}));
    }
}

TEST(LatitudeTables, OtherMethodsFillNothing) {
    // A flgevp2 of 3.0 fills no table, and neither does 4.0000005, which parses to a float just
    // above 4.0; the tables keep their six zeroed cells.
    for (const char* method : {":flgevp2,3.0,", ":flgevp2,4.0000005,"}) {
        ParRun run;
        run.write_par(ParRun::fixture_with(":flgevp2,2.0,", method));
        run.read();
        ASSERT_EQ(run.at.SINLAT.size(), 6u);
        EXPECT_EQ(run.at.SINLAT(1), 0.0f) << method;
        EXPECT_EQ(run.at.COSLAT(6), 0.0f) << method;
    }
}

} // namespace
