// A run of the station-table reader in a fresh folder: shared state as the driver leaves it, the
// information log and the four statistics files open as the driver opens them, the console in
// memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "gauges/gauge_state.h"
#include "gauges/station_table.h"
#include "rt/io.h"
#include "rt/text.h"
#include "support/free_form.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"

namespace gauge_testing {

constexpr std::int32_t kUnit = 35;
constexpr std::int32_t kSlot = 5;

using testing_support::free_form;

inline std::filesystem::path gauge_data(const std::string& name) {
    return std::filesystem::path(PLUVEX_TEST_DATA) / "gauges" / name;
}

struct GaugeRun : ::testing::Test {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;
    gauges::StationTableState state;
    std::int32_t nhours = -7;
    float conv = -7.0f;
    std::int32_t ng = -7;

    GaugeRun() {
        EXPECT_TRUE(at.FLN.allocate(toolkit::kFileSlots));
        std::filesystem::create_directory("debug");
        open("debug\\pluvex_info.txt", 51);
        open("debug\\pluvex_cumm.txt", 50);
        open("debug\\pluvex_recl.txt", 52);
        open("debug\\pluvex_flag.txt", 53);
        open("debug\\pluvex_yrly.txt", 54);
    }

    void open(const std::string& name, int unit) {
        EXPECT_EQ(io.open(unit, name, rt::OpenMode::Replace), 0);
    }

    // Copies a fixture of tests/data/gauges into the working folder.
    void copy_fixture(const std::string& name) {
        std::filesystem::copy_file(gauge_data(name), name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Reads the table `name` as event `id`.
    void read(const std::string& name, std::int32_t id = 1) {
        at.id = id;
        rt::assign(at.FLN(kSlot), name);
        gauges::READ_RAG_EF(io, at, state, kUnit, kSlot, nhours, conv, ng);
    }

    // Writes a table into the working folder and reads it as event `id`.
    void read_text(const std::string& name, const std::string& content, std::int32_t id = 1) {
        testing_support::write_file(name, content);
        read(name, id);
    }

    std::string file(const std::string& name) {
        io.flush_all();
        return testing_support::read_file(name);
    }
    std::string sums() { return file("debug/pluvex_cumm.txt"); }
    std::string counts() { return file("debug/pluvex_recl.txt"); }
    std::string flags() { return file("debug/pluvex_flag.txt"); }
    std::string yearly() { return file("debug/pluvex_yrly.txt"); }
    std::string info() { return file("debug/pluvex_info.txt"); }
    std::string station_list() { return file("met-stations_with_data.xyz"); }
};

// A table header for `names` with one location and elevation per station; `extra` goes into
// the header before the column metadata.
inline std::string table_header(const std::string& names, const std::string& extra) {
    std::istringstream words(names);
    std::string word, xs, ys, elevations;
    for (int k = 1; words >> word; ++k) {
        xs += " " + std::to_string(k);
        ys += " " + std::to_string(k + 10);
        elevations += " " + std::to_string(k * 100);
    }
    return ":FileType tb0 ASCII\n" + extra + ":ColumnMetaData\n:ColumnName " + names +
           "\n:ColumnLocationX" + xs + "\n:ColumnLocationY" + ys + "\n:Elevation" + elevations +
           "\n:EndColumnMetaData\n:EndHeader\n";
}

} // namespace gauge_testing
