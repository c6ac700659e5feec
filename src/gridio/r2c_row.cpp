#include "gridio/r2c_row.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace gridio {

namespace {

// Fixed fields are rounded by scaling with a power of ten in double precision: a float's 24-bit
// significand times 10^d for d <= 9 needs at most 45 bits, so the product is exact and rounding
// it to an integer (to nearest, ties to even) rounds the float's exact value as the runtime
// layer does. Scaled values from 10^18 on are wider than any field of this bound.
constexpr int kMaxFixedDecimals = 9;
constexpr int kMaxFieldWidth = 18;
constexpr double kScaledLimit = 1.0e18;

constexpr std::array<std::uint64_t, kMaxFixedDecimals + 1> kPow10 = {
    1ULL,      10ULL,      100ULL,      1000ULL,      10000ULL,
    100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL};

int digit_count(std::uint64_t n) {
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

// Writes the `count` decimal digits of n (leading zeros included) ending just before `end`.
void put_digits(char* end, std::uint64_t n, int count) {
    for (int k = 0; k < count; ++k) {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    }
}

char* put_stars(char* p, int width) {
    std::memset(p, '*', static_cast<std::size_t>(width));
    return p + width;
}

char* put_right(char* p, std::string_view text, int width) {
    const int len = static_cast<int>(text.size());
    if (len > width)
        return put_stars(p, width);
    std::memset(p, ' ', static_cast<std::size_t>(width - len));
    p += width - len;
    std::memcpy(p, text.data(), text.size());
    return p + len;
}

char* put_nonfinite(char* p, float value, int width) {
    std::string_view text = "NaN";
    if (std::isinf(value) && value > 0.0f)
        text = width >= 8 ? "Infinity" : "Inf";
    else if (std::isinf(value))
        text = width >= 9 ? "-Infinity" : "-Inf";
    return put_right(p, text, width);
}

// Blanks, then the sign, of a right-justified number of `len` characters; nullptr when it does
// not fit, after the field's asterisks.
char* start_number(char*& p, int width, int len, bool negative) {
    if (len > width) {
        p = put_stars(p, width);
        return nullptr;
    }
    std::memset(p, ' ', static_cast<std::size_t>(width - len));
    p += width - len;
    if (negative)
        *p++ = '-';
    return p;
}

// The non-negative x rounded to an integer, to nearest with ties to even. Below 2^52 adding and
// taking away 2^52 leaves the rounded value (the default rounding mode of the sum does the
// work); from 2^52 on every double is an integer already.
double round_to_integer(double x) {
    constexpr double kTwo52 = 4503599627370496.0;
    return x < kTwo52 ? (x + kTwo52) - kTwo52 : x;
}

// Fw.d. A zero before the point is written when there is room, and always when it is the only
// digit; a negative value that rounds to zero keeps its sign. Inlined where the field is known,
// so that the divisions by powers of ten become multiplications.
[[gnu::always_inline]] inline char* put_fixed(char* p, float value, int width, int decimals) {
    if (!std::isfinite(value))
        return put_nonfinite(p, value, width);
    const bool negative = std::signbit(value);
    const double scaled = round_to_integer(static_cast<double>(std::fabs(value)) *
                                           static_cast<double>(kPow10[decimals]));
    if (scaled >= kScaledLimit)
        return put_stars(p, width);
    const auto n = static_cast<std::uint64_t>(scaled);
    const std::uint64_t whole = n / kPow10[decimals];
    const std::uint64_t fraction = n % kPow10[decimals];
    const int whole_digits = whole == 0 ? 0 : digit_count(whole);
    const int len_without_zero = (negative ? 1 : 0) + whole_digits + 1 + decimals;
    const bool lead_zero = whole == 0 && (decimals == 0 || len_without_zero < width);
    if (start_number(p, width, len_without_zero + (lead_zero ? 1 : 0), negative) == nullptr)
        return p;
    if (lead_zero) {
        *p++ = '0';
    } else {
        p += whole_digits;
        put_digits(p, whole, whole_digits);
    }
    *p++ = '.';
    p += decimals;
    put_digits(p, fraction, decimals);
    return p;
}

// Ew.d: the mantissa 0.ddd with `digits` significant digits, then "E+xx".
char* put_exp(char* p, float value, int width, int digits) {
    if (!std::isfinite(value))
        return put_nonfinite(p, value, width);
    const float magnitude = std::fabs(value);
    std::array<char, 48> buf;
    std::array<char, kMaxFieldWidth> mantissa;
    int exponent = 0;
    if (magnitude == 0.0f) {
        std::fill_n(mantissa.data(), digits, '0');
    } else {
        const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                       std::chars_format::scientific, digits - 1);
        const char* e = std::find(buf.data(), res.ptr, 'e');
        char* m = mantissa.data();
        for (const char* q = buf.data(); q != e && m != mantissa.data() + digits; ++q)
            if (*q != '.')
                *m++ = *q;
        int printed = 0;
        std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, printed);
        exponent = printed + 1;
    }
    const bool negative = std::signbit(value);
    // Float exponents stay within -45..39, so "E+dd" always fits.
    const int len_without_zero = (negative ? 1 : 0) + 1 + digits + 4;
    const bool lead_zero = len_without_zero < width;
    if (start_number(p, width, len_without_zero + (lead_zero ? 1 : 0), negative) == nullptr)
        return p;
    if (lead_zero)
        *p++ = '0';
    *p++ = '.';
    std::memcpy(p, mantissa.data(), static_cast<std::size_t>(digits));
    p += digits;
    const int e = std::abs(exponent);
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + e / 10);
    *p++ = static_cast<char>('0' + e % 10);
    return p;
}

