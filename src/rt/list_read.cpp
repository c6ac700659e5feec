#include "rt/list_read.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>
#include <type_traits>
#include <variant>

#include "rt/text.h"

namespace rt {

namespace {

bool is_separator(char c) {
    return is_blank_char(c) || c == ',' || c == '/';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_exponent_letter(char c) {
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

std::size_t skip_digits(std::string_view s, std::size_t pos) {
    while (pos < s.size() && is_digit(s[pos]))
        ++pos;
    return pos;
}

std::size_t skip_sign(std::string_view s, std::size_t pos) {
    return pos < s.size() && (s[pos] == '+' || s[pos] == '-') ? pos + 1 : pos;
}

// The part of a number before its exponent, as written: a sign, then digits with at most one
// point among them.
struct Mantissa {
    std::size_t lead_digits_end = 0; // end of the digits its text begins with (its start when
                                     // it begins with a sign or a point)
    std::size_t end = 0;             // position after it
    std::size_t digit_count = 0;     // digits on both sides of the point
    std::size_t decimals = 0;        // digits after the point
    std::uint64_t digits = 0;        // every digit as one number, while there are at most 19
    bool negative = false;
};
constexpr std::size_t kDigitsHeld = 19; // the digits a 64-bit number holds, whatever they are

// Adds the digits from `pos` on to `digits`, which wraps beyond 19 of them; returns where the
// digits end. Every value read passes through here and scan_mantissa: both are asked inline.
inline std::size_t take_digits(std::string_view s, std::size_t pos, std::uint64_t& digits) {
    for (; pos < s.size(); ++pos) {
        const unsigned digit = static_cast<unsigned char>(s[pos]) - unsigned{'0'};
        if (digit > 9)
            break;
        digits = digits * 10 + digit;
    }
    return pos;
}

// Scans the mantissa that begins at `pos` of `s`, as far as it goes: it may have no digit.
inline void scan_mantissa(std::string_view s, std::size_t pos, Mantissa& m) {
    m.negative = pos < s.size() && s[pos] == '-';
    const std::size_t int_start = skip_sign(s, pos);
    m.digits = 0;
    std::size_t at = take_digits(s, int_start, m.digits);
    m.lead_digits_end = int_start == pos ? at : pos;
    m.digit_count = at - int_start;
    m.decimals = 0;
    if (at < s.size() && s[at] == '.') {
        const std::size_t frac_start = ++at;
        at = take_digits(s, at, m.digits);
        m.decimals = at - frac_start;
        m.digit_count += m.decimals;
    }
    m.end = at;
}

// A repeat count is the run of digits an item begins with, closed by a star; r is read from
// those digits, and is 0 when no read can take it. For the item at `start` of `s`, whose digits
// end at `digits_end`: the position after the star, or 0 when the item has no repeat count.
std::size_t after_repeat_count(std::string_view s, std::size_t start, std::size_t digits_end,
                               std::int32_t& repeat) {
    if (digits_end == start || digits_end == s.size() || s[digits_end] != '*')
        return 0;
    const auto [end, ec] = std::from_chars(s.data() + start, s.data() + digits_end, repeat);
    if (ec != std::errc{})
        repeat = 0;
    return digits_end + 1;
}

bool ends_number_at(std::string_view s, std::size_t pos) {
    return pos == s.size() || is_separator(s[pos]);
}

// Where an exponent that begins at `pos` (a letter, a sign, digits) ends, or `pos` when none
// does.
std::size_t after_exponent(std::string_view s, std::size_t pos) {
    if (pos == s.size() || !is_exponent_letter(s[pos]))
        return pos;
    const std::size_t digits = skip_sign(s, pos + 1);
    const std::size_t end = skip_digits(s, digits);
    return end == digits ? pos : end;
}

// A comma between two digits is read as a separator, but in another notation it may join one
// number: a decimal comma or a thousands separator. What the number before the comma allows:
// - Digits: digits alone, a sign allowed ("5", "-230", "506000"), which a decimal comma or, with
//   one to three of them, a thousands separator may follow;
// - Grouped: digits grouped by points in threes, the first group of one to three digits not
//   beginning with 0 ("1.000", "12.345.678"), which only a decimal comma may follow.
// A repeat count before the number is no part of it.
struct CommaLead {
    enum class Kind { None, Digits, Grouped };
    Kind kind = Kind::None;
    std::size_t whole_digits = 0;
};

CommaLead comma_lead(std::string_view number) {
    const std::size_t first = skip_sign(number, 0);
    std::size_t pos = skip_digits(number, first);
    const std::size_t whole_digits = pos - first;
    if (whole_digits == 0)
        return {};
    if (pos == number.size())
        return {CommaLead::Kind::Digits, whole_digits};
    if (whole_digits > 3 || number[first] == '0')
        return {};
    while (pos < number.size()) {
        const std::size_t group = pos + 1;
        if (number[pos] != '.' || skip_digits(number, group) != group + 3)
            return {};
        pos = group + 3;
    }
    return {CommaLead::Kind::Grouped, whole_digits};
}

// Whether the comma at `comma`, after a number that allows it and before a digit, joins one
// number: a decimal comma when only digits follow up to the next separator, an exponent
// allowed ("5,0", "1.000,5", "1,5e3"); a thousands separator when one to three digits before it
// are followed by exactly three and a point ("1,000.5"; "1,000" and "1,000,000.5" are the
// first already).
bool joins_what_follows(CommaLead lead, std::string_view s, std::size_t comma) {
    const std::size_t digits = comma + 1;
    const std::size_t end = skip_digits(s, digits);
    if (ends_number_at(s, after_exponent(s, end)))
        return true;
    return lead.kind == CommaLead::Kind::Digits && lead.whole_digits <= 3 && end == digits + 3 &&
           s[end] == '.';
}

// The number as the other notation writes it, from the item's start (its repeat count
// included) at `start` to the end of what the comma at `comma` joins: "5,0", "-230,5",
// "1.000,5", "1,5e3", "1,000.5", "4,804,800.0".
std::string_view joined_number(CommaLead lead, std::string_view s, std::size_t start,
                               std::size_t comma) {
    std::size_t end = comma;
    if (lead.kind == CommaLead::Kind::Digits && lead.whole_digits <= 3)
        while (end + 4 <= s.size() && s[end] == ',' && skip_digits(s, end + 1) == end + 4)
            end += 4;
    if (end == comma)
        end = skip_digits(s, comma + 1);
    else if (end < s.size() && s[end] == '.')
        end = skip_digits(s, end + 1);
    end = after_exponent(s, end);
    return s.substr(start, end - start);
}

} // namespace

std::size_t repeat_prefix(std::string_view item, std::int32_t& repeat) {
    return after_repeat_count(item, 0, skip_digits(item, 0), repeat);
}

namespace {

// One item of the data as written, before any target decides how to read it.
struct Item {
    enum class Kind { Value, Null, Slash, End, Bad };

    Kind kind = Kind::End;
    std::int32_t repeat = 1;
    std::string_view text;       // the whole item as written, repeat count included
    std::string_view value;      // the value part; for a quoted text, what lies between the quotes
    std::size_t value_start = 0; // where the value part begins in its record
    char quote = 0;              // the quote of a quoted text, else 0
    // The scan of the value as a number, which a real target takes at once when the value is
    // nothing but a plain decimal.
    Mantissa mantissa;
    bool plain_decimal = false;

    // Starts the item anew as one of the kind, written as `whole`; the fields of a value are
    // its scan's to set.
    void set(Kind k, std::string_view whole = {}) {
        kind = k;
        repeat = 1;
        text = whole;
        quote = 0;
        plain_decimal = false;
    }
    // Starts a value item, whose text its scan sets on every way out.
    void start_value() {
        kind = Kind::Value;
        repeat = 1;
        quote = 0;
        plain_decimal = false;
    }
};

// Whether a comma right after the item may join it to what follows in another notation (see
// CommaLead), as far as the scan of a plain decimal tells: digits alone may; digits with a point
// may only as one to three digits not beginning with 0 and three decimals ("1.000", "12.345"),
// which taken as one number are at least 10^(digits - 1). Other items are looked at closely.
inline bool may_lead_joined_number(const Mantissa& m, bool plain_decimal) {
    constexpr std::uint64_t kLeastWithoutLeadingZero[] = {0, 1, 10, 100, 1000, 10000, 100000};
    if (!plain_decimal || m.decimals == 0)
        return true;
    return m.decimals == 3 && m.digit_count < std::size(kLeastWithoutLeadingZero) &&
           m.digits >= kLeastWithoutLeadingZero[m.digit_count];
}

// The same for a value that a walk passed by without scanning it as a number: scanned here, at
// a comma followed by a digit, as a read scans it.
inline bool value_may_lead_joined_number(std::string_view value) {
    Mantissa m;
    scan_mantissa(value, 0, m);
    return may_lead_joined_number(m, m.end == value.size() && m.digit_count > 0);
}

// Whether the comma at `comma` of `record`, followed by a digit, joins the item `text` before it
// (whose value is `value`) to what follows, in another notation; if so, that number goes to
// `joined` (when given). Kept out of the scan's loop, which every value passes through.
[[gnu::noinline, gnu::cold]] bool note_joined_number(std::string_view record, std::string_view text,
                                                     std::string_view value, std::size_t comma,
                                                     std::string* joined) {
    if (comma == 0 || text.data() + text.size() != record.data() + comma ||
        !is_digit(record[comma - 1]))
        return false;
    const CommaLead lead = comma_lead(value);
    if (lead.kind == CommaLead::Kind::None || !joins_what_follows(lead, record, comma))
        return false;
    if (joined != nullptr)
        joined->assign(joined_number(lead, record,
                                     static_cast<std::size_t>(text.data() - record.data()), comma));
    return true;
}

// How a scan passes the blanks between items. A read meets a blank or two between values and
// stops at its last value, so it takes them one by one; a walk over a whole line (a count of its
// values, the reach of a read) may meet tens of thousands of them after the values, which it
// passes in blocks once a run proves long. Either way the items are the same.
enum class BlankRuns { Short, Long };

// Where a run of blanks and tabs ends, `pos` being one of them after its first: one by one for a
// few, then in blocks once the run proves long. Only runs with a tab, runs of more than eight and
// runs close to the end of a record come here: kept out of the scans' loops, which are tighter
// without it.
[[gnu::noinline, gnu::cold]] std::size_t past_longer_blank_run(std::string_view s,
                                                               std::size_t pos) {
    constexpr std::size_t kShortRun = 8;
    const std::size_t short_end = std::min(s.size(), pos - 1 + kShortRun);
    while (++pos < short_end)
        if (!is_blank_char(s[pos]))
            return pos;
    return pos + first_text(s.substr(pos));
}

constexpr std::size_t kWordChars = sizeof(std::uint64_t);

// How many of the eight characters from `p` on are blanks ' ' before the first that is none, found
// with one load and one comparison of the eight at once. At most seven: when the first seven are
// blanks, the eighth is the caller's to look at.
inline std::size_t blanks_in_word(const char* p) {
    constexpr std::uint64_t kWordOfBlanks = 0x2020202020202020;
    std::uint64_t word = 0;
    std::memcpy(&word, p, kWordChars);
    // A character that is no blank leaves bits set in its byte; the first in the text is the
    // lowest byte on a little-endian machine, the highest on a big-endian one. A bit set in the
    // eighth byte stops the count there.
    constexpr bool kLittleEndian = std::endian::native == std::endian::little;
    constexpr std::uint64_t kEighth = kLittleEndian ? std::uint64_t{1} << 63 : 1;
    const std::uint64_t differs = (word ^ kWordOfBlanks) | kEighth;
    const int bits = kLittleEndian ? std::countr_zero(differs) : std::countl_zero(differs);
    return static_cast<unsigned>(bits) / 8;
}

// Where the blanks and tabs that begin at `pos` of `s` end, `pos` being one. A run of one blank,
// the most common between values, is passed with one look; a run of up to eight blanks, as
// between values right-aligned in columns, with one look at the eight characters after its
// first. Tabs and longer runs are left to the longer skip.
inline std::size_t past_blank_run(std::string_view s, std::size_t pos) {
    if (++pos == s.size() || !is_blank_char(s[pos]))
        return pos;
    if (s.size() - pos >= kWordChars) {
        pos += blanks_in_word(s.data() + pos);
        if (!is_blank_char(s[pos]))
            return pos;
    }
    return past_longer_blank_run(s, pos);
}

// What a scan learns of a value item. A read scans the value as a number, which it stores; a
// walk wants the item's extent and count alone, which the item's leading digits, a star, a quote
// and the next separator tell. A walk meets every value of a table's data line before the read
// does, so it passes values by without reading them as numbers. Either way the items are the
// same.
enum class ItemValues { Scanned, Counted };

// Splits the records of one read into items. Holds the separator state across records, since
// a record end separates like a blank and so must not reset a pending comma. Items are filled
// in place: a read takes one per value.
template <BlankRuns kBlankRuns, ItemValues kItemValues> class ItemScanner {
  public:
    // The number that a comma joins in another notation, when one is met, goes to `joined`.
    ItemScanner(RecordSource& source, std::string* joined) : source_(source), joined_(joined) {}

    void next(Item& item) {
        for (;;) {
            if (!have_record_) {
                if (source_.next_record(record_) != kReadOk)
                    return item.set(Item::Kind::End);
                pos_ = 0;
                have_record_ = true;
                ++records_;
            }
            if constexpr (kBlankRuns == BlankRuns::Long) {
                if (pos_ < record_.size() && is_blank_char(record_[pos_]))
                    pos_ = past_blank_run(record_, pos_);
            } else
                while (pos_ < record_.size() && is_blank_char(record_[pos_]))
                    ++pos_;
            if (pos_ == record_.size()) {
                have_record_ = false;
                continue;
            }
            const char c = record_[pos_];
            if (c == '/')
                return item.set(Item::Kind::Slash, chars(pos_, pos_ + 1));
            if (c == ',') {
                ++pos_;
                // A comma right after another comma (or at the start of the read) stands for an
                // item left out; a comma after a value only separates.
                if (after_comma_)
                    return item.set(Item::Kind::Null, chars(pos_ - 1, pos_));
                // Most commas are followed by a blank: one test passes them over. `item` still
                // holds the value before the comma.
                if (pos_ < record_.size() && is_digit(record_[pos_])) [[unlikely]]
                    look_at_comma(item, pos_ - 1);
                after_comma_ = true;
                continue;
            }
            after_comma_ = false;
            return scan_item(item);
        }
    }

    // After the read's last item: a comma right after it is looked at as one between two items
    // would be, since the number it may join is part of what the read took.
    void look_past_last(const Item& item) {
        if (have_record_ && pos_ + 1 < record_.size() && record_[pos_] == ',' &&
            is_digit(record_[pos_ + 1]))
            look_at_comma(item, pos_);
    }

    // The record of the first comma met so far that joins one number in another notation (1 for
    // the first record the scanner used, 0 when none).
    std::size_t joining_comma_record() const { return joining_record_; }

    // Whether a quoted text ran on to the end of its record without its closing quote.
    bool quote_left_open() const { return quote_left_open_; }

    // The records taken so far, the one of the item scanned last among them.
    std::size_t records() const { return records_; }

    // What the current record holds after the items scanned so far.
    std::string_view rest_of_record() const {
        return have_record_ ? chars(pos_, record_.size()) : std::string_view();
    }

  private:
    // The comma at `comma`, followed by a digit, after `item`, the value scanned last. Most such
    // commas come after a number with decimals that is no group of thousands, which no notation
    // joins to what follows: the scan of the number tells so at once.
    void look_at_comma(const Item& item, std::size_t comma) {
        if (may_lead_joined(item) && item.kind == Item::Kind::Value && joining_record_ == 0 &&
            note_joined_number(record_, item.text, item.value, comma, joined_))
            joining_record_ = records_;
    }

    // Whether a comma after `item` may join it to what follows, as the read's scan of its value
    // tells, or, in a walk, a scan made here (only a value item's value is its own).
    static bool may_lead_joined(const Item& item) {
        if constexpr (kItemValues == ItemValues::Scanned)
            return may_lead_joined_number(item.mantissa, item.plain_decimal);
        else
            return item.kind == Item::Kind::Value && value_may_lead_joined_number(item.value);
    }

    // Every value passes through here: it is asked inline in each scanner's loop.
    [[gnu::always_inline]] void scan_item(Item& item) {
        const std::size_t start = pos_;
        item.start_value();
        item.value_start = start;
        if constexpr (kItemValues == ItemValues::Scanned) {
            // The value is scanned as a number as the scanner walks it. Only a star or a quote
            // where that scan stops can make the item more than a plain value.
            scan_mantissa(record_, start, item.mantissa);
            const std::size_t end = item.mantissa.end;
            const bool marked =
                end < record_.size() && (record_[end] == '*' || is_quote(record_[end]));
            if (marked && (!scan_repeat_count(start, item.mantissa.lead_digits_end, item) ||
                           scan_quoted_item(start, item)))
                return;
            pos_ = item.mantissa.end;
        } else {
            // The digits the item begins with are no separator, so the walk goes on after them
            // when they are no repeat count. As in a read, only a star or a quote where they end
            // can make the item more than a plain value.
            pos_ = skip_digits(record_, start);
            const bool marked =
                pos_ < record_.size() && (record_[pos_] == '*' || is_quote(record_[pos_]));
            if (marked && (!scan_repeat_count(start, pos_, item) || scan_quoted_item(start, item)))
                return;
        }
        skip_to_separator();
        item.value = chars(item.value_start, pos_);
        item.text = chars(start, pos_);
        if constexpr (kItemValues == ItemValues::Scanned)
            item.plain_decimal = item.mantissa.end == pos_ && item.mantissa.digit_count > 0;
    }

    // Takes the repeat count that the item at `start`, whose leading digits end at `digits_end`,
    // may begin with, and (in a read) scans its value anew after it. False when that ends the
    // item: a null value r*, or a count no read can take.
    bool scan_repeat_count(std::size_t start, std::size_t digits_end, Item& item) {
        const std::size_t after = after_repeat_count(record_, start, digits_end, item.repeat);
        if (after == 0)
            return true;
        item.value_start = pos_ = after;
        if (item.repeat == 0) {
            bad_item(start, item);
            return false;
        }
        if (pos_ == record_.size() || is_separator(record_[pos_])) {
            item.kind = Item::Kind::Null;
            item.text = chars(start, pos_);
            return false;
        }
        if constexpr (kItemValues == ItemValues::Scanned)
            scan_mantissa(record_, pos_, item.mantissa);
        return true;
    }

    // Scans a quoted text that the item's value begins with; false when it begins with none.
    bool scan_quoted_item(std::size_t start, Item& item) {
        if (!is_quote(record_[item.value_start]))
            return false;
        pos_ = item.value_start;
        item.quote = record_[pos_];
        item.value = scan_quoted();
        // Whatever is glued to the closing quote makes the item unreadable.
        if (pos_ < record_.size() && !is_separator(record_[pos_]))
            bad_item(start, item);
        else
            item.text = chars(start, pos_);
        return true;
    }

    // Leaves pos_ after the closing quote, or at the record end when the quote stays open.
    std::string_view scan_quoted() {
        const char quote = record_[pos_++];
        const std::size_t body = pos_;
        while (pos_ < record_.size()) {
            if (record_[pos_] == quote) {
                if (pos_ + 1 < record_.size() && record_[pos_ + 1] == quote) {
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return chars(body, pos_ - 1);
            }
            ++pos_;
        }
        quote_left_open_ = true;
        return chars(body, record_.size());
    }

    void skip_to_separator() {
        while (pos_ < record_.size() && !is_separator(record_[pos_]))
            ++pos_;
    }

    // The record's characters [from, to), places the scan has found inside it.
    std::string_view chars(std::size_t from, std::size_t to) const {
        return {record_.data() + from, to - from};
    }

    void bad_item(std::size_t start, Item& item) {
        skip_to_separator();
        item.set(Item::Kind::Bad, chars(start, pos_));
    }

    RecordSource& source_;
    std::string_view record_;
    std::size_t pos_ = 0;
    bool have_record_ = false;
    bool after_comma_ = true;
    std::size_t records_ = 0;
    std::size_t joining_record_ = 0;
    bool quote_left_open_ = false;
    std::string* joined_;
};

template <class Int> bool read_integer(std::string_view s, Int& out) {
    std::size_t pos = skip_sign(s, 0);
    const std::size_t digits_start = pos;
    pos = skip_digits(s, pos);
    if (pos == digits_start || pos != s.size())
        return false;
    // from_chars takes a minus but not a plus.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    Int value{};
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (ec != std::errc{})
        return false;
    out = value;
    return true;
}

constexpr std::size_t kNone = std::string_view::npos;

// Checks the form of a real item: a mantissa with a digit, then perhaps an exponent of a letter,
// a sign and digits. `exponent` receives the position of the letter.
bool check_real_form(std::string_view s, std::size_t& exponent) {
    Mantissa mantissa;
    scan_mantissa(s, 0, mantissa);
    if (mantissa.digit_count == 0)
        return false;
    std::size_t pos = mantissa.end;
    exponent = kNone;
    if (pos < s.size() && is_exponent_letter(s[pos])) {
        exponent = pos;
        pos = skip_sign(s, pos + 1);
        const std::size_t exp_digits = pos;
        pos = skip_digits(s, pos);
        if (pos == exp_digits)
            return false;
    }
    return pos == s.size();
}

// Powers of ten exact in a double, as 5^k fits its significand up to 10^22; in a float, up to
// 10^10.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
template <class Real> constexpr std::size_t kExactPowers = std::is_same_v<Real, float> ? 10 : 22;
static_assert(static_cast<float>(kPowersOfTen[kExactPowers<float>]) ==
              kPowersOfTen[kExactPowers<float>]);
static_assert(std::size(kPowersOfTen) == kExactPowers<double> + 1);

// Converts a plain decimal whose digits, taken as one number, and whose power of ten are both
// exact in Real: one division, which rounds the true quotient once, as the library's conversion
// of the text does, gives the same value without the library's general search. False, with
// `out` untouched, for a decimal beyond these bounds.
template <class Real> bool exact_decimal(const Mantissa& decimal, Real& out) {
    constexpr std::uint64_t kExactDigits = std::uint64_t{1} << std::numeric_limits<Real>::digits;
    if (decimal.digit_count > kDigitsHeld || decimal.digits > kExactDigits ||
        decimal.decimals > kExactPowers<Real>)
        return false;
    const Real value =
        static_cast<Real>(decimal.digits) / static_cast<Real>(kPowersOfTen[decimal.decimals]);
    out = decimal.negative ? -value : value;
    return true;
}

// Power of ten of the leading significant digit, counted so that 1 to 9.99 gives 1; tells a
// value too large for a float from one too small.
long decimal_order(std::string_view s, std::size_t exponent) {
    const std::string_view mantissa = s.substr(0, exponent);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t lead = mantissa.find_first_of("123456789");
    if (lead == kNone)
        return 0;
    long order =
        lead < point ? static_cast<long>(point - lead) : -static_cast<long>(lead - point - 1);
    if (exponent != kNone) {
        // Exponents beyond any float only need their sign kept.
        constexpr long kLimit = 1'000'000;
        std::string_view exp = s.substr(exponent + 1);
        const bool negative = exp[0] == '-';
        if (exp[0] == '+' || exp[0] == '-')
            exp.remove_prefix(1);
        long value = kLimit;
        const auto [end, ec] = std::from_chars(exp.data(), exp.data() + exp.size(), value);
        if (ec != std::errc{} || value > kLimit)
            value = kLimit;
        order += negative ? -value : value;
    }
    return order;
}

// The text is of a checked form with an E exponent (or none) and without a leading plus.
template <class Real> bool parse_real(std::string_view s, std::size_t exponent, Real& out) {
    Real value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range)
        return beyond_range(s[0] == '-', decimal_order(s, exponent) > 0, out);
    out = value;
    return true;
}

template <class Real> bool read_real(std::string_view s, Real& out) {
    std::size_t exponent = kNone;
    if (!check_real_form(s, exponent))
        return false;
    if (s[0] == '+') {
        s.remove_prefix(1);
        if (exponent != kNone)
            --exponent;
    }
    if (exponent == kNone || s[exponent] == 'e' || s[exponent] == 'E')
        return parse_real(s, exponent, out);
    // from_chars knows no D exponent: read a copy with an E in its place.
    std::array<char, 64> buffer;
    std::string long_copy;
    char* copy = buffer.data();
    if (s.size() > buffer.size()) {
        long_copy.resize(s.size());
        copy = long_copy.data();
    }
    std::copy(s.begin(), s.end(), copy);
    copy[exponent] = 'e';
    return parse_real(std::string_view(copy, s.size()), exponent, out);
}

// Assigns a quoted text's body, each doubled quote standing for one.
void assign_quoted(std::string& dst, std::string_view body, char quote) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < body.size() && n < dst.size(); ++i, ++n) {
        dst[n] = body[i];
        if (body[i] == quote)
            ++i; // the body holds its own quote only in pairs
    }
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

bool store_into(std::string& text, const Item& item) {
    if (item.quote != 0)
        assign_quoted(text, item.value, item.quote);
    else
        assign(text, item.value);
    return true;
}
template <class Real>
requires std::floating_point<Real>
[[gnu::always_inline]] inline bool store_into(Real& real, const Item& item) {
    if (item.plain_decimal && exact_decimal(item.mantissa, real))
        return true;
    return item.quote == 0 && read_real(item.value, real);
}
template <class Int>
requires std::integral<Int>
bool store_into(Int& integer, const Item& item) {
    return item.quote == 0 && read_integer(item.value, integer);
}

// Both stores run once for every value read, in reads of either kind (see read_items): they are
// inlined into each.
[[gnu::always_inline]] inline bool store(const ReadTarget& target, const Item& item) {
    return std::visit([&](auto* destination) { return store_into(*destination, item); }, target);
}

// A real target takes a word for a value that is not a finite number as that value. Asked only
// after the item failed as a number, so that values written as numbers pay nothing for it.
[[gnu::noinline, gnu::cold]] bool store_nonfinite(const ReadTarget& target, const Item& item) {
    float value = 0.0f;
    if (item.quote != 0 || !parse_nonfinite(item.value, value))
        return false;
    return std::visit(
        [&](auto* destination) {
            if constexpr (std::is_floating_point_v<std::remove_pointer_t<decltype(destination)>>) {
                *destination = value;
                return true;
            } else {
                return false;
            }
        },
        target);
}

bool is_number(const ReadTarget& target) {
    return !std::holds_alternative<std::string*>(target);
}

// The first number among targets [from, to), or `to` when they are all texts.
std::size_t first_number(std::span<const ReadTarget> targets, std::size_t from, std::size_t to) {
    while (from < to && !is_number(targets[from]))
        ++from;
    return from;
}

// The plain read's scanner; the scanner of the read that takes non-finite words, an instance of
// its own (see read_items); and the walks' scanner.
using ReadScanner = ItemScanner<BlankRuns::Short, ItemValues::Scanned>;
using NonFiniteScanner = ItemScanner<BlankRuns::Long, ItemValues::Scanned>;
using WalkScanner = ItemScanner<BlankRuns::Long, ItemValues::Counted>;

template <class Scanner> void tell_success(ListReadError& error, const Scanner& scanner) {
    error.rest = scanner.rest_of_record();
    error.comma_record = scanner.joining_comma_record();
}

template <class Scanner>
int fail(ListReadError* error, int status, std::size_t target, std::string_view text,
         const Scanner& scanner) {
    if (error) {
        error->item = static_cast<int>(target) + 1;
        error->text.assign(text);
        error->comma_record = scanner.joining_comma_record();
    }
    return status;
}

// The read itself, compiled once for each treatment of non-finite words: nearly every read
// refuses them, and its loop over the values carries nothing of the other's fallback. The read
// that takes them scans with a scanner of its own, so that the scanner of the plain read, whose
// every value of every file passes through it, is compiled for that one loop alone.
template <NonFinite kNonFinite>
int read_items(RecordSource& source, std::span<const ReadTarget> targets, ListReadError* error,
               LeftOut left_out) {
    const bool refused = left_out == LeftOut::Refused;
    using Scanner =
        std::conditional_t<kNonFinite == NonFinite::Read, NonFiniteScanner, ReadScanner>;
    Scanner scanner(source, error != nullptr ? &error->comma_word : nullptr);
    Item item;
    std::size_t t = 0;
    while (t < targets.size()) {
        scanner.next(item);
        // A repeat count reaching past the last target is cut to the targets left.
        const std::size_t count =
            std::min(static_cast<std::size_t>(item.repeat), targets.size() - t);
        switch (item.kind) {
        case Item::Kind::End:
            return fail(error, kReadEnd, t, {}, scanner);
        case Item::Kind::Slash:
            if (refused)
                if (const std::size_t n = first_number(targets, t, targets.size());
                    n < targets.size())
                    return fail(error, kReadLeftOut, n, item.text, scanner);
            if (error) {
                error->left_out = true;
                tell_success(*error, scanner);
            }
            return kReadOk;
        case Item::Kind::Bad:
            return fail(error, kReadBad, t, item.text, scanner);
        case Item::Kind::Null:
            if (refused)
                if (const std::size_t n = first_number(targets, t, t + count); n < t + count)
                    return fail(error, kReadLeftOut, n, item.text, scanner);
            if (error)
                error->left_out = true;
            t += count;
            break;
        // Nearly every item is a value; saying so keeps the loop over them tight.
        case Item::Kind::Value:
            [[likely]] {
                for (const std::size_t last = t + count; t < last; ++t)
                    if (!store(targets[t], item)) {
                        if constexpr (kNonFinite == NonFinite::Read)
                            if (store_nonfinite(targets[t], item))
                                continue;
                        return fail(error, kReadBad, t, item.text, scanner);
                    }
                break;
            }
        }
    }
    scanner.look_past_last(item);
    if (error)
        tell_success(*error, scanner);
    return kReadOk;
}

} // namespace

int list_read(RecordSource& source, std::span<const ReadTarget> targets, ListReadError* error,
              LeftOut left_out, NonFinite non_finite) {
    if (error) {
        error->item = 0;
        error->text.clear();
        error->rest = {};
        error->comma_record = 0;
        error->comma_word.clear();
        error->left_out = false;
    }
    if (non_finite == NonFinite::Read)
        return read_items<NonFinite::Read>(source, targets, error, left_out);
    return read_items<NonFinite::Refused>(source, targets, error, left_out);
}

std::string_view ListReadError::passed_over() const {
    std::size_t pos = 0;
    while (pos < rest.size() && (is_blank_char(rest[pos]) || rest[pos] == ','))
        ++pos;
    if (pos == rest.size() || rest[pos] == '/')
        return {};
    const std::size_t start = pos;
    while (pos < rest.size() && !is_separator(rest[pos]))
        ++pos;
    return rest.substr(start, pos - start);
}

namespace {

// What one walk over the items of a text up to a slash finds: how many values they give as a
// free-form read sees them, and how far a read of the first `wanted` of them reaches.
struct ValueWalk {
    std::uint64_t values = 0;
    std::size_t extent = 0;
    bool ended_by_slash = false;
    bool open_quote = false;
};

// The one walk behind the count of a line's values and the extent of a read: an item r*c or r*
// gives r values, a null value one, an item no read can take one. It stops once it has the
// values it wants unless `count_every_value`; a number joined by a comma goes to `joined`.
inline ValueWalk walk_values(std::string_view text, std::uint64_t wanted, bool count_every_value,
                             std::string* joined) {
    TextSource source(text);
    WalkScanner scanner(source, joined);
    Item item;
    ValueWalk walk;
    while (count_every_value || walk.values < wanted) {
        scanner.next(item);
        if (item.kind == Item::Kind::End)
            break;
        if (walk.values < wanted)
            walk.extent =
                static_cast<std::size_t>(item.text.data() + item.text.size() - text.data());
        if (item.kind == Item::Kind::Slash) {
            walk.ended_by_slash = true;
            break;
        }
        walk.values += static_cast<std::uint64_t>(item.repeat);
    }
    walk.open_quote = scanner.quote_left_open();
    return walk;
}

} // namespace

LineValues count_line_values(std::string_view line) {
    LineValues counted;
    const ValueWalk walk = walk_values(line, 0, true, &counted.joined);
    counted.values = static_cast<std::int64_t>(walk.values);
    counted.ended_by_slash = walk.ended_by_slash;
    counted.open_quote = walk.open_quote;
    return counted;
}

namespace {

// Records held in memory, read one after the other.
class RecordList final : public RecordSource {
  public:
    explicit RecordList(std::span<const std::string_view> records) : records_(records) {}
    int next_record(std::string_view& record) override {
        if (next_ == records_.size())
            return kReadEnd;
        record = records_[next_++];
        return kReadOk;
    }

