// A whole run of the program on a large generated basin (500 x 500 squares, 200 gauges, one event
// of 100 hourly steps), timed beside the same r2c frames written by the row formatter alone into
// the same files. Both are timed in every iteration, one after the other, so that a change in the
// machine's load falls on both. Counters, in seconds: the run's time per data step and per frame
// written, the frames-alone time, and the ratio of the whole run to its frames alone.
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "basin_generator.h"
#include "driver/run.h"
#include "gridio/r2c_row.h"
#include "rt/io.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 500, kRows = 500, kGauges = 200, kHours = 100;

// The generated working folder, written once per process and removed at its end.
class LargeBasin {
  public:
    LargeBasin() {
        std::string pattern = (fs::temp_directory_path() / "pluvex-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        basin_gen::write_basin(basin_gen::large_basin_spec(kColumns, kRows, kGauges, kHours),
                               folder_);
    }
    ~LargeBasin() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    LargeBasin(const LargeBasin&) = delete;
    LargeBasin& operator=(const LargeBasin&) = delete;
    const fs::path& folder() const { return folder_; }

  private:
    fs::path folder_;
};

// The program runs in the basin's working folder, as a user runs it.
class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path previous_;
};

// The whole program in this process, with no argument, its console kept in memory and an empty
// keyboard, so that no pause can wait.
int run_program() {
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io(console, keyboard);
    return driver::run_pluvex(io, std::span<const std::string_view>());
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        lines.push_back(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    return lines;
}

std::string lowercase(std::string_view text) {
    std::string low(text);
    for (char& c : low)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return low;
}

// One grid as the writer holds it: rows from the south, a column's rows together.
struct Frame {
    std::string frame_line; // ":Frame ..." (empty in a file of one grid without frame lines)
    std::vector<float> values;
};

// The frames of one r2c file and what the formatter needs to write them again.
struct FrameFile {
    fs::path path;
    std::string text_after_header; // what the run wrote after ":EndHeader"
    std::int32_t rows = 0, columns = 0;
    gridio::R2CValueLayout layout;
    std::vector<Frame> frames;
};

// The layout code whose fixed field has the width and decimals of a data line's first value.
gridio::R2CValueLayout layout_of(std::string_view row, std::int32_t columns) {
    const auto width = static_cast<int>(row.size() / static_cast<std::size_t>(columns)) - 1;
    const std::string_view first = row.substr(1, static_cast<std::size_t>(width));
    const std::size_t point = first.find('.');
    const int decimals = point == std::string_view::npos ? 0 : width - 1 - static_cast<int>(point);
    for (std::int32_t code = 0; code <= 12; ++code) {
        const gridio::R2CValueLayout layout = gridio::r2c_value_layout(code);
        if (!layout.exponent && layout.width == width && layout.decimals == decimals)
            return layout;
    }
    return gridio::r2c_value_layout(9);
}

// Reads back the values of a data line; a field of asterisks stands for a value too large for
// it, which the formatter turns into asterisks again.
void read_row(std::string_view line, std::int32_t i, std::int32_t rows, std::vector<float>& grid) {
    std::istringstream in{std::string(line)};
    std::string field;
    for (std::int32_t j = 0; in >> field; ++j) {
        const float v = field.front() == '*' ? 1.0e9f : std::strtof(field.c_str(), nullptr);
        grid[static_cast<std::size_t>(i) + static_cast<std::size_t>(rows) * j] = v;
    }
}

// The frames of an r2c file that the run wrote: every grid after the header, with its frame
// line when it has one.
FrameFile read_frame_file(const fs::path& path) {
    FrameFile file;
    file.path = path;
    const std::string text = read_file(path);
    const std::vector<std::string_view> lines = split_lines(text);
    std::size_t k = 0;
    for (; k < lines.size(); ++k) {
        if (lines[k].starts_with(":xCount"))
            file.columns = std::atoi(std::string(lines[k].substr(7)).c_str());
        if (lines[k].starts_with(":yCount"))
            file.rows = std::atoi(std::string(lines[k].substr(7)).c_str());
        if (lowercase(lines[k]).starts_with(":endheader")) {
            ++k;
            break;
        }
    }
    file.text_after_header = text.substr(static_cast<std::size_t>(lines[k].data() - text.data()));
    const auto cells = static_cast<std::size_t>(file.rows) * static_cast<std::size_t>(file.columns);
    file.layout = layout_of(lines[k].starts_with(":Frame") ? lines[k + 1] : lines[k], file.columns);
    while (k < lines.size()) {
        Frame frame;
        frame.values.assign(cells, 0.0f);
        if (lines[k].starts_with(":Frame"))
            frame.frame_line = std::string(lines[k++]);
        for (std::int32_t i = 0; i < file.rows; ++i)
            read_row(lines[k++], i, file.rows, frame.values);
        if (!frame.frame_line.empty())
            ++k; // ":EndFrame"
        file.frames.push_back(std::move(frame));
    }
    return file;
}

// Every r2c file of gridded precipitation the run writes: the event's output, the run total and
// the climatology.
std::vector<FrameFile> read_run_frames() {
    std::vector<FrameFile> files;
    for (const auto& entry : fs::directory_iterator("radcl"))
        if (entry.path().extension() == ".r2c")
            files.push_back(read_frame_file(entry.path()));
    files.push_back(read_frame_file("debug/pluvex_sum.r2c"));
    files.push_back(read_frame_file("model/climate_pcp.r2c"));
    return files;
}

// The frames alone: each file opened for writing, its frames formatted row by row into one
// buffer and written as the r2c writer writes them, and closed.
void write_frames(const std::vector<FrameFile>& files) {
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io(console, keyboard);
    constexpr int kUnit = 40;
    std::string row;
    for (const FrameFile& file : files) {
        io.open(kUnit, file.path.string(), rt::OpenMode::Replace);
        for (const Frame& frame : file.frames) {
            if (!frame.frame_line.empty())
                io.write_line(kUnit, frame.frame_line);
            for (std::int32_t i = 0; i < file.rows; ++i) {
                row.clear();
                gridio::append_r2c_row(row, frame.values.data() + i, file.rows, file.columns,
                                       file.layout);
                io.write(kUnit, row);
            }
            if (!frame.frame_line.empty())
                io.write_line(kUnit, ":EndFrame");
        }
        io.close(kUnit);
    }
}

bool frames_match_run(const std::vector<FrameFile>& files) {
    write_frames(files);
    for (const FrameFile& file : files)
        if (read_file(file.path) != file.text_after_header)
            return false;
    return true;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WholeRun(benchmark::State& state) {
    static const LargeBasin basin;
    const InFolder in_basin(basin.folder());
    if (run_program() != 0) {
        state.SkipWithError("the run did not end normally");
        return;
    }
    const std::vector<FrameFile> files = read_run_frames();
    if (!frames_match_run(files)) {
        state.SkipWithError("the frames alone differ from the run's frames");
        return;
    }
    std::int64_t frames = 0;
    for (const FrameFile& file : files)
        frames += static_cast<std::int64_t>(file.frames.size());

    double run_seconds = 0.0, frames_seconds = 0.0;
    for (auto _ : state) {
        const auto run_start = std::chrono::steady_clock::now();
        const int status = run_program();
        const double run_time = seconds_since(run_start);
        const auto frames_start = std::chrono::steady_clock::now();
        write_frames(files);
        const double frames_time = seconds_since(frames_start);
        if (status != 0) {
            state.SkipWithError("the run did not end normally");
            return;
        }
        state.SetIterationTime(run_time);
        run_seconds += run_time;
        frames_seconds += frames_time;
    }
    const auto n = static_cast<double>(state.iterations());
    double load[1] = {0.0};
    ::getloadavg(load, 1);
    state.counters["steps"] = kHours;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["s_per_step"] = run_seconds / n / kHours;
    state.counters["s_per_frame"] = run_seconds / n / static_cast<double>(frames);
    state.counters["frames_alone_s"] = frames_seconds / n;
    state.counters["ratio"] = run_seconds / frames_seconds;
    state.counters["load1"] = load[0];
}
BENCHMARK(BM_WholeRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
