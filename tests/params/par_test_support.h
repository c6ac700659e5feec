// A run of the parameter file reader in a fresh folder: the shared state as the driver and the
// watershed reader leave it before the call (5 land-cover classes, 2 river classes, 6 cells of
// which 5 in the basin), the information log open, the console and keyboard in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "par_watershed.h"
#include "params/par_reader.h"
#include "rt/format.h"
#include "rt/io.h"
#include "rt/text.h"
#include "support/console_lines.h"
#include "support/free_form.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"
#include "toolkit/log_units.h"

namespace params_testing {

constexpr std::int32_t kParUnit = 32;
constexpr std::int32_t kParSlot = 2;
const std::string kParName = "basin\\creek_par.csv";
const std::string kParPath = "basin/creek_par.csv";

inline std::filesystem::path fixture_path() {
    return std::filesystem::path(PLUVEX_TEST_DATA) / "params" / "creek_par.csv";
}

// A free-form line as the console receives it, without its line end.
template <class... A> std::string free_form(const A&... a) {
    std::string line = testing_support::free_form(a...);
    line.pop_back();
    return line;
}

using testing_support::split_lines;

struct ParRun {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;

    ParRun() {
        EXPECT_TRUE(at.FLN.allocate(toolkit::kFileSlots));
        at.id = 1;
        at.ni = 1;
        rt::assign(at.FLN(1), "basin\\creek_shd.r2c");
        rt::assign(at.FLN(kParSlot), kParName);
        set_watershed(5, 2, 6, 5);
        params_testing::set_driver_values(at);
        std::filesystem::create_directories("debug");
        EXPECT_EQ(io.open(toolkit::kInfoLog, "debug\\pluvex_info.txt", rt::OpenMode::Replace), 0);
    }

    // The counts and arrays of the watershed reader and the driver's snow tables.
    void set_watershed(std::int32_t classes, std::int32_t rivers, std::int32_t na,
                       std::int32_t naa) {
        params_testing::set_watershed(at, classes, rivers, na, naa);
    }

    // Puts the complete fixture where slot 2 names it.
    void use_fixture() {
        std::filesystem::create_directories("basin");
        std::filesystem::copy_file(fixture_path(), kParPath,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Writes a parameter file of the given text where slot 2 names it.
    void write_par(const std::string& content) { testing_support::write_file(kParPath, content); }
    // The fixture's text with `from` replaced by `to` (which must occur once).
    static std::string fixture_with(const std::string& from, const std::string& to) {
        std::string text = testing_support::read_file(fixture_path());
        const std::size_t at_pos = text.find(from);
        EXPECT_NE(at_pos, std::string::npos) << from;
        EXPECT_EQ(text.find(from, at_pos + 1), std::string::npos) << from;
        return text.replace(at_pos, from.size(), to);
    }

    void read() { params::READ_PAR_PARSER(io, at, kParUnit, kParSlot); }

    // Reads and returns the stop text, or "" when the run did not stop.
    std::string read_until_stop() {
        try {
            read();
        } catch (const rt::Stop& s) {
            return s.text;
        }
        return "";
    }

    // Reads a file that holds only some sections. The checks after the sections may then stop
    // the run (a class without conductivities, say); any other stop fails the test.
    void read_sections() {
        const std::string stop = read_until_stop();
        EXPECT_TRUE(stop.empty() || is_later_check_stop(stop)) << stop;
    }
    // As read_until_stop, with a stop of the checks after the sections counted as no stop.
    std::string read_sections_until_stop() {
        const std::string stop = read_until_stop();
        return is_later_check_stop(stop) ? "" : stop;
    }
    static bool is_later_check_stop(const std::string& stop) {
        static const std::set<std::string> later_checks = {
            "program aborted in read_par_parser @ 1195",
            "program aborted in read_par_parser @ 1199",
            "program aborted in read_par_parser @ 1201",
            "program aborted in read_par_parser @ 1205",
            "Program aborted in read_par_parser @ 1204",
            "Program aborted in read_par_parser @ 1219",
            "Program aborted in read_par_parser @ 1234",
            "Program aborted in rdpar @ 715",
            "Program aborted in rdpar @ 595",
            "Program aborted in read_par_parser at line ~217",
            "Program aborted in read_par_parser @ 1040",
            "Program aborted in read_par_parser @ 1514",
            "Program aborted in rdpar at ~1254",
            " Please change value for AK2- must be lt 1",
            " Please change value for AK2fs - must be lt 1",
            "Program aborted in read_par_parser @ L1713",
            "Program aborted in read_par_parser @ L1739"};
        return later_checks.count(stop) == 1;
    }

    std::vector<std::string> console_lines() const { return split_lines(console.str()); }
    std::string log(const std::string& file) {
        io.flush_all();
        return testing_support::read_file(file);
    }
    std::string trace_log() { return log("fort.63"); }
};

// The text of a section ":name" ... ":Endname" around the given lines.
inline std::string section_text(const std::string& name, const std::string& body) {
    return ":" + name + "\n" + body + ":End" + name + "\n";
}

// True when `lines` holds `wanted` as consecutive lines.
inline bool has_run(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
    if (wanted.empty())
        return true;
    for (std::size_t i = 0; i + wanted.size() <= lines.size(); ++i) {
        bool all = true;
        for (std::size_t k = 0; k < wanted.size() && all; ++k)
            all = lines[i + k] == wanted[k];
        if (all)
            return true;
    }
    return false;
}

} // namespace params_testing
