// File-name kinds: the three characters after a name's first "." and the r2c/tb0 tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace toolkit {

// Sets `filetype`, `CHARS` and `filename_length` from the name in file slot `slot`: the kind is
// the three characters after the first "." of the file's own name (folders do not count),
// wherever in a long name that stands.
void FIND_FILETYPE(AreaTalveros& at, std::int32_t slot);

// True when a file kind (a `filetype` or `FLTYPE` text) is `lower_case_kind` in any case: "CSV"
// and "Csv" are the kind "csv".
bool is_kind_in_any_case(std::string_view kind, std::string_view lower_case_kind);

// True when the name, in any case, ends in "r2c" (or "tb0").
bool ISFILETYPER2C(std::string_view name);
bool ISFILETYPETB0(std::string_view name);

// Puts into slot `to` a name derived from slot `from`: a blank, the stem, "_", the old kind,
// ".", the new extension, cut to 30 characters; announces it on the warnings log and console.
void CREATE_FILENAME(rt::Io& io, AreaTalveros& at, std::int32_t from, std::int32_t to,
                     std::string_view EXT);

} // namespace toolkit
