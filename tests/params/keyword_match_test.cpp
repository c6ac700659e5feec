// Which keyword of a section takes a line of the parameter file, over the sections' own tables: a
// longer word reads as the keyword it begins with, unless it is a keyword of any section itself,
// and a keyword that ends in a comma takes its word alone.
#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "params/par_phases.h"
#include "params/section_engine.h"

namespace {

using params::KeywordRow;
using Table = std::span<const KeywordRow> (*)();

// Pairs the section name shown in failure messages with the function that returns that section's
// keyword table; the table is fetched by calling the function at each use.
struct Section {
    const char* name;
    Table table;
};

// The thirteen sections walked by the table tests below; each entry's rows are also tried against
// every other entry, so a section added here joins both checks.
const Section kSections[] = {
    {"GlobalParameters", params::global_keywords},
    {"RoutingParameters", params::routing_keywords},
    {"HydrologicalParam", params::land_cover_keywords},
    {"SnowParameters", params::snow_keywords},
    {"InterceptionCapacity", params::interception_keywords},
    {"MonthlyEvap", params::evaporation_keywords},
    {"OptimizationSwitches", params::optimization_keywords},
    {"APILimits", params::api_limit_keywords},
    {"HydrologicalParLimits", params::land_cover_limit_keywords},
    {"GlobalSnowParLimits", params::global_snow_limit_keywords},
    {"SnowParLimits", params::snow_limit_keywords},
    {"RoutingParLimits", params::routing_limit_keywords},
    {"GlobalParLimits", params::global_limit_keywords},
};

// The keyword, as its table writes it, of the row that takes the line, or "" when none does.
std::string taken_by(std::string_view line, Table table) {
    // A null row becomes the empty string, so a case's expected "" means the line is passed over
    // and both outcomes compare against a plain string. The text returned is the row's keyword,
    // which for the comma rows keeps the comma, as in ":a1,".
    const KeywordRow* row = params::match_keyword(line, table());
    return row == nullptr ? "" : std::string(row->keyword);
}

// One parameterised case: the line as it stands in the file, the table it is tried against, and
// the keyword the matching row must carry.
struct MatchCase {
    const char* line;
    Table table;
    const char* keyword; // "" when the line is passed over
};

// Gtest prints a failing parameter through this overload. Only the quoted line is shown, so
// leading blanks and tabs in cases such as " :iopt,1" stay visible, and the table pointer is left
// out.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class KeywordMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(KeywordMatch, TakesTheLineAsTheRulesSay) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(taken_by(c.line, c.table), c.keyword);
}

using params::api_limit_keywords;
using params::evaporation_keywords;
using params::global_keywords;
using params::global_limit_keywords;
using params::global_snow_limit_keywords;
using params::interception_keywords;
using params::land_cover_keywords;
using params::land_cover_limit_keywords;
using params::optimization_keywords;
using params::routing_keywords;
using params::routing_limit_keywords;
using params::snow_keywords;
using params::snow_limit_keywords;

// Worked readings in the global table: ":rlapsex" begins with ":rlapse" and no section owns it, so
// it reads as ":rlapse". ":rlapsedlt" also begins with it but is a limit-section keyword, so it is
// passed over. ":a100" reads as ":a10", while ":a13" finds nothing because ":a1," takes only the
// bare word. Case counts, as ":IOPT" shows, and the colon must come first: a leading blank, tab or
// "#" passes the line over.
INSTANTIATE_TEST_SUITE_P(
    Global, KeywordMatch,
    ::testing::Values(
        MatchCase{":latitude,               47.5,", global_keywords, ":lat"},
        MatchCase{":lat,43.3,", global_keywords, ":lat"},
        MatchCase{":lat 43.3", global_keywords, ":lat"}, MatchCase{":lat", global_keywords, ":lat"},
        MatchCase{":lat/", global_keywords, ":lat"},
        MatchCase{":rlapse,0.0005", global_keywords, ":rlapse"},
        MatchCase{":rlapsex,0.0005", global_keywords, ":rlapse"},
        // Keywords of the limit sections that begin with a global keyword.
        MatchCase{":rlapsedlt,0.0005", global_keywords, ""},
        MatchCase{":rlapsedlt 0.0005", global_keywords, ""},
        MatchCase{":tlapsehgh,0.1", global_keywords, ""},
        MatchCase{":fmadjustdlt,0.1", global_keywords, ""},
        MatchCase{":fmalowlow,0.1", global_keywords, ""},
        MatchCase{":fmahighhgh,0.1", global_keywords, ""},
        MatchCase{":gladjustlow,0.1", global_keywords, ""},
        MatchCase{":a5dlt,0.01", global_keywords, ""}, MatchCase{":a5low 0.5", global_keywords, ""},
        // The keywords written with a comma take their word alone, whatever ends it.
        MatchCase{":a1,1.0", global_keywords, ":a1,"},
        MatchCase{":a1 1.0", global_keywords, ":a1,"},
        MatchCase{":a1\t1.0", global_keywords, ":a1,"}, MatchCase{":a1/", global_keywords, ":a1,"},
        MatchCase{":a1", global_keywords, ":a1,"}, MatchCase{":a7,0.900", global_keywords, ":a7,"},
        MatchCase{":a7 0.900", global_keywords, ":a7,"},
        MatchCase{":a7\t0.900", global_keywords, ":a7,"},
        MatchCase{":a9, 0.333", global_keywords, ":a9,"},
        MatchCase{":a7x 0.900", global_keywords, ""},
        MatchCase{":a10,1.0", global_keywords, ":a10"},
        MatchCase{":a10 1.0", global_keywords, ":a10"},
        MatchCase{":a11\t0.1", global_keywords, ":a11"},
        MatchCase{":a12,2.0", global_keywords, ":a12"},
        MatchCase{":a100,1.0", global_keywords, ":a10"}, MatchCase{":a13,1.0", global_keywords, ""},
        MatchCase{":radiusinflce,7.0", global_keywords, ":radiusinflce"},
        MatchCase{":radiusinflcex,7.0", global_keywords, ":radiusinflce"},
        MatchCase{":radiusinfluence,7.0", global_keywords, ""},
        MatchCase{":smoothdistance,0.3", global_keywords, ":smoothdist"},
        MatchCase{":smoothdisdlt,0.3", global_keywords, ""},
        MatchCase{":ioptx 3", global_keywords, ":iopt"},
        MatchCase{":chnl(1)x,1.0", global_keywords, ":chnl(1)"},
        MatchCase{":chnl(6),1.0", global_keywords, ""}, MatchCase{":IOPT,1", global_keywords, ""},
        MatchCase{" :iopt,1", global_keywords, ""}, MatchCase{"\t:iopt,1", global_keywords, ""},
        MatchCase{"#:iopt,1", global_keywords, ""}, MatchCase{"", global_keywords, ""},
        MatchCase{":", global_keywords, ""}));

