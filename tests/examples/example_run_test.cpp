// The built program run on a copy of the example basin with no keyboard: it ends normally with
// every output, and what its files show agrees within the rounding of their formats: the frames
// of an event add up to its summary, the events to the run total, the events' steps to the
// climatology, and each frame is the weighting and the elevation adjustment of its step's gauges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "examples/example_support.h"
#include "shed/read_shed_ef.h"
#include "shed/shed_test_support.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using examples_testing::station_values;

struct Event {
    int year, month, day, hour, steps;
    std::string date;
    std::string table() const { return "run/raing/" + date + "_rag.tb0"; }
    std::string frames() const { return "run/radcl/" + date + "_met.r2c"; }
};

// The example's events, all of hourly steps, none of which is split.
const std::vector<Event> kEvents = {{2023, 6, 12, 0, 48, "20230612"},
                                    {2023, 7, 4, 12, 36, "20230704"},
                                    {2023, 8, 22, 0, 72, "20230822"}};
// The example's grid and parameter file: origin and cell side in metres, the lapse rate per
// metre, the radius of influence and the smoothing distance in cells (km on cells of 1 km).
constexpr float kXOrigin = 500000.0f, kYOrigin = 4800000.0f, kCellSide = 1000.0f;
constexpr float kLapse = 0.0005f;
constexpr float kRadius = 7.0f, kSmoothing = 0.3f;

// A grid as a file shows it, cell (i, j) at (i - 1) * cols + j - 1, row 1 the southern one.
using Grid = std::vector<double>;

struct Frame {
    int year = 0, month = 0, day = 0, hour = 0;
    Grid values;
};

// Reads `rows` lines of `cols` values; `north_first` for the information log's blocks.
Grid read_grid(std::istream& in, int rows, int cols, bool north_first) {
    Grid grid(static_cast<std::size_t>(rows * cols), 0.0);
    for (int r = 0; r < rows; ++r) {
        const int i = north_first ? rows - r : r + 1;
        for (int j = 1; j <= cols; ++j)
            in >> grid[static_cast<std::size_t>((i - 1) * cols + j - 1)];
    }
    return grid;
}

std::string after_header(const std::string& text) {
    const std::size_t end = text.find(":endHeader");
    return end == std::string::npos ? std::string() : text.substr(text.find('\n', end) + 1);
}

std::vector<Frame> r2c_frames(const std::string& text, int rows, int cols) {
    std::istringstream in(after_header(text));
    std::vector<Frame> frames;
    std::string word;
    while (in >> word) {
        if (word != ":Frame")
            continue;
        Frame f;
        int number = 0;
        char c = 0;
        in >> number >> number >> c >> f.year >> c >> f.month >> c >> f.day >> f.hour;
        in.ignore(1000, '\n');
        f.values = read_grid(in, rows, cols, false);
        frames.push_back(f);
    }
    return frames;
}

// The "Summary of rainfall" blocks of the information log, one per event.
std::vector<Grid> event_summaries(const std::string& info, int rows, int cols) {
    const std::string heading = "Summary of rainfall:";
    std::vector<Grid> sums;
    for (std::size_t at = info.find(heading); at != std::string::npos;
         at = info.find(heading, at + 1)) {
        std::istringstream in(info.substr(at + heading.size()));
        sums.push_back(read_grid(in, rows, cols, true));
    }
    return sums;
}

// The event step (1 for the first) that a frame belongs to: a frame carries the clock time of its
// step's first hour.
int step_of(const Frame& f, const Event& e) {
    using namespace std::chrono;
    const sys_days start = year{e.year} / e.month / e.day;
    const sys_days date = year{f.year} / f.month / f.day;
    return static_cast<int>((date - start).count()) * 24 + f.hour - e.hour + 1;
}

// The stamp of a frame `elapsed` hours after the event's start, as the r2c frame line writes it.
std::string stamp_after(const Event& e, int elapsed) {
    using namespace std::chrono;
    const sys_time<hours> time = sys_days{year{e.year} / e.month / e.day} + hours{e.hour + elapsed};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u %02d:00:00.000", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>((time - day).count()));
    return text;
}

// The stamps of a file's frames, in file order.
std::vector<std::string> frame_stamps(const std::string& text) {
    std::vector<std::string> stamps;
    std::istringstream in(after_header(text));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(":Frame", 0) == 0) {
            const std::size_t open = line.find('"');
            stamps.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
        }
    return stamps;
}

