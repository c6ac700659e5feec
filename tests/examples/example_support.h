// The committed example basin and its station tables, for the tests of the example.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "rt/text.h"
#include "support/temp_dir.h"

namespace examples_testing {

namespace fs = std::filesystem;

inline const fs::path kExample = PLUVEX_EXAMPLE_BASIN;

inline void copy_example_here(const fs::path& folder = ".") {
    fs::copy(kExample, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A station table's data lines, one vector of gauge values per hour.
inline std::vector<std::vector<double>> station_values(const std::string& name) {
    std::string path = std::string(rt::trimmed(name));
    std::replace(path.begin(), path.end(), '\\', '/');
    std::istringstream text(testing_support::read_file(path));
    std::vector<std::vector<double>> hours;
    std::string line;
    bool data = false;
    while (std::getline(text, line)) {
        if (data) {
            std::istringstream items(line);
            hours.emplace_back();
            for (double v; items >> v;)
                hours.back().push_back(v);
        } else if (line.rfind(":EndHeader", 0) == 0) {
            data = true;
        }
    }
    return hours;
}

} // namespace examples_testing
