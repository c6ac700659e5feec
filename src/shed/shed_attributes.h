// The named attributes of a grid-attribute watershed file: the cell-number grid from "rank" and
// the per-cell arrays from the attributes whose names the reader knows.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/area_talveros.h"
#include "toolkit/header_records.h"

namespace rt {
class Io;
}

namespace shed {

// What the reader does with an attribute among the first attcount - classcount.
enum class AttributeUse {
    None,      // name not known: passed over
    Rank,      // the cell-number grid S
    Stored,    // a per-cell array (or a FETCH direction)
    OldFormat, // "frac": a watershed file of an older form
};

// The use of an attribute name: case is ignored, and the whole name must equal the word.
AttributeUse attribute_use(std::string_view name);

// Clears FETCH, fills S from the last attribute named "rank" and stores every other known attribute
// into its per-cell array for each square inside the watershed. Only the first
// attcount - classcount attributes are matched; the rest are class fractions.
// `file_name` names the watershed file in the stops for a missing or unsound "rank".
void store_named_attributes(rt::Io& io, toolkit::AreaTalveros& at, const toolkit::ShedParam& header,
                            std::int32_t attcount, std::string_view file_name);

} // namespace shed
