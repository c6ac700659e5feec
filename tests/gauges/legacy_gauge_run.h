// A run of the legacy gauge reader in a fresh folder: the shared state as the driver leaves it
// after the precipitation-grid description, the information log open, the console in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gauges/legacy_description.h"
#include "gauges/legacy_gauge_file.h"
#include "rt/io.h"
#include "rt/text.h"
#include "support/console_lines.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"
#include "toolkit/log_units.h"

namespace legacy_testing {

inline std::string gauge_data(const std::string& name) {
    return testing_support::read_file(std::filesystem::path(PLUVEX_TEST_DATA) / "gauges" / name);
}

using testing_support::split_lines;

// The gauge file's name as the messages show it: all 256 characters of its file-table entry.
inline std::string shown_name(const std::string& name) {
    return rt::fixed(name, toolkit::kFileNameLength);
}

struct LegacyRun : ::testing::Test {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;
    gauges::LegacyGaugeState state;
    // What the driver passes in.
    std::int32_t nhours = 24;
    float conv = 7.0f;
    std::int32_t ng = 2;
    std::string fileformat = rt::fixed("driver", 10);

    LegacyRun() {
        EXPECT_TRUE(at.FLN.allocate(toolkit::kFileSlots));
        at.id = 1;
        rt::assign(at.llflg, "n");
        rt::assign(at.FLN(3), "basin\\test.pdl");
        fresh_logs();
    }

    // An empty console and information log, as after a stop that closed every unit.
    void fresh_logs() {
        console.str("");
        EXPECT_EQ(io.open(toolkit::kInfoLog, "info.txt", rt::OpenMode::Replace), 0);
    }

    // Puts `content` into `name` and points slot 5 at it.
    void gauge_file(const std::string& name, const std::string& content) {
        testing_support::write_file(name, content);
        rt::assign(at.FLN(5), name);
    }
    void fixture(const std::string& name) { gauge_file(name, gauge_data(name)); }

    void read() { gauges::RDRAG(io, at, state, nhours, conv, ng, fileformat); }

    // Reads and returns the stop text, or "" when the run goes on.
    std::string stop_of() {
        try {
            read();
        } catch (const rt::Stop& stop) {
            EXPECT_EQ(stop.status, 1);
            return stop.text;
        }
        return "";
    }

    std::vector<std::string> console_lines() const { return split_lines(console.str()); }
    std::vector<std::string> info_lines() {
        io.flush_all();
        return split_lines(testing_support::read_file("info.txt"));
    }
    std::vector<std::string> gauge_list() {
        return split_lines(testing_support::read_file("met_station_coordinates.xyz"));
    }
    // The values of hour `h` for gauges 1..ng.
    std::vector<float> hour_values(std::int32_t h) const {
        std::vector<float> v;
        for (std::int32_t n = 1; n <= ng; ++n)
            v.push_back(at.RRAIN(n, h));
        return v;
    }
};

} // namespace legacy_testing
