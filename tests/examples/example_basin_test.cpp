// The example basin of examples/basin: the committed folder is exactly what the generator
// writes, its event files chain three events whose station tables show what the example is
// for, and its watershed file is one irregular basin that drains to a single outlet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/event_test_support.h"
#include "examples/example_support.h"
#include "gauges/gauge_state.h"
#include "gauges/station_table.h"
#include "interp/grid_description.h"
#include "params/par_reader.h"
#include "rt/text.h"
#include "shed/read_shed_ef.h"
#include "shed/shed_test_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using examples_testing::copy_example_here;
using examples_testing::kExample;
using examples_testing::station_values;

// Collects paths relative to root so two trees can be compared directly. Only regular files count,
// so empty folders make no difference.
std::vector<fs::path> files_below(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), root));
    // The sort makes the list independent of directory iteration order.
    std::sort(files.begin(), files.end());
    return files;
}

// "" when the two texts are equal, else their first differing line.
std::string first_difference(const std::string& a, const std::string& b) {
    // Lines are compared one at a time so a mismatch is reported by its 1-based line number.
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool more_a = static_cast<bool>(std::getline(sa, la));
        const bool more_b = static_cast<bool>(std::getline(sb, lb));
        // Both texts are used up with every line equal. They can still differ by a final newline,
        // as "a\n" against "a", which getline does not show; that is reported as "line ends".
        if (!more_a && !more_b)
            return a == b ? "" : "line ends";
        // The texts also differ here when one has more lines than the other.
        if (more_a != more_b || la != lb)
            return "line " + std::to_string(line) + ": \"" + la + "\" against \"" + lb + "\"";
    }
}

TEST(ExampleBasin, IsWhatTheGeneratorWrites) {
    testing_support::TempDir dir;
    // The generator's path is quoted so it stays one argument. Any nonzero exit stops the test
    // before the comparison.
    const std::string command = std::string("\"") + PLUVEX_MAKE_BASIN + "\" example generated";
    ASSERT_EQ(std::system(command.c_str()), 0);

    // The file lists must match first, then every file's text, each mismatch naming its first
    // differing line.
    const std::vector<fs::path> files = files_below(kExample);
    ASSERT_EQ(files_below("generated"), files);
    for (const fs::path& f : files)
        EXPECT_EQ(first_difference(testing_support::read_file(kExample / f),
                                   testing_support::read_file("generated" / f)),
                  "")
            << f << " (committed against generated)";
}

