// The weighting's rules at their boundaries, its lines on the console and the information log,
// its allocations and its stops.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dense_reference.h"
#include "interp/nearest_distances.h"
#include "interp/weight_reports.h"
#include "interp_test_support.h"
#include "rt/format.h"

namespace {

using interp_testing::free_form;
using interp_testing::Gauge;
using interp_testing::InterpFixture;
using interp_testing::same_bits;
using interp_testing::stop_text_of;

// Opening text of each trace line; the count test below searches for it.
constexpr const char* kTraceText = " IS,J,I,xsta,ysta,xa,yb,dst(IS)/";

// The trace lays its lines out itself; the format it stands for gives the same text, overflow
// and signs included.
TEST(WeightTraceLine, MatchesItsFormat) {
    // The Fortran-style layout: three 4-wide integers and five reals with 2 decimals in 10
    // columns.
    const rt::Format format("(' IS,J,I,xsta,ysta,xa,yb,dst(IS)/',3I4,5F10.2)");
    // Values chosen to round near halves, carry signed zeros and overflow their fields, such as
    // 99999999.0 in F10.2.
    const std::array<float, 5> reals[] = {{0.0f, -0.0f, 0.005f, -0.004f, 1.125f},
                                          {1.5f, 2.25f, -0.75f, 0.0f, 0.75f},
                                          {499.99f, 123456.78f, -9999999.0f, 99999999.0f, 1.0e12f},
                                          {3.0e38f, -1.0e-30f, 0.015f, 2.675f, -1234567.1f}};
    // 10000 and -1000 need more than the four columns of I4.
    const std::int32_t ints[][3] = {{1, 1, 1}, {200, 500, 500}, {9999, -999, 0}, {10000, -1000, 7}};
    for (const auto& r : reals)
        for (const auto& k : ints) {
            std::string fast, plain;
            interp::append_trace_line(fast, k[0], k[1], k[2], r);
            const std::array<rt::WriteArg, 8> items = {k[0], k[1], k[2], r[0],
                                                       r[1], r[2], r[3], r[4]};
            rt::format_write(plain, format, items);
            EXPECT_EQ(fast, plain);
        }
}

struct Weights : InterpFixture {
    // One row of two cells; gauge 2 is near cell 1, both are far from cell 2.
    void two_cells_two_gauges() {
        // One row of two cells, with weights for two gauges.
        set_grid(1, 2, 2);
        set_gauges({{1.5f, 2.25f, {3.0f}}, {0.25f, 1.0f, {0.0f}}});
    }
};

TEST_F(Weights, FirstCallWritesTheTraceTheCheckAndTheDump) {
    two_cells_two_gauges();
    at.iopt = 1;
    weigh(1);
    // The radius is the largest nearest distance plus 2, in kilometres through al = 1000. The
    // gauges lie sqrt(1.25² + 1.25²) ≈ 1.767767 apart, giving 3.767767.
    EXPECT_EQ(take_console(), free_form("Allocating with ", 2, " stations") + "\n" +
                                  free_form("NEW:") +
                                  " radius of influence ~ 3.767767 km\n"
                                  " smoothing distance ~ 0.0 km\n" +
                                  free_form("---------------------------------------") + "\n" +
                                  free_form("New weights hr= ", 1));
    const std::string trace = std::string(kTraceText);
    // One trace line per gauge per column, gauges innermost. xa is xsta less the column and yb is
    // ysta less the row: 1.5 - 2 = -0.5 for gauge 1 in column 2. The dump then gives each gauge's
    // two values.
    EXPECT_EQ(info_log(),
              trace + "   1   1   1      1.50      2.25      0.50      1.25      1.35\n" + trace +
                  "   2   1   1      0.25      1.00     -0.75      0.00      0.75\n" + trace +
                  "   1   2   1      1.50      2.25     -0.50      1.25      1.35\n" + trace +
                  "   2   2   1      0.25      1.00     -1.75      0.00      1.75\n" +
                  " weight check:\n" + free_form("recalculated weight for gauge no", 1) +
                  " 0.00 0.50\n\n" + free_form("recalculated weight for gauge no", 2) +
                  " 1.00 0.50\n\n");
    // The first call clears firstpass and records the gauge count.
    EXPECT_EQ(state.firstpass, "n");
    EXPECT_EQ(state.ng_old, 2);
}

TEST_F(Weights, LaterCallsWriteNeitherTraceNorDump) {
    two_cells_two_gauges();
    at.iopt = 1;
    weigh(1);
    const std::string first = info_log();
    take_console();
    weigh(1);
    // A later call adds only the check's heading to the log.
    EXPECT_EQ(info_log(), first + " weight check:\n");
    // A blank line takes the place of the allocation line.
    EXPECT_EQ(take_console(), "\n" + free_form("NEW:") +
                                  " radius of influence ~ 3.767767 km\n"
                                  " smoothing distance ~ 0.0 km\n" +
                                  free_form("---------------------------------------") + "\n" +
                                  free_form("New weights hr= ", 1));
}

// With iopt at its default, neither the check, the dump nor the weights line appears.
TEST_F(Weights, WithoutEchoesOnlyTheTraceReachesTheLog) {
    two_cells_two_gauges();
    weigh(1);
    const std::string log = info_log();
    EXPECT_EQ(log.find("weight check"), std::string::npos);
    EXPECT_EQ(log.find("recalculated"), std::string::npos);
    EXPECT_EQ(take_console().find("New weights"), std::string::npos);
}

TEST_F(Weights, TheTraceIsCutAfterItsLimit) {
    struct Case {
        std::int32_t limit;
        std::size_t trace_lines;
        bool cut;
    };
    // The note is written only when there are more trace lines than the limit. Four lines fit a
    // limit of 4, while a limit of 0 keeps none.
    for (const Case c : {Case{3, 3, true}, Case{4, 4, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.limit);
        // Each case starts from an empty log, so earlier lines are not counted.
        std::filesystem::remove("fort.51");
        at = toolkit::AreaTalveros{};
        state = interp::WeightState{};
        state.trace_limit = c.limit;
        two_cells_two_gauges();
        weigh(1);
        // Closing unit 51 flushes the case's lines, so the file read below holds all of them.
        io.close(51);
        const std::string log = info_log();
        std::size_t lines = 0;
        for (std::size_t at_ = log.find(kTraceText); at_ != std::string::npos;
             at_ = log.find(kTraceText, at_ + 1))
            ++lines;
        EXPECT_EQ(lines, c.trace_lines);
        const std::string note = free_form("weight trace cut after ", c.limit, " lines");
        EXPECT_EQ(log.find(note) != std::string::npos, c.cut) << log;
        if (c.cut) {
            // The note is the last text in the log.
            EXPECT_EQ(log.substr(log.size() - note.size()), note);
        }
    }
    // The default limit.
    EXPECT_EQ(free_form("weight trace cut after ", interp::kWeightTraceLimit, " lines"),
              " weight trace cut after 1000000 lines\n");
}

TEST_F(Weights, TheNoticeOfANewRadiusComparesWholeCells) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float radinfl;
        float far_x; // where the second gauge stands, on the first gauge's row
        bool notice;
    };
    // The second gauge stands 1 or 1.75 cells east of the first, so the raise is 3 or 3.75. A
    // radius of 3.5 raised to 3.75 keeps its whole cells, so no notice is printed. 0, NaN and
    // values past 32-bit whole cells do print a notice.
    const Case cases[] = {
        {"radius above every raise", 10.0f, 1.0f, false},
        {"raised within its whole cells", 3.5f, 1.75f, false},
        {"raised by whole cells", 0.0f, 1.75f, true},
        {"radius not a number", nan, 1.75f, true},
        {"beyond 32-bit whole cells", 3.0e9f, 5.0e9f, true},
        {"a radius of 1e10 cells kept", 1.0e10f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at = toolkit::AreaTalveros{};
        state = interp::WeightState{};
        set_grid(1, 1, 2);
        set_gauges({{0.0f, 1.0f, {1.0f}}, {c.far_x, 1.0f, {1.0f}}});
        at.radinfl = c.radinfl;
        take_console();
        weigh(1);
        EXPECT_EQ(take_console().find(free_form("NEW:")) != std::string::npos, c.notice);
    }
}

TEST_F(Weights, TheNoticeGivesTheRadiusAndSmoothingInKilometres) {
    set_grid(1, 1, 2);
    set_gauges({{0.0f, 1.0f, {1.0f}}, {3.0f, 1.0f, {1.0f}}});
    // Cells of 500 m: a radius of 3 + 2 = 5 cells is 2.5 km, and a smoothing of 2 cells is 1.0 km.
    at.al = 500.0f;
    at.smoothdist = 2.0f;
    weigh(1);
    const std::string console_text = take_console();
    EXPECT_NE(console_text.find(free_form("radius of influence ~", 2.5f, " km")),
              std::string::npos);
    EXPECT_NE(console_text.find(free_form("smoothing distance ~", 1.0f, " km")), std::string::npos);
}

TEST_F(Weights, BoundariesOfNearAndOfTheReach) {
    // Gauges 3 cells apart on row 1 raise a radius of 0 to 5: they reach 7 cells.
    struct Case {
        float smoothdist;
        std::int32_t column;
        float weight_a, weight_b;
    };
    const Case cases[] = {
        {0.0f, 8, 0.5f, 0.5f},  // gauge a exactly 7 cells away is still relevant
        {0.0f, 9, 0.0f, 1.0f},  // 8 cells away it is not
        {0.99f, 1, 1.0f, 0.0f}, // exactly 0.99 is near: gauge a takes the cell alone
        {0.99f, 2, 0.5f, 0.5f}, // 1.99 is far: equal shares
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.smoothdist << " " << c.column);
        at = toolkit::AreaTalveros{};
        state = interp::WeightState{};
        set_grid(1, 10, 2);
        set_gauges({{1.0f, 1.0f, {2.0f}}, {4.0f, 1.0f, {2.0f}}});
        at.smoothdist = c.smoothdist;
        weigh(1);
        // The radius is 3 + 2 = 5 in every case; the smoothing does not enter it.
        EXPECT_EQ(state.radius, 5.0f);
        EXPECT_EQ(state.W(1, c.column, 1), c.weight_a);
        EXPECT_EQ(state.W(1, c.column, 2), c.weight_b);
    }
}

