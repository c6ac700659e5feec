// The driver's own values for one run: the command-line mode, the values that carry results
// from stage to stage, its flags and grids, and the kept states of the subsystems it calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/event_file.h"
#include "gauges/gauge_state.h"
#include "gauges/legacy_gauge_file.h"
#include "gridio/read_static_r2c.h"
#include "gridio/write_2d_nc.h"
#include "gridio/write_r2c.h"
#include "interp/grid_description.h"
#include "interp/weights.h"
#include "rt/array.h"
#include "shed/read_shed_ef.h"
#include "shed/record_per_cell.h"

namespace driver {

// Units and file slots the driver itself uses.
constexpr int kShedSlot = 1;      // the watershed file
constexpr int kParameterSlot = 2; // the parameter file
constexpr int kGaugeSlot = 5;     // the event's gauge data
constexpr int kOutputSlot = 10;   // the event's gridded output
constexpr int kGridDescriptionSlot = interp::kGridDescriptionSlot;
constexpr int kEventFileSlot = config::kEventFileSlot;

// ---- frame calendar tables ----
// Day of the year on which month m (1 to 24) begins, over two consecutive years: entries 13 to
// 24 are the months of the second year, entry 13 the first day after the first year.
struct MonthStartTable {
    std::array<std::int32_t, 24> day;
    constexpr std::int32_t operator()(std::int32_t m) const {
        return day[static_cast<std::size_t>(m - 1)];
    }
};

// Two ordinary years.
inline constexpr MonthStartTable JU_MON{{1,   32,  60,  91,  121, 152, 182, 213,
                                         244, 274, 305, 335, 366, 397, 425, 456,
                                         486, 517, 547, 578, 609, 639, 670, 700}};
// A leap year followed by an ordinary year.
inline constexpr MonthStartTable JU_MON_LY{{1,   32,  61,  92,  122, 153, 183, 214,
                                            245, 275, 306, 336, 367, 398, 426, 457,
                                            487, 518, 548, 579, 610, 640, 671, 701}};

// Every year divisible by 4 is a leap year, centuries included.
constexpr bool is_leap_year(std::int32_t year) {
    return year % 4 == 0;
}

constexpr std::int32_t days_in_year(std::int32_t year) {
    return is_leap_year(year) ? 366 : 365;
}

// The month-start table of a year.
constexpr const MonthStartTable& month_start_table(std::int32_t year) {
    return is_leap_year(year) ? JU_MON_LY : JU_MON;
}
// The month that holds `day_of_year` in table `t`: the smallest m with day_of_year < t(m + 1).
// A day beyond the table's first year finds none and leaves `month_found` as it was.
constexpr void find_month(const MonthStartTable& t, std::int32_t day_of_year,
                          std::int32_t& month_found) {
    for (std::int32_t m = 12; m >= 1; --m)
        if (day_of_year < t(m + 1))
            month_found = m;
}
// ---- end of frame calendar tables ----

struct DriverState {
    // ---- command line ----
    std::string runmode = "   "; // first three characters of the first argument, compared exactly

    // ---- values carried from stage to stage ----
    std::int32_t UN = 0, FN = 0;   // unit and slot of the gauge input, later of the gridded output
    std::int32_t NG = 0;           // gauges of the event
    std::int32_t NHG = 0;          // hours of gauge data of the event
    std::int32_t IXR = 0, IYR = 0; // columns and rows of the precipitation grid
    float CONV1 = 0.0f;            // conversion factor of the first event file
    float CONV = 0.0f;             // conversion factor of the event
    float SCALE = 0.0f;
    std::int32_t NHF = 0, NHR = 0;
    std::int32_t NH = 0;        // last hour of the current data step
    std::int32_t FRAME_NO1 = 0; // r2c frames of the event
    std::int32_t FRAME_NC = 0;  // six-hour netCDF records of the event
    bool EXISTS = false;
    std::int32_t ATTCOUNT = 0;

    // What both event-reader calls hand over and nothing reads.
    std::string text14 = std::string(14, ' ');
    rt::Fixed1<float, 16> SMC5;

    // ---- flags ----
    bool spurflg = false;       // spurious gauge values removed in the event
    bool elevflg = false;       // gauge values reduced to sea level
    bool narrflg = false;       // the narr marker was met
    bool ELV_MAX_FLAG = false;  // cell elevations from "basin\elv_max.r2c"
    std::string disflg = "n";   // "y": split the current step into hours
    std::string frameflg = "n"; // "y": write the current frame

    // ---- netCDF time origin ----
    std::int32_t nyears = 0;        // years from 1970 to the event's start year
    std::int32_t edays = 0;         // days from 1970-01-01 to January 1 of the start year
    std::int64_t epoch_seconds = 0; // 64 bits: start days after 2038-01-19 still fit

    // ---- grids and work arrays ----
    rt::Array2<float> ELEV_GRID;       // (row, column) cell elevations, watershed grid
    rt::Array2<float> PCLIMATE;        // (cell in row order, data step) climatology sums
    rt::Array2<float> PTOTAL;          // (row, column) run total
    rt::Array2<float> UNUSED;          // (row, column) part of a split step not yet placed
    rt::Array3<float> OUTARRAY6;       // (row, column, slot) six-hour sums of a split step
    rt::Array1<std::int32_t> DATAFLAG; // per gauge: at least one value in the event
    std::int32_t ng_alloc = 0, nhg_alloc = 0;

    // ---- frame calendar values ----
    std::int32_t day_of_year = 0; // day of the year of the current frame date
    // ---- end of frame calendar values ----

    // ---- kept states of the subsystems the driver calls ----
    config::EventState event;
    shed::ShedEfState shed_ef;
    shed::RdshedState rdshed;
    gridio::NetcdfWriters netcdf; // the event's netCDF file stays open from record to record
    gridio::R2CWriterState r2c;   // one row buffer for every r2c file the run writes
    // ---- first-event set-up and gauge input selection ----
    gauges::StationTableState station_table;
    gauges::LegacyGaugeState legacy_gauges;
    gridio::StaticR2CState static_r2c;
    // Format text of the legacy gauge file of the event (".rag      " for its fixed-column form).
    std::string FILEFORMAT = std::string(gauges::kFileFormatLength, ' ');
    // ---- end of first-event set-up and gauge input selection ----

    // ==== event work arrays, gauge values, output header, frame calendar ====
    interp::WeightState weights; // the gauge weights W and the weighting's work arrays
    // ==== end of event work arrays, gauge values, output header, frame calendar ====
};

} // namespace driver