TEST(ExampleBasin, EventFilesChainThreeEventsWithTheirStationTables) {
    config_testing::EventRun run;
    copy_example_here();

    struct Event {
        int year, month, day, hour, hours;
        std::string date;
    };
    const Event events[] = {{2023, 6, 12, 0, 48, "20230612"},
                            {2023, 7, 4, 12, 36, "20230704"},
                            {2023, 8, 22, 0, 72, "20230822"}};
    // Accumulated over all three events: at least one event must have a gauge that never reports.
    bool some_gauge_silent_all_event = false;
    for (int id = 1; id <= 3; ++id) {
        const Event& e = events[id - 1];
        SCOPED_TRACE(e.date);
        // Only event 1 comes from the main event file, which also names the other two. Those are
        // read by those names with their event index.
        if (id == 1) {
            run.read("event/event.evt");
            ASSERT_EQ(run.at.ni, 3);
            EXPECT_EQ(run.at.EVENT_FLN(2), rt::fixed("event\\20230704.evt", 256));
            EXPECT_EQ(run.at.EVENT_FLN(3), rt::fixed("event\\20230822.evt", 256));
        } else {
            run.read(run.at.EVENT_FLN(id), id);
        }
        EXPECT_EQ(run.at.year1, e.year);
        EXPECT_EQ(run.at.mo1, e.month);
        EXPECT_EQ(run.at.day1, e.day);
        EXPECT_EQ(run.at.hour1, e.hour);
        EXPECT_EQ(run.nhr, e.hours);
        EXPECT_EQ(run.conv, 1.0f);
        EXPECT_EQ(run.at.smrflg, "y");
        EXPECT_EQ(run.at.disaggregate, 2.0f);
        EXPECT_EQ(run.at.FLN(1), rt::fixed("basin\\example_shd.r2c", 256));
        EXPECT_EQ(run.at.FLN(2), rt::fixed("basin\\example_par.csv", 256));
        EXPECT_EQ(run.at.FLTYPE(2), "csv");
        EXPECT_EQ(run.at.FLN(3), rt::fixed("radcl\\example.pdl", 256));
        EXPECT_EQ(run.at.FLN(5), rt::fixed("raing\\" + e.date + "_rag.tb0", 256));
        EXPECT_EQ(run.at.FLTYPE(5), "tb0");
        EXPECT_EQ(run.at.FLN(10), rt::fixed("radcl\\" + e.date + "_met.r2c", 256));

        // One line per hour of the event, one value per gauge, none spurious.
        const std::vector<std::vector<double>> hours = station_values(run.at.FLN(5));
        // station_values gives one vector per hour, each holding one value per gauge.
        ASSERT_EQ(static_cast<int>(hours.size()), e.hours);
        const std::size_t gauges = hours.front().size();
        EXPECT_TRUE(gauges >= 6 && gauges <= 8) << gauges;
        std::set<std::vector<bool>> reporting_sets;
        std::vector<bool> ever_reports(gauges, false);
        bool wet_before = false, dry_after_wet = false, wet_after_dry = false;
        for (const std::vector<double>& values : hours) {
            ASSERT_EQ(values.size(), gauges);
            std::vector<bool> reporting(gauges);
            bool wet = false;
            for (std::size_t g = 0; g < gauges; ++g) {
                EXPECT_LT(values[g], 100.0);
                // A negative value counts as not reporting; zero is a reporting, dry gauge.
                reporting[g] = values[g] >= 0.0;
                ever_reports[g] = ever_reports[g] || reporting[g];
                wet = wet || values[g] > 0.0;
            }
            reporting_sets.insert(reporting);
            // The order of these updates matters: each uses only earlier hours' flags. For hours
            // wet, dry, wet, hour 1 sets wet_before, hour 2 sets dry_after_wet and hour 3 sets
            // wet_after_dry.
            wet_after_dry = wet_after_dry || (wet && dry_after_wet);
            dry_after_wet = dry_after_wet || (!wet && wet_before);
            wet_before = wet_before || wet;
        }
        // A single reporting set over every hour would mean no outage.
        EXPECT_GE(reporting_sets.size(), 2u) << "an outage changes the reporting gauges";
        EXPECT_TRUE(wet_after_dry) << "rain, dry hours, rain again";
        some_gauge_silent_all_event =
            some_gauge_silent_all_event ||
            std::count(ever_reports.begin(), ever_reports.end(), false) > 0;
    }
    EXPECT_TRUE(some_gauge_silent_all_event);
    EXPECT_EQ(run.warnings_log(), "") << "no rule of the event files draws a warning";
}

