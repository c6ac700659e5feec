#include "rt/format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <variant>

#include "rt/text.h"

namespace rt {
namespace {

using Node = Format::Node;
using Kind = Node::Kind;

// Numbers are formatted and parsed in stack buffers sized from this bound on I, F and E widths
// and decimals, so that no field costs an allocation.
constexpr int kMaxNumericWidth = 255;
// Group nesting the format walker follows in a fixed-size stack.
constexpr int kMaxDepth = 16;
// Counts and widths above this are typing errors, and would overflow the arithmetic below.
constexpr int kMaxCount = 99'999'999;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_data(Kind kind) {
    return kind == Kind::Int || kind == Kind::Fixed || kind == Kind::Exp || kind == Kind::Text;
}

[[noreturn]] void bad_format(std::string_view format, std::string_view why) {
    throw std::invalid_argument("format " + std::string(format) + ": " + std::string(why));
}

[[noreturn]] void bad_item(std::string_view format, std::size_t number) {
    throw std::invalid_argument("format " + std::string(format) + ": item " +
                                std::to_string(number) + " does not match its edit descriptor");
}

// ---------------------------------------------------------------------------------------------
// Parsing

class Parser {
  public:
    Parser(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    // Fills the nodes; returns the reversion point.
    std::size_t parse() {
        skip_blanks();
        expect('(');
        parse_list(0);
        expect(')');
        skip_blanks();
        if (pos_ != text_.size())
            fail("text after the closing parenthesis");
        return reversion_point_;
    }

  private:
    // Commas between items are optional, as gfortran takes them; a comma must follow an item.
    void parse_list(int depth) {
        bool comma_allowed = false;
        for (;;) {
            skip_blanks();
            const char c = peek();
            if (c == ')')
                return;
            if (c == ',') {
                if (!comma_allowed)
                    fail("misplaced comma");
                ++pos_;
                comma_allowed = false;
                continue;
            }
            parse_item(depth);
            comma_allowed = true;
        }
    }

    void parse_item(int depth) {
        if (pos_ >= text_.size())
            fail("missing closing parenthesis");
        const bool counted = is_digit(peek());
        const int repeat = counted ? parse_number() : 1;
        if (repeat == 0)
            fail("zero repeat count");
        skip_blanks();
        const char c = upper(peek());
        if (c == '\'' || c == '"') {
            if (counted)
                fail("repeat count on a literal");
            parse_literal(c);
            return;
        }
        ++pos_;
        switch (c) {
        case '(':
            parse_group(depth, repeat);
            return;
        case '/':
            add(Kind::Slash, repeat);
            return;
        case 'X':
            add(Kind::Skip, 1, repeat);
            return;
        case 'I': {
            const int width = parse_width();
            const int digits = accept('.') ? parse_decimals() : -1;
            if (digits > width)
                fail("more minimum digits than the width");
            add(Kind::Int, repeat, width, digits);
            return;
        }
        case 'F':
        case 'E': {
            const int width = parse_width();
            if (!accept('.'))
                fail("a point and decimals are needed after the width");
            const int digits = parse_decimals();
            if (c == 'E' && digits == 0)
                fail("E needs at least one digit after the point");
            const Kind kind = c == 'E' ? Kind::Exp : Kind::Fixed;
            add(kind, repeat, width, digits);
            return;
        }
        case 'A': {
            const bool has_width = is_digit(peek());
            const int width = has_width ? parse_number() : 0;
            if (has_width && width == 0)
                fail("zero width");
            add(Kind::Text, repeat, width);
            return;
        }
        default:
            --pos_;
            fail("unknown edit descriptor");
        }
    }

    void parse_group(int depth, int repeat) {
        if (depth + 1 > kMaxDepth)
            fail("groups nested too deeply");
        // Items that outlast the format resume at the last group of the top level.
        if (depth == 0)
            reversion_point_ = nodes_.size();
        add(Kind::Open, repeat);
        parse_list(depth + 1);
        expect(')');
        add(Kind::Close);
    }

    void parse_literal(char quote) {
        ++pos_;
        std::string literal;
        for (;;) {
            if (pos_ >= text_.size())
                fail("unterminated literal");
            const char c = text_[pos_++];
            if (c == quote) {
                if (peek() != quote)
                    break;
                ++pos_; // a doubled quote stands for one
            }
            literal += c;
        }
        add(Kind::Literal).literal = std::move(literal);
    }

    int parse_width() {
        if (!is_digit(peek()))
            fail("width needed");
        const int width = parse_number();
        if (width == 0 || width > kMaxNumericWidth)
            fail("width out of range");
        return width;
    }

    int parse_decimals() {
        if (!is_digit(peek()))
            fail("digits needed after the point");
        const int digits = parse_number();
        if (digits > kMaxNumericWidth)
            fail("too many digits after the point");
        return digits;
    }

    int parse_number() {
        int value = 0;
        while (is_digit(peek())) {
            value = value * 10 + (text_[pos_++] - '0');
            if (value > kMaxCount)
                fail("number too large");
        }
        return value;
    }

    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    bool accept(char c) {
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }

    void expect(char c) {
        skip_blanks();
        if (!accept(c))
            fail(c == '(' ? "missing opening parenthesis" : "missing closing parenthesis");
    }

    void skip_blanks() {
        while (peek() == ' ' || peek() == '\t')
            ++pos_;
    }

    Node& add(Kind kind, int repeat = 1, int width = 0, int digits = -1) {
        Node& node = nodes_.emplace_back();
        node.kind = kind;
        node.repeat = repeat;
        node.width = width;
        node.digits = digits;
        return node;
    }

    [[noreturn]] void fail(std::string_view why) const {
        bad_format(text_, std::string(why) + " at column " + std::to_string(pos_ + 1));
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    std::size_t pos_ = 0;
    std::size_t reversion_point_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Walking a format: yields the descriptors one use at a time, repeat counts and groups unrolled.

class Cursor {
  public:
    explicit Cursor(const Format& format) : format_(format) {}

    // The next descriptor, literal, X or slash; nullptr at the end of the format.
    const Node* next() {
        const std::vector<Node>& nodes = format_.nodes();
        while (pos_ < nodes.size()) {
            const Node& node = nodes[pos_];
            if (node.kind == Kind::Open) {
                levels_[depth_++] = {pos_, node.repeat};
                ++pos_;
            } else if (node.kind == Kind::Close) {
                Level& level = levels_[depth_ - 1];
                if (--level.left > 0) {
                    pos_ = level.open + 1;
                } else {
                    --depth_;
                    ++pos_;
                }
            } else {
                if (++used_ >= node.repeat) {
                    used_ = 0;
                    ++pos_;
                }
                return &node;
            }
        }
        return nullptr;
    }

    void revert() {
        pos_ = format_.reversion_point();
        depth_ = 0;
        used_ = 0;
    }

  private:
    struct Level {
        std::size_t open;
        int left;
    };
    const Format& format_;
    std::size_t pos_ = 0;
    int used_ = 0; // uses of the current node so far
    int depth_ = 0;
    std::array<Level, kMaxDepth> levels_{};
};

// ---------------------------------------------------------------------------------------------
// Rounding floats to decimals

// Room for the 39 digits of the largest float, a point and the decimals.
constexpr std::size_t kFixedBuffer = 48 + kMaxNumericWidth;

// The magnitude rounded to `decimals` places, as "123.45" ("123" when decimals is 0).
// to_chars rounds the exact binary value to nearest with exact ties to even, as the
// platform's Fortran does.
std::string_view fixed_digits_plain(float magnitude, int decimals,
                                    std::array<char, kFixedBuffer>& buf) {
    char* const first = buf.data();
    const auto res = std::to_chars(first, buf.data() + buf.size(), magnitude,
                                   std::chars_format::fixed, decimals);
    return {first, res.ptr};
}

// The same for the common case, an order of magnitude faster: a float's 24-bit significand
// times 10^d for d <= 9 needs at most 45 bits (the powers of two in 10^d cost none), so the
// double product is exact and rounding it to an integer (to nearest, ties to even, the default
// mode) rounds the exact value as to_chars does. Products from 2^53 on take the plain path.
std::string_view fixed_digits(float magnitude, int decimals, std::array<char, kFixedBuffer>& buf) {
    constexpr double kPow10[] = {1.0e0, 1.0e1, 1.0e2, 1.0e3, 1.0e4,
                                 1.0e5, 1.0e6, 1.0e7, 1.0e8, 1.0e9};
    constexpr double kTwo52 = 4503599627370496.0;
    if (decimals > 9 || !(magnitude < 1.0e9f))
        return fixed_digits_plain(magnitude, decimals, buf);
    const double scaled = static_cast<double>(magnitude) * kPow10[decimals];
    const auto n =
        static_cast<std::uint64_t>(scaled < kTwo52 ? (scaled + kTwo52) - kTwo52 : scaled);
    // The digits of n, with leading zeros up to decimals + 1 of them so that a whole part shows.
    std::array<char, 24> digits;
    const char* const digits_end =
        std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    const auto count = static_cast<int>(digits_end - digits.data());
    std::array<char, 24> padded;
    char* p = std::fill_n(padded.data(), std::max(0, decimals + 1 - count), '0');
    p = std::copy(static_cast<const char*>(digits.data()), digits_end, p);
    const char* const split = p - decimals;
    char* out = std::copy(static_cast<const char*>(padded.data()), split, buf.data());
    if (decimals > 0) {
        *out++ = '.';
        out = std::copy(split, static_cast<const char*>(p), out);
    }
    return {buf.data(), out};
}

// The first `count` significant digits of the magnitude, rounded, into `digits`; returns the
// exponent x of the form 0.ddd * 10^x. Zero gives zeros and exponent 0.
int significant_digits(float magnitude, int count, char* digits) {
    if (magnitude == 0.0f) {
        std::fill_n(digits, count, '0');
        return 0;
    }
    std::array<char, kFixedBuffer> buf;
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                   std::chars_format::scientific, count - 1);
    const char* e = std::find(buf.data(), res.ptr, 'e');
    char* out = digits;
    for (const char* p = buf.data(); p != e && out != digits + count; ++p)
        if (*p != '.')
            *out++ = *p;
    int printed = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, printed);
    return printed + 1;
}

// ---------------------------------------------------------------------------------------------
// Writing fields

void append_stars(std::string& out, int width) {
    out.append(static_cast<std::size_t>(width), '*');
}

void append_blanks(std::string& out, int count) {
    out.append(static_cast<std::size_t>(count), ' ');
}

void write_int(std::string& out, std::int32_t value, int width, int min_digits) {
    std::array<char, 16> buf;
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    const bool negative = value < 0;
    std::string_view digits(buf.data() + (negative ? 1 : 0), res.ptr);
    if (value == 0 && min_digits == 0)
        digits = {}; // Iw.0 writes zero as blanks
    const int zeros = std::max(0, min_digits - static_cast<int>(digits.size()));
    const int len = (negative ? 1 : 0) + zeros + static_cast<int>(digits.size());
    if (len > width)
        return append_stars(out, width);
    append_blanks(out, width - len);
    if (negative)
        out += '-';
    out.append(static_cast<std::size_t>(zeros), '0');
    out += digits;
}

void write_right(std::string& out, std::string_view text, int width) {
    if (static_cast<int>(text.size()) > width)
        return append_stars(out, width);
    append_blanks(out, width - static_cast<int>(text.size()));
    out += text;
}

void write_nonfinite(std::string& out, float value, int width) {
    std::string_view text = "NaN";
    if (std::isinf(value) && value > 0.0f)
        text = width >= 8 ? "Infinity" : "Inf";
    else if (std::isinf(value))
        text = width >= 9 ? "-Infinity" : "-Inf";
    write_right(out, text, width);
}

// Starts a right-justified number of `len` characters: the blanks before it and its sign.
// False when it does not fit, after writing the field's asterisks instead.
bool start_number_field(std::string& out, int width, int len, bool negative) {
    if (len > width) {
        append_stars(out, width);
        return false;
    }
    append_blanks(out, width - len);
    if (negative)
        out += '-';
    return true;
}

// A negative value that rounds to zero keeps its sign ("-0.00"), as gfortran writes it.
void write_fixed(std::string& out, float value, int width, int decimals) {
    if (!std::isfinite(value))
        return write_nonfinite(out, value, width);
    std::array<char, kFixedBuffer> buf;
    const std::string_view text = fixed_digits(std::fabs(value), decimals, buf);
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    const bool negative = std::signbit(value);
    const bool zero_whole = whole == "0";
    const int len_without_zero =
        (negative ? 1 : 0) + (zero_whole ? 0 : static_cast<int>(whole.size())) + 1 + decimals;
    // A zero before the point is written when there is room, and always when it is the only digit.
    const bool lead_zero = zero_whole && (decimals == 0 || len_without_zero < width);
    if (!start_number_field(out, width, len_without_zero + (lead_zero ? 1 : 0), negative))
        return;
    if (!zero_whole || lead_zero)
        out += whole;
    out += '.';
    out += fraction;
}

void write_exp(std::string& out, float value, int width, int digits) {
    if (!std::isfinite(value))
        return write_nonfinite(out, value, width);
    std::array<char, kMaxNumericWidth> mantissa;
    const int exponent = significant_digits(std::fabs(value), digits, mantissa.data());
    const bool negative = std::signbit(value);
    // Float exponents stay within -45..39, so "E+dd" always fits.
    const int len_without_zero = (negative ? 1 : 0) + 1 + digits + 4;
    const bool lead_zero = len_without_zero < width;
    if (!start_number_field(out, width, len_without_zero + (lead_zero ? 1 : 0), negative))
        return;
    if (lead_zero)
        out += '0';
    out += '.';
    out.append(mantissa.data(), static_cast<std::size_t>(digits));
    const int magnitude = std::abs(exponent);
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    out += static_cast<char>('0' + magnitude / 10);
    out += static_cast<char>('0' + magnitude % 10);
}

// Output rule: a longer text is cut to its first `width` characters, a shorter one is
// right-justified.
void write_text(std::string& out, std::string_view text, int width) {
    if (width == 0) {
        out += text;
        return;
    }
    const auto w = static_cast<std::size_t>(width);
    if (text.size() < w)
        out.append(w - text.size(), ' ');
    out += text.substr(0, w);
}

template <class T> T item_as(const WriteArg& item, std::size_t number, const Format& format) {
    if (const T* value = std::get_if<T>(&item))
        return *value;
    bad_item(format.text(), number);
}

void write_item(std::string& out, const Node& node, const WriteArg& item, std::size_t number,
                const Format& format) {
    switch (node.kind) {
    case Kind::Int:
        write_int(out, item_as<std::int32_t>(item, number, format), node.width, node.digits);
        break;
    case Kind::Fixed:
        write_fixed(out, item_as<float>(item, number, format), node.width, node.digits);
        break;
    case Kind::Exp:
        write_exp(out, item_as<float>(item, number, format), node.width, node.digits);
        break;
    default:
        write_text(out, item_as<std::string_view>(item, number, format), node.width);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading fields

// Input fields ignore blanks (gfortran's default); a blank field reads as zero.
bool parse_int_field(std::string_view field, std::int64_t& value) {
    bool negative = false;
    bool sign = false;
    bool digits = false;
    std::int64_t magnitude = 0;
    for (const char c : field) {
        if (c == ' ')
            continue;
        if ((c == '+' || c == '-') && !sign && !digits) {
            sign = true;
            negative = c == '-';
            continue;
        }
        if (!is_digit(c))
            return false;
        digits = true;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > (std::int64_t{1} << 32))
            return false;
    }
    if (sign && !digits)
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

template <class T> bool store_int(T& target, std::int64_t value) {
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return false;
    target = static_cast<T>(value);
    return true;
}

// Scans digits from text[i]; returns their count.
std::size_t scan_digits(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    return i - start;
}

// Scans an exponent ("E+2", "e2", "D2", "Q2" or just "+2") from text[i] to the end.
bool scan_exponent(std::string_view text, std::size_t& i, int& exponent) {
    const char letter = upper(text[i]);
    if (letter == 'E' || letter == 'D' || letter == 'Q')
        ++i;
    else if (text[i] != '+' && text[i] != '-')
        return false;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    int magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i]))
            return false;
        // Far beyond any float's range; capping keeps the sum below from overflowing.
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), 100'000);
    }
    exponent = negative ? -magnitude : magnitude;
    return true;
}

