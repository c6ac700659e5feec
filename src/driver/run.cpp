#include "driver/run.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>

#include "driver/stages.h"
#include "rt/console.h"
#include "rt/io.h"

namespace driver {

int run_pluvex(rt::Io& io, std::span<const std::string_view> args) {
    // Both records are large; the heap keeps them off the stack.
    auto at = std::make_unique<AreaTalveros>();
    auto d = std::make_unique<DriverState>();
    try {
        start_up(io, *at, *d, args);
        run_events(io, *at, *d);
        return 0;
    } catch (const rt::Stop& stop) {
        return stop.status;
    } catch (const std::exception& fault) {
        // Anything else that ends the run early still leaves every file complete; a file that
        // cannot be completed is reported by its own stop first. Where the run was reading is
        // taken before the files are closed.
        const std::string line = fatal_error_line(fault, io.reading_whereabouts());
        try {
            io.close_all();
        } catch (const rt::Stop&) {
        }
        io.put(rt::kConsole, line);
        return 1;
    }
}

std::string fatal_error_line(const std::exception& fault, std::string_view whereabouts) {
    if (dynamic_cast<const std::bad_alloc*>(&fault) == nullptr)
        return fmt::format("Fatal error: {}", fault.what());
    if (whereabouts.empty())
        return "Fatal error: out of memory";
    return fmt::format("Fatal error: out of memory {}", whereabouts);
}

int main_program(int argc, char** argv) {
    // Before any file is opened, which could otherwise take a closed standard descriptor's place.
    const bool output_closed = rt::reserve_standard_descriptors();
    std::vector<std::string_view> args;
    for (int k = 1; k < argc; ++k)
        args.emplace_back(argv[k]);
    // A file-size limit then makes the write fail with its error, reported like a full disk,
    // rather than killing the process with the files half written; a console whose reader has
    // gone likewise fails its write, and the run still completes its files.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    rt::ConsoleBuffer console_buffer(STDOUT_FILENO);
    if (output_closed)
        console_buffer.fail(EBADF);
    std::ostream console(&console_buffer);
    int status = 0;
    {
        rt::Io io(console, std::cin);
        status = run_pluvex(io, args);
    }
    console.flush();
    // The record of the run is lost: the files may be complete, but the run cannot count as a
    // normal one. Standard error is the one place left to say so.
    if (const int error = console_buffer.error(); error != 0) {
        const std::string line =
            fmt::format("pluvex: the console could not be written: {}\n", std::strerror(error));
        static_cast<void>(rt::write_all(STDERR_FILENO, line));
        return 1;
    }
    return status;
}

} // namespace driver
