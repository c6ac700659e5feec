// The committed example basin and its station tables, for the tests of the example.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rt/text.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace examples_testing {

namespace fs = std::filesystem;

inline const fs::path kExample = PLUVEX_EXAMPLE_BASIN;

inline void copy_example_here(const fs::path& folder = ".") {
    fs::copy(kExample, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A station table's data lines, one vector of gauge values per hour.
inline std::vector<std::vector<double>> station_values(const std::string& name) {
    std::string path = std::string(rt::trimmed(name));
    std::replace(path.begin(), path.end(), '\\', '/');
    std::istringstream text(testing_support::read_file(path));
    std::vector<std::vector<double>> hours;
    std::string line;
    bool data = false;
    while (std::getline(text, line)) {
        if (data) {
            std::istringstream items(line);
            hours.emplace_back();
            for (double v; items >> v;)
                hours.back().push_back(v);
        } else if (line.rfind(":EndHeader", 0) == 0) {
            data = true;
        }
    }
    return hours;
}

inline const char* const kShed = "basin/example_shd.r2c";
inline const char* const kElevations = "basin/elv_max.r2c";

// Replaces `from` on line `line` (1-based) of a file, where it must stand once.
inline void replace_on_line(const fs::path& file, int line, const std::string& from,
                            const std::string& to) {
    std::istringstream in(testing_support::read_file(file));
    std::string out, text;
    for (int k = 1; std::getline(in, text); ++k) {
        if (k == line) {
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from << " not on line " << line;
            text.replace(at, from.size(), to);
        }
        out += text + "\n";
    }
    testing_support::write_file(file, out);
}

// The header of an elevation grid at the example's origin and cell size that announces
// `columns` x `rows` values; `attribute` is its attribute line, or empty for none.
inline std::string elevation_grid_header(const std::string& attribute, int columns, int rows) {
    return ":FileType r2c  ASCII  EnSim 1.0\n"
           ":Projection         UTM\n"
           ":Zone               17\n"
           ":Ellipsoid          GRS80\n"
           ":xOrigin            500000.0\n"
           ":yOrigin            4800000.0\n" +
           attribute + ":xCount             " + std::to_string(columns) + "\n:yCount             " +
           std::to_string(rows) +
           "\n:xDelta             1000.0\n"
           ":yDelta             1000.0\n"
           ":EndHeader\n";
}

// An elevation grid on the example's grid (12 columns, 15 rows), every cell 300 m but the one
// `value` stands in for, in row 4; `attribute` is its attribute line, or empty for none.
inline std::string elevation_grid(const std::string& attribute,
                                  const std::string& value = "300.0") {
    std::string text = elevation_grid_header(attribute, 12, 15);
    for (int row = 1; row <= 15; ++row) {
        for (int column = 1; column <= 12; ++column)
            text += " " + (row == 4 && column == 5 ? value : std::string("300.0"));
        text += "\n";
    }
    return text;
}

inline const std::string kElevationAttribute = ":AttributeName 1 elevation\n";

// A whole run that must have stopped: exit status 1, no normal ending, no climatology file in
// the basin `folder`, and a console that ends with `lines`, in this order.
inline void expect_stop(const testing_support::ChildResult& run,
                        const std::vector<std::string>& lines, const fs::path& folder = ".") {
    EXPECT_EQ(run.status, 1) << run.console;
    EXPECT_EQ(run.console.find("Normal Ending"), std::string::npos) << run.console;
    EXPECT_FALSE(fs::exists(folder / "model/climate_pcp.r2c"));
    std::string tail;
    for (const std::string& line : lines)
        tail += line;
    EXPECT_TRUE(run.console.ends_with(tail)) << tail << "\nnot at the end of:\n" << run.console;
}

// ---- whole runs of the example ----

// The dates of the example's events, each with its station table and its event file.
inline const char* const kDates[] = {"20230612", "20230704", "20230822"};

inline fs::path event_file(const std::string& date) {
    return date == kDates[0] ? fs::path("event/event.evt") : fs::path("event/" + date + ".evt");
}

// The example, with `change` made to it, run in a folder of its own.
inline testing_support::ChildResult run_example(
    const fs::path& folder, const std::function<void()>& change = [] {}) {
    fs::create_directory(folder);
    const fs::path here = fs::current_path();
    copy_example_here(folder);
    fs::current_path(folder);
    change();
    fs::current_path(here);
    return testing_support::run_child(folder, PLUVEX_BINARY, {});
}

// The frames of a gridded output, its header left out: the header names the gauge file.
inline std::string frames_of(const fs::path& r2c) {
    const std::string text = testing_support::read_file(r2c);
    const std::size_t end = text.find(":endHeader");
    EXPECT_NE(end, std::string::npos) << r2c;
    return end == std::string::npos ? text : text.substr(end);
}

inline void expect_normal_ending(const testing_support::ChildResult& run) {
    EXPECT_EQ(run.status, 0) << run.console;
    EXPECT_TRUE(run.console.ends_with(" Normal Ending\n")) << run.console;
}

// Every event's frames of run `a` are those of run `b`, and hold rain.
inline void expect_same_frames(const fs::path& a, const fs::path& b) {
    for (const std::string date : kDates) {
        SCOPED_TRACE(date);
        const fs::path grid = fs::path("radcl") / (date + "_met.r2c");
        const std::string frames = frames_of(a / grid);
        EXPECT_EQ(frames, frames_of(b / grid));
        EXPECT_NE(frames.find_first_of("123456789"), std::string::npos);
    }
}

// The frames of every event, of the run total and of the climatology of run `a` are those of
// run `b`.
inline void expect_same_outputs(const fs::path& a, const fs::path& b) {
    expect_same_frames(a, b);
    for (const char* file : {"debug/pluvex_sum.r2c", "model/climate_pcp.r2c"})
        EXPECT_EQ(frames_of(a / file), frames_of(b / file)) << file;
}

} // namespace examples_testing
