// Shared set-up of the netCDF writer tests: a run's shared state on a 2 x 3 grid, the writers'
// states, a console to read back and the trace log's text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gridio/write_2d_nc.h"
#include "rt/format.h"
#include "rt/io.h"
#include "rt/text.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"

namespace gridio_testing {

constexpr std::int32_t kEpoch = 29'000'000; // minutes since 1970, in 2025

struct Write2dFixture : ::testing::Test {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;
    gridio::NetcdfWriters writers;

    Write2dFixture() {
        at.FLN.allocate(toolkit::kFileSlots);
        at.id = 1;
        at.ni = 2;
        at.xorigin = -100.0f;
        at.yorigin = 50.0f;
        at.xdelta = 0.5f;
        at.ydelta = 0.5f;
        rt::assign(at.COORDSYS1, "LatLong");
        set_grid(2, 3);
        at.epoch_minutes = kEpoch;
        at.deltat = 6;
        set_fln(10, "precip.nc");
    }

    void set_grid(std::int32_t rows, std::int32_t cols) {
        at.ycount = rows;
        at.xcount = cols;
        at.OUTARRAY.allocate(rows, cols);
    }
    void set_fln(std::int32_t slot, std::string_view name) { at.FLN(slot) = rt::fixed(name, 256); }

    // OUTARRAY(row, col) = base + 10 x row + col, so every cell says where it came from.
    void fill_frame(float base) {
        for (std::int32_t j = 1; j <= static_cast<std::int32_t>(at.OUTARRAY.extent(1)); ++j)
            for (std::int32_t i = 1; i <= static_cast<std::int32_t>(at.OUTARRAY.extent(2)); ++i)
                at.OUTARRAY(j, i) = base + static_cast<float>(10 * j + i);
    }

    // The driver's calls: a record of "pcp" in "mm" six hours apart, in slot 10.
    void pcp(std::int32_t k, std::int32_t nrecs, std::int32_t close_flag) {
        gridio::WRITE_2D(io, at, writers, k, nrecs, close_flag, 10, "pcp", "mm ", 6);
    }

    std::string trace() {
        io.flush_all();
        return testing_support::read_file("fort.63");
    }
    std::string warnings() {
        io.flush_all();
        return testing_support::read_file("fort.98");
    }
};

// A free-form line as a unit receives it (leading blank, line end included).
template <class... A> std::string line(const A&... a) {
    const rt::WriteArg items[] = {rt::WriteArg(a)...};
    std::string out;
    rt::list_write(out, items);
    return out;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

} // namespace gridio_testing
