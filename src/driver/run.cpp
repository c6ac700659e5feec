#include "driver/run.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "driver/stages.h"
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
        // cannot be completed is reported by its own stop first.
        try {
            io.close_all();
        } catch (const rt::Stop&) {
        }
        io.put(rt::kConsole, "Fatal error: ", std::string_view(fault.what()));
        return 1;
    }
}

int main_program(int argc, char** argv) {
    std::vector<std::string_view> args;
    for (int k = 1; k < argc; ++k)
        args.emplace_back(argv[k]);
    // A file-size limit then makes the write fail with its error, reported like a full disk,
    // rather than killing the process with the files half written.
    std::signal(SIGXFSZ, SIG_IGN);
    rt::Io io(std::cout, std::cin);
    return run_pluvex(io, args);
}

} // namespace driver
