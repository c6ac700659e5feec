#include <string>
#include <string_view>

#include "driver/console_lines.h"
#include "driver/stages.h"
#include "rt/io.h"
#include "toolkit/calendar.h"
#include "toolkit/log_units.h"

namespace driver {

namespace {

constexpr std::int32_t kEpochYear = 1970;
constexpr std::string_view kDateHeading = "       year         month        day        hour";

// Years divisible by 4 from `first` to `last`, both included (floor division keeps negative
// years right).
std::int32_t leap_years_between(std::int32_t first, std::int32_t last) {
    auto floor4 = [](std::int32_t y) { return y >= 0 ? y / 4 : -((-y + 3) / 4); };
    return last < first ? 0 : floor4(last) - floor4(first - 1);
}

// Every output file of a netCDF run must be netCDF: the writer would otherwise put a netCDF
// file under a name that the rest of the suite reads as another kind.
void require_netcdf_output(rt::Io& io, const AreaTalveros& at) {
    if (std::string_view(at.FLTYPE(kOutputSlot)).substr(0, 2) == "nc")
        return;
    print_lines(io, {"ERROR:", "Expecting a netCDF .nc format for the output",
                     "as in the event\\event.evt file", "and al additional  event\\*.evt files",
                     ":griddedrainfile              radcl\\19800101_met.nc"});
    io.stop("Pluvex aborted @ 337");
}

void print_origin(rt::Io& io, const AreaTalveros& at, const DriverState& d) {
    const std::string seconds = std::to_string(d.epoch_seconds);
    io.put(rt::kConsole, "NEW:");
    io.put(rt::kConsole, "Epoch time in min since 1970/1/1 00:00 for start:");
    io.put(rt::kConsole, kDateHeading);
    io.put(rt::kConsole, at.year1, at.mo1, at.day1, at.hour1 - 1);
    io.put(rt::kConsole, "no years ", d.nyears);
    io.put(rt::kConsole, "Epoch time in minutes ", at.epoch_minutes);
    io.put(rt::kConsole, "Epoch time in seconds ", std::string_view(seconds));

    const int trace = toolkit::kTraceLog;
    io.put(trace);
    io.put(trace, "Epoch time in min since 1970/1/1 00:00 for start:");
    io.put(trace, kDateHeading);
    io.put(trace, at.year1, at.mo1, at.day1, at.hour1 - 1);
    io.put(trace, "Julian day", at.jday);
    io.put(trace, "Eyears", d.nyears);
    io.put(trace, "Edays ", d.edays);
    io.put(trace, "Epoch time in minutes ", at.epoch_minutes);
    io.put(trace, "Epoch time in seconds ", std::string_view(seconds));
}

} // namespace

std::int32_t days_to_new_year(std::int32_t year) {
    if (year >= kEpochYear)
        return 365 * (year - kEpochYear) + leap_years_between(kEpochYear, year - 1);
    return -365 * (kEpochYear - year) - leap_years_between(year, kEpochYear - 1);
}

// The origin is midnight of the event's own start day: every event of a run has its own file
// and time axis, so the event's month counts, not the first event's.
void netcdf_time_origin(rt::Io& io, AreaTalveros& at, DriverState& d) {
    require_netcdf_output(io, at);
    d.nyears = at.year1 - kEpochYear;
    d.edays = days_to_new_year(at.year1);
    at.jday = toolkit::JULIAN_DAY(io, at.year1, at.mo1, at.day1);
    at.epoch_minutes = (at.jday + d.edays - 1) * 1440;
    d.epoch_seconds = static_cast<std::int64_t>(at.epoch_minutes) * 60;
    print_origin(io, at, d);
}

} // namespace driver
