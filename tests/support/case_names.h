// Test names for the cases of parameterised suites, so that a passing or failing line says which
// case it is about.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// A valid test name (letters, digits and underscores) made of the case's position, which keeps
// names unique within a suite, and a text that says what the case holds, cut to a readable
// length.
inline std::string case_name_from(std::size_t index, std::string_view text) {
    constexpr std::size_t kMaxLength = 60;
    std::string name = std::to_string(index);
    bool gap = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (name.size() >= kMaxLength)
            break;
        // A negative number keeps its sign as a word.
        if (c == '-' && i + 1 < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0) {
            name += "_minus";
            gap = true;
        } else if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            if (gap)
                name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

// Name generator for tables whose cases have no name of their own: the case as gtest prints
// it (its PrintTo, or the value itself).
struct PrintedCaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return case_name_from(info.index, testing::PrintToString(info.param));
    }
};

} // namespace testing_support
