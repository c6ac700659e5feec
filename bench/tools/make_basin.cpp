// Writes a basin working folder: the example basin of examples/basin, or a large basin for the
// benchmarks.
//
//   pluvex_make_basin example FOLDER
//   pluvex_make_basin large FOLDER [COLUMNS ROWS GAUGES HOURS]     (default 500 500 200 100)

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "basin_generator.h"

namespace {

// Prints both forms of the command to stderr and returns 2, the exit status of every bad command
// line.
int usage() {
    std::fprintf(stderr, "usage: pluvex_make_basin example FOLDER\n"
                         "       pluvex_make_basin large FOLDER [COLUMNS ROWS GAUGES HOURS]\n");
    return 2;
}

// Accepts only a whole decimal number from 1 to 100000: an empty text leaves end at text, and
// "12x" stops at x, so both fail and leave value untouched.
bool positive(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > 100000)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const std::string kind = argv[1];
    try {
        if (kind == "example" && argc == 3) {
            basin_gen::write_basin(basin_gen::example_basin_spec(), argv[2]);
            return 0;
        }
        if (kind == "large" && (argc == 3 || argc == 7)) {
            int cols = 500, rows = 500, gauges = 200, hours = 100;
            // All four numbers must parse and rows must exceed 2, so "large F 500 2 200 100" gets
            // the usage text; with no numbers the defaults stand.
            if (argc == 7 && !(positive(argv[3], cols) && positive(argv[4], rows) &&
                               positive(argv[5], gauges) && positive(argv[6], hours) && rows > 2))
                return usage();
            basin_gen::write_basin(basin_gen::large_basin_spec(cols, rows, gauges, hours), argv[2]);
            return 0;
        }
    } catch (const std::exception& e) {
        // A failure while writing the folder is reported with its message and exit status 1.
        std::fprintf(stderr, "pluvex_make_basin: %s\n", e.what());
        return 1;
    }
    // An unknown kind, or a count of arguments that fits neither form, ends here.
    return usage();
}
