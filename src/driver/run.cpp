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
#include "rt/memory_reserve.h"

namespace driver {

namespace {

// The console line of a fault when too little memory is left to say more.
constexpr std::string_view kOutOfMemoryLine = " Fatal error: out of memory\n";
// What a run that has run out of memory may still need to end in order: the exceptions that
// carry the failure, its console line and the stop texts.
constexpr std::size_t kFaultReserve = std::size_t{64} << 10;

// Ends the run after a fault without a stop of its own: every file closed, then the fault's
// console line. Nothing here may fail for want of memory, which is what such a fault most often
// is: what cannot be said for want of it is left out.
int end_on_fault(rt::Io& io, const std::exception& fault) {
    // Where the run was reading is taken before the files are closed.
    std::string line;
    std::string_view shown = kOutOfMemoryLine;
    try {
        line = " " + fatal_error_line(fault, io.reading_whereabouts()) + "\n";
        shown = line;
    } catch (const std::bad_alloc&) {
    }
    // A file that cannot be completed is reported by its own stop first.
    try {
        io.close_all();
    } catch (const rt::Stop&) {
    } catch (const std::bad_alloc&) {
        // The units left open are closed with the Io.
    }
    io.write(rt::kConsole, shown);
    return 1;
}

} // namespace

int run_pluvex(rt::Io& io, std::span<const std::string_view> args) {
    try {
        // Both records are large; the heap keeps them off the stack. A run that cannot have them
        // ends as any other that runs out of memory.
        auto at = std::make_unique<AreaTalveros>();
        auto d = std::make_unique<DriverState>();
        start_up(io, *at, *d, args);
        run_events(io, *at, *d);
        return 0;
    } catch (const rt::Stop& stop) {
        return stop.status;
    } catch (const std::exception& fault) {
        // Anything else that ends the run early still leaves every file complete.
        return end_on_fault(io, fault);
    }
}

std::string fatal_error_line(const std::exception& fault, std::string_view whereabouts) {
    if (dynamic_cast<const std::bad_alloc*>(&fault) == nullptr)
        return fmt::format("Fatal error: {}", fault.what());
    if (whereabouts.empty())
        return "Fatal error: out of memory";
    return fmt::format("Fatal error: out of memory {}", whereabouts);
}

namespace {

int run_with_console(int argc, char** argv) {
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

} // namespace

int main_program(int argc, char** argv) {
    // Without it a run near the end of its memory could not even raise the failure of an
    // allocation (the exception needs memory too), and would end without a word.
    const rt::MemoryReserve reserve(kFaultReserve);
    if (!reserve.held()) {
        static_cast<void>(rt::write_all(STDOUT_FILENO, kOutOfMemoryLine));
        return 1;
    }
    // The run handles its own faults; this is for those around it, before it has a console to
    // write to (or after).
    try {
        return run_with_console(argc, argv);
    } catch (const std::bad_alloc&) {
        static_cast<void>(rt::write_all(STDOUT_FILENO, kOutOfMemoryLine));
        return 1;
    }
}

} // namespace driver