// The readers of every input file take the example's files as they stand: no warning, no
// pause, no stop, and the values the run relies on.
TEST(ExampleBasin, EveryInputReaderTakesItsFilesWithoutAWarning) {
    config_testing::EventRun run;
    copy_example_here();
    // The remaining readers all work on the same attributes the event files filled.
    toolkit::AreaTalveros& at = run.at;

    run.read("event/event.evt");
    shed::ShedEfState shed_state;
    // The watershed supplies classcount, which the allocations below depend on.
    shed::READ_SHED_EF(run.io, at, shed_state, 31, 1);

    // What the driver does before the parameter file.
    ASSERT_TRUE(at.IDUMP.allocate(at.classcount));
    ASSERT_TRUE(at.NSDC.allocate(at.classcount));
    ASSERT_TRUE(at.SNOCAP.allocate(at.classcount));
    at.rlapse = 0.0f;
    at.radinfl = 1000000.0f;
    at.smoothdist = 0.0f;
    params::READ_PAR_PARSER(run.io, at, 32, 2);
    EXPECT_EQ(at.iopt, 0);
    EXPECT_EQ(at.ddsflg, 0);
    EXPECT_EQ(at.rlapse, 0.0005f);
    EXPECT_EQ(at.radinfl, 7.0f);
    EXPECT_EQ(at.smoothdist, 0.3f);
    EXPECT_LE(at.radinfllow, at.radinfl);
    EXPECT_GE(at.radinflhgh, at.radinfl);
    EXPECT_LE(at.smoothdislow, at.smoothdist);
    EXPECT_GE(at.smoothdishgh, at.smoothdist);
    EXPECT_EQ(at.a12, 2.0f);

    // INPGRD returns the precipitation grid's counts through ixr and iyr, as well as in the
    // attributes.
    std::int32_t ixr = 0, iyr = 0, mode = 2;
    interp::INPGRD(run.io, at, ixr, iyr, mode);
    EXPECT_EQ(ixr, 12);
    EXPECT_EQ(iyr, 15);
    EXPECT_EQ(at.xcount, 12);
    EXPECT_EQ(at.ycount, 15);
    EXPECT_EQ(at.xorigin, 500000.0f);
    EXPECT_EQ(at.yorigin, 4800000.0f);
    EXPECT_EQ(at.zone1, 17);

    // One table state serves all three events, as across a run.
    gauges::StationTableState tables;
    const int hours[] = {48, 36, 72};
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        if (id > 1)
            run.read(at.EVENT_FLN(id), id);
        std::int32_t nhours = 0, ng = 0;
        float conv = 0.0f;
        // Each event's gauge table must give its own hours, seven gauges and a one-hour step.
        gauges::READ_RAG_EF(run.io, at, tables, 35, 5, nhours, conv, ng);
        EXPECT_EQ(nhours, hours[id - 1]);
        EXPECT_EQ(ng, 7);
        EXPECT_EQ(at.deltat, 1);
        for (int g = 1; g <= ng; ++g)
            EXPECT_GT(at.STA_ELV(g), 0.0f) << "elevations for the sea-level reduction";
    }

    const std::string console = run.console.str();
    // Any one of these strings on the console means a reader warned, paused or failed.
    for (const char* alarm :
         {"WARNING", "Warning", "ERROR", "error in", "hit enter", "Hit enter", "paused"})
        EXPECT_EQ(console.find(alarm), std::string::npos) << alarm << " in:\n" << console;
    EXPECT_EQ(run.warnings_log(), "");
}

// Reads a generated watershed into file slot 1 and checks what both generated basins share:
// 1000-unit cells, UTM, five classes and two river classes.
struct GeneratedWatershed : shed_testing::ShedFixture {
    shed::ShedEfState state;

    void read(const std::string& name) {
        set_fln(1, name);
        shed::READ_SHED_EF(io, at, state, 31, 1);
        EXPECT_EQ(at.xdelta, 1000.0f);
        EXPECT_EQ(at.ydelta, 1000.0f);
        EXPECT_EQ(at.al, 1000.0f);
        EXPECT_EQ(at.COORDSYS1, "UTM       ");
        EXPECT_EQ(at.classcount, 5);
        EXPECT_EQ(at.nrvr, 2);
    }
    void expect_one_basin_draining_to_one_outlet();
};

TEST_F(GeneratedWatershed, ExampleIsOneIrregularBasinDrainingToOneOutlet) {
    copy_example_here();
    read("basin\\example_shd.r2c");
    EXPECT_EQ(at.xcount, 12);
    EXPECT_EQ(at.ycount, 15);
    EXPECT_EQ(at.xorigin, 500000.0f);
    EXPECT_EQ(at.yorigin, 4800000.0f);
    expect_one_basin_draining_to_one_outlet();
}