// One row of a station table's column metadata (":ColumnLocationX", ":Elevation", ...).
std::vector<float> column_row(const std::string& table, const std::string& wanted) {
    std::istringstream in(testing_support::read_file(table));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream items(line);
        std::string keyword;
        if (items >> keyword && keyword == wanted) {
            std::vector<float> row;
            for (float v; items >> v;)
                row.push_back(v);
            return row;
        }
    }
    return {};
}

// The example's gauges in grid units (0 at the grid's west and south edges, one unit a cell)
// with their elevations, as the station tables give them.
struct GaugeSites {
    std::vector<float> x, y, elevation;
    explicit GaugeSites(const std::string& table)
        : x(column_row(table, ":ColumnLocationX")), y(column_row(table, ":ColumnLocationY")),
          elevation(column_row(table, ":Elevation")) {
        for (float& v : x)
            v = (v - kXOrigin) / kCellSide;
        for (float& v : y)
            v = (v - kYOrigin) / kCellSide;
    }
    std::size_t count() const { return x.size(); }
};

// The square of row i, column j as a step's reporting gauges make it, worked out here on its own:
// the square stands for the point (j, i); a gauge counts for it when its distance plus the
// smoothing lies within the radius (raised to every gauge's nearest-neighbour distance + 2) + 2
// cells; gauges within 0.99 cells share the square alone, otherwise every gauge that counts gets
// an equal share. Gauges give their sea-level values, and the square's elevation raises the sum.
struct SquareShare {
    float sea_level = 0.0f; // the shared sea-level value, 0 when no gauge counts
    int counted = 0;        // reporting gauges that count for the square
    int near = 0;           // of these, the gauges within 0.99 cells
};

float effective_radius(const GaugeSites& g) {
    float radius = kRadius;
    for (std::size_t n = 0; n < g.count(); ++n) {
        float nearest = 1.0e32f;
        for (std::size_t m = 0; m < g.count(); ++m)
            if (m != n)
                nearest = std::min(nearest, std::hypot(g.x[n] - g.x[m], g.y[n] - g.y[m]));
        radius = std::max(radius, nearest + 2.0f);
    }
    return radius;
}

// An event's station table as the weighting needs it: the hourly values, the gauges and the
// radius they make.
struct EventInput {
    std::vector<std::vector<double>> hours;
    GaugeSites gauges;
    float radius;
    explicit EventInput(const Event& e)
        : hours(station_values(e.table())), gauges(e.table()), radius(effective_radius(gauges)) {}
};

SquareShare share_of_square(const GaugeSites& g, const std::vector<double>& values, float radius,
                            int i, int j) {
    float near_sum = 0.0f, far_sum = 0.0f;
    SquareShare s;
    for (std::size_t n = 0; n < g.count(); ++n) {
        if (values[n] < 0.0)
            continue;
        const float sea_level = static_cast<float>(values[n]) / (g.elevation[n] * kLapse + 1.0f);
        const float xa = g.x[n] - static_cast<float>(j), yb = g.y[n] - static_cast<float>(i);
        const float distance = std::sqrt(xa * xa + yb * yb) + kSmoothing;
        if (distance > radius + 2.0f)
            continue;
        ++s.counted;
        if (distance <= 0.99f) {
            ++s.near;
            near_sum += sea_level;
        } else {
            far_sum += sea_level;
        }
    }
    if (s.near > 0)
        s.sea_level = near_sum / static_cast<float>(s.near);
    else if (s.counted > 0)
        s.sea_level = far_sum / static_cast<float>(s.counted);
    return s;
}

struct ExampleRun : shed_testing::ShedFixture {
    int status = -1;
    std::string console;
    int rows = 0, cols = 0;

    // Reads the example's watershed here and runs the program on a copy of the example in "run".
    ExampleRun() {
        examples_testing::copy_example_here();
        set_fln(1, "basin\\example_shd.r2c");
        shed::ShedEfState shed_state;
        shed::READ_SHED_EF(io, at, shed_state, 31, 1);
        rows = at.ycount;
        cols = at.xcount;

        fs::create_directory("run");
        examples_testing::copy_example_here("run");
        testing_support::ChildResult run = testing_support::run_child("run", PLUVEX_BINARY, {});
        status = run.status;
        console = std::move(run.console);
    }

    std::string file(const std::string& name) const {
        return testing_support::read_file(fs::path("run") / name);
    }

    // The frames of each event, in event order.
    std::vector<std::vector<Frame>> event_frames() const {
        std::vector<std::vector<Frame>> frames;
        for (const Event& e : kEvents)
            frames.push_back(r2c_frames(testing_support::read_file(e.frames()), rows, cols));
        return frames;
    }

