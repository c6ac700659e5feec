// The SnowParameters section: the tables, the depletion curves and the sublimation form.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "params/par_test_support.h"

namespace {

using params_testing::free_form;
using params_testing::has_run;
using params_testing::ParRun;
using params_testing::section_text;

// Wraps the keyword lines in a SnowParameters section through section_text, so each test gives
// only the lines under test.
std::string snow_file(const std::string& body) {
    return section_text("SnowParameters", body);
}

TEST(SnowSection, AbsentSectionReportsZero) {
    ParRun run;
    run.write_par("");
    run.read_sections();
    EXPECT_TRUE(has_run(run.console_lines(), {free_form("EndHydrologicalParLine - line ", 0),
                                              free_form("Passed EndSnowParLine - line ", 0)}));
    EXPECT_EQ(run.at.sublimmode, 0);
}

TEST(SnowSection, FillsEveryTargetWithItsType) {
    ParRun run;
    // Each keyword line gives one value per class, classes 1 to 5 here: ":fmn,1,2,3,4,5" puts 3 in
    // FMN(3).
    run.write_par(snow_file(":fmn,1,2,3,4,5\n:fm 9,9,9,9,9\n:fm,0.1,0.2,0.3,0.4,0.5,0.6\n"
                            ":albedo,0.2,0.2,0.2,0.2,0.2\n:idump,1,2,3,4,5\n:nsdc,2,2,2,2,2\n"
                            ":snocap,250,0,0,0,100\n:sdcsca,1.0,0.5,1,1,1\n:sdcd,100,50,5,5,5\n"
                            ":RHO,7,7,7,7,7\n"));
    run.read_sections();
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.FMN(3), 3.0f);
    EXPECT_EQ(at.FM(1), 0.1f) << "the later line overwrites \":fm\" and a blank";
    EXPECT_EQ(at.FM(5), 0.5f);
    EXPECT_EQ(at.ALB(2), 0.2f) << "a longer word reads as the keyword it begins with";
    EXPECT_EQ(at.IDUMP(4), 4);
    EXPECT_EQ(at.NSDC(1), 2);
    EXPECT_EQ(at.SNOCAP(5), 100.0f);
    // With NSDC at 2, the single ":sdcsca" and ":sdcd" lines fill point 2 of each class curve, so
    // SDCSCA(2,1) is 1.0 and SDCSCA(2,2) is 0.5, while point 1 stays 0.
    EXPECT_EQ(at.SDCSCA(2, 1), 1.0f);
    EXPECT_EQ(at.SDCSCA(2, 2), 0.5f);
    EXPECT_EQ(at.SDCSCA(1, 2), 0.0f);
    EXPECT_EQ(at.SDCD(2, 2), 50.0f);
    // The ":RHO" line leaves RHO at 0, and with no sublimation line sublimmode stays 0.
    EXPECT_EQ(at.RHO(1), 0.0f);
    EXPECT_EQ(at.sublimmode, 0);
    EXPECT_TRUE(has_run(run.console_lines(), {free_form("EndHydrologicalParLine - line ", 0),
                                              free_form("Passed EndSnowParLine - line ", 12)}));
}

// One sublimation scenario: the section body, the sublimmode it must leave, SUBLIM_FACTOR of class
// 1, and SUBLIM_RATE of classes 1 and 5.
struct SublimationCase {
    const char* name;
    const char* lines;
    std::int32_t mode;
    float factor1, rate1, rate5;
};

// Lets failure messages name the case by its name instead of printing the struct's bytes.
void PrintTo(const SublimationCase& c, std::ostream* os) {
    *os << c.name;
}

class Sublimation : public ::testing::TestWithParam<SublimationCase> {};

// Each rate read is divided by 24, so 48 becomes 2.0. A rate line read last sets mode 2 and a
// factor line read last sets mode 1, which keeps the earlier rates. read_sections_until_stop gives
// an empty text when no stop was raised.
TEST_P(Sublimation, TheLastLineDecidesAndRatesArePerHour) {
    const SublimationCase& c = GetParam();
    ParRun run;
    run.write_par(snow_file(c.lines));
    EXPECT_EQ(run.read_sections_until_stop(), "");
    EXPECT_EQ(run.at.sublimmode, c.mode);
    EXPECT_FLOAT_EQ(run.at.SUBLIM_FACTOR(1), c.factor1);
    EXPECT_FLOAT_EQ(run.at.SUBLIM_RATE(1), c.rate1);
    EXPECT_FLOAT_EQ(run.at.SUBLIM_RATE(5), c.rate5);
    // In mode 2 every factor is 0, even when a factor line came first: classes 2 to 5 are checked
    // here and class 1 through factor1.
    for (int j = 2; j <= 5 && c.mode == 2; ++j)
        EXPECT_EQ(run.at.SUBLIM_FACTOR(j), 0.0f);
}

// In the slash case class 1 reads 24 and stores 24 / 24 = 1.0. Class 5 keeps 48 / 24 = 2.0 from
// the first line and is divided once more, giving 2 / 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sublimation,
    ::testing::Values(
        SublimationCase{"rate", ":sublim_rate,48,48,48,48,48\n", 2, 0.0f, 2.0f, 2.0f},
        SublimationCase{"factor_then_rate",
                        ":sublim_factor,0.3,0.3,0.3,0.3,0.3\n:sublim_rate,48,48,48,48,48\n", 2,
                        0.0f, 2.0f, 2.0f},
        SublimationCase{"rate_then_factor",
                        ":sublim_rate,48,48,48,48,48\n:sublim_factor,0.3,0.3,0.3,0.3,0.3\n", 1,
                        0.3f, 2.0f, 2.0f},
        // A rate line that a slash ends divides every class again, also those it did not read.
        SublimationCase{"rate_ended_by_a_slash_then_clean_line",
                        ":sublim_rate,48,48,48,48,48\n:sublim_rate,24,/\n:fm,1,1,1,1,1\n", 2, 0.0f,
                        1.0f, 2.0f / 24.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Only two rates are given, yet they are already stored as 48 / 24 = 2.0 and the factors zeroed
// when the short line stops the run with the parser's abort text.
TEST(SnowSection, AShortSublimationRateAsLastLineConvertsThenStops) {
    ParRun run;
    run.write_par(snow_file(":sublim_factor,0.3,0.3,0.3,0.3,0.3\n:sublim_rate,48,48\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 436");
    EXPECT_EQ(run.at.SUBLIM_RATE(2), 2.0f);
    EXPECT_EQ(run.at.SUBLIM_FACTOR(5), 0.0f);
    EXPECT_TRUE(
        has_run(run.console_lines(),
                {free_form("Passed EndSnowParLine - line ", 4),
                 "Error reading basin\\creek_par.csv line 3: end of data before item 4",
                 free_form("error in :SnowParameters"), free_form(),
                 "hit enter to abort the program", "Program aborted in read_par_parser @ 436"}));
}

// The unreadable first item of the last line stops the run, and no class takes a value from that
// line, not even those after the bad item: NSDC(1) and NSDC(2) keep the 1 from the line before.
TEST(SnowSection, AnUnreadableIntegerAsLastLineStops) {
    ParRun run;
    run.write_par(snow_file(":nsdc,1,1,1,1,1\n:nsdc,x,2,2,2,2\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 436");
    EXPECT_EQ(run.at.NSDC(1), 1);
    EXPECT_EQ(run.at.NSDC(2), 1);
}

} // namespace
