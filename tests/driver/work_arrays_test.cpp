/*
 * Tests driver::event_work_arrays, which sizes an event's work arrays from the gauge count NG, the
 * hour count NHG and the grid counts, and reports what it allocates on the console. WorkArraysRun
 * makes the first event's call in its constructor. next_event clears the console and calls again
 * with new counts, so each later check sees only that call's text. The cases show that a later
 * event reallocates only when its gauges or hours exceed ng_alloc or nhg_alloc. The grid extents
 * and PTOTAL's contents stay the same from event to event.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "driver/driver_test_support.h"
#include "driver/stages.h"

namespace {

using driver_testing::StageRun;

// A run whose first event has 3 gauges and 48 hours on a 4 x 5 precipitation grid.
struct WorkArraysRun : StageRun {
    WorkArraysRun() {
        // The chained assignments give the description and the grid attributes the same counts, so
        // the grids are 4 x 5 whichever pair event_work_arrays uses; GridsCoverTheWatershedGridToo
        // sets the two pairs apart.
        d.IYR = at.ycount = 4;
        d.IXR = at.xcount = 5;
        d.NG = 3;
        d.NHG = 48;
        driver::event_work_arrays(io, at, d);
    }

    // The console of the next event with the given counts.
    std::string next_event(std::int32_t ng, std::int32_t nhg) {
        // Emptying the stream makes the returned text hold only this call's output, not the first
        // event's allocation report.
        console.str("");
        d.NG = ng;
        d.NHG = nhg;
        driver::event_work_arrays(io, at, d);
        return console.str();
    }
};

TEST(EventWorkArrays, FirstEventAllocatesEveryArrayAndZeroesP) {
    WorkArraysRun run;
    EXPECT_EQ(run.console.str(), " allocations for\n"
                                 " 3 stations\n"
                                 " 48 no of hours of data\n"
                                 " 4 rows\n"
                                 " 5 columns\n"
                                 " Finished allocations\n");
    // Every one of these grids must span the 4 rows and 5 columns.
    for (const rt::Array2<float>* grid :
         {&run.at.P, &run.at.PSUM, &run.d.PTOTAL, &run.at.PMIN, &run.d.UNUSED, &run.at.OUTARRAY}) {
        EXPECT_EQ(grid->extent(1), 4u);
        EXPECT_EQ(grid->extent(2), 5u);
    }
    EXPECT_EQ(run.d.OUTARRAY6.extent(3), 4u);
    // Both OUTARRAY6 and P must start with every element zero.
    for (float v : run.d.OUTARRAY6)
        EXPECT_EQ(v, 0.0f);
    for (float v : run.at.P)
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(run.d.DATAFLAG.size(), 3u);
    // The weights cover rows, columns and gauges: 4, 5 and 3 here.
    EXPECT_EQ(run.d.weights.W.rows(), 4);
    EXPECT_EQ(run.d.weights.W.cols(), 5);
    EXPECT_EQ(run.d.weights.W.gauges(), 3);
    // These recorded counts are what later events are compared against to decide whether to
    // reallocate.
    EXPECT_EQ(run.d.ng_alloc, 3);
    EXPECT_EQ(run.d.nhg_alloc, 48);
}

// An old-format description may give a smaller precipitation grid than the watershed's: the
// grids still cover the watershed grid that the data steps loop over.
TEST(EventWorkArrays, GridsCoverTheWatershedGridToo) {
    // The description gives 3 rows and 7 columns, the attributes 6 rows and 2 columns. The grids
    // come out 6 x 7, the larger of each pair, while the console reports the description's 3 and
    // 7.
    StageRun run;
    run.d.IYR = 3;
    run.at.ycount = 6;
    run.d.IXR = 7;
    run.at.xcount = 2;
    run.d.NG = 1;
    driver::event_work_arrays(run.io, run.at, run.d);
    EXPECT_EQ(run.at.P.extent(1), 6u);
    EXPECT_EQ(run.at.P.extent(2), 7u);
    EXPECT_EQ(run.at.OUTARRAY.extent(1), 6u);
    EXPECT_EQ(run.d.weights.W.rows(), 6);
    EXPECT_EQ(run.d.weights.W.cols(), 7);
    EXPECT_NE(run.console.str().find(" 3 rows\n 7 columns\n"), std::string::npos);
}

// One later event: its counts, whether the reallocation lines must appear, and the expected
// allocated counts and gauge extent afterwards.
struct LaterEvent {
    const char* name;
    std::int32_t ng, nhg;
    bool reallocated;
    std::int32_t ng_alloc, nhg_alloc, weight_gauges;
};

void PrintTo(const LaterEvent& c, std::ostream* os) {
    *os << c.name;
}

class EventWorkArraysLater : public testing::TestWithParam<LaterEvent> {};

TEST_P(EventWorkArraysLater, ReallocatesOnlyForMoreGaugesOrHours) {
    const LaterEvent& c = GetParam();
    WorkArraysRun run;
    // A value written after the first event must still be there after the second call, whether or
    // not it reallocates.
    run.d.PTOTAL(2, 3) = 7.5f;
    const std::string console = run.next_event(c.ng, c.nhg);
    // When present, the reallocation header names the new event's counts, not the allocated
    // maxima.
    const std::string realloc = " reallocations for\n " + std::to_string(c.ng) + " stations\n " +
                                std::to_string(c.nhg) + " no of hours of data\n";
    EXPECT_EQ(console, (c.reallocated ? realloc : "") + " Finished allocations\n");
    EXPECT_EQ(run.d.ng_alloc, c.ng_alloc);
    EXPECT_EQ(run.d.nhg_alloc, c.nhg_alloc);
    EXPECT_EQ(run.d.weights.W.gauges(), c.weight_gauges);
    EXPECT_EQ(run.d.DATAFLAG.size(), static_cast<std::size_t>(c.weight_gauges));
    EXPECT_EQ(run.d.PTOTAL(2, 3), 7.5f); // the run total survives every event
    EXPECT_EQ(run.at.P.extent(1), 4u);
}

// FewerHours and FewerGauges keep 48 and 3. A rise in either count reallocates, and both recorded
// counts then take the new event's values: 5 and 24 after 3 and 48.
INSTANTIATE_TEST_SUITE_P(
    Counts, EventWorkArraysLater,
    testing::Values(LaterEvent{"SameCounts", 3, 48, false, 3, 48, 3},
                    LaterEvent{"FewerHours", 3, 24, false, 3, 48, 3},
                    LaterEvent{"OneGaugeMore", 4, 48, true, 4, 48, 4},
                    LaterEvent{"MoreHoursSameGauges", 3, 72, true, 3, 72, 3},
                    // More gauges with fewer hours: the hours allocated for go down.
                    LaterEvent{"MoreGaugesFewerHours", 5, 24, true, 5, 24, 5},
                    LaterEvent{"FewerGauges", 2, 48, false, 3, 48, 3}),
    [](const testing::TestParamInfo<LaterEvent>& info) { return std::string(info.param.name); });

// After growing to 6 gauges, an event with 4 needs no reallocation because 4 is at most 6, and
// DATAFLAG keeps its 6 entries.
TEST(EventWorkArrays, FewerGaugesAfterAReallocationKeepTheLargerArrays) {
    WorkArraysRun run;
    run.next_event(6, 48);
    EXPECT_EQ(run.next_event(4, 48), " Finished allocations\n");
    EXPECT_EQ(run.d.ng_alloc, 6);
    EXPECT_EQ(run.d.DATAFLAG.size(), 6u);
}

} // namespace
