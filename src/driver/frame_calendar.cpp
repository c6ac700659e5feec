#include "driver/stages.h"
#include "rt/io.h"

namespace driver {

namespace {

// Years of the set-up lines: the start year's, then one "no days " line each for the 20 after it.
constexpr std::int32_t kListedYears = 21;

// Any four consecutive years hold exactly one year divisible by 4.
constexpr std::int64_t kDaysInFourYears = 4 * 365 + 1;

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

} // namespace

// Whole days and the clock hour are taken with floor division, so the date turns exactly at
// midnight whatever the start hour, and a later hour never gets an earlier stamp.
FrameDate date_after_hours(const CalendarStart& start, std::int64_t hours) {
    const std::int64_t from_midnight = static_cast<std::int64_t>(start.hour) + hours;
    const std::int64_t days = floor_div(from_midnight, 24);
    std::int64_t day_of_year =
        std::int64_t{start.day} + month_start_table(start.year)(start.month) - 1 + days;

    std::int64_t year = start.year;
    const std::int64_t cycles = floor_div(day_of_year - 1, kDaysInFourYears);
    year += 4 * cycles;
    day_of_year -= kDaysInFourYears * cycles;
    while (day_of_year > days_in_year(static_cast<std::int32_t>(year))) {
        day_of_year -= days_in_year(static_cast<std::int32_t>(year));
        ++year;
    }

    FrameDate date;
    date.year = static_cast<std::int32_t>(year);
    date.day_of_year = static_cast<std::int32_t>(day_of_year);
    const MonthStartTable& table = month_start_table(date.year);
    date.month = 1;
    find_month(table, date.day_of_year, date.month);
    date.day = date.day_of_year - table(date.month) + 1;
    date.hour = static_cast<std::int32_t>(from_midnight - 24 * days);
    return date;
}

void set_frame_date(AreaTalveros& at, DriverState& d, const FrameDate& date) {
    at.year_now = date.year;
    at.month_found = date.month;
    at.month_now = date.month;
    at.day_now = date.day;
    at.hour_now = date.hour;
    d.day_of_year = date.day_of_year;
}

void set_event_frame_date(AreaTalveros& at, DriverState& d, std::int64_t hours_from_start) {
    set_frame_date(at, d,
                   date_after_hours({at.year1, at.mo1, at.day1, at.hour1}, hours_from_start));
}

// Only the console lines are left of the set-up: every frame date is worked out from the event's
// start alone.
void event_calendar_setup(rt::Io& io, AreaTalveros& at) {
    io.write_line(rt::kConsole, " ");
    io.put(rt::kConsole, "days in year 1 =", days_in_year(at.year1));
    if (at.iopt > 0) {
        const MonthStartTable& table = month_start_table(at.year1);
        std::int32_t year_end = days_in_year(at.year1) - table(at.mo1) - at.day1 + 2;
        for (std::int32_t year = at.year1 + 1; year < at.year1 + kListedYears; ++year) {
            year_end += days_in_year(year);
            io.put(rt::kConsole, "no days ", year, days_in_year(year), year_end);
        }
    }
    at.month_now = at.mo1;
    at.year_now = at.year1;
}

void step_date(AreaTalveros& at, DriverState& d) {
    set_event_frame_date(at, d, d.NH - at.deltat);
}

} // namespace driver
