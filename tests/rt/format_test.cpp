/*
 * Checks the Fortran-style formatted I/O in rt. Format parses a parenthesized format text and
 * throws std::invalid_argument when it is malformed, and one Format object can be reused for
 * several writes or reads. format_write appends one newline-ended line per record to a string from
 * WriteArg items. format_read pulls records from a RecordSource and stores into ReadTarget
 * pointers, returning kReadOk, kReadEnd or kReadBad and numbering the failed item. list_write
 * writes free-form lines, and fixed-point rounding is checked against std::to_chars over generated
 * floats.
 */
#include "rt/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace rt {
namespace {

// Float edges: infinities and NaN are written as words or asterisks, and kMax is the largest value
// a read still accepts.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Parses the format anew on each call and returns everything written, with a newline ending each
// record.
std::string write(std::string_view format, const std::vector<WriteArg>& items) {
    std::string out;
    format_write(out, Format(format), items);
    return out;
}

// Records served one after the other, as from a file.
class Lines : public RecordSource {
  public:
    explicit Lines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // Hands out the records in order and answers kReadEnd once all are given; the view points into
    // lines_, so it stays valid only while this Lines lives.
    int next_record(std::string_view& record) override {
        if (next_ == lines_.size())
            return kReadEnd;
        record = lines_[next_++];
        return kReadOk;
    }
    // How many records reads have taken, so a test can check that a slash or reversion moved on
    // exactly as far as it should.
    std::size_t used() const { return next_; }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// ---------------------------------------------------------------------------------------------
// One field written

struct FieldCase {
    const char* format;
    // One item of any kind WriteArg takes; the cases below give int, float and string_view values.
    WriteArg item;
    const char* expected;
};

// Names each case by its format and expected text, so a failing case can be found.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.format << " [" << c.expected << ']';
}

class WriteField : public testing::TestWithParam<FieldCase> {};

TEST_P(WriteField, Writes) {
    const FieldCase& c = GetParam();
    // A single field is one record, so the expected text gains the newline that ends it.
    EXPECT_EQ(write(c.format, {c.item}), std::string(c.expected) + "\n") << c.format;
}

// An Iw.m field pads to at least m digits with zeros, so I4.2 of -5 gives " -05", and I3.0 of 0
// gives only blanks. A value that does not fit fills the whole width with asterisks: I2 of 123
// needs 3 columns and gives "**".
INSTANTIATE_TEST_SUITE_P(
    Integers, WriteField,
    testing::Values(FieldCase{"(I5)", 42, "   42"}, FieldCase{"(I5)", -42, "  -42"},
                    FieldCase{"(I2.2)", 5, "05"}, FieldCase{"(I4.2)", -5, " -05"},
                    FieldCase{"(I5.3)", 12345, "12345"}, FieldCase{"(I2)", 123, "**"},
                    FieldCase{"(I1)", -1, "*"}, FieldCase{"(I3.0)", 0, "   "},
                    FieldCase{"(I11)", std::numeric_limits<std::int32_t>::min(), "-2147483648"}),
    testing_support::PrintedCaseName());

INSTANTIATE_TEST_SUITE_P(
    Fixed, WriteField,
    testing::Values(
        FieldCase{"(F7.0)", 12.4f, "    12."}, FieldCase{"(F5.2)", 1000.0f, "*****"},
        FieldCase{"(F6.2)", 0.0f, "  0.00"}, FieldCase{"(F6.2)", 0.5f, "  0.50"},
        FieldCase{"(F4.2)", 0.5f, "0.50"}, FieldCase{"(F3.2)", 0.5f, ".50"},
        FieldCase{"(F3.2)", -0.5f, "***"}, FieldCase{"(F5.2)", -0.001f, "-0.00"},
        FieldCase{"(F4.2)", -0.001f, "-.00"}, FieldCase{"(F5.1)", -0.0f, " -0.0"},
        FieldCase{"(F2.0)", 0.4f, "0."}, FieldCase{"(F1.0)", 0.4f, "*"},
        FieldCase{"(F3.0)", -0.4f, "-0."}, FieldCase{"(F2.0)", -0.4f, "**"},
        FieldCase{"(F2.1)", 0.0f, ".0"}, FieldCase{"(F10.1)", 9.96f, "      10.0"},
        // Rounding works on the float's exact value: -123.45f is -123.4499969...
        FieldCase{"(F9.1)", -123.45f, "   -123.4"},
        // The float nearest 0.35 lies below it, so it rounds down although the text ends in 5.
        FieldCase{"(F5.1)", 0.35f, "  0.3"}, FieldCase{"(F6.3)", 0.0005f, " 0.001"},
        FieldCase{"(F15.3)", 16777217.0f, "   16777216.000"},
        FieldCase{"(F50.45)", 0.1f, "   0.100000001490116119384765625000000000000000000"},
        FieldCase{"(F41.1)", 3.4028235e38f, "340282346638528859811704183484516925440.0"},
        FieldCase{"(F5.1)", kNaN, "  NaN"}, FieldCase{"(F2.1)", kNaN, "**"},
        FieldCase{"(F8.1)", kInf, "Infinity"}, FieldCase{"(F4.1)", kInf, " Inf"},
        FieldCase{"(F3.0)", kInf, "Inf"}, FieldCase{"(F9.1)", -kInf, "-Infinity"},
        FieldCase{"(F5.1)", -kInf, " -Inf"}, FieldCase{"(F3.1)", -kInf, "***"}),
    testing_support::PrintedCaseName());

// Exact ties round to even, as the platform's Fortran rounds them (nearest, ties to even).
INSTANTIATE_TEST_SUITE_P(
    Ties, WriteField,
    testing::Values(
        FieldCase{"(F5.2)", 0.125f, " 0.12"}, FieldCase{"(F7.2)", -1.125f, "  -1.12"},
        FieldCase{"(F3.0)", 2.5f, " 2."}, FieldCase{"(F5.0)", -2.5f, "  -2."},
        FieldCase{"(F4.0)", 0.5f, "  0."}, FieldCase{"(F4.0)", 1.5f, "  2."},
        FieldCase{"(F4.0)", 9.5f, " 10."}, FieldCase{"(F5.1)", 0.25f, "  0.2"},
        FieldCase{"(E10.2)", 0.125f, "  0.12E+00"}, FieldCase{"(E10.1)", 0.25f, "   0.2E+00"},
        FieldCase{"(E10.1)", 9.5f, "   0.1E+02"}, FieldCase{"(E10.1)", 25.0f, "   0.2E+02"},
        FieldCase{"(E10.1)", 35.0f, "   0.4E+02"}, FieldCase{"(E10.2)", 1250.0f, "  0.12E+04"},
        FieldCase{"(E10.1)", 15.0f, "   0.2E+02"}),
    testing_support::PrintedCaseName());

INSTANTIATE_TEST_SUITE_P(
    Exponent, WriteField,
    testing::Values(
        FieldCase{"(E12.3)", 1.01f, "   0.101E+01"}, FieldCase{"(E10.3)", -1234.5f, "-0.123E+04"},
        FieldCase{"(E12.6)", 1.0f, "0.100000E+01"}, FieldCase{"(E12.6)", -1.0f, "-.100000E+01"},
        FieldCase{"(E11.6)", -1.0f, "***********"}, FieldCase{"(E9.3)", 1.0f, "0.100E+01"},
        FieldCase{"(E8.3)", 1.0f, ".100E+01"}, FieldCase{"(E7.3)", 1.0f, "*******"},
        FieldCase{"(E8.1)", 5.0f, " 0.5E+01"}, FieldCase{"(E10.3)", 0.0f, " 0.000E+00"},
        FieldCase{"(E10.3)", -0.0f, "-0.000E+00"}, FieldCase{"(E10.3)", 1e30f, " 0.100E+31"},
        FieldCase{"(E10.3)", 1e-30f, " 0.100E-29"}, FieldCase{"(E10.3)", 0.00012345f, " 0.123E-03"},
        FieldCase{"(E12.3)", 9.9996f, "   0.100E+02"}, FieldCase{"(E10.3)", 1e-39f, " 0.100E-38"},
        FieldCase{"(E12.4)", 3.4028235e38f, "  0.3403E+39"},
        FieldCase{"(E12.3)", -kInf, "   -Infinity"}, FieldCase{"(E10.3)", kNaN, "       NaN"}),
    testing_support::PrintedCaseName());

// A narrow A field takes the text's leftmost characters and a wide one right-justifies it; a bare
// A writes the whole text, trailing blanks included.
INSTANTIATE_TEST_SUITE_P(Text, WriteField,
                         testing::Values(FieldCase{"(A3)", std::string_view("abcdef"), "abc"},
                                         FieldCase{"(A8)", std::string_view("abc"), "     abc"},
                                         FieldCase{"(A3)", std::string_view("xyz"), "xyz"},
                                         FieldCase{"(A)", std::string_view("abc  "), "abc  "},
                                         FieldCase{"(A)", std::string_view(""), ""}),
                         testing_support::PrintedCaseName());

// ---------------------------------------------------------------------------------------------
// Whole writes: records, literals, X, slashes, repeats and reversion

struct RecordCase {
    // The name becomes the test's name, and expected holds every record written, each ending in a
    // newline.
    const char* name;
    const char* format;
    std::vector<WriteArg> items;
    const char* expected;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(WriteRecords, Writes) {
    const RecordCase& c = GetParam();
    EXPECT_EQ(write(c.format, c.items), c.expected) << c.format;
}

using sv = std::string_view;

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteRecords,
    testing::Values(
        RecordCase{
            "StopsAtDescriptorWithoutItem", "('iyr=',I5,'  ixr=',I5)", {7}, "iyr=    7  ixr=\n"},
        RecordCase{"LiteralsAfterLastItem", "(I5,' mm')", {7}, "    7 mm\n"},
        RecordCase{"RevertsToStart", "(2I5)", {1, 2, 3, 4, 5}, "    1    2\n    3    4\n    5\n"},
        RecordCase{"RevertsToStartWithRepeat",
                   "(I3,2F5.1)",
                   {1, 1.0f, 2.0f, 3, 4.0f},
                   "  1  1.0  2.0\n  3  4.0\n"},
        RecordCase{"LongRepeatOnDescriptor",
                   "(I5,9999F10.1)",
                   {3, 1.5f, -2.0f, 0.2f},
                   "    3       1.5      -2.0       0.2\n"},
        RecordCase{"RepeatGroup",
                   "(I5,3(F6.1,A1))",
                   {1, 1.0f, sv("a"), 2.0f, sv("b"), 3.0f, sv("c"), 4.0f, sv("d")},
                   "    1   1.0a   2.0b   3.0c\n   4.0d\n"},
        RecordCase{"RevertsToLastGroupAndGoesOn",
                   "(I5,2(F6.1),I3)",
                   {1, 1.0f, 2.0f, 3, 4.0f, 5.0f, 6},
                   "    1   1.0   2.0  3\n   4.0   5.0  6\n"},
        RecordCase{"RevertsToGroupWithItsRepeat",
                   "(2(I2,A1),I3)",
                   {1, sv("a"), 2, sv("b"), 3, 4, sv("c")},
                   " 1a 2b  3\n 4c\n"},
        RecordCase{"NestedGroups",
                   "(2(I1,2(A1)))",
                   {1, sv("a"), sv("b"), 2, sv("c"), sv("d")},
                   "1ab2cd\n"},
        RecordCase{"LargeRepeatGroup",
                   "(I5,9999(F9.1,A1))",
                   {2, 1.5f, sv(","), 2.5f, sv(";")},
                   "    2      1.5,      2.5;\n"},
        RecordCase{"SlashWithoutCommas", "(A/A)", {sv("a"), sv("b")}, "a\nb\n"},
        RecordCase{"SlashesOnly", "(//)", {}, "\n\n\n"},
        RecordCase{"RepeatedSlash", "(A,2/)", {sv("a")}, "a\n\n\n"},
        RecordCase{"SlashBeforeMissingItem", "(I5,/,I5)", {1}, "    1\n\n"},
        RecordCase{"TrailingSlash", "(I5/)", {1}, "    1\n\n"},
        RecordCase{"EmptyItemsGiveEmptyRecord", "(A)", {}, "\n"},
        RecordCase{"EmptyItemsWriteLeadingLiteral", "('x',I5,'y')", {}, "x\n"},
        RecordCase{"EmptyFormat", "()", {}, "\n"},
        RecordCase{"Skips", "(5X,2I5,1X,A6)", {1, 2, sv("name")}, "         1    2   name\n"},
        RecordCase{"SkipWithoutCount", "(X,I2)", {1}, "  1\n"},
        RecordCase{"TrailingSkipDropped", "(A,5X)", {sv("ab")}, "ab\n"},
        RecordCase{"SkipBeforeSlashDropped", "(I5,5X,/,I5)", {1, 2}, "    1\n    2\n"},
        RecordCase{"SkipBeforeLiteral", "(5X,'a')", {}, "     a\n"},
        RecordCase{"QuotesDoubledInLiterals", "(A,'it''s',\"q\"\"q\")", {sv("z")}, "zit'sq\"q\n"},
        RecordCase{
            "LowerCaseAndMissingCommas", "( i5 i5, f4.1 )", {1, 2, 0.5f}, "    1    2 0.5\n"},
        RecordCase{"GroupWithoutDataIsFollowedToEnd", "(I5,('x'))", {1}, "    1x\n"}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// Fixed fields round through a scaled integer where that is exact; to_chars of the float itself
// is the reference, over every decimal count, ties, field edges and random bit patterns.
std::string fixed_reference(float value, int decimals) {
    // to_chars with a precision rounds the float's exact binary value to that many decimals, which
    // is what the writer must match.
    char buf[64];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, decimals)
            .ptr;
    // The sign comes from signbit rather than from the digits, so -0.0 and negatives that round to
    // zero, such as -0.005 at two decimals, keep their "-".
    std::string text = std::string(std::signbit(value) ? "-" : "") +
                       std::string(static_cast<const char*>(buf), end);
    // An F field with no decimals still ends in a point, as in "12.".
    if (decimals == 0)
        text += '.';
    // Right-justified in the 60 columns of the F60.d field, then the newline ending the record.
    return std::string(60 - text.size(), ' ') + text + "\n";
}

TEST(FormatWrite, FixedFieldsRoundAsToChars) {
    // Hand-picked values: ties such as 0.5, 2.5 and 0.125, values around 2^23 and 2^24 where the
    // spacing of floats reaches 1 and 2, and 3.0e38 near the largest float.
    std::vector<float> values = {0.0f,    -0.0f,     0.5f,       1.5f,        2.5f,
                                 0.125f,  0.375f,    -0.005f,    0.045f,      1.0e-30f,
                                 99.995f, 999999.5f, 8388607.5f, 16777216.0f, 999999872.0f,
                                 1.0e9f,  1.0e12f,   3.0e38f,    -123.456f,   0.1f};
    std::uint32_t bits = 12345u;
    for (int k = 0; k < 20000; ++k) {
        // A linear congruential step with a fixed seed, so every run checks the same values.
        bits = bits * 1664525u + 1013904223u;
        // Bit 31 gives the sign and bits 9 to 31 the 23 fraction bits. The exponent field bits %
        // 80 + 87 lies from 87 to 166, that is 2^-40 to 2^39 times the fraction, about 9e-13 to
        // 1.1e12.
        const float v = std::bit_cast<float>((bits & 0x8000'0000u) | (bits >> 9 & 0x007F'FFFFu) |
                                             ((bits % 80u + 87u) << 23)); // about 1e-12 to 1e12
        values.push_back(v);
    }
    // Width 60 always fits: 3.0e38 has 39 integer digits, and with the sign, the point and 11
    // decimals that is 52 columns, so no case turns into asterisks.
    for (int decimals = 0; decimals <= 11; ++decimals) {
        const std::string format = "(F60." + std::to_string(decimals) + ")";
        for (const float v : values)
            ASSERT_EQ(write(format, {v}), fixed_reference(v, decimals)) << v << " " << decimals;
    }
}

TEST(FormatWrite, AppendsToOutput) {
    // format_write appends to what the string already holds, and the same Format serves a second
    // write.
    std::string out = "head\n";
    const Format format("(I3)");
    const std::vector<WriteArg> row{7};
    format_write(out, format, row);
    format_write(out, format, row);
    EXPECT_EQ(out, "head\n  7\n  7\n");
}

struct WriteErrorCase {
    const char* format;
    std::vector<WriteArg> items;
};

TEST(FormatWrite, RejectsItemsThatDoNotFit) {
    // An item whose kind the descriptor cannot write throws, and so do items that no data
    // descriptor can take: in "(I5,('x'))" I5 takes 1, and reversion to the group finds only a
    // literal for 2.
    const WriteErrorCase cases[] = {
        {"(I5)", {1.0f}},       {"(F5.1)", {1}},     {"(E10.3)", {1}},
        {"(A)", {1}},           {"(I5)", {sv("1")}}, {"('x')", {1}}, // no data descriptor at all
        {"(I5,('x'))", {1, 2}},                                      // reversion would find none
    };
    for (const auto& c : cases)
        EXPECT_THROW(write(c.format, c.items), std::invalid_argument) << c.format;
}

// ---------------------------------------------------------------------------------------------
// Parsing

TEST(FormatParse, RejectsMalformedText) {
    // Rejected: missing or extra parentheses and text after them, empty items between commas,
    // missing widths or decimals, I2.3 whose minimum digits exceed its width, zero widths or
    // repeats, E with no decimals, an unknown letter, an open literal, a repeat on a literal, and
    // width 256.
    const char* const cases[] = {
        "",       "I5",       "(I5",    "(I5))",   "(I5) x", "(,I5)",  "(I5,,I5)", "(F10)",
        "(F10.)", "(I)",      "(I5.)",  "(I2.3)",  "(A0)",   "(0I5)",  "(0X)",     "(E10.0)",
        "(Q5)",   "(F5.2.1)", "('abc)", "(3'ab')", "(I256)", "(2(I5)",
    };
    for (const char* text : cases)
        EXPECT_THROW(Format{text}, std::invalid_argument) << text;
    // Eighteen nested levels are refused, while seventeen are accepted below, which pins down
    // where the depth limit lies.
    const std::string too_deep = std::string(18, '(') + "I1" + std::string(18, ')');
    EXPECT_THROW(Format{too_deep}, std::invalid_argument);
}

TEST(FormatParse, AcceptsLenientText) {
    // Accepted: an empty list, a trailing comma, blanks anywhere, descriptors with no comma
    // between them, lower case, and X without a count.
    const char* const cases[] = {
        "()", "(I5,)", " ( I5 , F5.1 ) ", "(I5 I5)", "(a10,e12.4,x)",
    };
    for (const char* text : cases)
        EXPECT_NO_THROW(Format{text}) << text;
    const std::string deepest = std::string(17, '(') + "I1" + std::string(17, ')');
    EXPECT_NO_THROW(Format{deepest});
}

// ---------------------------------------------------------------------------------------------
// Reading one field

struct IntReadCase {
    const char* format;
    const char* record;
    int status;
    std::int32_t value;
};

TEST(FormatRead, Integers) {
    // Blanks inside a field are dropped ("  1 2" reads 12 and "  - 5" reads -5), and a blank or
    // empty field reads 0. A short record yields only its own characters, and I3 on "12345" reads
    // 123. A value beyond 32 bits or a stray character gives kReadBad and leaves the target as it
    // was, at -1.
    const IntReadCase cases[] = {
        {"(I5)", "   42", kReadOk, 42},
        {"(I5)", "  1 2", kReadOk, 12},
        {"(I5)", "   -5", kReadOk, -5},
        {"(I5)", "  - 5", kReadOk, -5},
        {"(I5)", "   +5", kReadOk, 5},
        {"(I5)", "     ", kReadOk, 0},
        {"(I5)", "", kReadOk, 0},
        {"(I5)", "  4", kReadOk, 4},
        {"(I3)", "12345", kReadOk, 123},
        {"(2X,I3)", "12345", kReadOk, 345},
        {"(I11)", "-2147483648", kReadOk, std::numeric_limits<std::int32_t>::min()},
        {"(I10)", "2147483648", kReadBad, -1},
        {"(I5)", "  1.5", kReadBad, -1},
        {"(I5)", "    -", kReadBad, -1},
        {"(I5)", "  5- ", kReadBad, -1},
        {"(I5)", "   a5", kReadBad, -1},
    };
    for (const auto& c : cases) {
        std::int32_t value = -1;
        TextSource source(c.record);
        const ReadTarget target = &value;
        // failed is expected to hold the number of the bad item, 1 for these single-item reads,
        // and 0 after a read that succeeds.
        int failed = 0;
        EXPECT_EQ(format_read(source, Format(c.format), {&target, 1}, &failed), c.status)
            << c.format << " [" << c.record << "]";
        EXPECT_EQ(value, c.value) << c.format << " [" << c.record << "]";
        EXPECT_EQ(failed, c.status == kReadBad ? 1 : 0);
    }
}

// A 16-bit target checks the 16-bit range: " 32768" is one past it, gives kReadBad and leaves the
// target at 0.
TEST(FormatRead, ShortIntegersCheckTheirRange) {
    const struct {
        const char* record;
        int status;
        std::int16_t value;
    } cases[] = {
        {"-32768", kReadOk, -32768},
        {" 32767", kReadOk, 32767},
        {" 32768", kReadBad, 0},
    };
    for (const auto& c : cases) {
        std::int16_t value = 0;
        TextSource source(c.record);
        const ReadTarget target = &value;
        EXPECT_EQ(format_read(source, Format("(I6)"), {&target, 1}), c.status) << c.record;
        EXPECT_EQ(value, c.value) << c.record;
    }
}

struct RealReadCase {
    const char* format;
    const char* record;
    int status;
    float value;
};

TEST(FormatRead, Reals) {
    // Without a point in the field, the last d digits are decimals: F5.2 of "  123" reads 1.23,
    // but a written point wins ("  1.5" is 1.5). An exponent may start with E, D or just a sign
    // after the digits, so "1.5-2" reads 0.015. A field holding only blanks, a sign, a point or an
    // exponent reads 0.
    const RealReadCase cases[] = {
        {"(F5.2)", "  123", kReadOk, 1.23f},
        {"(F5.2)", "    7", kReadOk, 0.07f},
        {"(F5.0)", "  123", kReadOk, 123.0f},
        {"(F9.8)", "        1", kReadOk, 1e-8f},
        {"(F5.2)", "  1.5", kReadOk, 1.5f},
        {"(F5.2)", " 1 2 ", kReadOk, 0.12f},
        {"(F5.2)", "-  12", kReadOk, -0.12f},
        {"(F5.2)", "  +.5", kReadOk, 0.5f},
        {"(F5.2)", "1.5E2", kReadOk, 150.0f},
        {"(F6.2)", "1.5e+2", kReadOk, 150.0f},
        {"(F5.2)", "1.5D2", kReadOk, 150.0f},
        {"(F5.2)", "1.5+2", kReadOk, 150.0f},
        {"(F5.2)", "1.5-2", kReadOk, 0.015f},
        {"(F5.2)", " 1 E2", kReadOk, 1.0f}, // implied decimals apply before the exponent
        {"(E6.1)", "   125", kReadOk, 12.5f},
        {"(E8.3)", "1.25E-01", kReadOk, 0.125f},
        {"(F10.3)", "0.1", kReadOk, 0.1f},
        {"(F5.2)", "     ", kReadOk, 0.0f},
        {"(F5.2)", "", kReadOk, 0.0f},
        {"(F5.2)", "    .", kReadOk, 0.0f},
        {"(F5.2)", "    -", kReadOk, 0.0f},
        {"(F5.2)", "   E2", kReadOk, 0.0f},
        // Beyond the largest float a field cannot be read (as in free-form reads); below the
        // smallest it is zero. The largest float and texts that round down to it are read.
        {"(F5.2)", " 1e50", kReadBad, -99.0f},
        {"(F5.0)", "-1e39", kReadBad, -99.0f},
        {"(F5.0)", " 1+39", kReadBad, -99.0f},
        {"(F4.2)", "1+41", kReadBad, -99.0f}, // implied decimals: 1.0e39
        {"(F13.0)", "3.4028235E+38", kReadOk, kMax},
        {"(F14.0)", "-3.4028235E+38", kReadOk, -kMax},
        {"(F41.0)", "340282356779733661637539395458142568447.9", kReadOk, kMax},
        {"(F39.0)", "340282356779733661637539395458142568448", kReadBad, -99.0f},
        {"(F6.2)", "-1e-50", kReadOk, -0.0f},
        {"(F5.2)", " inf ", kReadOk, kInf},
        {"(F5.2)", " 1.2.", kReadBad, -99.0f},
        {"(F5.2)", "  abc", kReadBad, -99.0f},
        {"(F5.2)", "  1E ", kReadBad, -99.0f},
        {"(F5.2)", "1-2-3", kReadBad, -99.0f},
        // Parsed straight to float: through double this would round twice and give 1.0.
        {"(F20.0)", "1.0000000596046448", kReadOk, 1.00000012f},
    };
    // In the overflow cases the target keeps -99, the value set before each read. The text ending
    // in ...448 is exactly halfway between the largest float and 2^128, where rounding to even
    // goes up and overflows, while one tenth less still rounds down to kMax.
    for (const auto& c : cases) {
        float value = -99.0f;
        TextSource source(c.record);
        const ReadTarget target = &value;
        EXPECT_EQ(format_read(source, Format(c.format), {&target, 1}), c.status)
            << c.format << " [" << c.record << "]";
        EXPECT_EQ(value, c.value) << c.format << " [" << c.record << "]";
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of a zero read, as from "-1e-50", is
        // checked separately.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.record;
    }
}

TEST(FormatRead, NaNField) {
    float value = 0.0f;
    TextSource source(" nan ");
    const ReadTarget target = &value;
    EXPECT_EQ(format_read(source, Format("(F5.1)"), {&target, 1}), kReadOk);
    // NaN never equals itself, so it is checked with isnan rather than placed in the Reals table.
    EXPECT_TRUE(std::isnan(value));
}

TEST(FormatRead, Text) {
    // When the field is wider than the target, the target gets the field's rightmost characters:
    // A5 on "abcdefgh" into 3 gives "cde". A narrower field is left-justified and padded with
    // blanks, and a bare A takes the target's length as its width. On a short record the field is
    // only what is there, so "abcd" gives "bcd", and a field wholly past the end gives blanks.
    const struct {
        const char* format;
        const char* record;
        std::size_t length;
        const char* expected;
    } cases[] = {
        {"(A5)", "abcdefgh", 3, "cde"}, // wider field: its rightmost characters
        {"(A5)", "abcdefgh", 8, "abcde   "},
        {"(A2)", "abcdefgh", 8, "ab      "},
        {"(A)", "abcdefgh", 3, "abc"},
        {"(A)", "ab", 5, "ab   "},
        {"(2X,A3)", "abcdefgh", 3, "cde"},
        {"(A5)", "xab  ", 3, "b  "},
        // A short record is not padded before the rightmost characters are taken (gfortran).
        {"(A5)", "abcd", 3, "bcd"},
        {"(A5)", "ab", 3, "ab "},
        {"(5X,A3)", "ab", 3, "   "},
    };
    for (const auto& c : cases) {
        // The target keeps its length, and the '?' fill would show any position the read left
        // unwritten.
        std::string value(c.length, '?');
        TextSource source(c.record);
        const ReadTarget target = &value;
        EXPECT_EQ(format_read(source, Format(c.format), {&target, 1}), kReadOk);
        EXPECT_EQ(value, c.expected) << c.format << " [" << c.record << "] len " << c.length;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading records

TEST(FormatRead, MixedItemsOnOneRecord) {
    // The six-character name matches A6, so the whole field fits, with its trailing blank.
    std::string name(6, ' ');
    std::int32_t year = 0;
    float rain = 0.0f;
    TextSource source("KOELN 1990  12.5");
    const ReadTarget targets[] = {&name, &year, &rain};
    EXPECT_EQ(format_read(source, Format("(A6,I4,F6.1)"), targets), kReadOk);
    EXPECT_EQ(name, "KOELN ");
    EXPECT_EQ(year, 1990);
    EXPECT_EQ(rain, 12.5f);
}

TEST(FormatRead, SlashTakesNextRecord) {
    Lines source({"    1", "    2", "    3"});
    std::int32_t a = 0, b = 0;
    const ReadTarget targets[] = {&a, &b};
    EXPECT_EQ(format_read(source, Format("(I5/I5)"), targets), kReadOk);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // The slash moves to the second record only; the third stays unread.
    EXPECT_EQ(source.used(), 2u);
}

TEST(FormatRead, ReversionTakesNextRecord) {
    // Reversion after the two items of "(2I5)" starts a new record, so the rest of the first
    // record, "  xx", is never read.
    Lines source({"    1    2  xx", "    3    4", "    5"});
    std::int32_t v[5] = {};
    const ReadTarget targets[] = {&v[0], &v[1], &v[2], &v[3], &v[4]};
    EXPECT_EQ(format_read(source, Format("(2I5)"), targets), kReadOk);
    EXPECT_EQ((std::vector<std::int32_t>(v, v + 5)), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
}

TEST(FormatRead, ReversionToGroupKeepsLeadingItems) {
    Lines source({"  7 1.0 2.0", " 3.0 4.0"});
    std::int32_t n = 0;
    float x[4] = {};
    const ReadTarget targets[] = {&n, &x[0], &x[1], &x[2], &x[3]};
    // Reversion goes back to the group (2F4.1), so the second record is read without the leading
    // I3.
    EXPECT_EQ(format_read(source, Format("(I3,(2F4.1))"), targets), kReadOk);
    EXPECT_EQ(n, 7);
    EXPECT_EQ((std::vector<float>(x, x + 4)), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
}

// Each call starts on a new record: the 12 on the first record is never read, and the third call
// finds no record and gives kReadEnd.
TEST(FormatRead, EachReadStartsANewRecord) {
    Lines source({"   11   12", "   21"});
    const Format format("(I5)");
    std::int32_t v = 0;
    const ReadTarget target = &v;
    EXPECT_EQ(format_read(source, format, {&target, 1}), kReadOk);
    EXPECT_EQ(v, 11);
    EXPECT_EQ(format_read(source, format, {&target, 1}), kReadOk);
    EXPECT_EQ(v, 21);
    EXPECT_EQ(format_read(source, format, {&target, 1}), kReadEnd);
}

TEST(FormatRead, EndOfSource) {
    // Each case runs out of records: an empty source, even for a read without items, a slash or
    // reversion past the last record, and a slash after the last item, which still asks for a
    // record.
    const struct {
        const char* format;
        std::vector<std::string> lines;
        std::size_t targets;
    } cases[] = {
        {"(I5)", {}, 1},           {"(I5)", {}, 0}, // even a read without items needs a record
        {"(I5/I5)", {"    1"}, 2}, {"(I5)", {"    1"}, 2}, // reversion past the last record
        {"(I5/)", {"    1"}, 1}, // the slash after the last item is still carried out
    };
    for (const auto& c : cases) {
        Lines source(c.lines);
        std::int32_t v[2] = {};
        const ReadTarget targets[] = {&v[0], &v[1]};
        EXPECT_EQ(format_read(source, Format(c.format), {targets, c.targets}), kReadEnd)
            << c.format;
    }
}

TEST(FormatRead, BadItemIsNumbered) {
    TextSource source("    1    x    3");
    std::int32_t v[3] = {};
    const ReadTarget targets[] = {&v[0], &v[1], &v[2]};
    int failed = 0;
    // failed is 2 for the second item, and the first item keeps the 1 it read before the failure.
    EXPECT_EQ(format_read(source, Format("(3I5)"), targets, &failed), kReadBad);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(v[0], 1);
}

// Reading stops at the first data descriptor without a target, so "  bad" is never parsed and the
// read succeeds.
TEST(FormatRead, StopsAtDescriptorWithoutTarget) {
    TextSource source("    1  bad");
    std::int32_t v = 0;
    const ReadTarget target = &v;
    EXPECT_EQ(format_read(source, Format("(I5,I5)"), {&target, 1}), kReadOk);
    EXPECT_EQ(v, 1);
}

TEST(FormatRead, RejectsTargetsThatDoNotFit) {
    std::int32_t i = 0;
    float f = 0.0f;
    std::string s(3, ' ');
    // Each target's kind must match its descriptor, and a literal in a read format throws as well.
    const struct {
        const char* format;
        ReadTarget target;
    } cases[] = {
        {"(I5)", &f}, {"(I5)", &s}, {"(F5.1)", &i}, {"(A3)", &i}, {"('x',I5)", &i},
    };
    for (const auto& c : cases) {
        TextSource source("    1");
        EXPECT_THROW(format_read(source, Format(c.format), {&c.target, 1}), std::invalid_argument)
            << c.format;
    }
}

// ---------------------------------------------------------------------------------------------
// Free-form writes

TEST(ListWrite, Lines) {
    // A line starts with a blank, and a blank separates items unless one already stands at the
    // join: "year" and "year " both give " year 1990". Texts follow one another directly ("mm"
    // then "/h" gives "mm/h"), and empty texts add nothing. A whole real prints with ".0", while
    // 1e6 switches to exponent form and 123456.0 stays fixed.
    const struct {
        std::vector<WriteArg> items;
        const char* expected;
    } cases[] = {
        {{}, "\n"},
        {{5}, " 5\n"},
        {{5, -6}, " 5 -6\n"},
        {{1.0f}, " 1.0\n"},
        {{0.1f, -2.5f}, " 0.1 -2.5\n"},
        {{1e6f}, " 1e+06\n"},
        {{123456.0f}, " 123456.0\n"},
        {{-0.0f}, " -0.0\n"},
        {{kNaN, kInf, -kInf}, " NaN Infinity -Infinity\n"},
        {{sv("abc  "), sv("de")}, " abc  de\n"},
        {{sv("year"), 1990}, " year 1990\n"},
        {{sv("year "), 1990}, " year 1990\n"},
        {{1990, sv("mm")}, " 1990 mm\n"},
        {{1990, sv(" mm")}, " 1990 mm\n"},
        {{2.5f, sv("mm"), sv("/h")}, " 2.5 mm/h\n"},
        {{1990, sv(""), sv("mm")}, " 1990 mm\n"},
        {{1990, sv("")}, " 1990\n"},
        {{506000.0f, 4804800.0f, sv("Ashgrove    "), 1}, " 506000.0 4804800.0 Ashgrove    1\n"},
    };
    for (const auto& c : cases) {
        std::string out;
        list_write(out, c.items);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ListWrite, RealsReadBack) {
    // The shortest output must still read back exactly, from the smallest subnormal 1e-45 up to
    // the largest float; 16777217.0f is stored as 16777216.
    const float values[] = {0.1f, 1.0f / 3.0f, 12.345f, 3.4028235e38f, 1e-45f, 16777217.0f};
    for (const float v : values) {
        std::string out;
        const std::vector<WriteArg> items{v};
        list_write(out, items);
        float back = 0.0f;
        // The parse skips the leading blank, stops before the newline, and must use up everything
        // in between.
        const auto res = std::from_chars(out.data() + 1, out.data() + out.size() - 1, back);
        EXPECT_EQ(res.ptr, out.data() + out.size() - 1) << out;
        EXPECT_EQ(back, v) << out;
    }
}

} // namespace
} // namespace rt
