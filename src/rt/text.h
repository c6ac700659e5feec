// Fixed-length texts: a std::string kept at its declared length, blank-padded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// A text of `len` blanks-padded characters holding `s` (cut when longer).
std::string fixed(std::string_view s, std::size_t len);

// A text that nothing has assigned yet: `len` NUL characters.
inline std::string unassigned(std::size_t len) {
    return std::string(len, '\0');
}

// Assigns `src` to the fixed-length text `dst`: cut or blank-padded to dst's own length.
void assign(std::string& dst, std::string_view src);

// A fixed-length text of `len` characters that a longer value widens instead of cutting: `s`
// without its trailing blanks, blank-padded to `len` when shorter. A file name keeps every
// character so, while one that fits is the same text `fixed` gives.
std::string fixed_whole(std::string_view s, std::size_t len);

// Assigns `src` to `dst` as `fixed_whole(src, len)` does, in place when dst has that length.
void assign_whole(std::string& dst, std::string_view src, std::size_t len);

// A blank or a tab: what separates words in a line read from a file.
inline bool is_blank_char(char c) {
    return c == ' ' || c == '\t';
}

// Length without trailing blanks (only the blank counts, not tabs or NULs).
std::size_t trim_len(std::string_view s);
inline std::string_view trimmed(std::string_view s) {
    return s.substr(0, trim_len(s));
}

// A line as a console message shows it: its first 200 characters, without trailing blanks.
inline std::string_view shown_line(std::string_view line) {
    constexpr std::size_t kShownLength = 200;
    return trimmed(line.substr(0, kShownLength));
}

// True when the text holds blanks only (or nothing).
inline bool is_blank(std::string_view s) {
    return trim_len(s) == 0;
}

// The position of the first character that is neither a blank nor a tab (the length when none):
// where a line's own text begins, however far it is indented.
std::size_t first_text(std::string_view s);

// True when the text is longer than `limit` and holds something but blanks and tabs beyond it:
// what a buffer of that length cuts from a line read into it.
bool holds_text_beyond(std::string_view s, std::size_t limit);

// Comparison of fixed-length texts: the shorter counts as padded with blanks.
bool eq_padded(std::string_view a, std::string_view b);

// Removes leading blanks and moves the text to position 1, keeping its length.
void adjust_left(std::string& s);

} // namespace rt
