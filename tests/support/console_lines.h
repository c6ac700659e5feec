// Console text as tests compare it: free-form lines as the runtime writes them, and a text
// split into its lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "rt/format.h"

namespace testing_support {

// A free-form line as the runtime writes it (leading blank, line end included).
template <class... A> std::string free_form_line(const A&... a) {
    std::string line;
    if constexpr (sizeof...(A) == 0) {
        rt::list_write(line, {});
    } else {
        const rt::WriteArg items[] = {rt::WriteArg(a)...};
        rt::list_write(line, items);
    }
    return line;
}

inline std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace testing_support