// A real field: blanks ignored; without a point the last `decimals` digits are decimals; an
// exponent may follow. The digits go to from_chars as "digits e exponent", straight to float.
bool parse_real_field(std::string_view field, int decimals, float& value) {
    std::array<char, kMaxNumericWidth> compact;
    std::size_t n = 0;
    for (const char c : field)
        if (c != ' ' && n < compact.size())
            compact[n++] = c;
    const std::string_view text(compact.data(), n);
    if (text.empty()) {
        value = 0.0f;
        return true;
    }
    if (parse_nonfinite(text, value))
        return true;

    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        ++i;
    const std::size_t whole_begin = i;
    const std::size_t whole_count = scan_digits(text, i);
    std::size_t fraction_count = 0;
    bool point = false;
    if (i < text.size() && text[i] == '.') {
        point = true;
        ++i;
        fraction_count = scan_digits(text, i);
    }
    int exponent = 0;
    if (i < text.size() && !scan_exponent(text, i, exponent))
        return false;
    if (whole_count + fraction_count == 0) {
        value = 0.0f; // a lone sign, point or exponent reads as zero, as in gfortran
        return true;
    }

    std::array<char, kMaxNumericWidth + 16> buf;
    char* out = buf.data();
    if (negative)
        *out++ = '-';
    out = std::copy_n(text.data() + whole_begin, whole_count, out);
    out =
        std::copy_n(text.data() + whole_begin + whole_count + (point ? 1 : 0), fraction_count, out);
    const int scale = exponent - (point ? static_cast<int>(fraction_count) : decimals);
    *out++ = 'e';
    out = std::to_chars(out, buf.data() + buf.size(), scale).ptr;

    const auto res = std::from_chars(buf.data(), out, value);
    if (res.ec == std::errc::result_out_of_range) {
        const std::string_view digits(buf.data() + (negative ? 1 : 0),
                                      whole_count + fraction_count);
        const std::size_t first = digits.find_first_not_of('0');
        const auto magnitude = static_cast<long>(digits.size() - first) + scale;
        return beyond_range(negative, magnitude > 0, value);
    }
    return res.ec == std::errc{} && res.ptr == out;
}

