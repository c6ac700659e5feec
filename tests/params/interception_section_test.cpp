// The InterceptionCapacity and MonthlyEvap sections and the class rules around them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "params/class_rules.h"
#include "params/par_test_support.h"
#include "support/case_names.h"

namespace {

using params_testing::free_form;
using params_testing::has_run;
using params_testing::ParRun;
using params_testing::section_text;

// Twelve interception lines giving every class `value` in every month.
std::string interception_lines(const std::string& values) {
    // The same comma list goes on all twelve month lines, one value per class.
    std::string body;
    for (const char* month :
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        body += std::string(":IntCap_") + month + "," + values + "\n";
    return body;
}

// Wraps a body as the land-cover section. The section name used here is HydrologicalParam.
std::string land_cover(const std::string& body) {
    return section_text("HydrologicalParam", body);
}
std::string interception(const std::string& body) {
    return section_text("InterceptionCapacity", body);
}

// ---- the sections ----

TEST(InterceptionSection, AbsentSectionsStillRunTheRules) {
    ParRun run;
    run.write_par(land_cover(":ftall,0.5,0.5,0.5,1.0,0.5\n"));
    run.read_sections();
    const std::vector<std::string> lines = run.console_lines();
    EXPECT_TRUE(has_run(lines, {free_form("Passed EndSnowParLine - line ", 0),
                                free_form("EndInterceptionParLine - line ", 0),
                                free_form("EndMonthlyEvapParLine - line ", 0),
                                free_form("EndOptimizationParLine - line ", 0)}));
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(run.at.FPETMO(6, j), run.at.FTALL(j)) << "a class without capacities";
}

TEST(InterceptionSection, FillsHByMonthAndEvapByClass) {
    ParRun run;
    // H is indexed (month, class) but EVAP is (class, month). The lower-case ":IntCap_mar" line
    // does not overwrite March. A monthly-evaporation line inside the interception section fills
    // nothing. The correctly spelled ":Monthly_ET_Aug" is not a keyword, so only the "Montly"
    // spelling is read.
    run.write_par(interception(":IntCap_Mar,1,2,3,4,5\n:IntCap_mar,9,9,9,9,9\n"
                               ":Montly_ET_Mar,9,9,9,9,9\n") +
                  section_text("MonthlyEvap", ":Montly_ET_Jul,10,20,30,40,50,60\n"
                                              ":Monthly_ET_Aug,9,9,9,9,9\n"
                                              ":IntCap_Aug,9,9,9,9,9\n"));
    run.read_sections();
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.H(3, 2), 2.0f);
    // The water class's 4 becomes 1.0e-6.
    EXPECT_EQ(at.H(3, 4), 1.0e-6f) << "the water class is capped";
    EXPECT_EQ(at.H(4, 2), 0.0f);
    EXPECT_EQ(at.EVAP(3, 7), 30.0f);
    EXPECT_EQ(at.EVAP(5, 7), 50.0f);
    EXPECT_EQ(at.EVAP(1, 3), 0.0f);
    EXPECT_EQ(at.EVAP(1, 8), 0.0f);
    const std::vector<std::string> lines = run.console_lines();
    EXPECT_TRUE(has_run(lines, {free_form("EndInterceptionParLine - line ", 5)}));
    EXPECT_TRUE(has_run(lines, {free_form("EndMonthlyEvapParLine - line ", 10)}));
}

TEST(InterceptionSection, AShortLastLineWarnsFirstThenStops) {
    ParRun run;
    rt::assign(run.at.wetflg, "y");
    run.write_par(land_cover(":ClassName,forest,wet,wet,water,urban\n") +
                  interception(":IntCap_Jan,1,2,3,0,0\n:IntCap_Feb,1,2,2\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 509");
    EXPECT_TRUE(
        has_run(run.console_lines(),
                {free_form("WARNING:"), free_form("Int. values for classes", 3),
                 free_form("and", 2, "for month", 1), free_form("are set equal"),
                 free_form("EndInterceptionParLine - line ", 7),
                 "Error reading basin\\creek_par.csv line 6: end of data before item 5",
                 free_form("error in :InterceptionParameterTable"), free_form(),
                 "hit enter to abort the program", "Program aborted in read_par_parser @ 509"}));
    // The read stops before the water-class FTALL check, so its report never appears.
    EXPECT_EQ(run.console.str().find("ftall for the water class"), std::string::npos)
        << "rules 3 to 5 do not run";
}

TEST(InterceptionSection, AShortEvaporationLineStops) {
    ParRun run;
    run.write_par(section_text("MonthlyEvap", ":Montly_ET_Jan,1,2\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 593");
    EXPECT_TRUE(has_run(run.console_lines(),
                        {free_form("EndMonthlyEvapParLine - line ", 3),
                         "Error reading basin\\creek_par.csv line 2: end of data before item 4",
                         free_form("error in :MonthlyEvaporatioTabble"), free_form(),
                         "hit enter to abort the program"}));
}

class Param10a : public ::testing::TestWithParam<int> {};

// The iopt value is the echo level. Of levels 1, 2 and 3, only level 2 prints "param 10a".
TEST_P(Param10a, OnlyAtEchoLevelTwo) {
    ParRun run;
    run.write_par(section_text("GlobalParameters", ":iopt," + std::to_string(GetParam()) + "\n"));
    run.read_sections();
    const std::vector<std::string> lines = run.console_lines();
    const bool printed =
        std::find(lines.begin(), lines.end(), free_form("param 10a")) != lines.end();
    EXPECT_EQ(printed, GetParam() == 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, Param10a, ::testing::Values(1, 2, 3),
                         testing_support::PrintedCaseName());

// ---- rule 2: the wetland pair ----

std::string wetland_pair_file(const std::string& names) {
    // Each table gives class 2 and class 3 different values so that a copy shows. For class 3, the
    // later March (2.5) and October (0.5) lines overwrite the twelve month lines, which give it 2.
    // Class 2's sublimation rate of 48 arrives as 2.0 after the read.
    return land_cover(":ClassName," + names +
                      "\n:ds,1,2,3,4,5\n:ftall,0.5,0.6,0.7,1.0,0.5\n"
                      ":fratio,1,1.5,1,1,1\n") +
           section_text("SnowParameters", ":fm,1,2,3,4,5\n:idump,1,2,3,4,5\n:nsdc,1,2,3,4,5\n"
                                          ":snocap,1,2,3,4,5\n:sdcsca,1,2,3,4,5\n"
                                          ":sdcd,1,2,3,4,5\n:sublim_rate,24,48,72,0,0\n") +
           interception(interception_lines("1,2,2,0,0") +
                        ":IntCap_Mar,1,2,2.5,0,0\n:IntCap_Oct,1,2,0.5,0,0\n");
}

// With wetflg "y" and classes 2 and 3 both named "wetland", every table of class 3 takes class 2's
// values. A warning is printed only for the months whose capacities differed, March and October.
TEST(WetlandPair, CopiesEveryTableAndWarnsForEachDifferingMonth) {
    ParRun run;
    rt::assign(run.at.wetflg, "y");
    run.write_par(wetland_pair_file("forest,wetland,wetland,water,urban"));
    run.read_sections();
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.DS(3), 2.0f);
    EXPECT_EQ(at.FRATIO(3), 1.5f);
    EXPECT_EQ(at.FM(3), 2.0f);
    EXPECT_EQ(at.IDUMP(3), 2);
    EXPECT_EQ(at.NSDC(3), 2);
    EXPECT_EQ(at.SNOCAP(3), 2.0f);
    EXPECT_EQ(at.SDCSCA(2, 3), 2.0f);
    EXPECT_EQ(at.SDCD(2, 3), 2.0f);
    EXPECT_EQ(at.SUBLIM_RATE(3), 2.0f);
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(at.H(m, 3), 2.0f) << m;
    // FPETMO follows from the copied FTALL.
    EXPECT_FLOAT_EQ(at.FPETMO(1, 3), 0.6f);
    std::vector<std::string> warnings;
    for (const std::string& line : run.console_lines())
        if (line.find("for month") != std::string::npos)
            warnings.push_back(line);
    EXPECT_EQ(warnings, (std::vector<std::string>{free_form("and", 2, "for month", 3),
                                                  free_form("and", 2, "for month", 10)}));
}

struct NoCopyCase {
    const char* name;
    const char* wetflg;
    const char* names;
};

void PrintTo(const NoCopyCase& c, std::ostream* os) {
    *os << c.name;
}

class WetlandPairSkipped : public ::testing::TestWithParam<NoCopyCase> {};

// Each case should leave class 3 with its own DS of 3 and its own March capacity of 2.5, and print
// no "set equal" warning.
TEST_P(WetlandPairSkipped, LeavesTheUpperClassAsRead) {
    ParRun run;
    rt::assign(run.at.wetflg, GetParam().wetflg);
    run.write_par(wetland_pair_file(GetParam().names));
    run.read_sections();
    EXPECT_EQ(run.at.DS(3), 3.0f);
    EXPECT_EQ(run.at.H(3, 3), 2.5f);
    EXPECT_EQ(run.console.str().find("are set equal"), std::string::npos);
}

// The copy needs wetflg to be exactly lower-case "y" and the two class names to match in case.
INSTANTIATE_TEST_SUITE_P(
    Cases, WetlandPairSkipped,
    ::testing::Values(NoCopyCase{"upper_case_flag", "Y", "forest,wetland,wetland,water,urban"},
                      NoCopyCase{"flag_off", "n", "forest,wetland,wetland,water,urban"},
                      NoCopyCase{"names_differ_in_case", "y",
                                 "forest,Wetland,wetland,water,urban"}),
    [](const auto& info) { return std::string(info.param.name); });

// With only three classes the pair rule copies nothing. The read finishes without a stop, and both
// classes keep their own DS.
TEST(WetlandPair, ThreeClassesHaveNoPairToCopy) {
    ParRun run;
    run.set_watershed(3, 2, 6, 5);
    rt::assign(run.at.wetflg, "y");
    run.write_par(land_cover(":ClassName,wetland,wetland,water\n:ds,1,2,3\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "");
    EXPECT_EQ(run.at.DS(1), 1.0f);
    EXPECT_EQ(run.at.DS(2), 2.0f);
}

// ---- rule 3: the water class's FTALL ----

struct FtallCase {
    // value is the water class's FTALL as written in the file. reported says whether the range
    // report is expected.
    const char* value;
    bool reported;
};

void PrintTo(const FtallCase& c, std::ostream* os) {
    *os << c.value;
}

class WaterFtall : public ::testing::TestWithParam<FtallCase> {};

// The report pauses and then lets the read go on, so no stop is expected. The expected report uses
// FTALL(4) as read.
TEST_P(WaterFtall, OutsideTheRangeIsReportedWithAPause) {
    ParRun run;
    run.write_par(land_cover(std::string(":ftall,0.5,0.5,0.5,") + GetParam().value + ",0.5\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "");
    const std::vector<std::string> report = {
        free_form(),
        free_form("Error:"),
        free_form("ftall for the water class has an inappropriate value"),
        free_form("It should be 0.1 < ftall(water) < 1.5"),
        free_form(),
        free_form("Your value =", run.at.FTALL(4)),
        free_form("You`re allowed to go on assuming you "),
        free_form("are just testing things"),
        "In read_par_parser @ 850 - hit enter to continue"};
    EXPECT_EQ(has_run(run.console_lines(), report), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Bounds, WaterFtall,
                         ::testing::Values(FtallCase{"0.1", true}, FtallCase{"0.1000001", false},
                                           FtallCase{"1.5", false}, FtallCase{"1.5000001", true},
                                           FtallCase{"-2.0", true}),
                         testing_support::PrintedCaseName());

// ---- rules 4 and 5, as the late checks call them again ----

struct ClassTables {
    // Allocates only the tables the two derivations use, sized to the class count. The monthly
    // tables get twelve rows, one per month.
    toolkit::AreaTalveros at;
    explicit ClassTables(std::int32_t classes) {
        at.classcount = classes;
        for (auto* t : {&at.FTALL, &at.AK, &at.AKFS, &at.POT, &at.POTFS})
            t->allocate(classes);
        at.H.allocate(12, classes);
        at.FPETMO.allocate(12, classes);
    }
};

// The a11 floor of 0.2 raises January's 0.1 to 0.2 and leaves other months alone. July's 1.0 is
// the peak, so January's factor is 0.8 * 0.2 / 1.0 = 0.16.
TEST(PetFactors, FloorAndPeakMonth) {
    ClassTables t(1);
    toolkit::AreaTalveros& at = t.at;
    at.a11 = 0.2f;
    at.FTALL(1) = 0.8f;
    for (int m = 1; m <= 12; ++m)
        at.H(m, 1) = 0.5f;
    at.H(1, 1) = 0.1f;
    at.H(7, 1) = 1.0f;
    params::derive_monthly_pet_factors(at);
    EXPECT_EQ(at.H(1, 1), 0.2f);
    EXPECT_EQ(at.H(2, 1), 0.5f);
    EXPECT_FLOAT_EQ(at.FPETMO(1, 1), 0.16f);
    EXPECT_EQ(at.FPETMO(1, 1), 0.8f * 0.2f / 1.0f);
    EXPECT_EQ(at.FPETMO(7, 1), 0.8f);
    EXPECT_EQ(at.FPETMO(2, 1), 0.8f * 0.5f / 1.0f);
}

// Class 1 has no positive month: May's -2 is floored to a11, which is -1, and the zeros stay. With
// no positive peak, every month gets FTALL. Class 2 is 2 in every month, so its ratio is 1.
TEST(PetFactors, AClassWithoutCapacityGetsFtallInsteadOfADivisionByZero) {
    ClassTables t(2);
    toolkit::AreaTalveros& at = t.at;
    at.a11 = -1.0f;
    at.FTALL(1) = 0.7f;
    at.FTALL(2) = 0.9f;
    for (int m = 1; m <= 12; ++m) {
        at.H(m, 1) = m == 5 ? -2.0f : 0.0f;
        at.H(m, 2) = 2.0f;
    }
    params::derive_monthly_pet_factors(at);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(at.FPETMO(m, 1), 0.7f) << m;
        EXPECT_EQ(at.FPETMO(m, 2), 0.9f) << m;
    }
    EXPECT_EQ(at.H(5, 1), -1.0f);
}

// AKFS is AK reversed, giving the order -1, 0, 360000, 0, 3600. AK 3600 gives 100, 36 gives 250 *
// 2 + 100 = 600, and 360000 gives -400. Zero and negative conductivities leave the preset -7.
TEST(SoilPotentials, FromPositiveConductivitiesOnly) {
    ClassTables t(5);
    toolkit::AreaTalveros& at = t.at;
    const float ak[] = {3600.0f, 36.0f, 360000.0f, 0.0f, -1.0f};
    for (int j = 1; j <= 5; ++j) {
        at.AK(j) = ak[j - 1];
        at.AKFS(j) = ak[5 - j];
        at.POT(j) = -7.0f;
        at.POTFS(j) = -7.0f;
    }
    params::derive_soil_potentials(at);
    EXPECT_EQ(at.POT(1), 100.0f);
    EXPECT_NEAR(at.POT(2), 600.0f, 1.0e-3f);
    EXPECT_NEAR(at.POT(3), -400.0f, 1.0e-3f);
    EXPECT_EQ(at.POT(4), -7.0f);
    EXPECT_EQ(at.POT(5), -7.0f);
    EXPECT_EQ(at.POTFS(1), -7.0f);
    EXPECT_EQ(at.POTFS(2), -7.0f);
    EXPECT_NEAR(at.POTFS(3), -400.0f, 1.0e-3f);
    EXPECT_EQ(at.POTFS(5), 100.0f);
}

} // namespace
