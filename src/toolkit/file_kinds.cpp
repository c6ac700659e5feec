#include "toolkit/file_kinds.h"

#include <algorithm>

#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/log_units.h"
#include "toolkit/parse_utilities.h"

namespace toolkit {

namespace {

constexpr std::size_t kKindSearchLimit = 225;
constexpr std::size_t kCreatedNameLength = 30;

// Character at 1-based position p of a text, blank beyond its end.
char char_at(std::string_view s, std::size_t p) {
    return p <= s.size() ? s[p - 1] : ' ';
}

bool name_ends_in(std::string_view name, std::string_view ending) {
    const std::string_view t = rt::trimmed(name);
    if (t.size() < ending.size())
        return false;
    return is_kind_in_any_case(t.substr(t.size() - ending.size()), ending);
}

} // namespace

bool is_kind_in_any_case(std::string_view kind, std::string_view lower_case_kind) {
    std::string folded(kind);
    TOLOWERCASE(folded);
    return folded == lower_case_kind;
}

void FIND_FILETYPE(AreaTalveros& at, std::int32_t slot) {
    const std::string& name = at.FLN(slot);
    const std::string_view used = rt::trimmed(name);
    // The search for the "." starts in the file's own name, after the last folder separator, and
    // goes on to its end in a name longer than the search's first 225 characters.
    const std::size_t sep = used.find_last_of("/\\");
    const std::size_t own_start = sep == std::string_view::npos ? 0 : sep + 1;
    const std::size_t limit = std::max(kKindSearchLimit, used.size());
    const std::size_t point = used.find('.', own_start);
    // The 1-based position where the search stops: at the ".", or after its last character.
    const std::size_t p = point != std::string_view::npos && point < limit ? point + 1 : limit;
    const std::size_t looked_at = std::min<std::size_t>(p, at.CHARS.size());
    const std::size_t from_name = std::min(looked_at, name.size());
    std::copy_n(name.begin(), from_name, at.CHARS.begin());
    std::fill(at.CHARS.begin() + from_name, at.CHARS.begin() + looked_at, ' ');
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
    // The new name keeps 30 characters: the stem's characters beyond those are never needed.
    const std::int32_t stem = std::min<std::int32_t>(at.filename_length - 4, kCreatedNameLength);
    for (std::int32_t k = 1; k <= stem; ++k)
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
