// Calendar routines: day of the year, Julian Day Numbers and back.
#pragma once

#include <cstdint>

namespace rt {
class Io;
}

namespace toolkit {

// Day of the year of a date; every year divisible by 4 is a leap year. Months 13 to 24 read
// the month starts again. A month outside 1 to 24 stops the run.
std::int32_t JULIAN_DAY(rt::Io& io, std::int32_t year, std::int32_t month, std::int32_t day);

// Julian Day Number of a proleptic Gregorian date (Fliegel and Van Flandern).
std::int32_t JDATE(std::int32_t year, std::int32_t month, std::int32_t day);

// The date of a Julian Day Number.
void GDATE(std::int32_t jd, std::int32_t& year, std::int32_t& month, std::int32_t& day);

// Placeholder of the toolkit's interface: always 0.
std::int32_t TIMESPANHOURS(std::int32_t first, std::int32_t second);

} // namespace toolkit