  private:
    std::span<const std::string_view> records_;
    std::size_t next_ = 0;
};

} // namespace

std::vector<std::int64_t> run_on_values(std::span<const std::string_view> records) {
    RecordList source(records);
    WalkScanner scanner(source, nullptr);
    std::vector<std::int64_t> values(records.size(), 0);
    Item item;
    for (;;) {
        scanner.next(item);
        if (item.kind == Item::Kind::End || item.kind == Item::Kind::Slash)
            return values;
        values[scanner.records() - 1] += item.repeat;
    }
}

bool gives_a_value(std::span<const std::string_view> records, std::uint64_t values) {
    RecordList source(records);
    WalkScanner scanner(source, nullptr);
    Item item;
    for (std::uint64_t taken = 0; taken < values;
         taken += static_cast<std::uint64_t>(item.repeat)) {
        scanner.next(item);
        if (item.kind == Item::Kind::End || item.kind == Item::Kind::Slash)
            return false;
        if (item.kind != Item::Kind::Null)
            return true;
    }
    return false;
}

std::size_t read_extent(std::string_view text, std::uint64_t values) {
    return walk_values(text, values, false, nullptr).extent;
}

LineReach line_reach(std::string_view text, std::uint64_t values) {
    const ValueWalk walk = walk_values(text, values, true, nullptr);
    return {walk.extent, static_cast<std::int64_t>(walk.values)};
}

bool cut_loses_values(std::string_view line, std::size_t limit, std::uint64_t values,
                      const LineValues& cut) {
    if (line.size() <= limit)
        return false;
    const std::string_view beyond = line.substr(limit);
    const std::size_t text_at = first_text(beyond);
    if (!cut.open_quote) {
        if (text_at == beyond.size())
            return false;
        // The part before the cut ends its values with a slash, as the whole line does there.
        if (cut.ended_by_slash)
            return false;
        // A cut after a blank splits no item, and the first thing beyond it is read as it would
        // be in the whole line, unless it is a comma, which a value before the cut would make a
        // separator where a walk from the cut takes it for a null value.
        if (limit > 0 && is_blank_char(line[limit - 1]) && beyond[text_at] != ',') {
            const auto before = static_cast<std::uint64_t>(cut.values);
            const LineReach past = line_reach(beyond, before >= values ? 0 : values - before);
            return past.values != 0 || past.extent != 0;
        }
    }
    const LineReach reach = line_reach(line, values);
    return reach.extent > limit || reach.values != cut.values;
}

std::string ambiguous_comma_word(std::string_view text) {
    return count_line_values(text).joined;
}

namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

bool separates(char c) {
    return is_separator(c) || c == '\n' || c == '\r';
}

// Calls `found` with the position of every `c` in the text. The count of values looks at whole
// files, and these characters are rare in them: memchr passes over the rest fast.
template <class F> void for_each_of(std::string_view text, char c, F found) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p)));
        if (p == nullptr)
            return;
        found(static_cast<std::size_t>(p - begin));
    }
}

} // namespace