// In this table ":ak," takes only ":ak" standing alone, so ":akx" is passed over while ":akfsx"
// reads as ":akfs". Limit words such as ":akdlt", ":reclow" and ":fpethgh" are passed over, and
// ":ClassNames" reads as ":ClassName".
INSTANTIATE_TEST_SUITE_P(
    LandCover, KeywordMatch,
    ::testing::Values(MatchCase{":ak,5.0", land_cover_keywords, ":ak,"},
                      MatchCase{":ak 5.0", land_cover_keywords, ":ak,"},
                      MatchCase{":ak\t5.0", land_cover_keywords, ":ak,"},
                      MatchCase{":akx,5.0", land_cover_keywords, ""},
                      MatchCase{":akfs,5.0", land_cover_keywords, ":akfs"},
                      MatchCase{":akfs 5.0", land_cover_keywords, ":akfs"},
                      MatchCase{":akfsx,5.0", land_cover_keywords, ":akfs"},
                      MatchCase{":akdlt,5.0", land_cover_keywords, ""},
                      MatchCase{":akfsdlt,5.0", land_cover_keywords, ""},
                      MatchCase{":ak2,0.1", land_cover_keywords, ":ak2,"},
                      MatchCase{":ak2fs,0.1", land_cover_keywords, ":ak2fs"},
                      MatchCase{":ak2fshgh,0.1", land_cover_keywords, ""},
                      MatchCase{":ak2scdlt,0.1", land_cover_keywords, ""},
                      MatchCase{":ds,1.0", land_cover_keywords, ":ds,"},
                      MatchCase{":ds 1.0", land_cover_keywords, ":ds,"},
                      MatchCase{":dsfs,1.0", land_cover_keywords, ":dsfs"},
                      MatchCase{":dsx,1.0", land_cover_keywords, ""},
                      MatchCase{":r3,10", land_cover_keywords, ":r3,"},
                      MatchCase{":r3fs,10", land_cover_keywords, ":r3fs"},
                      MatchCase{":r3dlt,10", land_cover_keywords, ""},
                      MatchCase{":r4x,10", land_cover_keywords, ":r4"},
                      MatchCase{":recx,0.1", land_cover_keywords, ":rec"},
                      MatchCase{":reclow,0.1", land_cover_keywords, ""},
                      MatchCase{":fratios,1.0", land_cover_keywords, ":fratio"},
                      MatchCase{":fratiodlt,1.0", land_cover_keywords, ""},
                      MatchCase{":fpethgh,1.0", land_cover_keywords, ""},
                      MatchCase{":ftalllow,1.0", land_cover_keywords, ""},
                      MatchCase{":retndlt,1.0", land_cover_keywords, ""},
                      MatchCase{":ClassNames,forest", land_cover_keywords, ":ClassName"},
                      MatchCase{":LandCoverClasses,        abc,", land_cover_keywords,
                                ":LandCoverClasses"}));

