// What every fuzz target shares: the process's own working folder, the input written into it as
// the file a reader expects, shared state as the driver leaves it before the first event, and a
// stop taken as a normal end. A target is then one call of its reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <utility>

#include "rt/io.h"
#include "toolkit/area_talveros.h"

namespace fuzz {

// One input's run: console and keyboard in memory (a pause meets the end of input and goes
// on), the file table allocated, event 1 of 1, echoes on, the information log open.
struct Run {
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    toolkit::AreaTalveros at;

    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // Puts `name` into file slot `slot`, as the event file would.
    void set_fln(std::int32_t slot, std::string_view name);
};

// Removes the files that the previous input left in the working folder (made and entered on
// first use, removed at exit; its folders stay), makes its "debug" folder, and writes the input
// as the file `path`.
void write_input(std::string_view path, const std::uint8_t* data, std::size_t size);

// Runs body(run) on the input written as `path`. A stop is the expected end of hostile input;
// anything else (a crash, a sanitizer report, another exception) is a finding.
template <class Body>
int run_input(const std::uint8_t* data, std::size_t size, std::string_view path, Body&& body) {
    write_input(path, data, size);
    Run run;
    try {
        std::forward<Body>(body)(run);
    } catch (const rt::Stop&) {
    }
    return 0;
}

} // namespace fuzz
