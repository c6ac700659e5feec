// The optimisation switches, the API limits and the four limit sections, with the sublimation
// limit rescale, the defaults of a file without global limits and the smoothing check.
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

bool has_line(const ParRun& run, const std::string& line) {
    const std::vector<std::string> lines = run.console_lines();
    // Looks for one whole console line, matched exactly, anywhere in the output; has_run is used
    // where a run of several lines must appear.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The error path's last lines, the stop text included.
std::vector<std::string> error_path(const std::string& error_line, const std::string& stop) {
    // Builds the expected tail of a failed read: the section's error line and a blank line (both
    // as free_form text), then the abort prompt, then the stop text as given.
    return {free_form(error_line), free_form(), "hit enter to abort the program", stop};
}

// ---- OptimizationSwitches and APILimits ----

TEST(OptimizationSection, AbsentSectionsLeaveEverythingZero) {
    // An empty par file still reports each limit section's End line, with 0 as the line number,
    // and leaves every switch and limit at its starting value.
    ParRun run;
    run.write_par("");
    run.read_sections();
    EXPECT_TRUE(has_run(run.console_lines(), {free_form("EndOptimizationParLine - line ", 0),
                                              free_form("EndAPILimitsLine - line ", 0),
                                              free_form("EndHydrologicalParLimitsLine - line ", 0),
                                              free_form("EndGlobalSnowParLimitsLine - line ", 0),
                                              free_form("EndSnowParLimitsLine - line ", 0),
                                              free_form("EndRoutingParLimitsLine - line ", 0)}));
    const toolkit::AreaTalveros& at = run.at;
    // A single sum stands in for a check of the six integer switches; a5low and fmadjustdlt stand
    // in for the real-valued API and global snow limits.
    EXPECT_EQ(at.numa + at.nper + at.kc + at.maxn + at.ddsflg + at.errflg, 0);
    EXPECT_EQ(at.a5low, 0.0f);
    EXPECT_EQ(at.fmadjustdlt, 0.0f);
}

// An empty stop means the read runs to the end; numa, nper, kc and ddsflg are the values expected
// afterwards, including after a stop.
struct SwitchCase {
    const char* name;
    const char* lines;
    const char* stop;
    std::int32_t numa, nper, kc, ddsflg;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class Switches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(Switches, ReadWithAnyFailedLineStopping) {
    const SwitchCase& c = GetParam();
    ParRun run;
    run.write_par(section_text("OptimizationSwitches", c.lines));
    // read_sections_until_stop returns the stop text, or an empty string when no read failed.
    EXPECT_EQ(run.read_sections_until_stop(), c.stop);
    EXPECT_EQ(run.at.numa, c.numa);
    EXPECT_EQ(run.at.nper, c.nper);
    EXPECT_EQ(run.at.kc, c.kc);
    // Only a completed read checks ddsflg; a stopped read must instead end its console output with
    // the OptimizationSwitches error path.
    if (*c.stop == '\0') {
        EXPECT_EQ(run.at.ddsflg, c.ddsflg);
        return;
    }
    EXPECT_TRUE(has_run(run.console_lines(), error_path("error in :OptimizationSwitches", c.stop)));
}

// "ddsflg_real_last" shows that 1.0 fails the integer read and leaves ddsflg at 0.
// "failed_numa_then_nper" shows that the line after a failed one is still read (nper becomes 5)
// before the stop. In "longer_token_reads_as_its_keyword", ":kcxx 3" sets kc to 3 with a space as
// separator, while the upper-case ":KC" and the indented " :kc" lines leave it at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Switches,
    ::testing::Values(SwitchCase{"ddsflg_only", ":ddsflg,1\n", "", 0, 0, 0, 1},
                      SwitchCase{"ddsflg_real_last", ":ddsflg,1.0\n",
                                 "Program aborted in read_par_parser @ 610", 0, 0, 0, 0},
                      SwitchCase{"failed_numa_then_nper", ":numa\n:nper,5\n",
                                 "Program aborted in read_par_parser @ 610", 0, 5, 0, 0},
                      SwitchCase{"longer_token_reads_as_its_keyword", ":kcxx 3\n:KC,4\n :kc,5\n",
                                 "", 0, 0, 3, 0},
                      SwitchCase{"all", ":numa,1\n:nper,2\n:kc,3\n:maxn,4\n:ddsflg,1\n:errflg,6\n",
                                 "", 1, 2, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The stop comes only after the section's End line has been reported, and the error text is itself
// the stop text. HydrologicalParLimits is never reached, so AKHGH stays 0.
TEST(ApiLimits, AFailedLastLineStopsWithTheFailedRead) {
    ParRun run;
    run.write_par(section_text("APILimits", ":a5dlt,0.01\n:a5hgh,0.99\n:a5low,x\n") +
                  section_text("HydrologicalParLimits", ":akhgh,1,2,3,4,5\n"));
    EXPECT_EQ(run.read_sections_until_stop(),
              "Error reading basin\\creek_par.csv line 4: item 2 \"x\" cannot be read");
    // The lines before the failed one keep their values; a5low, which failed, stays 0.
    EXPECT_EQ(run.at.a5dlt, 0.01f);
    EXPECT_EQ(run.at.a5hgh, 0.99f);
    EXPECT_EQ(run.at.a5low, 0.0f);
    EXPECT_EQ(run.at.AKHGH(5), 0.0f);
    const std::vector<std::string> lines = run.console_lines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{
                  free_form("EndAPILimitsLine - line ", 5),
                  "Error reading basin\\creek_par.csv line 4: item 2 \"x\" cannot be read"}));
}

// ---- HydrologicalParLimits ----

TEST(LandCoverLimits, TheAk2scPairSharesTheAk2fsTablesInFileOrder) {
    // The ak2sc lines write into the AK2FS tables, so whichever pair comes later in the file wins.
    // For example, with sc last every entry ends as 2.0, and with fs last as 1.0.
    for (const bool sc_last : {true, false}) {
        ParRun run;
        const std::string fs = ":ak2fsdlt,1,1,1,1,1\n:ak2fshgh,1,1,1,1,1\n";
        const std::string sc = ":ak2scdlt,2,2,2,2,2\n:ak2schgh,2,2,2,2,2\n:ak2sclow,2,2,2,2,2\n";
        run.write_par(section_text("HydrologicalParLimits", sc_last ? fs + sc : sc + fs));
        run.read_sections();
        const float expected = sc_last ? 2.0f : 1.0f;
        EXPECT_EQ(run.at.AK2FSDLT(3), expected) << sc_last;
        EXPECT_EQ(run.at.AK2FSHGH(5), expected) << sc_last;
        // The ak2sclow line has no table of its own and leaves AK2FSLOW at 0.
        EXPECT_EQ(run.at.AK2FSLOW(1), 0.0f) << "no ak2sc lower limit";
    }
}

// The slash ends ":fratiolow,1,2,3,/" early, so classes 1 to 3 get 1, 2 and 3 while 4 and 5 keep
// the 0.1 they start with. Extra values on the akdlt line are ignored. ":Akdlt" is not matched, so
// AKDLT(5) stays 5 rather than 9.
TEST(LandCoverLimits, AShortLineStopsUnlessASlashEndsIt) {
    ParRun run;
    run.write_par(section_text("HydrologicalParLimits", ":fratiolow,1,2,3,/\n:akdlt,1,2,3,4,5,6,7\n"
                                                        ":Akdlt,9,9,9,9,9\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "");
    EXPECT_EQ(run.at.FRATIOLOW(3), 3.0f);
    EXPECT_EQ(run.at.FRATIOLOW(4), 0.1f);
    EXPECT_EQ(run.at.AKDLT(5), 5.0f);

    // The same short line without the slash stops the read, and the unread classes still hold 0.1.
    ParRun short_run;
    short_run.write_par(section_text("HydrologicalParLimits", ":fratiolow,1,2,3\n"));
    EXPECT_EQ(short_run.read_sections_until_stop(), "Program aborted in read_par_parser @ 685");
    EXPECT_EQ(short_run.at.FRATIOLOW(5), 0.1f);
    EXPECT_TRUE(
        has_run(short_run.console_lines(), error_path("error in HydrologicalParLimits",
                                                      "Program aborted in read_par_parser @ 685")));
}

// ---- GlobalSnowParLimits and SnowParLimits ----

TEST(SnowLimits, ReadsScalarsAndPerClassRowsInTheirOwnSections) {
    // The fmadjust scalars are read only in GlobalSnowParLimits: ":fmadjustlow,9" inside
    // SnowParLimits leaves fmadjustlow at 0. ":basehgh" fills the BASHGH table.
    ParRun run;
    run.write_par(section_text("GlobalSnowParLimits", ":fmadjustdlt,0.5\n:gladjusthgh,2.0\n"
                                                      ":fmdlt,9,9,9,9,9\n") +
                  section_text("SnowParLimits", ":fmdltx,1,2,3,4,5,6\n:basehgh,3,3,3,3,3\n"
                                                ":fmadjustlow,9\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "");
    EXPECT_EQ(run.at.fmadjustdlt, 0.5f);
    EXPECT_EQ(run.at.gladjusthgh, 2.0f);
    EXPECT_EQ(run.at.fmadjustlow, 0.0f);
    EXPECT_EQ(run.at.FMDLT(5), 5.0f) << "a longer word reads as the keyword it begins with";
    EXPECT_EQ(run.at.BASHGH(1), 3.0f);
    // Each section reports its own End line; both are found in the order given.
    EXPECT_TRUE(has_run(run.console_lines(), {free_form("EndGlobalSnowParLimitsLine - line ", 5),
                                              free_form("EndSnowParLimitsLine - line ", 10)}));
}

// One stop case per snow limit section: the section name, its body, the section's error line and
// the stop text expected.
struct SnowLimitStop {
    const char* name;
    const char* section;
    const char* lines;
    const char* error_line;
    const char* stop;
};

void PrintTo(const SnowLimitStop& c, std::ostream* os) {
    *os << c.name;
}

class SnowLimitErrors : public ::testing::TestWithParam<SnowLimitStop> {};

TEST_P(SnowLimitErrors, AnyFailedLineStops) {
    const SnowLimitStop& c = GetParam();
    ParRun run;
    run.write_par(section_text(c.section, c.lines));
    EXPECT_EQ(run.read_sections_until_stop(), c.stop);
    // Every listed case expects a stop; the check is skipped only for an empty stop.
    if (*c.stop != '\0') {
        EXPECT_TRUE(has_run(run.console_lines(), error_path(c.error_line, c.stop)));
    }
}

// A missing value and a non-numeric value both stop the global section. A per-class line with too
// few values stops SnowParLimits, even when a complete line follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnowLimitErrors,
    ::testing::Values(
        SnowLimitStop{"global_no_value", "GlobalSnowParLimits", ":gladjusthgh\n",
                      "error in GlobalSnowParLinmits", "Program aborted in read_par_parser @ 720"},
        SnowLimitStop{"global_not_a_number", "GlobalSnowParLimits", ":gladjusthgh,high\n",
                      "error in GlobalSnowParLinmits", "Program aborted in read_par_parser @ 720"},
        SnowLimitStop{"per_class_short", "SnowParLimits", ":fmdlt,1,2,3\n",
                      "error in SnowParLimits", "Program aborted in read_par_parser @ 749"},
        SnowLimitStop{"per_class_short_then_clean", "SnowParLimits",
                      ":fmdlt,1,2,3\n:fmlow,1,1,1,1,1\n", "error in SnowParLimits",
                      "Program aborted in read_par_parser @ 749"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits of a rate follow the rate to per hour; the delta stays.
TEST(SnowLimits, SublimationLimitsFollowTheLastSublimationLine) {
    // All three limits start at 48 for each of the five classes.
    const std::string limits =
        section_text("SnowParLimits", ":subdlt,48,48,48,48,48\n:sublow,48,48,48,48,48\n"
                                      ":subhgh,48,48,48,48,48\n");
    const std::string factor = ":sublim_factor,0.1,0.1,0.1,0.1,0.1\n";
    const std::string rate = ":sublim_rate,24,24,24,24,24\n";
    struct Order {
        std::string lines;
        float low;
    };
    // When sublim_rate is the last sublimation line, the low and high limits are rescaled with it,
    // 48 becoming 2. When sublim_factor comes last they stay 48, and subdlt stays 48 in both
    // orders.
    for (const Order& o : {Order{factor + rate, 2.0f}, Order{rate + factor, 48.0f}}) {
        ParRun run;
        run.write_par(section_text("SnowParameters", o.lines) + limits);
        run.read_sections();
        for (int j = 1; j <= 5; ++j) {
            EXPECT_EQ(run.at.SUBLOW(j), o.low) << o.lines;
            EXPECT_EQ(run.at.SUBHGH(j), o.low) << o.lines;
            EXPECT_EQ(run.at.SUBDLT(j), 48.0f) << o.lines;
        }
    }
}

// ---- RoutingParLimits ----

TEST(RoutingLimits, PerRiverClassValues) {
    // Only river classes 1 and 2 are checked. ":flz" is no limit keyword, so FLZ_O(1) stays 0.
    // Empty items after ":kcondhgh,1" still let that line read, and ":thetadltx" reads as
    // thetadlt.
    ParRun run;
    run.write_par(section_text("RoutingParLimits", ":pwrlow,0.5,1.5,2.5\n:flz,9,9\n"
                                                   ":thetadltx,0.1,0.2\n:kcondhgh,1,,\n"
                                                   ":rlakelow,1,2\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "");
    EXPECT_EQ(run.at.PWRLOW(1), 0.5f);
    EXPECT_EQ(run.at.PWRLOW(2), 1.5f);
    EXPECT_EQ(run.at.THETADLT(2), 0.2f) << "a longer word reads as the keyword it begins with";
    EXPECT_EQ(run.at.KCONDHGH(1), 1.0f);
    EXPECT_EQ(run.at.RLAKELOW(2), 2.0f);
    EXPECT_EQ(run.at.FLZ_O(1), 0.0f);
    EXPECT_TRUE(has_line(run, free_form("EndRoutingParLimitsLine - line ", 7)));
}

TEST(RoutingLimits, AShortLastLineStopsWithTheTrailingBlank) {
    ParRun run;
    // A one-value line stops the read, while ":rlakelow,1,2" reads.
    run.write_par(section_text("RoutingParLimits", ":rlakelow,1,2\n:kcondhgh,1\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 797");
    // The value read before the failure is kept.
    EXPECT_EQ(run.at.KCONDHGH(1), 1.0f);
    EXPECT_TRUE(
        has_run(run.console_lines(), error_path("error in RoutingParLimits ",
                                                "Program aborted in read_par_parser @ 797")));
}

// ---- GlobalParLimits and the smoothing check ----

const std::vector<std::string> kMissingGlobalLimitsNotice = {
    free_form("WARNING:"),
    free_form("New section of GlobalParLimits not found"),
    free_form("in the par file."),
    free_form("rlapsedlt,tlapsedlt,radinfldlt & smoothdist"),
    free_form("set - -1.0  <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<"),
    free_form()};

// The warning printed when smoothdist is more than half of radiusinflce; its last line is printed
// whether or not the pause follows.
const std::vector<std::string> kSmoothingWarning = {
    free_form(),
    free_form("WARNING: smoothing dist > radius of influence/2"),
    free_form("Likely will lead to problems in PLUVEX.exe"),
    free_form("and KELVO.exe"),
    free_form("with no data written to file & program hanging"),
    free_form("Program continues with ddsflg = 1")};

// Printed raw after the warning, only when the read pauses.
const std::string kSmoothingPause = "Pls fix par file (Ctrl C) or hit enter to continue";

// Sets radiusinflce to 40, so the smoothing check compares smoothdist with 20.
std::string globals(const std::string& smoothdist) {
    return section_text("GlobalParameters", ":radiusinflce,40.0\n:smoothdist," + smoothdist + "\n");
}

// With no start marker, the stray limit lines and the bare End marker are not read. The four
// deltas become -1, and rlapselow stays 0. The notice follows the RoutingParLimits End line. No
// GlobalParLimits End line is printed, and the smoothing check does not run, although 30 is above
// 20.
TEST(GlobalLimits, AbsentSectionDefaultsTheDeltasWithoutReportOrCheck) {
    ParRun run;
    run.write_par(globals("30.0") + ":rlapsedlt,0.5\n:rlapselow,0.5\n:EndGlobalParLimits\n");
    run.read_sections();
    const toolkit::AreaTalveros& at = run.at;
    EXPECT_EQ(at.rlapsedlt, -1.0f);
    EXPECT_EQ(at.tlapsedlt, -1.0f);
    EXPECT_EQ(at.radinfldlt, -1.0f);
    EXPECT_EQ(at.smoothdisdlt, -1.0f);
    EXPECT_EQ(at.rlapselow, 0.0f);
    std::vector<std::string> expected = {free_form("EndRoutingParLimitsLine - line ", 0)};
    expected.insert(expected.end(), kMissingGlobalLimitsNotice.begin(),
                    kMissingGlobalLimitsNotice.end());
    EXPECT_TRUE(has_run(run.console_lines(), expected));
    EXPECT_EQ(run.console.str().find("EndGlobalParLimitsLine"), std::string::npos);
    EXPECT_EQ(run.console.str().find("smoothing dist"), std::string::npos);
}

// A present section leaves unlisted values at 0, not -1, and ignores ":smoothdist", which belongs
// to GlobalParameters.
TEST(GlobalLimits, PresentSectionReadsItsTwelveValues) {
    ParRun run;
    run.write_par(section_text("GlobalParLimits", ":rlapsedlt,0.1\n:tlapsehgh,0.2\n"
                                                  ":radinfldltx 0.3\n:smoothdishgh,0.4\n"
                                                  ":smoothdist,9\n"));
    run.read_sections();
    EXPECT_EQ(run.at.rlapsedlt, 0.1f);
    EXPECT_EQ(run.at.tlapsehgh, 0.2f);
    EXPECT_EQ(run.at.radinfldlt, 0.3f) << "a longer word reads as the keyword it begins with";
    EXPECT_EQ(run.at.smoothdishgh, 0.4f);
    EXPECT_EQ(run.at.tlapsedlt, 0.0f);
    EXPECT_EQ(run.at.smoothdist, 0.0f);
    EXPECT_TRUE(has_line(run, free_form("EndGlobalParLimitsLine - line ", 7)));
    // The missing-section notice appears only when the section is absent.
    EXPECT_EQ(run.console.str().find("New section of GlobalParLimits"), std::string::npos);
}

// A start marker with no end marker reads no values but still prints the End line with 0. It also
// runs the smoothing check: 25 is above 20, and with no ddsflg set the read pauses.
TEST(GlobalLimits, AStartMarkerWithoutEndReadsNothingButChecks) {
    ParRun run;
    run.write_par(globals("25.0") + ":GlobalParLimits\n:rlapsedlt,0.5\n");
    run.read_sections();
    EXPECT_EQ(run.at.rlapsedlt, 0.0f);
    std::vector<std::string> expected = {free_form("EndGlobalParLimitsLine - line ", 0)};
    expected.insert(expected.end(), kSmoothingWarning.begin(), kSmoothingWarning.end());
    expected.push_back(kSmoothingPause);
    EXPECT_TRUE(has_run(run.console_lines(), expected));
}

// The failed item is reported before the section's error line, whose text ends with a space.
// Unlike error_path, this tail is written out in full.
TEST(GlobalLimits, AShortLineStopsAlsoWhenAGoodLineFollows) {
    ParRun run;
    run.write_par(section_text("GlobalParLimits", ":smoothdislow\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 833");
    EXPECT_TRUE(
        has_run(run.console_lines(),
                {free_form("EndGlobalParLimitsLine - line ", 3),
                 "Error reading basin\\creek_par.csv line 2: end of data before item 2",
                 free_form("error in GlobalParLimits "), free_form(),
                 "hit enter to abort the program", "Program aborted in read_par_parser @ 833"}));

    // The good line after the failed one is read before the stop.
    ParRun later_good;
    later_good.write_par(section_text("GlobalParLimits", ":smoothdislow\n:rlapsehgh,1.0\n"));
    EXPECT_EQ(later_good.read_sections_until_stop(), "Program aborted in read_par_parser @ 833");
    EXPECT_EQ(later_good.at.rlapsehgh, 1.0f);
}

// The smoothdist and ddsflg texts go straight into the par file. warned and paused say whether the
// warning, and the warning followed by the pause line, should appear.
struct SmoothingCase {
    const char* name;
    const char* smoothdist;
    const char* ddsflg;
    bool warned, paused;
};

void PrintTo(const SmoothingCase& c, std::ostream* os) {
    *os << c.name;
}

class SmoothingCheck : public ::testing::TestWithParam<SmoothingCase> {};

TEST_P(SmoothingCheck, WarnsAboveHalfTheRadiusAndPausesOnlyOutsideOptimisation) {
    const SmoothingCase& c = GetParam();
    ParRun run;
    run.write_par(globals(c.smoothdist) +
                  section_text("OptimizationSwitches", std::string(":ddsflg,") + c.ddsflg + "\n") +
                  section_text("GlobalParLimits", ""));
    run.read_sections();
    const std::vector<std::string> lines = run.console_lines();
    std::vector<std::string> warning = kSmoothingWarning;
    // has_run is checked once on the warning alone and once with the pause line appended, so a
    // warning without a pause fails only the second check.
    EXPECT_EQ(has_run(lines, warning), c.warned);
    warning.push_back(kSmoothingPause);
    EXPECT_EQ(has_run(lines, warning), c.paused);
    // The check only warns; smoothdist keeps the value that was read.
    EXPECT_EQ(run.at.smoothdist, std::stof(c.smoothdist)) << "the value stays as read";
}

// 20.0 is exactly half of 40 and gives no warning, so only a distance strictly above half warns.
// With ddsflg 1 the warning still prints, but the pause is skipped.
INSTANTIATE_TEST_SUITE_P(Cases, SmoothingCheck,
                         ::testing::Values(SmoothingCase{"exactly_half", "20.0", "0", false, false},
                                           SmoothingCase{"above_half", "20.5", "0", true, true},
                                           SmoothingCase{"above_half_optimising", "20.5", "1", true,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
