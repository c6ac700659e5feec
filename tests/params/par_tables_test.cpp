// The parameter tables: extents, fratio defaults, allocation failures and further calls.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "params/par_tables.h"
#include "params/par_test_support.h"
#include "support/case_names.h"

namespace {

using params_testing::free_form;
using params_testing::ParRun;
using AT = toolkit::AreaTalveros;

TEST(ParTables, ExtentsAndFratioDefaultsForThreeClasses) {
    ParRun run;
    run.set_watershed(3, 2, 4, 4);
    // parcomment_count is set to 9 to show that a first allocation resets it to 0.
    run.at.parcomment_count = 9;
    params::allocate_parameter_tables(run.io, run.at);
    const AT& at = run.at;
    // Every class gets fratio 1.0, a dlt of -1.0, and limits of 0.1 and 10.0.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(at.FRATIO(j), 1.0f);
        EXPECT_EQ(at.FRATIODLT(j), -1.0f);
        EXPECT_EQ(at.FRATIOLOW(j), 0.1f);
        EXPECT_EQ(at.FRATIOHGH(j), 10.0f);
    }
    // H holds 36 = 12 × 3 entries, 12 along its first extent for the 3 classes.
    EXPECT_EQ(at.H.size(), 36u);
    EXPECT_EQ(at.H.extent(1), 12u);
    EXPECT_EQ(at.EVAP.extent(1), 3u);
    EXPECT_EQ(at.EVAP.extent(2), 12u);
    EXPECT_EQ(at.SDCSCA.extent(1), 2u);
    EXPECT_EQ(at.SDCSCA.extent(2), 3u);
    // CHNL keeps 5 entries whatever the counts; RIVTYPE follows the 2 river classes.
    EXPECT_EQ(at.CHNL.size(), 5u);
    EXPECT_EQ(at.DIFF.size(), 12u);
    EXPECT_EQ(at.RIVTYPE.size(), 2u);
    // Text entries start as 10 blanks.
    EXPECT_EQ(at.RIVTYPE(2), "          ");
    EXPECT_EQ(at.NCLASS(3), "          ");
    EXPECT_EQ(at.RLAKEDLT.size(), 2u);
    EXPECT_EQ(at.RLAKE_O.size(), 2u);
    EXPECT_EQ(at.SUBHGH.size(), 3u);
    EXPECT_EQ(at.RHO.size(), 3u);
    EXPECT_EQ(at.AK2FS(3), 0.0f);
    EXPECT_EQ(at.parcomment_count, 0);
}

// Zero counts still allocate the tables, with size 0, except CHNL, which keeps its 5.
TEST(ParTables, NoClassesAndNoRiversGiveEmptyTables) {
    ParRun run;
    run.set_watershed(0, 0, 1, 1);
    params::allocate_parameter_tables(run.io, run.at);
    EXPECT_TRUE(run.at.DS.allocated());
    EXPECT_EQ(run.at.DS.size(), 0u);
    EXPECT_EQ(run.at.H.size(), 0u);
    EXPECT_EQ(run.at.CHNL.size(), 5u);
    EXPECT_EQ(run.at.RIVTYPE.size(), 0u);
    EXPECT_EQ(run.at.FLZ_O.size(), 0u);
    EXPECT_EQ(run.at.R2NLOW.size(), 0u);
}

// Walks every table of every allocation group and checks each is allocated.
TEST(ParTables, EveryTableOfTheGroupsIsAllocated) {
    ParRun run;
    params::allocate_parameter_tables(run.io, run.at);
    std::size_t tables = 0;
    for (const params::AllocationGroup& group : params::allocation_groups())
        for (const params::Allocation& step : group.allocations)
            for (const params::TableRef& ref : step.tables) {
                ++tables;
                // Each TableRef holds a member pointer in a variant; visiting applies it to
                // run.at.
                std::visit([&](auto member) { EXPECT_TRUE((run.at.*member).allocated()); },
                           ref.table);
            }
    // The group sizes sum to 109 tables.
    EXPECT_EQ(tables, 1u + 45u + 3u + 9u + 7u + 11u + 18u + 13u + 2u);
}

// ---- failures ----

bool fail_on_r3(AT& at, const params::TableRef& ref) {
    if (ref.table == params::TableMember(&AT::R3))
        return false;
    return params::allocate_table(at, ref);
}

bool fail_on_pwrlow(AT& at, const params::TableRef& ref) {
    if (ref.table == params::TableMember(&AT::PWRLOW))
        return false;
    return params::allocate_table(at, ref);
}

