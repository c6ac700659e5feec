/*
 * Checks the fast writer for fixed-width grid values (append_r2c_value and append_r2c_row) against
 * the runtime's generic formatted write, which serves as the reference. r2c_value_layout turns a
 * layout code into an F or E field with a width and a number of decimals. fast_field writes one
 * value through that layout, and generic_field builds the matching Fortran-style format and writes
 * the same value with rt::format_write. The tests pin the layout table and a few exact texts. They
 * then compare both paths over hand-picked edge values, random bit patterns and typical
 * magnitudes, and finally over whole rows, including the line break of long rows and empty rows.
 */
#include "gridio/r2c_row.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "rt/format.h"

namespace gridio {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every layout code, and two codes outside the table (E12.6).
constexpr std::int32_t kCodes[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// Values where fixed fields go wrong: exact ties (rounded to even), values just beside a
// rounding boundary, negative values rounding to zero, values that fill or overflow a field,
// and the extremes of the float range.
const float kHardValues[] = {
    0.0f,          -0.0f,          1.0f,       -1.0f,           0.5f,     -0.5f,     1.5f,
    2.5f,          0.125f,         0.375f,     -0.125f,         0.0625f,  0.03125f,  0.005f,
    0.015f,        0.025f,         -0.004f,    -0.005f,         -0.001f,  -0.0001f,  0.0004999f,
    0.0005f,       0.00005f,       0.000005f,  0.0000005f,      9.5f,     99.5f,     999.5f,
    9999.5f,       99999.5f,       999.99f,    999.994f,        999.995f, 999.996f,  1000.0f,
    -99.99f,       -99.995f,       -100.0f,    -999.99f,        123.456f, 0.1f,      0.2f,
    0.3f,          0.7f,           1.0e6f,     9.999999e9f,     1.0e10f,  -1.0e9f,   1.0e20f,
    3.4028235e38f, -3.4028235e38f, 1.0e-10f,   1.17549435e-38f, 1.0e-45f, -1.0e-45f, 9.9999995e-5f,
    0.99999f,      0.999999f,      0.9999999f, 5.55555f,        kNaN,     -kNaN,     kInf,
    -kInf,
};

// Writes into a fresh string, so the result is the bare field with nothing before it and no line
// end.
std::string fast_field(float value, std::int32_t code) {
    std::string out;
    append_r2c_value(out, value, r2c_value_layout(code));
    return out;
}

// Derives the format from the same table entry as fast_field, e.g. code 9 (F, width 6, 2 decimals)
// gives "(F6.2)", so a mismatch can only come from the writing itself.
std::string generic_field(float value, std::int32_t code) {
    const R2CValueLayout layout = r2c_value_layout(code);
    const std::string format = std::string("(") + (layout.exponent ? "E" : "F") +
                               std::to_string(layout.width) + "." +
                               std::to_string(layout.decimals) + ")";
    std::string out;
    const rt::WriteArg item(value);
    rt::format_write(out, rt::Format(format), {&item, 1});
    // Dropping exactly one character relies on the record ending in a single line-end character.
    out.pop_back(); // the line end
    return out;
}

TEST(R2CValue, LayoutCodesSelectTheirFields) {
    struct Case {
        std::int32_t code;
        bool exponent;
        int width, decimals;
    };
    // Codes 7, 13 and -1 share the E12.6 field, while code 8 is the narrower E10.3 and codes 9 to
    // 12 are F fields wider than their neighbours.
    const Case cases[] = {{0, false, 5, 0},  {1, false, 5, 1},   {2, false, 5, 2},
                          {3, false, 6, 3},  {4, false, 7, 4},   {5, false, 8, 5},
                          {6, false, 9, 6},  {7, true, 12, 6},   {8, true, 10, 3},
                          {9, false, 6, 2},  {10, false, 10, 0}, {11, false, 8, 3},
                          {12, false, 8, 2}, {13, true, 12, 6},  {-1, true, 12, 6}};
    for (const Case& c : cases) {
        const R2CValueLayout layout = r2c_value_layout(c.code);
        EXPECT_EQ(layout.exponent, c.exponent) << c.code;
        EXPECT_EQ(layout.width, c.width) << c.code;
        EXPECT_EQ(layout.decimals, c.decimals) << c.code;
    }
}

TEST(R2CValue, PinnedTexts) {
    struct Case {
        float value;
        std::int32_t code;
        const char* text;
    };
    // A value too wide for its field fills it with asterisks, e.g. 1000.00 needs 7 characters in
    // F6.2 and -10.50 needs 6 in F5.2. Negatives that round to zero keep their sign (" -0.00"),
    // ties go to even (0.125 gives 0.12, 2.5 gives 2.), and an E field drops its leading zero to
    // make room for a minus sign.
    const Case cases[] = {
        {1000.0f, 9, "******"},  {999.99f, 9, "999.99"},        {-0.001f, 9, " -0.00"},
        {-0.0f, 9, " -0.00"},    {0.125f, 9, "  0.12"},         {0.375f, 9, "  0.38"},
        {2.5f, 0, "   2."},      {0.0f, 10, "        0."},      {-0.4f, 0, "  -0."},
        {kNaN, 9, "   NaN"},     {kInf, 10, "  Infinity"},      {-kInf, 9, "  -Inf"},
        {0.5f, 2, " 0.50"},      {-0.5f, 2, "-0.50"},           {-1.5f, 2, "-1.50"},
        {-10.5f, 2, "*****"},    {123.456f, 7, "0.123456E+03"}, {-1.0f, 7, "-.100000E+01"},
        {0.0f, 8, " 0.000E+00"}, {1.0e-45f, 8, " 0.140E-44"},   {3.4028235e38f, 8, " 0.340E+39"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fast_field(c.value, c.code), c.text) << c.value << " code " << c.code;
}

TEST(R2CValue, HardValuesMatchTheFormattedWrite) {
    // Uses EXPECT so that a single run lists every mismatching value and code pair instead of
    // stopping at the first.
    for (const std::int32_t code : kCodes)
        for (const float value : kHardValues)
            EXPECT_EQ(fast_field(value, code), generic_field(value, code))
                << value << " code " << code;
}

// Values spread over the whole float range, and many near the magnitudes grids hold.
TEST(R2CValue, SpreadValuesMatchTheFormattedWrite) {
    // A fixed seed makes the values, and so any failure, the same from run to run.
    std::mt19937 random(20230601);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<float> precipitation(-2.0f, 1200.0f);
    std::vector<float> values;
    for (int k = 0; k < 3000; ++k) {
        const std::uint32_t b = bits(random);
        float v;
        // memcpy reinterprets random 32-bit patterns as floats without breaking aliasing rules,
        // reaching every exponent, subnormals, infinities and NaNs.
        std::memcpy(&v, &b, sizeof v);
        values.push_back(v);
        // Uniform over -2 to 1200, the magnitudes the comment above calls typical of grids.
        values.push_back(precipitation(random));
        // Two decimals as typed: the ties the fields round most often.
        values.push_back(static_cast<float>(k) / 200.0f);
    }
    // ASSERT stops the test at the first mismatch among the 9000 values and 15 codes.
    for (const std::int32_t code : kCodes)
        for (const float value : values)
            ASSERT_EQ(fast_field(value, code), generic_field(value, code))
                << value << " code " << code;
}

// A row comes out as the generic write of its values with the layout's repeated group.
TEST(R2CRow, RowsMatchTheGenericWrite) {
    // Two interleaved columns of 20005 values; values cycle every 1300 indices in steps of 0.77
    // from -3.0, e.g. k = 1 gives -2.23.
    std::vector<float> grid(2 * 20005);
    for (std::size_t k = 0; k < grid.size(); ++k)
        grid[k] = static_cast<float>(k % 1300) * 0.77f - 3.0f;
    // Zero and one value, a short row, and counts at, just past and well past the 9999-value line
    // break.
    for (const std::int32_t count : {0, 1, 7, 9999, 10000, 20005}) {
        // Code 9 is F6.2, code 10 is F10.0 and code 7 is E12.6: narrow, wide and exponent fields.
        for (const std::int32_t code : {9, 10, 7}) {
            // Every second value, as a row of a grid stored column after column.
            std::string fast;
            std::string generic;
            append_r2c_row(fast, grid.data(), 2, count, r2c_value_layout(code));
            // Both paths read from the first element with stride 2, so only even-indexed grid
            // values are written; the generic path uses r2c_row_format, the whole-row format for
            // the code.
            append_r2c_row_generic(generic, grid.data(), 2, count, r2c_row_format(code));
            ASSERT_EQ(fast, generic) << count << " values, code " << code;
        }
    }
}

// 10001 values give a first line of 9999 fields and a second of the remaining 2, each ended by a
// line end.
TEST(R2CRow, LongRowsBreakAfter9999Values) {
    const std::vector<float> row(10001, 1.0f);
    std::string out;
    append_r2c_row(out, row.data(), 1, 10001, r2c_value_layout(0));
    // Six characters per value in a row, one more than the five that code 0 gives a single field
    // (compare "   2." in PinnedTexts).
    const std::string value = "    1.";
    std::string first;
    for (int k = 0; k < 9999; ++k)
        first += value;
    EXPECT_EQ(out, first + "\n" + value + value + "\n");
}

// A count of zero or a negative count writes only a line end and does not read the data pointer,
// so nullptr is passed.
TEST(R2CRow, EmptyRowIsAnEmptyLine) {
    std::string out = "before\n";
    append_r2c_row(out, nullptr, 1, 0, r2c_value_layout(9));
    append_r2c_row(out, nullptr, 1, -3, r2c_value_layout(9));
    EXPECT_EQ(out, "before\n\n\n");
}

} // namespace
} // namespace gridio
