// A run of the precipitation-grid description reader in a fresh folder: the shared state as the
// driver leaves it after the watershed file (a 10 by 8 grid), the information log open, the
// console in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "interp/grid_description.h"
#include "rt/io.h"
#include "rt/text.h"
#include "support/console_lines.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"
#include "toolkit/log_units.h"

namespace interp_testing {

// The name the file table gives the description, written as the event file writes names.
inline const std::string kPdlName = "basin\\test.pdl";

inline std::string interp_data(const std::string& name) {
    return testing_support::read_file(std::filesystem::path(PLUVEX_TEST_DATA) / "interp" / name);
}

using testing_support::split_lines;

// The description's name as the messages show it: cut to `n` characters, blank-padded.
inline std::string shown_name(std::size_t n = toolkit::kFileNameLength) {
    return rt::fixed(kPdlName, toolkit::kFileNameLength).substr(0, n);
}

struct GridRun : ::testing::Test {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;
    std::int32_t ixr = -99;
    std::int32_t iyr = -99;

    GridRun() {
        EXPECT_TRUE(at.FLN.allocate(toolkit::kFileSlots));
        at.id = 1;
        at.xcount = 10;
        at.ycount = 8;
        rt::assign(at.llflg, "n");
        rt::assign(at.FLN(interp::kGridDescriptionSlot), kPdlName);
        EXPECT_EQ(io.open(toolkit::kInfoLog, "info.txt", rt::OpenMode::Replace), 0);
    }

    // Puts `content` where the file table's name points.
    void description(const std::string& content) {
        testing_support::write_file("basin/test.pdl", content);
    }
    void fixture(const std::string& name) { description(interp_data(name)); }

    // Reads the description in mode `ng`; returns what INPGRD leaves in it.
    std::int32_t read(std::int32_t ng = 2) {
        interp::INPGRD(io, at, ixr, iyr, ng);
        return ng;
    }

    // Reads in mode `ng` and returns the stop text, or "" when the run goes on.
    std::string stop_of(std::int32_t ng = 2) {
        try {
            read(ng);
        } catch (const rt::Stop& stop) {
            EXPECT_EQ(stop.status, 1);
            return stop.text;
        }
        return "";
    }

    std::vector<std::string> console_lines() const { return split_lines(console.str()); }
    // The console lines written before the stop text, which the stop prints last.
    std::vector<std::string> console_before_stop() const {
        std::vector<std::string> lines = console_lines();
        if (!lines.empty())
            lines.pop_back();
        return lines;
    }
    std::vector<std::string> info_lines() {
        io.flush_all();
        return split_lines(testing_support::read_file("info.txt"));
    }
};

} // namespace interp_testing