// One row of 8 cells numbered 1..7 in the watershed, the last outside; three gauges at its west
// end with a smoothing of one cell, so none is ever near.
struct WeightCheck : InterpFixture {
    void SetUp() override {
        // Gauges 1 and 2 sit one cell apart on row 1, and gauge 3 sits one row above gauge 1.
        set_grid(1, 8, 3);
        // S numbers the seven watershed cells; the eighth is 0 and lies outside the watershed.
        for (std::int32_t j = 1; j <= 8; ++j)
            at.S(1, j) = static_cast<std::int16_t>(j < 8 ? j : 0);
        set_gauges({{1.0f, 1.0f, {3.0f}}, {2.0f, 1.0f, {6.0f}}, {1.0f, 2.0f, {9.0f}}});
        at.smoothdist = 1.0f;
        at.iopt = 1;
    }
};

TEST_F(WeightCheck, ShowsWatershedCellsThatNoGaugeReaches) {
    weigh(1);
    const std::string console_text = take_console();
    EXPECT_NE(console_text.find(free_form("wt_check", 1, 7, 7, 0.0f)), std::string::npos);
    EXPECT_EQ(console_text.find("wt_check"), console_text.rfind("wt_check"))
        << "only cell 7: cells 1 to 6 sum to 1, cell 8 lies outside the watershed";
    // Three relevant far gauges take a third each, and the check accepts their sum.
    for (std::int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(state.W(1, 1, n), 1.0f / 3.0f);
    EXPECT_EQ(state.W(1, 5, 3), 0.0f);
    EXPECT_EQ(state.W(1, 6, 2), 1.0f);
}

TEST_F(WeightCheck, TheDistributionFillsOnlyReachedCells) {
    weigh(1);
    at.P(1, 7) = 5.0f;
    distribute(1);
    // P is the sum of weight times value: a third each of 3, 6 and 9, giving 6.
    EXPECT_EQ(at.P(1, 1), 1.0f / 3.0f * 3.0f + 1.0f / 3.0f * 6.0f + 1.0f / 3.0f * 9.0f);
    EXPECT_EQ(at.P(1, 5), 4.5f); // the mean of the two gauges that reach it
    EXPECT_EQ(at.P(1, 6), 6.0f);
    // A cell no gauge reaches keeps whatever P held before.
    EXPECT_EQ(at.P(1, 7), 5.0f); // untouched
    EXPECT_EQ(at.P(1, 8), 0.0f);
}

TEST_F(Weights, ASingleGaugeSuppliesEveryCellAndEndsTheFirstPass) {
    set_grid(3, 4, 1);
    // A gauge far outside the grid still takes every cell. The first hour's value is -1.
    set_gauges({{100.0f, -50.0f, {-1.0f, 7.5f}}});
    at.iopt = 1;
    weigh(1);
    for (std::int32_t j = 1; j <= 4; ++j)
        for (std::int32_t i = 1; i <= 3; ++i)
            EXPECT_EQ(state.W(i, j, 1), 1.0f);
    // With one gauge there is no notice of a radius, and nothing is written to the log.
    EXPECT_EQ(take_console(), free_form("Allocating with ", 1, " stations"));
    EXPECT_FALSE(std::filesystem::exists("fort.51"));
    distribute(2);
    // Hour 2's value, 7.5, passes straight through the weight of 1.
    EXPECT_EQ(at.P(3, 4), 7.5f);

    // The next event brings three gauges: no trace and no dump, ever.
    set_gauges({{1.0f, 1.0f, {1.0f}}, {2.0f, 2.0f, {1.0f}}, {4.0f, 3.0f, {1.0f}}});
    ASSERT_TRUE(interp::allocate_weights(state, 3, 4, 3));
    weigh(1);
    // The console starts with the new and the old gauge counts.
    EXPECT_EQ(take_console().rfind(free_form("ng,ng_old", 3, 1), 0), 0u);
    // The first pass ended with the single gauge, so only the check's heading reaches the log.
    EXPECT_EQ(info_log(), " weight check:\n");
}

TEST_F(Weights, TheGaugeCountGrowsThenShrinks) {
    // The driver's precipitation grid is larger than the watershed grid the calls weigh.
    set_grid(6, 7, 3);
    // W is readied larger than the 6 by 7 grid the calls weigh.
    ASSERT_TRUE(interp::allocate_weights(state, 8, 9, 3));
    at.P.allocate(8, 9);
    auto gauges = [](int ng) {
        std::vector<Gauge> g;
        for (int n = 0; n < ng; ++n)
            g.push_back({0.7f + 1.3f * static_cast<float>(n),
                         0.4f + 1.1f * static_cast<float>(n),
                         {n == 1 ? -1.0f : 2.0f + static_cast<float>(n)}});
        return g;
    };
    set_gauges(gauges(3));
    weigh(1);
    EXPECT_EQ(take_console().find("ng,ng_old"), std::string::npos);

    set_gauges(gauges(5));
    ASSERT_TRUE(interp::allocate_weights(state, 8, 9, 5));
    weigh(1);
    // Growing to five gauges prints the counts and records 5.
    EXPECT_NE(take_console().find(free_form("ng,ng_old", 5, 3)), std::string::npos);
    EXPECT_EQ(state.ng_old, 5);
    EXPECT_EQ(state.W.rows(), 8);
    EXPECT_EQ(state.W.cols(), 9);
    EXPECT_EQ(state.W.gauges(), 5);
    weigh(1);
    EXPECT_EQ(take_console().find("ng,ng_old"), std::string::npos);

    // Shrinking to four prints the counts on each call, but W and ng_old stay sized for five.
    set_gauges(gauges(4));
    for (int call = 0; call < 2; ++call) {
        weigh(1);
        EXPECT_NE(take_console().find(free_form("ng,ng_old", 4, 5)), std::string::npos);
    }
    EXPECT_EQ(state.ng_old, 5);
    EXPECT_EQ(state.W.gauges(), 5);
    dense_reference::DenseWeights dense;
    ASSERT_TRUE(dense.allocate(6, 7, 4));
    // The weights for four gauges must match the plain loops bit for bit.
    dense_reference::weight(dense, at, 1, 4, 7, 6, 0.0f);
    for (std::int32_t n = 1; n <= 4; ++n)
        for (std::int32_t j = 1; j <= 7; ++j)
            for (std::int32_t i = 1; i <= 6; ++i)
                EXPECT_TRUE(same_bits(state.W(i, j, n), dense.W(i, j, n)));
    // The distribution fills the weighed grid only, inside the driver's larger one.
    distribute(1);
    // Cells outside the weighed 6 by 7 grid keep their 0.
    EXPECT_EQ(at.P(7, 1), 0.0f);
    EXPECT_EQ(at.P(1, 8), 0.0f);
}

// Events one after the other, each weighed twice: the radius follows the gauges' places and
// count, and the weights stay those of the plain loops.
TEST_F(Weights, TheRadiusFollowsTheGaugesFromEventToEvent) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Event {
        const char* what;
        std::vector<Gauge> gauges;
        float radius; // 0 before the raise: every gauge's nearest distance plus 2, the largest
    };
    // Three gauges at (1,1), (4,1) and (1,5) have nearest distances 3, 3 and 4, so the radius is 4
    // + 2 = 6. Moving the third to (1,9) makes it 8 + 2 = 10. A fourth at (30,1) is 26 from gauge
    // 2, giving 28. A NaN place leaves the radius at kNoNeighbour.
    const Event events[] = {
        {"three gauges", {{1.0f, 1.0f, {1.0f}}, {4.0f, 1.0f, {2.0f}}, {1.0f, 5.0f, {3.0f}}}, 6.0f},
        {"the third moved north",
         {{1.0f, 1.0f, {1.0f}}, {4.0f, 1.0f, {2.0f}}, {1.0f, 9.0f, {3.0f}}},
         10.0f},
        {"the first two only", {{1.0f, 1.0f, {1.0f}}, {4.0f, 1.0f, {2.0f}}}, 5.0f},
        {"a fourth far east",
         {{1.0f, 1.0f, {1.0f}}, {4.0f, 1.0f, {2.0f}}, {1.0f, 5.0f, {3.0f}}, {30.0f, 1.0f, {4.0f}}},
         28.0f},
        {"the fourth without a place",
         {{1.0f, 1.0f, {1.0f}}, {4.0f, 1.0f, {2.0f}}, {1.0f, 5.0f, {3.0f}}, {nan, 1.0f, {4.0f}}},
         interp::kNoNeighbour},
        {"the fourth back at a twin's place",
         {{1.0f, 1.0f, {1.0f}}, {4.0f, 1.0f, {2.0f}}, {1.0f, 5.0f, {3.0f}}, {4.0f, 1.0f, {4.0f}}},
         6.0f},
    };
    set_grid(6, 8, 3);
    dense_reference::DenseWeights dense;
    for (const Event& e : events) {
        SCOPED_TRACE(e.what);
        const auto ng = static_cast<std::int32_t>(e.gauges.size());
        set_gauges(e.gauges);
        // W is never shrunk, so it is readied for the larger of the new count and ng_old.
        ASSERT_TRUE(interp::allocate_weights(state, 6, 8, std::max(ng, state.ng_old)));
        ASSERT_TRUE(dense.allocate(6, 8, ng));
        dense_reference::weight(dense, at, 1, ng, 8, 6, 0.0f);
        // The second call in each event must give the same radius and weights as the first.
        for (int call = 1; call <= 2; ++call) {
            weigh(1);
            EXPECT_EQ(state.radius, e.radius) << "call " << call;
            for (std::int32_t n = 1; n <= ng; ++n)
                for (std::int32_t j = 1; j <= 8; ++j)
                    for (std::int32_t i = 1; i <= 6; ++i)
                        ASSERT_TRUE(same_bits(state.W(i, j, n), dense.W(i, j, n)))
                            << "call " << call << ", W(" << i << ", " << j << ", " << n << ")";
        }
    }
}