// The record being read, with the position of the next field.
class RecordCursor {
  public:
    explicit RecordCursor(RecordSource& source) : source_(source) {}

    bool advance() {
        pos_ = 0;
        return source_.next_record(record_) == kReadOk;
    }

    // The next `width` characters; shorter (blanks implied) where the record ends.
    std::string_view field(std::size_t width) {
        const std::size_t start = std::min(pos_, record_.size());
        pos_ += width;
        return record_.substr(start, width);
    }

    void skip(int count) { pos_ += static_cast<std::size_t>(count); }

  private:
    RecordSource& source_;
    std::string_view record_;
    std::size_t pos_ = 0;
};

template <class T>
T* target_as(const ReadTarget& target, std::size_t number, const Format& format) {
    if (T* const* p = std::get_if<T*>(&target))
        return *p;
    bad_item(format.text(), number);
}

bool read_int(std::string_view field, const ReadTarget& target, std::size_t number,
              const Format& format) {
    std::int32_t* const* i32 = std::get_if<std::int32_t*>(&target);
    std::int16_t* const* i16 = std::get_if<std::int16_t*>(&target);
    if (i32 == nullptr && i16 == nullptr)
        bad_item(format.text(), number);
    std::int64_t value = 0;
    if (!parse_int_field(field, value))
        return false;
    return i32 != nullptr ? store_int(**i32, value) : store_int(**i16, value);
}