    // Elevation of each square as the run uses it: the cell's, 0.0 outside the watershed.
    double elevation(int i, int j) const {
        const int n = at.S(i, j);
        return n > 0 ? at.ELEV(n) : 0.0;
    }
};

TEST_F(ExampleRun, EndsNormallyWithEveryOutputAndNoPause) {
    ASSERT_EQ(status, 0) << console;
    EXPECT_TRUE(console.ends_with(" Normal Ending\n")) << console;
    for (const char* alarm : {"WARNING", "Warning", "ERROR", "Hit enter", "hit enter", "paused"})
        EXPECT_EQ(console.find(alarm), std::string::npos) << alarm << " in:\n" << console;

    for (const char* output :
         {"radcl/20230612_met.r2c", "radcl/20230704_met.r2c", "radcl/20230822_met.r2c",
          "debug/pluvex_sum.r2c", "model/climate_pcp.r2c", "debug/pluvex_info.txt",
          "debug/pluvex_cumm.txt", "debug/pluvex_recl.txt", "debug/pluvex_flag.txt",
          "debug/pluvex_yrly.txt", "precip_sta.xyz", "met-stations_with_data.xyz", "fort.63",
          "fort.98"})
        EXPECT_NE(file(output), "") << output;

    const std::vector<std::vector<Frame>> frames = event_frames();
    for (std::size_t e = 0; e < kEvents.size(); ++e) {
        SCOPED_TRACE(kEvents[e].date);
        ASSERT_FALSE(frames[e].empty());
        EXPECT_EQ(step_of(frames[e].front(), kEvents[e]), 1) << "the first step is always written";
        for (std::size_t k = 1; k < frames[e].size(); ++k) {
            const int step = step_of(frames[e][k], kEvents[e]);
            EXPECT_GT(step, step_of(frames[e][k - 1], kEvents[e]));
            EXPECT_LE(step, kEvents[e].steps);
        }
    }
    EXPECT_EQ(r2c_frames(file("model/climate_pcp.r2c"), rows, cols).size(),
              static_cast<std::size_t>(kEvents.back().steps));
}

// Event 2 starts 2023-07-04 at 12:00: its first step and every wet one are written, each stamped
// with the clock time of its hour, in increasing order across midnight; its dry hours are not.
TEST_F(ExampleRun, EventTwoIsStampedWithTheClockTimeOfEachStep) {
    ASSERT_EQ(status, 0) << console;
    const Event& e = kEvents[1];
    const std::vector<std::vector<double>> hours = station_values(e.table());
    ASSERT_EQ(static_cast<int>(hours.size()), e.steps);
    std::vector<std::string> expected;
    for (int s = 0; s < e.steps; ++s) {
        const std::vector<double>& values = hours[static_cast<std::size_t>(s)];
        if (s == 0 || std::any_of(values.begin(), values.end(), [](double v) { return v > 0.0; }))
            expected.push_back(stamp_after(e, s));
    }
    const std::vector<std::string> stamps = frame_stamps(file("radcl/20230704_met.r2c"));
    EXPECT_EQ(stamps, expected);
    ASSERT_FALSE(stamps.empty());
    EXPECT_EQ(stamps.front(), "2023/07/04 12:00:00.000");
    EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end())) << "fixed-width stamps sort by time";
    EXPECT_EQ(std::adjacent_find(stamps.begin(), stamps.end()), stamps.end());
    const auto midnight = std::find(stamps.begin(), stamps.end(), "2023/07/04 23:00:00.000");
    ASSERT_NE(midnight, stamps.end());
    ASSERT_NE(midnight + 1, stamps.end());
    EXPECT_EQ(*(midnight + 1), "2023/07/05 08:00:00.000") << "the night's hours are dry";
}

