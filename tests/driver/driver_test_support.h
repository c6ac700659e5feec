// Runs of the built program in a copy of the small basin of tests/data/driver, and a hand-made
// run of the driver's stages with the console and keyboard in memory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver_state.h"
#include "rt/io.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"

namespace driver_testing {

namespace fs = std::filesystem;

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// True when the parts appear in the text in this order.
inline bool contains_in_order(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const std::string& part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos)
            return false;
        at += part.size();
    }
    return true;
}

using ProgramResult = testing_support::ChildResult;

// A basin working folder "basin" inside a fresh temporary folder, which holds only what the
// program writes: its console comes back through a pipe.
class BasinRun {
  public:
    // `fixture`: the folder under tests/data/driver that the basin is copied from.
    explicit BasinRun(bool with_debug_folder = true, const std::string& fixture = "basin") {
        fs::copy(fs::path(PLUVEX_TEST_DATA) / "driver" / fixture, basin_,
                 fs::copy_options::recursive);
        if (with_debug_folder)
            fs::create_directory(basin_ / "debug");
        fs::create_directory(basin_ / "model");
        fs::create_directory(basin_ / "radcl"); // the event files' gridded output
    }

    const fs::path& basin() const { return basin_; }

    // Sets a keyword line of an event file to `keyword value`; an empty value removes it.
    void set_event_value(const std::string& event_file, const std::string& keyword,
                         const std::string& value) {
        const fs::path p = basin_ / event_file;
        std::istringstream in(testing_support::read_file(p));
        std::string out, line;
        bool found = false;
        while (std::getline(in, line)) {
            if (line.rfind(keyword + " ", 0) == 0) {
                found = true;
                if (value.empty())
                    continue;
                line = keyword + "   " + value;
            }
            out += line + "\n";
        }
        ASSERT_TRUE(found) << keyword << " not in " << event_file;
        testing_support::write_file(p, out);
    }

    // Makes `event_file` announce the listed event files after it.
    void list_further_events(const std::string& event_file,
                             std::initializer_list<std::string> names) {
        set_event_value(event_file, ":noeventstofollow", std::to_string(names.size()));
        std::string lines;
        for (const std::string& name : names)
            lines += name + "\n";
        append(event_file, lines);
    }

    // Appends lines to a file of the basin.
    void append(const std::string& file, const std::string& lines) {
        const fs::path p = basin_ / file;
        testing_support::write_file(p, testing_support::read_file(p) + lines);
    }

    void write(const std::string& file, const std::string& content) {
        testing_support::write_file(basin_ / file, content);
    }

    std::string file(const std::string& name) const {
        return testing_support::read_file(basin_ / name);
    }

    // Everything in the basin, as paths relative to it.
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(basin_))
            names.insert(fs::relative(entry.path(), basin_).string());
        return names;
    }

    // Runs the program in the basin with one word of arguments (or none, when empty) and no
    // keyboard, under resource limits set in the program's own process, its standard descriptors
    // where `targets` puts them.
    ProgramResult run(const std::string& argument = "",
                      const std::vector<testing_support::ResourceLimit>& limits = {},
                      const testing_support::StandardTargets& targets = {}) {
        std::vector<std::string> args;
        if (!argument.empty())
            args.push_back(argument);
        return testing_support::run_child(basin_, PLUVEX_BINARY, args, limits, targets);
    }

  private:
    testing_support::TempDir dir_;
    fs::path basin_ = dir_.path() / "basin";
};

// Every file the run leaves in the basin but `skipped` (an input that a test changed), each
// header's creation time left out.
inline std::map<std::string, std::string> run_files(const BasinRun& basin,
                                                    const std::string& skipped = "") {
    std::map<std::string, std::string> files;
    for (const std::string& name : basin.listing()) {
        if (name == skipped || fs::is_directory(basin.basin() / name))
            continue;
        std::istringstream in(basin.file(name));
        std::string kept, line;
        while (std::getline(in, line))
            if (!line.starts_with(":CreationDate"))
                kept += line + "\n";
        files[name] = kept;
    }
    return files;
}

// The driver's state and a unit table in a fresh folder, the console in memory.
struct StageRun {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;
    driver::DriverState d;

    StageRun() { EXPECT_TRUE(at.FLN.allocate(toolkit::kFileSlots)); }

    // Runs a stage and returns the stop text, or "" when the run went on.
    template <class F> std::string until_stop(F stage) {
        try {
            stage();
        } catch (const rt::Stop& s) {
            return s.text;
        }
        return "";
    }

    std::string file(const std::string& name) {
        io.flush_all();
        return testing_support::read_file(name);
    }
};

} // namespace driver_testing