// The gauges keep their places through an event, so the pass over every pair of gauges runs
// at its first call only. A nearest distance planted between calls shows whether it ran again.
TEST_F(Weights, NearestDistancesAreWorkedOutOncePerPlaces) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    set_grid(2, 3, 3);
    set_gauges(
        {{1.0f, 1.0f, {1.0f, -1.0f}}, {2.0f, 1.0f, {1.0f, 1.0f}}, {nan, 2.0f, {1.0f, 1.0f}}});
    std::int32_t ng = 3;
    const auto weigh_gauges = [&](std::int32_t NH) {
        interp::WEIGHT(io, at, state, NH, ng, at.xcount, at.ycount, 0.0f);
    };
    weigh_gauges(1);
    // Gauge 2 lies one cell east of gauge 1; gauge 3 has no place.
    EXPECT_EQ(state.NEAREST_DISTANCE(1), 1.0f);
    EXPECT_EQ(state.NEAREST_DISTANCE(3), interp::kNoNeighbour);
    const auto plant = [&] {
        state.NEAREST_DISTANCE(1) = 50.0f;
        state.NEAREST_DISTANCE(2) = 50.0f;
    };
    plant();
    // The same places, NaN included, count as unchanged: the planted 50 survives.
    weigh_gauges(2); // the same places, one that is not a number among them
    EXPECT_EQ(state.radius, interp::kNoNeighbour);
    EXPECT_EQ(state.NEAREST_DISTANCE(1), 50.0f);

    // The least step up from 2.0 is enough to count as a move.
    const float moved = std::nextafter(2.0f, 3.0f);
    struct Change {
        const char* what;
        std::function<void()> apply;
        float nearest_1, nearest_2;
    };
    const Change changes[] = {
        {"a gauge moved by the least step", [&] { at.XSTA(2) = moved; }, moved - 1.0f,
         moved - 1.0f},
        {"the place that was not a number given", [&] { at.XSTA(3) = 1.0f; }, 1.0f, moved - 1.0f},
        {"one gauge fewer", [&] { ng = 2; }, moved - 1.0f, moved - 1.0f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        plant();
        c.apply();
        weigh_gauges(2);
        EXPECT_EQ(state.NEAREST_DISTANCE(1), c.nearest_1);
        EXPECT_EQ(state.NEAREST_DISTANCE(2), c.nearest_2);
    }
}