// No step of the example is split and no value reaches the frames' cap of 999.9, so an event's
// frames (F6.2) add up to its summary (F7.0), and the summaries to the run total (F10.0).
TEST_F(ExampleRun, FramesAddUpToTheEventSummaryAndEventsToTheRunTotal) {
    ASSERT_EQ(status, 0) << console;
    const std::vector<Grid> summaries = event_summaries(file("debug/pluvex_info.txt"), rows, cols);
    ASSERT_EQ(summaries.size(), kEvents.size());
    const std::vector<std::vector<Frame>> frames = event_frames();
    std::istringstream total_file(after_header(file("debug/pluvex_sum.r2c")));
    const Grid total = read_grid(total_file, rows, cols, false);

    Grid all_frames(total.size(), 0.0), all_summaries(total.size(), 0.0);
    std::size_t frame_count = 0;
    for (std::size_t e = 0; e < kEvents.size(); ++e) {
        SCOPED_TRACE(kEvents[e].date);
        Grid sum(total.size(), 0.0);
        for (const Frame& f : frames[e])
            for (std::size_t c = 0; c < sum.size(); ++c) {
                ASSERT_LT(f.values[c], 999.9);
                sum[c] += f.values[c];
            }
        const double rounding = 0.5 + 0.005 * static_cast<double>(frames[e].size());
        for (std::size_t c = 0; c < sum.size(); ++c) {
            EXPECT_NEAR(sum[c], summaries[e][c], rounding) << "cell " << c;
            all_frames[c] += sum[c];
            all_summaries[c] += summaries[e][c];
        }
        frame_count += frames[e].size();
    }
    for (std::size_t c = 0; c < total.size(); ++c) {
        EXPECT_NEAR(all_summaries[c], total[c], 0.5 + 0.5 * static_cast<double>(kEvents.size()))
            << "cell " << c;
        EXPECT_NEAR(all_frames[c], total[c], 0.5 + 0.005 * static_cast<double>(frame_count))
            << "cell " << c;
    }
}

// Climatology frame k times the number of events is the sum of the events' step-k frames; a
// step without a frame (dry, or beyond a shorter event) adds 0.
TEST_F(ExampleRun, ClimatologyFramesAreTheMeansOfTheEventsSteps) {
    ASSERT_EQ(status, 0) << console;
    const std::vector<Frame> climate = r2c_frames(file("model/climate_pcp.r2c"), rows, cols);
    ASSERT_EQ(climate.size(), static_cast<std::size_t>(kEvents.back().steps));
    const std::size_t cells = static_cast<std::size_t>(rows * cols);
    std::vector<Grid> step_sums(climate.size(), Grid(cells, 0.0));
    const std::vector<std::vector<Frame>> frames = event_frames();
    for (std::size_t e = 0; e < kEvents.size(); ++e)
        for (const Frame& f : frames[e])
            for (std::size_t c = 0; c < cells; ++c)
                step_sums[static_cast<std::size_t>(step_of(f, kEvents[e]) - 1)][c] += f.values[c];

    const double events = static_cast<double>(kEvents.size());
    for (std::size_t k = 0; k < climate.size(); ++k) {
        SCOPED_TRACE("climatology frame " + std::to_string(k + 1));
        EXPECT_EQ(step_of(climate[k], {2020, 1, 1, 0, 0, ""}), static_cast<int>(24 * (k + 1) + 1))
            << "dated 2020-01-01 plus k days";
        for (std::size_t c = 0; c < cells; ++c)
            EXPECT_NEAR(climate[k].values[c] * events, step_sums[k][c], 0.005 * 2 * events)
                << "cell " << c;
    }
}

// Each frame is its step's reporting gauges spread over the grid, square by square, and raised
// by the square's elevation inside the watershed (outside it the elevation is 0.0).
TEST_F(ExampleRun, EveryFrameIsTheWeightingOfItsStepsReportingGauges) {
    ASSERT_EQ(status, 0) << console;
    const std::vector<std::vector<Frame>> frames = event_frames();
    for (std::size_t e = 0; e < kEvents.size(); ++e) {
        SCOPED_TRACE(kEvents[e].date);
        const EventInput in(kEvents[e]);
        const auto& [hours, gauges, radius] = in;
        ASSERT_EQ(gauges.elevation.size(), gauges.count());
        for (const Frame& f : frames[e]) {
            const int step = step_of(f, kEvents[e]);
            SCOPED_TRACE("step " + std::to_string(step));
            const std::vector<double>& values = hours[static_cast<std::size_t>(step - 1)];
            ASSERT_EQ(values.size(), gauges.count());
            for (int i = 1; i <= rows; ++i)
                for (int j = 1; j <= cols; ++j) {
                    const float factor = static_cast<float>(elevation(i, j)) * kLapse + 1.0f;
                    const float expected =
                        share_of_square(gauges, values, radius, i, j).sea_level * factor;
                    EXPECT_NEAR(f.values[static_cast<std::size_t>((i - 1) * cols + j - 1)],
                                expected, 0.0051)
                        << "row " << i << " column " << j;
                }
        }
    }
}

