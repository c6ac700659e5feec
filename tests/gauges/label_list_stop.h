// The stop of a list of the legacy gauge file's label form that does not hold one entry per gauge.
#pragma once

#include <string>

namespace legacy_testing {

// `place` is "line 15" or "lines 15 to 16"; `list` "names", "x coordinates" or "y coordinates".
inline std::string label_list_stop(const std::string& file, const std::string& place,
                                   const std::string& list, int entries, int gauges) {
    const std::string entry = list == "names" ? "name" : list.substr(0, list.size() - 1);
    return "Error reading " + file + ", " + place + ": the list of " + list + " holds " +
           std::to_string(entries) + " entries for " + std::to_string(gauges) +
           " gauges; each gauge takes exactly one " + entry;
}

} // namespace legacy_testing
