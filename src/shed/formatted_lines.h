// Fixed-format lines written to a unit or the console in one call.
#pragma once

#include <span>
#include <string>

#include "rt/format.h"
#include "rt/io.h"

namespace shed {

// Writes the items with the format to the unit (or rt::kConsole).
inline void write_formatted_items(rt::Io &io, int unit, const rt::Format &format,
                                  std::span<const rt::WriteArg> items) {
    std::string lines;
    rt::format_write(lines, format, items);
    io.write(unit, lines);
}

template <class... A>
void write_formatted(rt::Io &io, int unit, const rt::Format &format, const A &...a) {
    const rt::WriteArg items[] = {rt::WriteArg(a)...};
    write_formatted_items(io, unit, format, std::span<const rt::WriteArg>(items, sizeof...(A)));
}

inline void write_formatted(rt::Io &io, int unit, const rt::Format &format) {
    write_formatted_items(io, unit, format, {});
}

} // namespace shed
