/*
 * Converts dates with integer arithmetic only: day of the year from a table of month starts, and
 * Julian Day Numbers to and from Gregorian dates.
 */
#include "toolkit/calendar.h"

#include <fmt/format.h>

#include "rt/io.h"

namespace toolkit {

namespace {
// Month starts of a 365-day year, given twice.
constexpr std::int32_t kMonthStart[24] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335,
                                          1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
} // namespace

std::int32_t JULIAN_DAY(rt::Io& io, std::int32_t year, std::int32_t month, std::int32_t day) {
    if (month < 1 || month > 24)
        io.stop(fmt::format("Error in julian_day: month {} is not a month from 1 to 24", month));
    // March 1 gives 1 + 60 - 1 = 60, or 61 in a year divisible by 4; a day of 0 or less becomes
    // day 1.
    std::int32_t n = day + kMonthStart[month - 1] - 1;
    if (n < 1)
        n = 1;
    if (year % 4 == 0 && month >= 3)
        n = n + 1;
    return n;
}

std::int32_t JDATE(std::int32_t year, std::int32_t month, std::int32_t day) {
    // Truncating division makes a -1 for January and February and 0 otherwise, so those two months
    // count as the end of the year before.
    const std::int32_t a = (month - 14) / 12;
    const std::int32_t t1 = day - 32075;
    const std::int32_t t2 = 1461 * (year + 4800 + a) / 4;
    const std::int32_t t3 = 367 * (month - 2 - 12 * a) / 12;
    const std::int32_t t4 = 3 * ((year + 4900 + a) / 100) / 4;
    // For 2000-01-01: -32074 + 2483334 + 336 - 51 = 2451545.
    return t1 + t2 + t3 - t4;
}

void GDATE(std::int32_t jd, std::int32_t& year, std::int32_t& month, std::int32_t& day) {
    // Undoes JDATE's steps: 2451545 gives back 2000, 1, 1.
    std::int32_t l = jd + 68569;
    const std::int32_t n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const std::int32_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const std::int32_t j = 80 * l / 2447;
    day = l - 2447 * j / 80;
    l = j / 11;
    month = j + 2 - 12 * l;
    year = 100 * (n - 49) + i + l;
}

std::int32_t TIMESPANHOURS(std::int32_t, std::int32_t) {
    return 0;
}

} // namespace toolkit