bool read_item(RecordCursor& record, const Node& node, const ReadTarget& target, std::size_t number,
               const Format& format) {
    const auto width = static_cast<std::size_t>(node.width);
    switch (node.kind) {
    case Kind::Int:
        return read_int(record.field(width), target, number, format);
    case Kind::Fixed:
    case Kind::Exp: {
        float* value = target_as<float>(target, number, format);
        return parse_real_field(record.field(width), node.digits, *value);
    }
    default: {
        std::string* text = target_as<std::string>(target, number, format);
        const std::size_t len = text->size();
        const std::size_t w = node.width == 0 ? len : width;
        std::string_view field = record.field(w);
        // A field wider than the target gives its rightmost characters. Like gfortran, count
        // only the characters the record holds: a short record is not blank-padded first.
        if (field.size() > len)
            field.remove_prefix(field.size() - len);
        assign(*text, field);
        return true;
    }
    }
}

// Free-form reals: the shortest text that reads back to the same float, always looking real.
std::string_view list_real(float value, std::array<char, 32>& buf) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0.0f ? "Infinity" : "-Infinity";
    char* end = std::to_chars(buf.data(), buf.data() + buf.size(), value).ptr;
    const std::string_view text(buf.data(), end);
    if (text.find_first_of(".e") == std::string_view::npos) {
        *end++ = '.';
        *end++ = '0';
    }
    return {buf.data(), end};
}

} // namespace

