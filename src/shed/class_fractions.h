// Closing steps of the grid-attribute watershed reader: the land-cover class fractions, the row
// and column of every cell, the release of the attribute values, the normalisation of the
// fractions and the channel-slope check with its square roots.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/area_talveros.h"
#include "toolkit/header_records.h"

namespace rt {
class Io;
}

namespace shed {

// The "attribute count =" and "class count =" lines on the console.
void echo_attribute_counts(rt::Io& io, std::int32_t attcount, std::int32_t classcount);

// ACLASS(n, c) from the last classcount of the attcount attributes, class c being attribute
// attcount - classcount + c; the last square carrying a cell number decides.
void store_class_fractions(toolkit::AreaTalveros& at, const toolkit::ShedParam& header,
                           std::int32_t attcount);

// XXX and YYY of every cell from the square that carries its number (the last one wins).
void store_cell_rows_and_columns(toolkit::AreaTalveros& at);

// Frees the value grids of attributes 1..attcount; a grid that is not allocated stops the run.
void release_attribute_values(rt::Io& io, toolkit::ShedParam& header, std::int32_t attcount);

// Divides the fractions of each cell 1..naa by their sum unless the sum is exactly 1.0, or is
// 0, negative or not a number.
void normalise_class_fractions(toolkit::AreaTalveros& at);

// Refuses a negative channel slope (naming the file `fln`, the watershed file's whole table
// entry) and replaces SLOPE by its square root and SL2 by that of SL1, cell by cell.
void root_channel_slopes(rt::Io& io, toolkit::AreaTalveros& at, std::string_view fln);

} // namespace shed
