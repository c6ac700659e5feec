#include <string_view>
#include <vector>

#include "driver/stages.h"
#include "gauges/legacy_gauge_file.h"
#include "rt/io.h"
#include "rt/text.h"

namespace driver {

namespace {

constexpr int kStationListUnit = 99;
constexpr std::string_view kStationList = "precip_sta.xyz";
constexpr std::string_view kNarrStationList = "raing\\stationsprecip_sta.xyz";
constexpr float kSpuriousAbove = 100.0f; // mm in one hour
constexpr float kMissing = -1.0f;

// Hours that hold a data step's value: deltat, 2 deltat, ... within NHG.
struct DataHours {
    std::int32_t step;
    std::int32_t count;
    std::int32_t hour(std::int32_t k) const { return k * step; }
};

DataHours data_hours(const AreaTalveros& at, const DriverState& d) {
    return {at.deltat, data_step_count(d.NHG, at.deltat)};
}

// Only hourly values can be told spurious by their size; longer steps may hold far more.
void remove_spurious_values(AreaTalveros& at, DriverState& d, const DataHours& hours) {
    if (at.deltat > 1)
        return;
    for (std::int32_t k = 1; k <= hours.count; ++k) {
        float* values = &at.RRAIN(1, hours.hour(k));
        for (std::int32_t n = 0; n < d.NG; ++n) {
            if (values[n] > kSpuriousAbove) {
                values[n] = kMissing;
                d.spurflg = true;
            }
        }
    }
}

// A divisor at or below 0 (an elevation of -1/rlapse or lower, such as a missing -999.0 with a
// steep lapse rate) would make the values infinite or turn missing values into rain: such a
// gauge's values become missing instead.
void reduce_to_sea_level(rt::Io& io, AreaTalveros& at, const DriverState& d,
                         const DataHours& hours) {
    std::vector<float> divisor(static_cast<std::size_t>(d.NG));
    for (std::int32_t n = 1; n <= d.NG; ++n) {
        const float product = at.STA_ELV(n) * at.rlapse;
        divisor[n - 1] = product + 1.0f;
        if (!(divisor[n - 1] > 0.0f))
            io.put(rt::kConsole, "WARNING: no sea-level reduction for gauge ",
                   std::string_view(at.GNAME(n)), " elevation", at.STA_ELV(n),
                   ": its values are set to missing");
    }
    for (std::int32_t k = 1; k <= hours.count; ++k) {
        float* values = &at.RRAIN(1, hours.hour(k));
        for (std::int32_t n = 0; n < d.NG; ++n) {
            if (!(divisor[n] > 0.0f))
                values[n] = kMissing;
            else if (values[n] > kMissing)
                values[n] = values[n] / divisor[n];
        }
    }
}

void flag_reporting_gauges(AreaTalveros& at, DriverState& d, const DataHours& hours) {
    for (std::int32_t n = 1; n <= d.NG; ++n)
        d.DATAFLAG(n) = 0;
    for (std::int32_t k = 1; k <= hours.count; ++k) {
        const float* values = &at.RRAIN(1, hours.hour(k));
        for (std::int32_t n = 0; n < d.NG; ++n)
            if (values[n] >= 0.0f)
                d.DATAFLAG(n + 1) = 1;
    }
}

// After the narr marker the list goes to the narr folder, which a basin may not have; then it
// is not written. The working folder's list is required.
void write_station_list(rt::Io& io, const AreaTalveros& at, const DriverState& d) {
    if (d.narrflg) {
        if (io.open(kStationListUnit, kNarrStationList, rt::OpenMode::Replace) != 0)
            return;
    } else if (const int status = io.open(kStationListUnit, kStationList, rt::OpenMode::Replace);
               status != 0) {
        io.put(rt::kConsole, "Error opening ", kStationList, " status =", status);
        io.write_line(rt::kConsole, rt::open_failure_line(kStationList, status));
        io.stop("Program aborted in pluvex: cannot write precip_sta.xyz");
    }
    for (std::int32_t n = 1; n <= d.NG; ++n)
        if (d.DATAFLAG(n) != 0)
            io.put(kStationListUnit, at.XSTA(n), at.YSTA(n), n, std::string_view(at.GNAME(n)));
    io.close(kStationListUnit);
}

void coordinates_to_grid_units(AreaTalveros& at, const DriverState& d) {
    for (std::int32_t n = 1; n <= d.NG; ++n) {
        at.YSTA(n) = (at.YSTA(n) - at.yorigin) / at.ydelta;
        at.XSTA(n) = (at.XSTA(n) - at.xorigin) / at.xdelta;
    }
}

} // namespace

bool gauges_from_station_table(const AreaTalveros& at) {
    return at.filetype == "tb0";
}

bool gauge_coordinates_in_grid_cells(const AreaTalveros& at, const DriverState& d) {
    return !gauges_from_station_table(at) && gauges::gauges_in_grid_cells(d.legacy_gauges);
}

// The steps work on the values in place; the data steps distribute what they leave.
void prepare_gauge_values(rt::Io& io, AreaTalveros& at, DriverState& d) {
    const DataHours hours = data_hours(at, d);
    remove_spurious_values(at, d, hours);
    if (d.elevflg)
        reduce_to_sea_level(io, at, d, hours);
    flag_reporting_gauges(at, d, hours);
    write_station_list(io, at, d);
    if (!gauge_coordinates_in_grid_cells(at, d))
        coordinates_to_grid_units(at, d);
}

} // namespace driver
