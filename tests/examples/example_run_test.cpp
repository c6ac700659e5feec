// The built program run on a copy of the example basin with no keyboard: it ends normally with
// every output, and what its files show agrees within the rounding of their formats: the frames
// of an event add up to its summary, the events to the run total, the events' steps to the
// climatology, and each frame is the weighting and the elevation adjustment of its step's gauges.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "examples/example_support.h"
#include "shed/read_shed_ef.h"
#include "shed/shed_test_support.h"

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
// The example's lapse rate per metre.
constexpr double kLapse = 0.0005;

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

// The event step (1 for the first) that a frame belongs to: the date advances every 24 hours
// from the start, and the hour is the clock hour of the step's first hour.
int step_of(const Frame& f, const Event& e) {
    using namespace std::chrono;
    const sys_days start = year{e.year} / e.month / e.day;
    const sys_days date = year{f.year} / f.month / f.day;
    return static_cast<int>((date - start).count()) * 24 + ((f.hour - e.hour) % 24 + 24) % 24 + 1;
}

std::vector<double> station_elevations(const std::string& table) {
    std::istringstream in(testing_support::read_file(table));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream items(line);
        std::string keyword;
        if (items >> keyword && keyword == ":Elevation") {
            std::vector<double> elevations;
            for (double v; items >> v;)
                elevations.push_back(v);
            return elevations;
        }
    }
    return {};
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
        const std::string command =
            std::string("cd run && '") + PLUVEX_BINARY + "' < /dev/null > ../console.txt 2>&1";
        const int raw = std::system(command.c_str());
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        console = testing_support::read_file("console.txt");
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

// With its gauges inside a grid of 12 x 15 km, a radius of influence of 25 km reaches every
// square from every gauge, and a smoothing distance of 5 km keeps every gauge farther than a cell
// from every square's point: each square takes the plain mean of the step's reporting gauges,
// reduced to sea level, raised again with the square's elevation. Squares outside the watershed
// (elevation 0.0) therefore all show the sea-level mean, those inside it scaled by their elevation.
TEST_F(ExampleRun, EveryFrameIsTheReportingGaugesMeanRaisedByTheSquaresElevation) {
    ASSERT_EQ(status, 0) << console;
    const std::vector<std::vector<Frame>> frames = event_frames();
    for (std::size_t e = 0; e < kEvents.size(); ++e) {
        SCOPED_TRACE(kEvents[e].date);
        const std::vector<std::vector<double>> hours = station_values(kEvents[e].table());
        const std::vector<double> elevations = station_elevations(kEvents[e].table());
        for (const Frame& f : frames[e]) {
            const int step = step_of(f, kEvents[e]);
            SCOPED_TRACE("step " + std::to_string(step));
            const std::vector<double>& values = hours[static_cast<std::size_t>(step - 1)];
            ASSERT_EQ(values.size(), elevations.size());
            double sum = 0.0;
            int reporting = 0;
            for (std::size_t g = 0; g < values.size(); ++g) {
                if (values[g] >= 0.0) {
                    sum += values[g] / (elevations[g] * kLapse + 1.0);
                    ++reporting;
                }
            }
            const double sea_level = reporting > 0 ? sum / reporting : 0.0;
            for (int i = 1; i <= rows; ++i)
                for (int j = 1; j <= cols; ++j)
                    EXPECT_NEAR(f.values[static_cast<std::size_t>((i - 1) * cols + j - 1)],
                                sea_level * (elevation(i, j) * kLapse + 1.0), 0.0051)
                        << "row " << i << " column " << j;
        }
    }
}

} // namespace
