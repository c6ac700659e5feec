#include "rt/text.h"

#include <algorithm>
#include <array>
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

std::string fixed_whole(std::string_view s, std::size_t len) {
    return fixed(s, std::max(len, trim_len(s)));
}

void assign_whole(std::string& dst, std::string_view src, std::size_t len) {
    const std::size_t whole = std::max(len, trim_len(src));
    if (dst.size() == whole)
        assign(dst, src);
    else
        dst = fixed(src, whole);
}

namespace {

constexpr std::size_t kBlankBlock = 256;
constexpr std::array<char, kBlankBlock> blank_block() {
    std::array<char, kBlankBlock> block{};
    block.fill(' ');
    return block;
}
constexpr std::array<char, kBlankBlock> kBlanks = blank_block();

} // namespace

// Fixed-length texts are mostly padding (table lines are 32768 characters long), so blanks are
// passed over a block and then eight at a time before the last few are looked at one by one.
std::size_t trim_len(std::string_view s) {
    std::size_t n = s.size();
    while (n >= kBlankBlock &&
           std::memcmp(s.data() + n - kBlankBlock, kBlanks.data(), kBlankBlock) == 0)
        n -= kBlankBlock;
    while (n >= 8 && std::memcmp(s.data() + n - 8, kBlanks.data(), 8) == 0)
        n -= 8;
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

namespace {

// Where the blanks from `k` on stop filling whole blocks: runs of padding are passed a block and
// then eight at a time.
std::size_t past_blank_blocks(std::string_view s, std::size_t k) {
    while (s.size() - k >= kBlankBlock &&
           std::memcmp(s.data() + k, kBlanks.data(), kBlankBlock) == 0)
        k += kBlankBlock;
    while (s.size() - k >= 8 && std::memcmp(s.data() + k, kBlanks.data(), 8) == 0)
        k += 8;
    return k;
}

} // namespace

// What follows a line's text beyond a buffer may be tens of thousands of blanks; a tab among them
// is passed one by one before the blocks take over again.
std::size_t first_text(std::string_view s) {
    std::size_t k = 0;
    while (k < s.size() && is_blank_char(s[k]))
        k = std::max(k + 1, past_blank_blocks(s, k));
    return k;
}

bool holds_text_beyond(std::string_view s, std::size_t limit) {
    return s.size() > limit && first_text(s.substr(limit)) < s.size() - limit;
}

bool eq_padded(std::string_view a, std::string_view b) {
    if (a.size() < b.size())
        std::swap(a, b);
    if (a.substr(0, b.size()) != b)
        return false;
    return a.find_first_not_of(' ', b.size()) == std::string_view::npos;
}

void adjust_left(std::string& s) {
    // A blank text is found from its end by the fast trim, not by a walk over all its padding.
    if (s.empty() || s[0] != ' ' || is_blank(s))
        return;
    const std::size_t first = s.find_first_not_of(' ');
    s.erase(0, first);
    s.append(first, ' ');
}

} // namespace rt
