#include "toolkit/file_kinds.h"

#include <algorithm>

#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/log_units.h"

namespace toolkit {

namespace {

constexpr std::size_t kKindSearchLimit = 225;
constexpr std::size_t kKindTestLength = 256;
constexpr std::size_t kCreatedNameLength = 30;

// Character at 1-based position p of a text, blank beyond its end.
char char_at(std::string_view s, std::size_t p) {
    return p <= s.size() ? s[p - 1] : ' ';
}

bool name_ends_in(std::string_view name, std::string_view ending) {
    const std::string_view t = rt::trimmed(name.substr(0, std::min(name.size(), kKindTestLength)));
    if (t.size() < ending.size())
        return false;
    const std::string_view tail = t.substr(t.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + 32) : a) == b;
    });
}

} // namespace

void FIND_FILETYPE(AreaTalveros& at, std::int32_t slot) {
    const std::string& name = at.FLN(slot);
    // The search for the "." starts in the file's own name, after the last folder separator.
    const std::size_t sep = rt::trimmed(name).find_last_of("/\\");
    const std::size_t own_start = sep == std::string_view::npos ? 1 : sep + 2;
    std::size_t p = 0;
    for (std::size_t k = 1; k <= kKindSearchLimit; ++k) {
        at.CHARS(static_cast<std::int64_t>(k)) = char_at(name, k);
        if (k >= own_start && char_at(name, k) == '.') {
            p = k;
            break;
        }
    }
    if (p == 0)
        p = kKindSearchLimit;
    for (std::size_t k = 0; k < 3; ++k)
        at.filetype[k] = char_at(name, p + 1 + k);
    at.filename_length = static_cast<std::int32_t>(p + 3);
}

bool ISFILETYPER2C(std::string_view name) {
    return name_ends_in(name, "r2c");
}

bool ISFILETYPETB0(std::string_view name) {
    return name_ends_in(name, "tb0");
}

void CREATE_FILENAME(rt::Io& io, AreaTalveros& at, std::int32_t from, std::int32_t to,
                     std::string_view EXT) {
    const std::string old_name = rt::fixed(at.FLN(from), kCreatedNameLength);
    FIND_FILETYPE(at, from);
    io.put(kWarningsLog, "filetype=", at.filetype);
    io.put(kWarningsLog, "filename_length=", at.filename_length);
    io.put(kWarningsLog);

    std::string created = " ";
    for (std::int32_t k = 1; k <= at.filename_length - 4; ++k)
        created.push_back(at.CHARS(k));
    created += "_";
    created += at.filetype;
    created += ".";
    created += rt::fixed(EXT, 3);
    rt::assign(at.FLN(to), rt::fixed(created, kCreatedNameLength));

    const std::string rule(57, '~');
    io.put(rt::kConsole);
    io.put(rt::kConsole, rule);
    io.put(rt::kConsole, "IMPORTANT NOTE:");
    io.put(rt::kConsole, "A new filename       ", at.FLN(to));
    io.put(rt::kConsole, "has been created from ", old_name);
    io.put(rt::kConsole, "in accordance with the new ENSIM compatible file formats");
    io.put(rt::kConsole);
    io.put(rt::kConsole, rule);
    io.put(rt::kConsole);
}

} // namespace toolkit