// Returns the stop's text, or "" when allocation completes.
std::string allocate_until_stop(ParRun& run, params::TableAllocator allocate) {
    try {
        params::allocate_parameter_tables(run.io, run.at, allocate);
    } catch (const rt::Stop& s) {
        return s.text;
    }
    return "";
}

// RIVTYPE, from an earlier group, is allocated; R4 and the tables of later groups are not. The
// group prints only its warning line.
TEST(ParTables, AFailureInTheLandCoverGroupStopsBeforeTheLaterGroups) {
    ParRun run;
    EXPECT_EQ(allocate_until_stop(run, fail_on_r3),
              "Warning: error with allocation of area4a arrays @ 142");
    EXPECT_TRUE(run.at.RIVTYPE.allocated());
    EXPECT_FALSE(run.at.R4.allocated());
    EXPECT_FALSE(run.at.H.allocated());
    EXPECT_FALSE(run.at.FMDLT.allocated());
    EXPECT_FALSE(run.at.SDCD.allocated());
    EXPECT_EQ(run.console_lines(),
              std::vector<std::string>{"Warning: error with allocation of area4a arrays @ 142"});
}

// This group prints three lines before stopping with a separate text.
TEST(ParTables, TheRoutingLimitGroupPrintsItsLinesBeforeItsStop) {
    ParRun run;
    EXPECT_EQ(allocate_until_stop(run, fail_on_pwrlow), "program aborted in rdpar @ 626");
    EXPECT_EQ(
        run.console_lines(),
        (std::vector<std::string>{free_form("Error with allocation of area4 arrays in rdpar @ 524"),
                                  free_form("Try setting numa = 0 in the par file"), free_form(),
                                  "program aborted in rdpar @ 626"}));
}

TEST(ParTables, AFailureInTheFirstGroupStopsWithItsText) {
    ParRun run;
    // Refusing every table stops at the first one, rivtype.
    params::TableAllocator fail_all = [](AT&, const params::TableRef&) { return false; };
    EXPECT_EQ(allocate_until_stop(run, fail_all), "Error with allocation of rivtype in rdpar");
}

// ---- further calls ----

TEST(ParTables, AFurtherCallKeepsTablesAndCommentsAndSetsTheFratioDefaultsAgain) {
    // Second call: the counts drop from 5 classes to 4, yet DS stays at its first extent of 5 and
    // keeps its values. FRATIO is reset to 1.0, while parcomment_count is not reset this time.
    ParRun run;
    params::allocate_parameter_tables(run.io, run.at);
    run.at.DS(2) = 7.0f;
    run.at.FRATIO(2) = 3.0f;
    run.at.parcomment_count = 4;
    run.set_watershed(4, 1, 6, 5);
    params::allocate_parameter_tables(run.io, run.at);
    EXPECT_EQ(run.at.DS.size(), 5u);
    EXPECT_EQ(run.at.DS(2), 7.0f);
    EXPECT_EQ(run.at.FRATIO(2), 1.0f);
    EXPECT_EQ(run.at.parcomment_count, 4);
}

// Counts set before the second call, with the message label, the wanted count and the held count.
struct MoreCase {
    std::int32_t classes, rivers;
    const char* label;
    std::int32_t wanted, held;
};

void PrintTo(const MoreCase& c, std::ostream* os) {
    *os << c.label;
}

class FurtherCallWithMore : public ::testing::TestWithParam<MoreCase> {};

// The first call allocates for 5 classes and 2 rivers. Raising either count on the second call
// stops it, naming the new count and the count that was held.
TEST_P(FurtherCallWithMore, StopsNamingBothCounts) {
    const MoreCase& c = GetParam();
    ParRun run;
    params::allocate_parameter_tables(run.io, run.at);
    run.set_watershed(c.classes, c.rivers, 6, 5);
    EXPECT_EQ(allocate_until_stop(run, params::allocate_table),
              "Program aborted in read_par_parser: counts above the parameter tables' extents");
    EXPECT_EQ(run.console_lines(),
              (std::vector<std::string>{
                  free_form(), free_form("Fatal error"), free_form(c.label, c.wanted),
                  free_form("the parameter tables were allocated for", c.held, "on the first call"),
                  free_form(),
                  "Program aborted in read_par_parser: counts above the parameter tables' "
                  "extents"}));
}

// 3 rivers against 2 held, and 6 classes against 5 held.
INSTANTIATE_TEST_SUITE_P(Cases, FurtherCallWithMore,
                         ::testing::Values(MoreCase{5, 3, "nrvr =", 3, 2},
                                           MoreCase{6, 2, "classcount =", 6, 5}),
                         testing_support::PrintedCaseName());

} // namespace