Format::Format(std::string_view text) : text_(text) {
    reversion_point_ = Parser(text_, nodes_).parse();
    reverts_to_data_ = std::any_of(nodes_.begin() + static_cast<std::ptrdiff_t>(reversion_point_),
                                   nodes_.end(), [](const Node& n) { return is_data(n.kind); });
}

// X blanks are held back until something follows them on the record: gfortran drops X at the
// end of a record rather than writing trailing blanks.
void write_int_field(std::string& out, std::int32_t value, int width) {
    write_int(out, value, width, -1);
}

void write_fixed_field(std::string& out, float value, int width, int decimals) {
    write_fixed(out, value, width, decimals);
}

void format_write(std::string& out, const Format& format, std::span<const WriteArg> items) {
    Cursor cursor(format);
    std::size_t next = 0;
    int blanks = 0;
    for (;;) {
        const Node* node = cursor.next();
        if (node == nullptr) {
            if (next == items.size())
                break;
            if (!format.reverts_to_data())
                bad_format(format.text(), "more items than data edit descriptors");
            out += '\n';
            blanks = 0;
            cursor.revert();
            continue;
        }
        if (node->kind == Kind::Skip) {
            blanks += node->width;
            continue;
        }
        if (node->kind == Kind::Slash) {
            out += '\n';
            blanks = 0;
            continue;
        }
        if (is_data(node->kind) && next == items.size())
            break;
        append_blanks(out, blanks);
        blanks = 0;
        if (node->kind == Kind::Literal) {
            out += node->literal;
            continue;
        }
        const std::size_t number = ++next;
        write_item(out, *node, items[number - 1], number, format);
    }
    out += '\n';
}

