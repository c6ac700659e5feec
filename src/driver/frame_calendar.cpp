#include <algorithm>

#include "driver/stages.h"
#include "rt/io.h"

namespace driver {

namespace {

// Years the tables always hold, and those of them listed with "no days ".
constexpr std::int32_t kTableYears = 21;

// Event day of the last data step: the tables must reach it.
std::int32_t last_event_day(const AreaTalveros& at, const DriverState& d) {
    const std::int32_t last_hour = data_step_count(d.NHG, at.deltat) * at.deltat;
    return last_hour > 0 ? (last_hour - at.deltat) / 24 + 1 : 1;
}

// Years from the start year to the one that holds the event's last day, and never fewer than
// the table's usual 21.
std::int32_t years_reached(const AreaTalveros& at, const DriverState& d, std::int32_t first_days) {
    const std::int32_t last_day = last_event_day(at, d);
    std::int32_t years = 1;
    for (std::int32_t days = first_days; days < last_day; days += days_in_year(at.year1 + years))
        ++years;
    return std::max(years, kTableYears);
}

} // namespace

// Each event starts the day-start date at its own start, so no hour of the event is ever stamped
// with a date of an earlier event or with none.
void event_calendar_setup(rt::Io& io, AreaTalveros& at, DriverState& d) {
    io.write_line(rt::kConsole, " ");
    at.year_now = at.year1;
    std::int32_t first_days = days_in_year(at.year1);
    io.put(rt::kConsole, "days in year 1 =", first_days);
    const MonthStartTable& table = month_start_table(at.year1);
    first_days = first_days - table(at.mo1) - at.day1 + 2;
    d.start_day_of_year = at.day1 + table(at.mo1) - 1;

    const std::int32_t years = years_reached(at, d, first_days);
    if (!d.NO_DAYS_YEAR.allocate(years) || !d.CUMM_DAYS_YEAR_END.allocate(years))
        io.stop("Error with allocation of the year tables in pluvex");
    d.NO_DAYS_YEAR(1) = first_days;
    d.CUMM_DAYS_YEAR_END(1) = first_days;
    for (std::int32_t i = 2; i <= years; ++i) {
        at.year_now = at.year1 + i - 1;
        d.NO_DAYS_YEAR(i) = days_in_year(at.year_now);
        d.CUMM_DAYS_YEAR_END(i) = d.CUMM_DAYS_YEAR_END(i - 1) + d.NO_DAYS_YEAR(i);
        if (at.iopt > 0 && i <= kTableYears)
            io.put(rt::kConsole, "no days ", at.year_now, d.NO_DAYS_YEAR(i),
                   d.CUMM_DAYS_YEAR_END(i));
    }
    at.month_now = at.mo1;
    at.year_now = at.year1;
    at.year_daystart = at.year1;
    d.month_daystart = at.mo1;
    d.day_daystart = at.day1;
}

// The date advances every 24 hours from the event's start, while the hour is the clock hour of
// the step's first hour: between midnight and the start hour a frame keeps the previous date.
void step_date(rt::Io& /*io*/, AreaTalveros& at, DriverState& d) {
    const std::int32_t hours_before = d.NH - at.deltat;
    d.event_day = hours_before / 24 + 1;

    // A split step may have moved year_now to its day-start year; the search starts afresh.
    at.year_now = at.year1;
    d.year_index = 0;
    const auto years = static_cast<std::int32_t>(d.CUMM_DAYS_YEAR_END.size());
    for (std::int32_t i = 1; i < years; ++i) {
        if (d.CUMM_DAYS_YEAR_END(i) < d.event_day) {
            at.year_now = at.year1 + i;
            d.year_index = i;
        }
    }
    if (d.event_day <= d.CUMM_DAYS_YEAR_END(1))
        d.day_of_year = d.event_day + d.start_day_of_year - 1;
    else
        d.day_of_year = d.event_day - d.CUMM_DAYS_YEAR_END(d.year_index);

    const MonthStartTable& table = month_start_table(at.year_now);
    find_month(table, d.day_of_year, at.month_found);
    at.month_now = at.month_found;
    at.day_now = d.day_of_year - table(at.month_found) + 1;

    at.hour_now = hours_before % 24 + at.hour1;
    if (at.hour_now >= 24)
        at.hour_now -= 24;
    if (at.hour_now <= at.deltat) {
        at.year_daystart = at.year_now;
        d.month_daystart = at.month_now;
        d.day_daystart = at.day_now;
    }
}

} // namespace driver
