#include "interp/grid_gauge_lists.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "interp/grid_description.h"
#include "rt/format.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/log_units.h"
#include "toolkit/station_arrays.h"

namespace interp {

namespace {

using toolkit::AreaTalveros;
using toolkit::kInfoLog;

constexpr std::int32_t kUnit = kGridDescriptionUnit;
constexpr std::int32_t kTemperatureList = 1;
constexpr std::int32_t kSnowCourseList = 0;

[[noreturn]] void refuse_list(rt::Io& io, const AreaTalveros& at, std::string_view stop_text) {
    io.put(rt::kConsole, " Problem reading ", description_name(at));
    io.put(rt::kConsole, " The above line = values found");
    io.stop(stop_text);
}

// The arrays' own extents decide, not the pass count alone: a list longer than what an earlier
// pass allocated must not be written past the arrays' ends.
void allocate_legacy_station_arrays(rt::Io& io, AreaTalveros& at, std::int32_t n) {
    toolkit::allocate_legacy_station_arrays(
        io, at, n, "**Allocation failed for AREA16A arrays in inpgrda l118**");
}

// Keeps the first failed status of a list's lines: a later good line must not hide a gauge that
// an earlier broken one placed where the line left it.
void keep_first_failure(int& status, int line_status) {
    if (status == rt::kReadOk)
        status = line_status;
}

// Reads `n` gauge lines into the station arrays and turns lat-long positions into minutes of
// arc. A line read with status that fails does not end the loop, but puts the list in error:
// `status` keeps the first failure. With `metric_stops` a metric line that cannot be read ends
// the run at once.
void read_gauge_lines(rt::Io& io, AreaTalveros& at, std::int32_t n, int& status,
                      bool metric_stops) {
    const bool lat_long = rt::eq_padded(at.llflg, "y");
    const rt::Format line_format(lat_long ? "(4I5,1X,A12)" : "(2I5,1X,A12)");
    const rt::Format echo_format(lat_long ? "(5X,4I5,1X,A12)" : "(5X,2I5,1X,A12)");
    for (std::int32_t i = 1; i <= n; ++i) {
        if (lat_long) {
            const std::array<rt::ReadTarget, 5> targets = {&at.SNG(i), &at.SNGMIN(i), &at.EWG(i),
                                                           &at.EWGMIN(i), &at.GNAME(i)};
            keep_first_failure(status, io.read_formatted(kUnit, line_format, targets));
            if (at.iopt > 0)
                io.putf(kInfoLog, echo_format, at.SNG(i), at.SNGMIN(i), at.EWG(i), at.EWGMIN(i),
                        std::string_view(at.GNAME(i)));
            at.SNG(i) = toolkit::minutes_of_arc(at.SNG(i), at.SNGMIN(i));
            at.EWG(i) = toolkit::minutes_of_arc(at.EWG(i), at.EWGMIN(i));
            continue;
        }
        if (metric_stops) {
            io.getf_or_stop(kUnit, "(2I5,1X,A12)", at.SNG(i), at.EWG(i), at.GNAME(i));
        } else {
            const std::array<rt::ReadTarget, 3> targets = {&at.SNG(i), &at.EWG(i), &at.GNAME(i)};
            keep_first_failure(status, io.read_formatted(kUnit, line_format, targets));
        }
        if (at.iopt > 0)
            io.putf(kInfoLog, echo_format, at.SNG(i), at.EWG(i), std::string_view(at.GNAME(i)));
    }
}

// The half-cell offset uses the old-format header's whole spacings; after a new-format header
// the limits and those spacings are 0, so positions are plain coordinates over the spacing.
void convert_to_grid_units(rt::Io& io, AreaTalveros& at, std::int32_t n) {
    const float south = static_cast<float>(at.iymin_pdl) + at.grdn_pdl * 0.5f;
    const float west = static_cast<float>(at.jxmin_pdl) + at.grde_pdl * 0.5f;
    const rt::Format echo_format("(3I10,1X,A12,2F10.2)");
    for (std::int32_t i = 1; i <= n; ++i) {
        at.YSTA(i) = (static_cast<float>(at.SNG(i)) - south) / at.grdn;
        at.XSTA(i) = (static_cast<float>(at.EWG(i)) - west) / at.grde;
        if (at.iopt > 0)
            io.putf(kInfoLog, echo_format, i, at.SNG(i), at.EWG(i), std::string_view(at.GNAME(i)),
                    at.YSTA(i), at.XSTA(i));
    }
}

void read_temperature_list(rt::Io& io, AreaTalveros& at, std::int32_t& ng) {
    constexpr std::string_view kStop = "Program aborted in inpgrd @ 331";
    int status = io.getf(kUnit, "(I5)", ng);
    if (status != rt::kReadOk)
        refuse_list(io, at, kStop);
    if (at.iopt > 0)
        io.put(kInfoLog, "no of temperature gages = ", ng);
    allocate_legacy_station_arrays(io, at, ng);
    read_gauge_lines(io, at, ng, status, false);
    if (status != rt::kReadOk)
        refuse_list(io, at, kStop);
    convert_to_grid_units(io, at, ng);
}

// Passes over the temperature-gauge list by its count, then reads the snow-course list.
void read_snow_course_list(rt::Io& io, AreaTalveros& at, std::int32_t& ng) {
    constexpr std::string_view kStop = "Program aborted in inpgrd @ 392";
    if (at.iopt > 0) {
        io.put(kInfoLog, " ");
        io.put(kInfoLog, " reading the snow course location file: ", description_name(at, 30));
        io.put(kInfoLog);
    }
    int status = io.getf(kUnit, "(I5)", ng);
    if (status != rt::kReadOk)
        refuse_list(io, at, kStop);
    if (at.iopt > 0)
        io.putf(kInfoLog, "(I5)", ng);
    // A line passed over ends a read of no items; only its status is kept.
    std::string passed_over(1, ' ');
    for (std::int32_t k = 1; k <= ng; ++k)
        io.read_record(kUnit, passed_over);

    std::int32_t second = 0;
    status = io.getf(kUnit, "(2I5)", ng, second);
    if (status != rt::kReadOk)
        refuse_list(io, at, kStop);
    if (at.iopt > 0)
        io.putf(kInfoLog, "(2I5)", ng, second);
    allocate_legacy_station_arrays(io, at, ng);
    read_gauge_lines(io, at, ng, status, true);
    if (status != rt::kReadOk)
        refuse_list(io, at, kStop);
    convert_to_grid_units(io, at, ng);
}

} // namespace

void read_grid_gauge_lists(rt::Io& io, AreaTalveros& at, std::int32_t& ng) {
    if (ng == kTemperatureList)
        read_temperature_list(io, at, ng);
    else if (ng == kSnowCourseList)
        read_snow_course_list(io, at, ng);
    close_description(io, at, true, "closed unit 33, file name:  ",
                      "-----------------------------------------------");
}

} // namespace interp
