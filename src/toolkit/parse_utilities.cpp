#include "toolkit/parse_utilities.h"

#include <algorithm>
#include <cstdint>

#include "rt/list_read.h"
#include "rt/text.h"

namespace toolkit {

namespace {

using rt::is_blank_char;

constexpr std::size_t kRootValueLength = 4096;

// The line as the splitting routines see it: cut to their work length, leading blanks and tabs
// dropped, trailing blanks and tabs dropped.
std::string_view work_view(std::string_view line) {
    line = line.substr(0, std::min(line.size(), kSplitLineLength));
    std::size_t b = 0;
    while (b < line.size() && is_blank_char(line[b]))
        ++b;
    // Trailing blanks go by the fast trim, a tab among them one at a time.
    std::size_t e = line.size();
    while (e > b) {
        e = b + rt::trim_len(line.substr(b, e - b));
        if (e == b || line[e - 1] != '\t')
            break;
        --e;
    }
    return line.substr(b, e - b);
}

// Assigns a piece of the work line to a fixed-length text, tabs turned into blanks.
void assign_detabbed(std::string& dst, std::string_view src) {
    const std::size_t n = std::min(dst.size(), src.size());
    for (std::size_t k = 0; k < n; ++k)
        dst[k] = src[k] == '\t' ? ' ' : src[k];
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

// Assigns the piece and then left-adjusts it: in a rest shorter than the piece, the blanks
// that lead the piece take their place before the cut.
void assign_rest(std::string& dst, std::string_view src) {
    assign_detabbed(dst, src);
    rt::adjust_left(dst);
}

bool overlaps(std::string_view a, const std::string& b) {
    const char* bb = b.data();
    return a.data() < bb + b.size() && bb < a.data() + a.size();
}

template <class Pred, class Map> bool substitute(std::string& text, Pred pred, Map map) {
    bool changed = false;
    const std::size_t n = rt::trim_len(text);
    for (std::size_t k = 0; k < n; ++k) {
        if (pred(text[k])) {
            text[k] = map(text[k]);
            changed = true;
        }
    }
    return changed;
}

} // namespace

std::int32_t SPLITLINE(std::string_view line, std::string& word, std::string& rest) {
    // The caller may hand in its own word or rest buffer as the line: work on a copy then.
    std::string copy;
    if (overlaps(line, word) || overlaps(line, rest)) {
        copy.assign(line.substr(0, std::min(line.size(), kSplitLineLength)));
        line = copy;
    }
    const std::string_view w = work_view(line);
    const std::size_t n = w.size();
    if (n == 0)
        return 0;
    std::size_t b = 0; // 1-based position of the first blank, taken before any quote is handled
    for (std::size_t k = 0; k < n; ++k) {
        if (is_blank_char(w[k])) {
            b = k + 1;
            break;
        }
    }
    if (rt::is_quote(w[0])) {
        const std::size_t q = w.find(w[0], 1);
        if (q != std::string_view::npos) {
            assign_detabbed(word, w.substr(1, q - 1));
            if (q + 1 == n) {
                assign_detabbed(rest, "");
                return 1;
            }
            assign_rest(rest, w.substr(q + 1));
            return 2;
        }
        // An unclosed quote becomes a blank that starts the word.
        if (b > 0) {
            assign_detabbed(word, w.substr(0, b - 1));
            if (!word.empty())
                word[0] = ' ';
            assign_rest(rest, w.substr(b));
            return 2;
        }
        assign_detabbed(word, w);
        if (!word.empty())
            word[0] = ' ';
        assign_detabbed(rest, "");
        return 1;
    }
    if (b > 0) {
        assign_detabbed(word, w.substr(0, b - 1));
        assign_rest(rest, w.substr(b));
        return 2;
    }
    assign_detabbed(word, w);
    assign_detabbed(rest, "");
    return 1;
}

std::string_view next_word(std::string_view text, std::size_t& from) {
    while (from < text.size() && is_blank_char(text[from]))
        ++from;
    const std::size_t start = from;
    while (from < text.size() && !is_blank_char(text[from]))
        ++from;
    return text.substr(start, from - start);
}

std::string_view next_value_word(std::string_view text, std::size_t& from) {
    while (from < text.size() && is_blank_char(text[from]))
        ++from;
    if (from == text.size() || !rt::is_quote(text[from]))
        return next_word(text, from);
    const std::size_t start = from;
    from += rt::read_extent(text.substr(from), 1);
    // A slash right after the closing quote ends the read there: what follows it is a note.
    if (from < text.size() && text[from] == '/')
        return text.substr(start, from - start);
    while (from < text.size() && !is_blank_char(text[from]))
        ++from;
    return text.substr(start, from - start);
}

std::int32_t COUNTWORDS(std::string_view line) {
    const std::string_view w = work_view(line);
    std::int32_t count = 0;
    for (std::size_t at = 0; !next_word(w, at).empty();)
        ++count;
    return count;
}

std::int32_t EXTRACTFILENAMEROOT(std::string_view value, std::string& root) {
    std::string local = rt::fixed(value, kRootValueLength);
    DESLASH(local);
    const std::string_view v = rt::trimmed(local);
    const std::size_t first = v.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return 0;
    const std::string_view adjusted = v.substr(first);
    const std::size_t last_blank = adjusted.rfind(' ');
    if (last_blank == std::string_view::npos) {
        rt::assign(root, adjusted);
        return 1;
    }
    // The root receives the last word with the blank before it, and only then moves left, so
    // a root shorter than that loses the word's last character to the blank.
    rt::assign(root, adjusted.substr(last_blank));
    rt::adjust_left(root);
    return 1;
}

bool DETAB(std::string& text) {
    return substitute(
        text, [](char c) { return c == '\t'; }, [](char) { return ' '; });
}

bool DESLASH(std::string& text) {
    return substitute(
        text, [](char c) { return c == '/' || c == '\x1c'; }, [](char) { return ' '; });
}

bool TOLOWERCASE(std::string& text) {
    return substitute(
        text, [](char c) { return c >= 'A' && c <= 'Z'; },
        [](char c) { return static_cast<char>(c + 32); });
}

bool ISNUMBER(std::string_view text) {
    const std::size_t n = rt::trim_len(text);
    for (std::size_t k = 0; k < n; ++k) {
        const char c = text[k];
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'))
            return false;
    }
    return true;
}

bool GETBOOLEAN(std::string_view text) {
    const char first = text.empty() ? ' ' : text.front();
    const char c = first >= 'A' && first <= 'Z' ? static_cast<char>(first + 32) : first;
    return c == 'y' || c == 't';
}

void normalize_line(std::string& line) {
    DETAB(line);
    rt::adjust_left(line);
}

} // namespace toolkit
