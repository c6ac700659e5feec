#include "rt/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// Fixed-length texts are mostly padding (table lines are 32768 characters long), so blanks are
// passed over eight at a time before the last few are looked at one by one.
std::size_t trim_len(std::string_view s) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    std::size_t n = s.size();
    while (n >= sizeof(kEightBlanks)) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + n - sizeof(word), sizeof(word));
        if (word != kEightBlanks)
            break;
        n -= sizeof(word);
    }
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