// The limit tables take only their own words: ":a5dltx" reads as ":a5dlt" in the API limits, but a
// plain keyword such as ":a5" or ":flz" finds no row there. ":Montly_ET_Jan", which no section
// owns, is passed over by the interception table.
INSTANTIATE_TEST_SUITE_P(
    OtherSections, KeywordMatch,
    ::testing::Values(
        MatchCase{":fm,1.0", snow_keywords, ":fm,"}, MatchCase{":fm 1.0", snow_keywords, ":fm,"},
        MatchCase{":fmn,1.0", snow_keywords, ":fmn"}, MatchCase{":fmnx,1.0", snow_keywords, ":fmn"},
        MatchCase{":fmx,1.0", snow_keywords, ""}, MatchCase{":fmdlt,1.0", snow_keywords, ""},
        MatchCase{":basedlt,1.0", snow_keywords, ""},
        MatchCase{":basex,1.0", snow_keywords, ":base"},
        MatchCase{":albedo,0.2", snow_keywords, ":alb"},
        MatchCase{":sublim_factors,0.2", snow_keywords, ":sublim_factor"},
        MatchCase{":flz,1e-5", routing_keywords, ":flz"},
        MatchCase{":flzx,1e-5", routing_keywords, ":flz"},
        MatchCase{":flzdlt,1e-5", routing_keywords, ""},
        MatchCase{":pwrlow,1.0", routing_keywords, ""},
        MatchCase{":thetahgh,1.0", routing_keywords, ""},
        MatchCase{":rlakedlt,1.0", routing_keywords, ""},
        MatchCase{":RiverClassNames,upland", routing_keywords, ":RiverClassName"},
        MatchCase{":RiverClassesX,2", routing_keywords, ":RiverClasses"},
        MatchCase{":IntCap_Janx,1", interception_keywords, ":IntCap_Jan"},
        MatchCase{":Montly_ET_Jan,1", interception_keywords, ""},
        MatchCase{":Monthly_ET_Jan,1", evaporation_keywords, ""},
        MatchCase{":kcxx 3", optimization_keywords, ":kc"},
        MatchCase{":kcond,0.1", optimization_keywords, ""},
        MatchCase{":a5dltx,0.1", api_limit_keywords, ":a5dlt"},
        MatchCase{":a5,0.1", api_limit_keywords, ""},
        MatchCase{":akfsdltx,1", land_cover_limit_keywords, ":akfsdlt"},
        MatchCase{":akfs,1", land_cover_limit_keywords, ""},
        MatchCase{":fmadjustdlt,1", global_snow_limit_keywords, ":fmadjustdlt"},
        MatchCase{":fmdlt,1", global_snow_limit_keywords, ""},
        MatchCase{":fmdltx,1", snow_limit_keywords, ":fmdlt"},
        MatchCase{":thetadltx,1", routing_limit_keywords, ":thetadlt"},
        MatchCase{":flz,1", routing_limit_keywords, ""},
        MatchCase{":rlapsedlt,0.1", global_limit_keywords, ":rlapsedlt"},
        MatchCase{":radinfldltx 0.3", global_limit_keywords, ":radinfldlt"},
        MatchCase{":rlapse,0.1", global_limit_keywords, ""},
        MatchCase{":smoothdist,0.3", global_limit_keywords, ""}));

// Every keyword of every section: its own section takes its line with its row, whatever ends the
// word, and every other section passes it over or takes it with a row of the same word.
TEST(KeywordTables, EveryKeywordIsTakenByItsOwnRowAndByNoShorterOne) {
    for (const Section& own : kSections) {
        for (const KeywordRow& row : own.table()) {
            // The line is built from the row's word, the text that must begin the line. That word
            // is not always the keyword: ":a1," is a keyword of the global table, yet the next
            // test checks that it is no parameter-file keyword itself.
            const std::string word(row.word);
            EXPECT_TRUE(params::is_parameter_file_keyword(word)) << word;
            // The five endings cover a comma before a value, a blank, a tab, a slash and the bare
            // end of line; each of them must end the word for a comma row.
            for (const char* end : {",1", " 1", "\t1", "/", ""}) {
                const std::string line = word + end;
                // The row's own table must return this row, not a shorter row that the word also
                // begins with.
                EXPECT_EQ(taken_by(line, own.table), row.keyword) << own.name << ": " << line;
                for (const Section& other : kSections) {
                    // Another section may take the same line only through a row with the same
                    // word. A row there whose word is a shorter prefix of this one would fail this
                    // check, because the word is itself a keyword of the file.
                    const KeywordRow* taken = params::match_keyword(line, other.table());
                    if (taken != nullptr) {
                        EXPECT_EQ(taken->word, word) << other.name << ": " << line;
                    }
                }
            }
        }
    }
}

// Words that only begin like keywords, a comma keyword written whole, the empty string, a lone
// colon and a section end marker must all fail the keyword check.
TEST(KeywordTables, AWordOfNoSectionIsNoKeyword) {
    for (const char* word : {":latitude", ":a1,", ":a10x", ":rlapsex", "", ":", ":Montly_ET",
                             ":RiverClass", ":EndGlobalParameters"})
        EXPECT_FALSE(params::is_parameter_file_keyword(word)) << word;
}

} // namespace
