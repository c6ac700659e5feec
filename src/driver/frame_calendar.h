// Month-start tables of the frame calendar and its month search, for every stage that dates a
// frame.
#pragma once

#include <array>
#include <cstdint>

namespace driver {

// Day of the year on which each month begins, over two consecutive years (entries 13 to 24 are
// the following year's months), indexed 1 to 24.
using MonthStarts = std::array<std::int32_t, 25>;

// Two ordinary years.
inline constexpr MonthStarts JU_MON = {0,   1,   32,  60,  91,  121, 152, 182, 213,
                                       244, 274, 305, 335, 366, 397, 425, 456, 486,
                                       517, 547, 578, 609, 639, 670, 700};
// A leap year followed by an ordinary year.
inline constexpr MonthStarts JU_MON_LY = {0,   1,   32,  61,  92,  122, 153, 183, 214,
                                          245, 275, 306, 336, 367, 398, 426, 457, 487,
                                          518, 548, 579, 610, 640, 671, 701};

// Every year divisible by 4 is a leap year, centuries included.
inline bool is_leap_year(std::int32_t year) {
    return year % 4 == 0;
}

// The table of `year`: JU_MON_LY for a leap year, else JU_MON.
inline const MonthStarts& month_starts(std::int32_t year) {
    return is_leap_year(year) ? JU_MON_LY : JU_MON;
}

// The month of the year that holds `day_of_year` (the smallest m with day_of_year < T(m + 1));
// `month_found` unchanged when no month of the year holds it.
inline std::int32_t month_search(const MonthStarts& table, std::int32_t day_of_year,
                                 std::int32_t month_found) {
    for (std::int32_t m = 12; m >= 1; --m)
        if (day_of_year < table[static_cast<std::size_t>(m + 1)])
            month_found = m;
    return month_found;
}

} // namespace driver
