/*
 * Reads two double targets with list_read and checks that they keep double precision and range: a
 * D exponent, a value below any float, a + sign and an overflow stored as signed infinity. It also
 * checks how a bad item and a slash leave the targets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "rt/list_read.h"
#include "rt/records.h"

namespace {

int read_doubles(std::string_view text, double& a, double& b) {
    rt::TextSource source(text);
    const rt::ReadTarget targets[] = {&a, &b};
    return rt::list_read(source, targets);
}

TEST(ListReadDouble, KeepsDoublePrecision) {
    double a = 0.0, b = 0.0;
    ASSERT_EQ(read_doubles("0.1234567890123, 1.5d-300", a, b), rt::kReadOk);
    EXPECT_EQ(a, 0.1234567890123);
    EXPECT_NE(a, static_cast<double>(0.1234567890123f));
    EXPECT_EQ(b, 1.5e-300); // below any float, still a double
}

TEST(ListReadDouble, SignsRangeAndErrors) {
    double a = 7.0, b = 7.0;
    ASSERT_EQ(read_doubles("+2.5E1 -1e999", a, b), rt::kReadOk);
    EXPECT_EQ(a, 25.0);
    EXPECT_EQ(b, -std::numeric_limits<double>::infinity());
    a = b = 7.0;
    EXPECT_EQ(read_doubles("3 x", a, b), rt::kReadBad);
    EXPECT_EQ(a, 3.0);
    EXPECT_EQ(read_doubles("'3' 4", a, b), rt::kReadBad);
    a = b = 7.0;
    // The slash still gives success and leaves b at its 7.0.
    EXPECT_EQ(read_doubles("1 /", a, b), rt::kReadOk);
    EXPECT_EQ(b, 7.0);
}

} // namespace
