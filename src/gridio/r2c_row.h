// Data rows of r2c frames: one grid row as lines of " value value ...", each value in the
// field its layout code selects, at most 9999 values to a line. Frames are the run's largest
// text output, so rows are formatted straight into a character buffer; the generic format walker
// gives the same text and serves as the reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rt/format.h"

namespace gridio {

// Values a data line holds before the row goes on in a new line.
constexpr std::int32_t kValuesPerLine = 9999;

// The field of one value: Fw.d or Ew.d.
struct R2CValueLayout {
    bool exponent = false; // Ew.d rather than Fw.d
    int width = 0;
    int decimals = 0;
};

// The field that a layout code selects (codes 0 to 12; any other code gives E12.6).
R2CValueLayout r2c_value_layout(std::int32_t format_code);

// Appends one value in the layout's field, exactly as the runtime layer's formatted write does.
void append_r2c_value(std::string& out, float value, const R2CValueLayout& layout);

// Appends the `count` values first[0], first[stride], ... as data lines (a line end after each);
// a row of no values is one empty line. Once `out` has grown to a row's size, rows cost no
// allocation.
void append_r2c_row(std::string& out, const float* first, std::ptrdiff_t stride, std::int32_t count,
                    const R2CValueLayout& layout);

// The same row through the generic format walker: the format of the layout code, then the
// values as items of one write.
rt::Format r2c_row_format(std::int32_t format_code);
void append_r2c_row_generic(std::string& out, const float* first, std::ptrdiff_t stride,
                            std::int32_t count, const rt::Format& format);

} // namespace gridio
