// The data block after an r2c header: the value grids of the header's attributes.
#pragma once

#include <cstdint>

#include "rt/io.h"
#include "toolkit/header_records.h"

namespace toolkit {

// Reads, from the unit standing just after the header, the xCount x yCount values of every
// attribute 1..attCount into its VAL (row after row). When the first line after the header
// starts with "#", each attribute's rows follow one separator line. Values a row leaves out (a
// slash, a null value) stay 0.0; a value that cannot be read, a header announcing more than the
// rest of the file can hold, or a block that ends before its last row stops the run with the
// file's name.
void LOADATTRIBUTEDATA(rt::Io& io, R2CParam& header, std::int32_t xCount, std::int32_t yCount,
                       int unit);

} // namespace toolkit
