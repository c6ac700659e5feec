#include "rt/text.h"

#include <algorithm>

namespace rt {

std::string fixed(std::string_view s, std::size_t len) {
    std::string out(len, ' ');
    std::copy_n(s.begin(), std::min(len, s.size()), out.begin());
    return out;
}

void assign(std::string& dst, std::string_view src) {
    const std::size_t n = std::min(dst.size(), src.size());
    // src may be a later part of dst itself; a forward copy handles that.
    std::copy_n(src.begin(), n, dst.begin());
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

std::size_t trim_len(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

bool eq_padded(std::string_view a, std::string_view b) {
    if (a.size() < b.size())
        std::swap(a, b);
    if (a.substr(0, b.size()) != b)
        return false;
    return a.find_first_not_of(' ', b.size()) == std::string_view::npos;
}

void adjust_left(std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos || first == 0)
        return;
    s.erase(0, first);
    s.append(first, ' ');
}

} // namespace rt