// The benchmarks' large basin, at a size that suits a unit test.
TEST_F(GeneratedWatershed, LargeBasinIsOneBasinDrainingToOneOutlet) {
    const std::string command = std::string("\"") + PLUVEX_MAKE_BASIN + "\" large . 60 50 12 10";
    ASSERT_EQ(std::system(command.c_str()), 0);
    read("basin\\large_shd.r2c");
    EXPECT_EQ(at.xcount, 60);
    EXPECT_EQ(at.ycount, 50);
    // Integer arithmetic: 58 * 48 * 6 / 10 = 1670 basin cells.
    EXPECT_EQ(at.naa, 58 * 48 * 6 / 10);
    expect_one_basin_draining_to_one_outlet();

    // The generator also writes a gauge table of 10 hours and 12 gauges.
    const std::vector<std::vector<double>> hours = station_values("raing\\20230612_rag.tb0");
    ASSERT_EQ(hours.size(), 10u);
    for (const std::vector<double>& values : hours) {
        ASSERT_EQ(values.size(), 12u);
        EXPECT_EQ(values.back(), -1.0) << "the last gauge is silent all event";
    }
}

void GeneratedWatershed::expect_one_basin_draining_to_one_outlet() {
    // The receiving cell is numbered na, one past the last basin cell naa.
    ASSERT_EQ(at.na, at.naa + 1) << "one receiving cell below the outlet";

    // Every cell on exactly one square, the basin proper ragged inside its bounding box.
    std::vector<int> squares_of(static_cast<std::size_t>(at.na) + 1, 0);
    // The bounds start inverted so the first basin cell sets them.
    int rows_min = at.ycount, rows_max = 1, cols_min = at.xcount, cols_max = 1;
    for (int i = 1; i <= at.ycount; ++i)
        for (int j = 1; j <= at.xcount; ++j) {
            const int n = at.S(i, j);
            ASSERT_GE(n, 0);
            ASSERT_LE(n, at.na);
            // A square holding 0 lies outside the watershed.
            if (n == 0)
                continue;
            ++squares_of[n];
            EXPECT_EQ(at.YYY(n), i);
            EXPECT_EQ(at.XXX(n), j);
            // Only basin cells shape the bounding box, not the receiving cell.
            if (n <= at.naa) {
                rows_min = std::min(rows_min, i), rows_max = std::max(rows_max, i);
                cols_min = std::min(cols_min, j), cols_max = std::max(cols_max, j);
            }
        }
    for (int n = 1; n <= at.na; ++n)
        EXPECT_EQ(squares_of[n], 1) << n;
    // Fewer cells than the box holds proves the basin is not a full rectangle.
    EXPECT_LT(at.naa, (rows_max - rows_min + 1) * (cols_max - cols_min + 1));

    // Each cell drains to a neighbouring, lower cell with a higher number, so every path ends
    // in the receiving cell, and only the outlet drains straight into it.
    int outlets = 0;
    std::set<int> river_classes;
    for (int n = 1; n <= at.naa; ++n) {
        SCOPED_TRACE(n);
        const int next = at.NEXT(n);
        // Because numbers rise downstream, following NEXT from any cell must reach na within na -
        // n steps, so no path can loop.
        ASSERT_GT(next, n);
        ASSERT_LE(next, at.na);
        outlets += next == at.na;
        EXPECT_LE(std::abs(at.YYY(next) - at.YYY(n)), 1);
        EXPECT_LE(std::abs(at.XXX(next) - at.XXX(n)), 1);
        EXPECT_LT(at.ELEV(next), at.ELEV(n));
        EXPECT_GT(at.SLOPE(n), 0.0f);
        EXPECT_GT(at.DA(next), at.DA(n));
        river_classes.insert(at.IBN(n));
        float sum = 0.0f;
        for (int c = 1; c <= at.classcount; ++c) {
            EXPECT_GE(at.ACLASS(n, c), 0.0f);
            sum += at.ACLASS(n, c);
        }
        EXPECT_NEAR(sum, 1.0f, 1.0e-6f);
    }
    EXPECT_EQ(outlets, 1);
    // The receiving cell drains nowhere.
    EXPECT_EQ(at.NEXT(at.na), 0);
    // Both river classes must occur, and no others.
    EXPECT_EQ(river_classes, (std::set<int>{1, 2}));
}

} // namespace