// The example shows what the weighting does: each gauge stands near the point of its own square,
// which shows the gauge's own value whenever it reports; far gauges drop out of a square, and yet
// every square of the grid is reached whichever gauges are out, so no square of any event stays
// dry, and the totals differ across the grid by more than the elevations explain.
// Other tools (GIS, plotting) read the gauge lists by splitting their lines on blanks: four
// columns, the coordinates as the last event's table gives them and the gauge's number (each
// list holds the gauges that had data).
TEST_F(ExampleRun, GaugeListsSplitIntoTheirFourColumnsOnBlanks) {
    ASSERT_EQ(status, 0) << console;
    const std::string table = kEvents.back().table();
    const std::vector<float> x = column_row(table, ":ColumnLocationX");
    const std::vector<float> y = column_row(table, ":ColumnLocationY");
    struct List {
        const char* name;
        bool number_before_name;
    };
    for (const List& list :
         {List{"met-stations_with_data.xyz", false}, List{"precip_sta.xyz", true}}) {
        SCOPED_TRACE(list.name);
        std::istringstream lines(file(list.name));
        std::string line;
        std::size_t count = 0;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<std::string> w{std::istream_iterator<std::string>(words),
                                       std::istream_iterator<std::string>()};
            ASSERT_EQ(w.size(), 4u) << line;
            const std::string& number = w[list.number_before_name ? 2 : 3];
            const std::string& name = w[list.number_before_name ? 3 : 2];
            const std::size_t n = std::stoul(number);
            ASSERT_TRUE(n >= 1 && n <= x.size()) << line;
            EXPECT_EQ(std::stof(w[0]), x[n - 1]) << line;
            EXPECT_EQ(std::stof(w[1]), y[n - 1]) << line;
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(name[0]))) << line;
            ++count;
        }
        EXPECT_GT(count, 0u);
    }
}

TEST_F(ExampleRun, EachGaugeKeepsItsSquareAndEverySquareIsReached) {
    ASSERT_EQ(status, 0) << console;
    const std::vector<std::vector<Frame>> frames = event_frames();
    for (std::size_t e = 0; e < kEvents.size(); ++e) {
        SCOPED_TRACE(kEvents[e].date);
        const EventInput in(kEvents[e]);
        const auto& [hours, gauges, radius] = in;
        EXPECT_EQ(radius, kRadius) << "the gauges stand close enough for the radius as given";

        // Each gauge's square: the one whose point (j, i) lies nearest to it.
        std::vector<std::size_t> own_square(gauges.count());
        for (std::size_t n = 0; n < gauges.count(); ++n) {
            const int j = static_cast<int>(std::lround(gauges.x[n]));
            const int i = static_cast<int>(std::lround(gauges.y[n]));
            ASSERT_LE(std::hypot(gauges.x[n] - j, gauges.y[n] - i) + kSmoothing, 0.99f);
            own_square[n] = static_cast<std::size_t>((i - 1) * cols + j - 1);
            for (const Frame& f : frames[e]) {
                const double value = hours[static_cast<std::size_t>(step_of(f, kEvents[e]) - 1)][n];
                if (value < 0.0)
                    continue;
                EXPECT_NEAR(f.values[own_square[n]],
                            value / (gauges.elevation[n] * kLapse + 1.0) *
                                (elevation(i, j) * kLapse + 1.0),
                            0.0051)
                    << "gauge " << n + 1 << " at step " << step_of(f, kEvents[e]);
            }
        }

        bool some_gauge_dropped = false;
        for (std::size_t h = 0; h < hours.size(); ++h) {
            SCOPED_TRACE("hour " + std::to_string(h + 1));
            const int reporting = static_cast<int>(
                std::count_if(hours[h].begin(), hours[h].end(), [](double v) { return v >= 0.0; }));
            for (int i = 1; i <= rows; ++i)
                for (int j = 1; j <= cols; ++j) {
                    const SquareShare s = share_of_square(gauges, hours[h], radius, i, j);
                    ASSERT_GT(s.counted, 0) << "row " << i << " column " << j;
                    some_gauge_dropped = some_gauge_dropped || s.counted < reporting;
                }
        }
        EXPECT_TRUE(some_gauge_dropped);
    }

    const std::vector<Grid> summaries = event_summaries(file("debug/pluvex_info.txt"), rows, cols);
    ASSERT_EQ(summaries.size(), kEvents.size());
    for (std::size_t e = 0; e < kEvents.size(); ++e) {
        SCOPED_TRACE(kEvents[e].date);
        double low = 1.0e30, high = 0.0;
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j) {
                const double total = summaries[e][static_cast<std::size_t>((i - 1) * cols + j - 1)];
                EXPECT_GT(total, 0.0) << "row " << i << " column " << j;
                const double sea_level = total / (elevation(i, j) * kLapse + 1.0);
                low = std::min(low, sea_level);
                high = std::max(high, sea_level);
            }
        EXPECT_GT(high, 1.3 * low) << "a map that shows the gauges and the storms";
    }
}

} // namespace
