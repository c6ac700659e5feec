// Reals written as plain decimals, which the read converts itself when their digits and power of
// ten are exact: every value must be the one the general conversion gives the same number written
// with an exponent, and the library's correctly rounded conversion of the text, bit for bit and
// sign of zero included, inside the shortcut, at its edges and beyond them.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "rt/list_read.h"
#include "rt/records.h"

namespace {

template <class Real> Real library_value(std::string_view text) {
    Real value = -7;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct Stored {
    std::uint32_t real;
    std::uint64_t wide;
};

// The bits of what a read stores from the text into a float and into a double.
Stored read_both(const std::string& text) {
    float real = -7;
    double wide = -7;
    const rt::ReadTarget targets[] = {&real, &wide};
    const std::string line = text + " " + text;
    rt::TextSource source(line);
    EXPECT_EQ(rt::list_read(source, targets), rt::kReadOk) << text;
    return {std::bit_cast<std::uint32_t>(real), std::bit_cast<std::uint64_t>(wide)};
}

// Holds the read of a plain decimal to the read of the same number with an exponent, which no
// shortcut takes, and to the library's conversion.
void expect_library_values(const std::string& text) {
    const Stored plain = read_both(text);
    const Stored general = read_both(text + "e0");
    EXPECT_EQ(plain.real, general.real) << text;
    EXPECT_EQ(plain.wide, general.wide) << text;
    EXPECT_EQ(plain.real, std::bit_cast<std::uint32_t>(library_value<float>(text))) << text;
    EXPECT_EQ(plain.wide, std::bit_cast<std::uint64_t>(library_value<double>(text))) << text;
}

TEST(ListReadDecimal, EdgesOfTheShortcut) {
    const char* const texts[] = {
        // Zeros keep their sign.
        "0", "-0", "0.0", "-0.000", ".0", "-.0", "0.", "-0.",
        // Values of a watershed file.
        "7", "212.6", "-212.6", "0.015625", "0.000000", "37", "1.5", ".5", "5.",
        // The last integers a float holds exactly, and the first it does not.
        "16777215", "16777216", "16777217", "16777218", "-16777217", "1677721.7", "0.16777217",
        // Ten decimals and eleven: the last power of ten a float holds exactly, and the first.
        "0.0000000001", "0.00000000001", "1.2345678901", "-9.99999999999", "0.00000002147",
        // The same edges for a double: 2^53 and 10^22.
        "9007199254740992", "9007199254740993", "900719925474099.3", "0.9007199254740993",
        "1.0000000000000000000001", "0.00000000000000000000001",
        // Digits that a 64-bit number cannot hold, and leading zeros beyond 19 digits.
        "99999999999999999999", "18446744073709551616", "18446744073709551617.5",
        "000000000000000000000001.5", "0.000000000000000000000000000000015",
        // Values that round: tenths, and halfway cases of a float.
        "0.1", "0.2", "0.3", "-0.7", "3.4028235", "1.17549435", "16777217.0", "33554433",
        "0.3333333"};
    for (const char* text : texts)
        expect_library_values(text);
}

// Every decimal of a few digits with each place of its point, around the end of a float's exact
// integers, and a spread of decimals of up to 24 digits.
TEST(ListReadDecimal, SweepOfDecimals) {
    const auto with_point = [](const std::string& digits, std::size_t decimals) {
        return decimals == 0 ? digits
                             : digits.substr(0, digits.size() - decimals) + "." +
                                   digits.substr(digits.size() - decimals);
    };
    for (int n = 0; n < 1000; ++n) {
        const std::string digits = std::to_string(n);
        for (std::size_t d = 0; d <= digits.size(); ++d)
            expect_library_values(with_point(digits, d));
    }
    for (std::uint32_t n = (1u << 24) - 300; n <= (1u << 24) + 300; ++n) {
        const std::string digits = std::to_string(n);
        for (std::size_t d = 0; d <= digits.size(); ++d)
            expect_library_values(with_point(digits, d));
    }
    std::mt19937_64 random(11);
    for (int k = 0; k < 100000; ++k) {
        std::string digits(1 + random() % 24, '0');
        for (char& c : digits)
            c = static_cast<char>('0' + random() % 10);
        const std::string sign = random() % 3 == 0 ? "-" : "";
        expect_library_values(sign + with_point(digits, random() % (digits.size() + 1)));
    }
}

} // namespace
