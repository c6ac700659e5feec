// A run of the event reader in a fresh folder: shared state set up as the driver leaves it before
// the first event, the information log open, the console and keyboard in memory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "config/event_file.h"
#include "rt/io.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"

namespace config_testing {

inline std::filesystem::path config_data(const std::string& name) {
    return std::filesystem::path(PLUVEX_TEST_DATA) / "config" / name;
}

struct EventRun {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;
    config::EventState state;
    float conv = 0.0f;
    float scale = 0.0f;
    rt::Fixed1<float, 16> smc;
    std::int32_t nhr = 0;
    std::int32_t nhf = 0;

    EventRun() {
        EXPECT_TRUE(at.FLN.allocate(toolkit::kFileSlots));
        at.id = 1;
        at.ni = 1;
        EXPECT_EQ(io.open(toolkit::kInfoLog, "info.txt", rt::OpenMode::Replace), 0);
    }

    // Copies a fixture folder of tests/data/config into the working folder.
    void copy_fixture(const std::string& name) {
        std::filesystem::copy(config_data(name), ".",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // Reads the event file `name` as event `id`.
    void read(const std::string& name, std::int32_t id = 1) {
        at.id = id;
        rt::assign(at.FLN(config::kEventFileSlot), name);
        config::READ_EVT(io, at, state, "              ", conv, scale, smc, nhr, nhf);
    }

    // Reads the event file and returns the stop text, or "" when the run did not stop.
    std::string read_until_stop(const std::string& name, std::int32_t id = 1) {
        try {
            read(name, id);
        } catch (const rt::Stop& s) {
            return s.text;
        }
        return "";
    }

    // Writes an event file in the working folder and reads it as event `id`.
    void read_text(const std::string& name, const std::string& content, std::int32_t id = 1) {
        testing_support::write_file(name, content);
        read(name, id);
    }

    std::string log(const std::string& file) {
        io.flush_all();
        return testing_support::read_file(file);
    }
    std::string info_log() { return log("info.txt"); }
    std::string trace_log() { return log("fort.63"); }
    std::string warnings_log() { return log("fort.98"); }
};

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace config_testing