std::uint64_t values_held(std::string_view text, std::uint64_t per_read) {
    std::uint64_t held = (static_cast<std::uint64_t>(text.size()) + 1) / 2;
    for_each_of(text, ',', [&](std::size_t) { held = saturating_add(held, 1); });
    for_each_of(text, '/', [&](std::size_t) { held = saturating_add(held, per_read); });
    // A star stands for copies only after the digits an item begins with.
    for_each_of(text, '*', [&](std::size_t star) {
        std::size_t start = star;
        while (start > 0 && is_digit(text[start - 1]))
            --start;
        if (start == star || (start > 0 && !separates(text[start - 1])))
            return;
        std::int32_t repeat = 1;
        if (repeat_prefix(text.substr(start, star + 1 - start), repeat) > 0 && repeat > 1)
            held = saturating_add(held, static_cast<std::uint64_t>(repeat) - 1);
    });
    return held;
}

LeftOutBeforeValue left_out_before_value(std::string_view text, std::uint64_t values) {
    TextSource source(text);
    WalkScanner scanner(source, nullptr);
    Item item;
    LeftOutBeforeValue found;
    std::uint64_t taken = 0;
    for (;;) {
        scanner.next(item);
        if (item.kind == Item::Kind::End || item.kind == Item::Kind::Slash)
            return {};
        const std::uint64_t after = taken + static_cast<std::uint64_t>(item.repeat);
        if (item.kind == Item::Kind::Null) {
            if (found.value == 0 && taken < values)
                found = {taken + 1, item.text, {}};
        } else if (found.value != 0 && after > values) {
            // An item r*c that reaches past the last value gives values beyond it too.
            found.further = item.text;
            return found;
        }
        if (found.value == 0 && after >= values)
            return {};
        taken = after;
    }
}

std::vector<ValueRun> values_left_out(std::string_view text, std::uint64_t values) {
    TextSource source(text);
    WalkScanner scanner(source, nullptr);
    Item item;
    std::vector<ValueRun> runs;
    std::uint64_t taken = 0;
    const auto leave_out = [&](std::uint64_t count) {
        if (!runs.empty() && runs.back().first + runs.back().count == taken + 1)
            runs.back().count += count;
        else
            runs.push_back({taken + 1, count});
    };
    while (taken < values) {
        scanner.next(item);
        if (item.kind == Item::Kind::End)
            break;
        if (item.kind == Item::Kind::Slash) {
            leave_out(values - taken);
            break;
        }
        // A repeat count reaching past the last value is cut, as the read cuts it.
        const std::uint64_t count =
            std::min(static_cast<std::uint64_t>(item.repeat), values - taken);
        if (item.kind == Item::Kind::Null)
            leave_out(count);
        taken += count;
    }
    return runs;
}

} // namespace rt