TEST_F(Weights, ArraysTooSmallForTheCallStopTheRun) {
    struct Case {
        const char* what;
        std::int32_t w_rows, w_cols, w_gauges, p_rows; // 0 rows: W is never readied
        bool weigh_first;
        const char* stop;
    };
    // Each stop gives the sizes W or P has and the sizes the call needs. A W that was never
    // readied reports 0 x 0 x 0.
    const Case cases[] = {
        {"w narrower", 3, 4, 2, 3, true,
         "Error in weight: w is 3 x 4 x 2, the call needs 3 x 5 x 2"},
        {"w never readied", 0, 0, 0, 3, true,
         "Error in weight: w is 0 x 0 x 0, the call needs 3 x 5 x 2"},
        {"p shorter", 3, 5, 2, 2, false, "Error in distr: p is 2 x 5, the call needs 3 x 5"},
        {"w for fewer gauges", 3, 5, 1, 3, false,
         "Error in distr: w is 3 x 5 x 1, the call needs 3 x 5 x 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at = toolkit::AreaTalveros{};
        state = interp::WeightState{};
        set_grid(3, 5, 2);
        set_gauges({{1.0f, 1.0f, {1.0f}}, {2.0f, 2.0f, {1.0f}}});
        // The stored weights are emptied, so only the case's own allocation counts.
        state.W = interp::CompactWeights{};
        if (c.w_rows > 0) {
            ASSERT_TRUE(interp::allocate_weights(state, c.w_rows, c.w_cols, c.w_gauges));
        }
        at.P.allocate(c.p_rows, 5);
        EXPECT_EQ(stop_text_of([&] {
                      if (c.weigh_first)
                          weigh(1);
                      else
                          distribute(1);
                  }),
                  c.stop);
    }
}

TEST_F(Weights, WorkArraysThatCannotBeHadStopTheRun) {
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    set_gauges({{1.0f, 1.0f, {1.0f}}, {2.0f, 2.0f, {1.0f}}});
    // Readying W at these sizes succeeds. The failure comes with the weight check's work array.
    ASSERT_TRUE(interp::allocate_weights(state, huge, huge, 2));
    EXPECT_EQ(stop_text_of([&] { interp::WEIGHT(io, at, state, 1, 2, huge, huge, 0.0f); }),
              "**Allocation failed for weight_check()");
    // Nothing was read: the line after the stop text names only what was asked.
    EXPECT_EQ(take_console(), free_form("Allocating with ", 2, " stations") +
                                  "**Allocation failed for weight_check()\n"
                                  "The failed allocation asked for 2147483647 x 2147483647 "
                                  "values of 4 bytes (18446744056529682436 bytes)\n");

    // A later event with more gauges on a grid that cannot be had.
    state = interp::WeightState{};
    // A small grid first, so that the next call meets existing weights with fewer gauges.
    set_grid(2, 2, 2);
    weigh(1);
    set_gauges({{1.0f, 1.0f, {1.0f}}, {2.0f, 2.0f, {1.0f}}, {1.0f, 2.0f, {1.0f}}});
    // Three gauges on the huge grid must re-allocate the weights, and that failure stops the run.
    EXPECT_EQ(stop_text_of([&] { interp::WEIGHT(io, at, state, 1, 3, huge, huge, 0.0f); }),
              "Error with re-allocation in weight @ 63");
}

} // namespace
