// The complete fixture through the routing, snow, interception, evaporation, switch and limit
// sections and the class rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "params/par_test_support.h"

namespace {

using params_testing::free_form;
using params_testing::has_run;
using params_testing::ParRun;

// Each test builds its own FixtureRun, which loads the fixture and reads it in full in the
// constructor, so every test starts from a completely read state and no state carries over between
// tests.
struct FixtureRun : ParRun {
    FixtureRun() {
        use_fixture();
        read();
    }
};

// has_run checks these lines as one ordered run in the console. Each number is the fixture line
// where that section's end is reported, so adding or removing a fixture line shifts every later
// number.
TEST(FixtureSections, ReportsEverySectionInOrderWithoutWarnings) {
    FixtureRun run;
    EXPECT_TRUE(
        has_run(run.console_lines(), {free_form("EndHydrologicalParLine - line ", 83),
                                      free_form("Passed EndSnowParLine - line ", 100),
                                      free_form("EndInterceptionParLine - line ", 115),
                                      free_form("EndMonthlyEvapParLine - line ", 130),
                                      free_form("EndOptimizationParLine - line ", 139),
                                      free_form("EndAPILimitsLine - line ", 145),
                                      free_form("EndHydrologicalParLimitsLine - line ", 178),
                                      free_form("EndGlobalSnowParLimitsLine - line ", 193),
                                      free_form("EndSnowParLimitsLine - line ", 205),
                                      free_form("EndRoutingParLimitsLine - line ", 226),
                                      free_form("EndGlobalParLimitsLine - line ", 241)}))
        << run.console.str();
    // "param 10a" is printed only at echo level two (see the Param10a cases), so its absence also
    // checks the fixture's echo level.
    for (const char* absent : {"WARNING", "Error:", "param 10a"})
        EXPECT_EQ(run.console.str().find(absent), std::string::npos) << absent;
}

// RIVTYPE entries are padded with blanks to ten characters, so the expected names carry trailing
// blanks.
TEST(FixtureSections, RoutingAndSnow) {
    FixtureRun run;
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.nrvr_par, 2);
    EXPECT_EQ(at.RIVTYPE(1), "upland    ");
    EXPECT_EQ(at.RIVTYPE(2), "lowland   ");
    EXPECT_EQ(at.FLZ_O(2), 2.0e-5f);
    EXPECT_EQ(at.WIDEP_O(1), 20.0f);
    EXPECT_EQ(at.FM(5), 0.2f);
    EXPECT_EQ(at.BASE(1), -1.0f);
    EXPECT_EQ(at.IDUMP(3), 3);
    EXPECT_EQ(at.NSDC(4), 1);
    EXPECT_EQ(at.SNOCAP(1), 250.0f);
    EXPECT_EQ(at.SDCD(2, 1), 100.0f);
    EXPECT_EQ(at.sublimmode, 1);
    EXPECT_EQ(at.SUBLIM_FACTOR(1), 0.1f);
    // Class 1 stays zero in both snow-curve tables for all five columns.
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(at.SDCSCA(1, j), 0.0f);
        EXPECT_EQ(at.SDCD(1, j), 0.0f);
    }
}

TEST(FixtureSections, InterceptionEvaporationAndDerivedTables) {
    FixtureRun run;
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.H(1, 1), 1.0f);
    EXPECT_EQ(at.H(7, 2), 1.5f);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(at.H(m, 4), 0.01f) << "water: capped, floored to a11, then to the late 0.01";
        EXPECT_EQ(at.FPETMO(m, 4), 1.0f);
        EXPECT_FLOAT_EQ(at.FPETMO(m, 5), 0.3f);
    }
    // The monthly factor is FTALL times that month's capacity divided by the class's peak month,
    // here 0.7 * 1.0 / 2.5. The operations are written in the same order as the derivation, so
    // exact float equality holds.
    EXPECT_EQ(at.FPETMO(1, 1), 0.7f * 1.0f / 2.5f);
    // July is class 1's peak month, so the ratio is 1 and the factor equals FTALL.
    EXPECT_EQ(at.FPETMO(7, 1), 0.7f);
    // The potential is 250 * -log10(AK / 3600) + 100. The tolerance covers the float computation
    // against this double reference.
    EXPECT_NEAR(at.POT(1), 250.0 * -std::log10(2.0e-5 / 3600.0) + 100.0, 1.0e-2);
    EXPECT_NEAR(at.POTFS(5), 250.0 * -std::log10(1.0e-7 / 3600.0) + 100.0, 1.0e-2);
    // The derivation skips a non-positive AK, so POT keeps the zero it started with.
    EXPECT_EQ(at.POT(4), 0.0f) << "negative AK leaves POT";
    EXPECT_EQ(at.EVAP(4, 7), 140.0f);
    EXPECT_EQ(at.EVAP(1, 1), 0.0f);
}

TEST(FixtureSections, SwitchesAndLimits) {
    FixtureRun run;
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.numa, 0);
    EXPECT_EQ(at.nper, 1);
    EXPECT_EQ(at.kc, 5);
    EXPECT_EQ(at.maxn, 2000);
    EXPECT_EQ(at.ddsflg, 0);
    EXPECT_EQ(at.errflg, 1);
    EXPECT_EQ(at.a5dlt, 0.001f);
    EXPECT_EQ(at.a5low, 0.9f);
    EXPECT_EQ(at.a5hgh, 0.999f);
    // The fixture writes -1 for these water-class limits. The test expects them kept as read.
    EXPECT_EQ(at.AKHGH(4), -1.0f);
    EXPECT_EQ(at.FRATIODLT(4), -1.0f);
    EXPECT_EQ(at.FRATIOHGH(1), 2.0f);
    EXPECT_EQ(at.AK2FSHGH(5), 1.0e-6f);
    EXPECT_EQ(at.fmahighhgh, 2.0f);
    EXPECT_EQ(at.gladjustlow, 0.5f);
    EXPECT_EQ(at.FMHGH(1), 0.3f);
    EXPECT_EQ(at.BASLOW(2), -3.0f);
    EXPECT_EQ(at.SUBHGH(1), 0.5f) << "factors: no rescale";
    EXPECT_EQ(at.FLZHGH(1), 1.0e-3f);
    EXPECT_EQ(at.KCONDHGH(2), 1.0f);
    EXPECT_EQ(at.rlapsehgh, 0.0005f);
    EXPECT_EQ(at.smoothdishgh, 50.0f);
    EXPECT_EQ(at.radinfldlt, 1.0f);
}

} // namespace
