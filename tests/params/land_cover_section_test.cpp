// The HydrologicalParam section: the class count check, the class names and the per-class rows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "params/par_test_support.h"

namespace {

using params_testing::free_form;
using params_testing::has_run;
using params_testing::ParRun;

std::string land_cover_file(const std::string& body) {
    return ":HydrologicalParam\n" + body + ":EndHydrologicalParam\n";
}

// Keeps the console lines from the section's opening echo up to, but not including, the echo of
// the snow end marker. If the opening echo is missing, every line is dropped; if the end echo is
// missing, the lines run on to the end.
std::vector<std::string> section_output(const ParRun& run) {
    std::vector<std::string> lines = run.console_lines();
    const auto first =
        std::find(lines.begin(), lines.end(), free_form("HydrologicalParLine - line ", 1));
    lines.erase(lines.begin(), first);
    const auto last =
        std::find(lines.begin(), lines.end(), free_form("Passed EndSnowParLine - line ", 0));
    lines.erase(last, lines.end());
    return lines;
}

// A watershed of three land cover classes; ClassCountCheck shows that the first argument is the
// class count the par file is checked against.
struct ThreeClasses : ParRun {
    ThreeClasses() { set_watershed(3, 2, 4, 4); }
};

TEST(LandCoverSection, AbsentSectionKeepsTheDefaults) {
    ParRun run;
    run.write_par("");
    run.read_sections();
    EXPECT_TRUE(has_run(run.console_lines(), {free_form("HydrologicalParLine - line ", 0),
                                              free_form("EndHydrologicalParLine - line ", 0)}));
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(run.at.FRATIO(j), 1.0f);
}

TEST(LandCoverSection, NamesAreEchoedCutAndPadded) {
    ThreeClasses run;
    run.write_par(land_cover_file(":LandCoverClasses,3\n:ClassName,forest,crop_and_pasture,water\n"
                                  ":ftall,0.1,0.2,0.3,0.4\n:spore,1,2,/\n:ds 9,9,9\n:ds,1,2,3\n"
                                  ":r4xyz,4,5,6\n:fcap,1,1,1\n:fcap,2,2,2\n:Rec,7,7,7\n"));
    run.read_sections();
    const toolkit::AreaTalveros& at = run.at;
    // Names are cut or padded to ten characters, so "crop_and_pasture" becomes "crop_and_p"; the
    // echo line below joins the three padded names.
    EXPECT_EQ(at.NCLASS(1), "forest    ");
    EXPECT_EQ(at.NCLASS(2), "crop_and_p");
    EXPECT_EQ(at.NCLASS(3), "water     ");
    EXPECT_EQ(at.FTALL(3), 0.3f);
    EXPECT_EQ(at.SPORE(2), 2.0f);
    EXPECT_EQ(at.SPORE(3), 0.0f);
    // ":ds 9,9,9" is also taken by ":ds,", but the later ":ds,1,2,3" line overwrites it.
    EXPECT_EQ(at.DS(1), 1.0f);
    EXPECT_EQ(at.R4(3), 6.0f) << "a longer word reads as the keyword it begins with";
    // Of two lines for one keyword, the later one wins.
    EXPECT_EQ(at.FCAP(1), 2.0f);
    // ":Rec" differs in case from ":rec", so it is no keyword and REC stays 0.
    EXPECT_EQ(at.REC(1), 0.0f);
    EXPECT_EQ(section_output(run),
              (std::vector<std::string>{
                  free_form("HydrologicalParLine - line ", 1),
                  free_form("forest    crop_and_pwater     "),
                  free_form("WARNING: basin\\creek_par.csv line 5: :spore leaves out value 3, "
                            "which keeps 0.0"),
                  free_form("EndHydrologicalParLine - line ", 12)}));
}

TEST(LandCoverSection, ShortNameLineEchoesAllClassesAndTakesTheErrorPath) {
    ThreeClasses run;
    run.write_par(land_cover_file(":ClassName,forest,crop\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 401");
    EXPECT_EQ(section_output(run),
              (std::vector<std::string>{free_form("HydrologicalParLine - line ", 1),
                                        free_form("forest    crop                "),
                                        free_form("EndHydrologicalParLine - line ", 3),
                                        "Error reading basin\\creek_par.csv line 2: end of data "
                                        "before item 4",
                                        free_form("error in :HydrologicalParameters"), free_form(),
                                        "hit enter to abort the program",
                                        "Program aborted in read_par_parser @ 401"}));
}

TEST(LandCoverSection, AGoodLineAfterAShortOneDoesNotClearTheError) {
    ThreeClasses run;
    run.write_par(land_cover_file(":ClassName,forest,crop\n:ak,1,2,3\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 401");
    EXPECT_EQ(run.at.AK(3), 3.0f);
    EXPECT_TRUE(has_run(run.console_lines(),
                        {free_form("EndHydrologicalParLine - line ", 4),
                         "Error reading basin\\creek_par.csv line 2: end of data before item 4",
                         free_form("error in :HydrologicalParameters")}));
}

struct CountCase {
    const char* name;
    const char* body;
    std::int32_t par_count;
    const char* failure; // the line that names a count that cannot be read, "" for none
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class ClassCountCheck : public ::testing::TestWithParam<CountCase> {};

// A count that cannot be read is named with its file, line and text before the mismatch, whose
// count is then the one held before the line.
TEST_P(ClassCountCheck, AMismatchStopsAtOnce) {
    const CountCase& c = GetParam();
    ParRun run;
    run.set_watershed(8, 2, 4, 4);
    run.write_par(land_cover_file(c.body));
    EXPECT_EQ(run.read_sections_until_stop(), "progran aborted in write_par_10 @ 348");
    std::vector<std::string> expected = {free_form("HydrologicalParLine - line ", 1)};
    if (*c.failure != '\0')
        expected.emplace_back(c.failure);
    for (const std::string& line :
         {free_form("WARNING:"), free_form("no of land cover classes in this par file"),
          free_form("classcount parfile=", c.par_count), free_form("does not match"),
          free_form("the number in the shd file"), free_form("classcount shd file=", 8),
          free_form("please check"), free_form(), std::string("Hit enter to abort"),
          std::string("progran aborted in write_par_10 @ 348")})
        expected.push_back(line);
    std::vector<std::string> output = section_output(run);
    // The echo of a short name line before the count.
    std::erase_if(output, [](const std::string& line) { return line.starts_with(" forest"); });
    EXPECT_EQ(output, expected);
    EXPECT_EQ(run.at.DS(1), 0.0f) << "the lines after the count are not read";
}

// A non-integer such as "8.0", or letters, cannot be read as the count, so the check uses the
// count held before, 0 here. "seven" reads fine but differs from the watershed's 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassCountCheck,
    ::testing::Values(
        CountCase{"seven", ":LandCoverClasses,7\n:ds,1,1,1,1,1,1,1,1\n", 7, ""},
        CountCase{"no_number", ":LandCoverClasses\n:ds,1,1,1,1,1,1,1,1\n", 0,
                  "Error reading basin\\creek_par.csv line 2: end of data before item 2"},
        CountCase{"letters", ":LandCoverClasses,eight\n", 0,
                  "Error reading basin\\creek_par.csv line 2: item 2 \"eight\" cannot be read"},
        CountCase{"letters_after_blanks", ":LandCoverClasses,        abc,\n", 0,
                  "Error reading basin\\creek_par.csv line 2: item 2 \"abc\" cannot be read"},
        CountCase{"decimal_point", ":LandCoverClasses 8.0\n", 0,
                  "Error reading basin\\creek_par.csv line 2: item 2 \"8.0\" cannot be read"},
        // An earlier failed line holds the section's status; the count's own line is named.
        CountCase{"after_a_failed_line", ":ClassName,forest\n:LandCoverClasses,abc\n", 0,
                  "Error reading basin\\creek_par.csv line 3: item 2 \"abc\" cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

// A count that cannot be read after one that matched keeps the one that matched: no mismatch, but
// the section is in error, naming the line.
TEST(LandCoverSection, AnUnreadableCountAfterAMatchingOneTakesTheErrorPath) {
    ParRun run;
    run.set_watershed(8, 2, 4, 4);
    run.write_par(land_cover_file(":LandCoverClasses,8\n:LandCoverClasses,abc\n"));
    EXPECT_EQ(run.read_sections_until_stop(), "Program aborted in read_par_parser @ 401");
    EXPECT_TRUE(has_run(run.console_lines(),
                        {free_form("EndHydrologicalParLine - line ", 4),
                         "Error reading basin\\creek_par.csv line 3: item 2 \"abc\" cannot be read",
                         free_form("error in :HydrologicalParameters")}));
}

TEST(LandCoverSection, WithoutACountLineNoCheckAndEveryRowReadsTheWatershedCount) {
    ParRun run;
    run.set_watershed(8, 2, 4, 4);
    // With no count line, every row is read for the watershed's eight classes, so DS(8) takes the
    // eighth value.
    run.write_par(land_cover_file(":ds,1,2,3,4,5,6,7,8\n"));
    run.read_sections();
    EXPECT_EQ(run.at.DS(8), 8.0f);
}

} // namespace
