// Blocks of console lines that the driver prints as free-form lines.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/area_talveros.h"

namespace driver {

// Prints each text as a free-form console line; an empty text gives an empty line.
inline void print_lines(rt::Io& io, std::span<const std::string_view> lines) {
    for (std::string_view line : lines) {
        if (line.empty())
            io.put(rt::kConsole);
        else
            io.put(rt::kConsole, line);
    }
}

inline void print_lines(rt::Io& io, std::initializer_list<std::string_view> lines) {
    print_lines(io, std::span<const std::string_view>(lines.begin(), lines.size()));
}

// Refuses unsound input: "ERROR:", the problem followed by the offending value, the name of the
// file it came from without trailing blanks, and the stop.
template <class V>
[[noreturn]] void refuse_input(rt::Io& io, std::string_view problem, const V& value,
                               std::string_view file_name, std::string_view stop_text) {
    io.put(rt::kConsole, "ERROR:");
    io.put(rt::kConsole, problem, value);
    io.put(rt::kConsole, rt::trimmed(file_name));
    io.stop(stop_text);
}

// The first `n` characters of a file slot's name, trailing blanks included, as messages cut it.
inline std::string_view slot_name(const toolkit::AreaTalveros& at, std::int32_t slot,
                                  std::size_t n) {
    return std::string_view(at.FLN(slot)).substr(0, n);
}

} // namespace driver
