// What formatted and free-form reads take their records from and store their items into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace rt {

// Read statuses, as the system's reads report them.
constexpr int kReadOk = 0;
constexpr int kReadEnd = -1; // end of data (end of file, or end of a text read in memory)
// An item that cannot be read as its target's type; for a 32-bit real target that includes a
// number beyond the largest float (which would read as an infinity), in formatted and free-form
// reads alike.
constexpr int kReadBad = 1;
// A number that a null value or a slash leaves out, in a read that wants every number given.
constexpr int kReadLeftOut = 2;

// The value of a number whose text lies beyond the target type's range, for formatted and
// free-form reads alike: one too small is the zero of its sign; one too large is the infinity of
// its sign for a double, and refused (false) for a float, as an infinity there would spread
// through every sum it enters.
template <class Real> bool beyond_range(bool negative, bool too_large, Real& value) {
    if (too_large && std::is_same_v<Real, float>)
        return false;
    const Real magnitude = too_large ? std::numeric_limits<Real>::infinity() : Real(0);
    value = negative ? -magnitude : magnitude;
    return true;
}

// Reads `text` as a word that names a real that is not a finite number: "NaN", "Inf" or
// "Infinity" in any case, a sign allowed ("-inf" is minus infinity). False, with `value`
// untouched, for any other text. The formatted reader takes these words in every real field, a
// free-form read only where it is asked to (see NonFinite in list_read.h).
inline bool parse_nonfinite(std::string_view text, float& value) {
    const auto is_word = [&](std::string_view upper_word) {
        if (text.size() != upper_word.size())
            return false;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char c = text[k];
            if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper_word[k])
                return false;
        }
        return true;
    };
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix(1);
    if (is_word("NAN")) {
        value = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (is_word("INF") || is_word("INFINITY")) {
        value = negative ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
        return true;
    }
    return false;
}

// A sequence of text records (lines) read one after the other.
class RecordSource {
  public:
    virtual ~RecordSource() = default;
    // Next record, without its line end and without a trailing carriage return.
    // The view stays valid until the next call. Returns kReadOk, or kReadEnd at the end.
    virtual int next_record(std::string_view& record) = 0;
};

// One text held in memory, read as a single record.
class TextSource : public RecordSource {
  public:
    explicit TextSource(std::string_view text) : text_(text) {}
    int next_record(std::string_view& record) override {
        if (used_)
            return kReadEnd;
        used_ = true;
        record = text_;
        return kReadOk;
    }

  private:
    std::string_view text_;
    bool used_ = false;
};

// Where a read stores one item. A std::string target is a fixed-length text: the item is
// assigned to it cut or blank-padded to its own length. A double target takes a real at
// double precision.
using ReadTarget = std::variant<std::int32_t*, std::int16_t*, float*, std::string*, double*>;

// One item of a formatted or free-form write.
using WriteArg = std::variant<std::int32_t, float, std::string_view>;

} // namespace rt