// Writers of one field, as function objects so that a row's loop is compiled per field.
template <int Width, int Decimals> struct FixedField {
    char* operator()(char* p, float value) const { return put_fixed(p, value, Width, Decimals); }
};
struct AnyFixedField {
    int width, decimals;
    char* operator()(char* p, float value) const { return put_fixed(p, value, width, decimals); }
};
struct ExpField {
    int width, digits;
    char* operator()(char* p, float value) const { return put_exp(p, value, width, digits); }
};

// Calls f with the writer of the layout's field: the fixed fields of the layout codes each get
// their own compiled writer.
template <class F> void with_field_writer(const R2CValueLayout& layout, F&& f) {
    if (layout.exponent)
        return f(ExpField{layout.width, layout.decimals});
    switch (layout.width * 100 + layout.decimals) {
    case 500:
        return f(FixedField<5, 0>{});
    case 501:
        return f(FixedField<5, 1>{});
    case 502:
        return f(FixedField<5, 2>{});
    case 603:
        return f(FixedField<6, 3>{});
    case 704:
        return f(FixedField<7, 4>{});
    case 805:
        return f(FixedField<8, 5>{});
    case 906:
        return f(FixedField<9, 6>{});
    case 602:
        return f(FixedField<6, 2>{});
    case 1000:
        return f(FixedField<10, 0>{});
    case 803:
        return f(FixedField<8, 3>{});
    case 802:
        return f(FixedField<8, 2>{});
    default:
        return f(AnyFixedField{layout.width, layout.decimals});
    }
}

// The data lines of a row: at most kValuesPerLine values to a line, each after one blank.
template <class Put>
void append_lines(std::string& out, const float* first, std::ptrdiff_t stride, std::int32_t count,
                  std::size_t field, Put put) {
    for (std::int32_t done = 0; done < count;) {
        const std::int32_t n = std::min(count - done, kValuesPerLine);
        const std::size_t start = out.size();
        out.resize(start + field * static_cast<std::size_t>(n) + 1);
        char* p = out.data() + start;
        const float* v = first + stride * done;
        for (std::int32_t k = 0; k < n; ++k, v += stride) {
            *p++ = ' ';
            p = put(p, *v);
        }
        *p++ = '\n';
        out.resize(static_cast<std::size_t>(p - out.data()));
        done += n;
    }
}

struct CodeLayout {
    R2CValueLayout layout;
    const char* format; // the same field as a format text
};

constexpr CodeLayout kCodeLayouts[] = {
    {{false, 5, 0}, "(9999(1X,F5.0))"},   {{false, 5, 1}, "(9999(1X,F5.1))"},
    {{false, 5, 2}, "(9999(1X,F5.2))"},   {{false, 6, 3}, "(9999(1X,F6.3))"},
    {{false, 7, 4}, "(9999(1X,F7.4))"},   {{false, 8, 5}, "(9999(1X,F8.5))"},
    {{false, 9, 6}, "(9999(1X,F9.6))"},   {{true, 12, 6}, "(9999(1X,E12.6))"},
    {{true, 10, 3}, "(9999(1X,E10.3))"},  {{false, 6, 2}, "(9999(1X,F6.2))"},
    {{false, 10, 0}, "(9999(1X,F10.0))"}, {{false, 8, 3}, "(9999(1X,F8.3))"},
    {{false, 8, 2}, "(9999(1X,F8.2))"},
};
constexpr CodeLayout kOtherCode = {{true, 12, 6}, "(9999(1X,E12.6))"};

const CodeLayout& code_layout(std::int32_t format_code) {
    constexpr auto kCodes = static_cast<std::int32_t>(std::size(kCodeLayouts));
    return format_code >= 0 && format_code < kCodes ? kCodeLayouts[format_code] : kOtherCode;
}

} // namespace

R2CValueLayout r2c_value_layout(std::int32_t format_code) {
    return code_layout(format_code).layout;
}

void append_r2c_value(std::string& out, float value, const R2CValueLayout& layout) {
    assert(layout.width <= kMaxFieldWidth && layout.decimals <= kMaxFixedDecimals);
    std::array<char, kMaxFieldWidth> field;
    with_field_writer(layout, [&](auto put) {
        const char* end = put(field.data(), value);
        out.append(field.data(), static_cast<std::size_t>(end - field.data()));
    });
}

void append_r2c_row(std::string& out, const float* first, std::ptrdiff_t stride, std::int32_t count,
                    const R2CValueLayout& layout) {
    assert(layout.width <= kMaxFieldWidth && layout.decimals <= kMaxFixedDecimals);
    if (count <= 0) {
        out += '\n';
        return;
    }
    const auto field = static_cast<std::size_t>(layout.width) + 1;
    with_field_writer(layout,
                      [&](auto put) { append_lines(out, first, stride, count, field, put); });
}

rt::Format r2c_row_format(std::int32_t format_code) {
    return rt::Format(code_layout(format_code).format);
}

void append_r2c_row_generic(std::string& out, const float* first, std::ptrdiff_t stride,
                            std::int32_t count, const rt::Format& format) {
    std::vector<rt::WriteArg> items;
    items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t k = 0; k < count; ++k)
        items.emplace_back(first[stride * k]);
    rt::format_write(out, format, items);
}

} // namespace gridio