int format_read(RecordSource& source, const Format& format, std::span<const ReadTarget> targets,
                int* failed_item) {
    RecordCursor record(source);
    if (!record.advance())
        return kReadEnd;
    Cursor cursor(format);
    std::size_t next = 0;
    for (;;) {
        const Node* node = cursor.next();
        if (node == nullptr) {
            if (next == targets.size())
                return kReadOk;
            if (!format.reverts_to_data())
                bad_format(format.text(), "more items than data edit descriptors");
            if (!record.advance())
                return kReadEnd;
            cursor.revert();
            continue;
        }
        if (node->kind == Kind::Skip) {
            record.skip(node->width);
            continue;
        }
        if (node->kind == Kind::Slash) {
            if (!record.advance())
                return kReadEnd;
            continue;
        }
        if (node->kind == Kind::Literal)
            bad_format(format.text(), "a literal cannot be read into");
        if (next == targets.size())
            return kReadOk;
        if (!read_item(record, *node, targets[next], next + 1, format)) {
            if (failed_item != nullptr)
                *failed_item = static_cast<int>(next + 1);
            return kReadBad;
        }
        ++next;
    }
}

void list_write(std::string& out, std::span<const WriteArg> items) {
    if (items.empty()) {
        out += '\n';
        return;
    }
    out += ' ';
    std::array<char, 32> buf;
    // Texts run on into one another, so a line can be built from pieces; a number is parted
    // from whatever stands next to it, so that a free-form read (or any tool splitting on
    // blanks) finds it again. A blank the neighbouring text already has is enough.
    bool after_number = false;
    for (const WriteArg& item : items) {
        if (const auto* text = std::get_if<std::string_view>(&item)) {
            if (text->empty())
                continue;
            if (after_number && !text->starts_with(' '))
                out += ' ';
            out += *text;
            after_number = false;
            continue;
        }
        if (out.back() != ' ')
            out += ' ';
        after_number = true;
        if (const auto* number = std::get_if<std::int32_t>(&item))
            out.append(buf.data(), std::to_chars(buf.data(), buf.data() + buf.size(), *number).ptr);
        else
            out += list_real(std::get<float>(item), buf);
    }
    out += '\n';
}

} // namespace rt
