// The stages of a run, in the order the run driver calls them. Each stage works on the shared
// state and the driver's values and writes its own lines; a fatal condition stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "driver/driver_state.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace driver {

using toolkit::AreaTalveros;

// ---- start-up (once) ----

// Takes the mode from the first command-line argument (its first three characters) and prints
// the argument's length as a 16-bit integer (-1 without one) and the mode.
void take_run_mode(rt::Io& io, DriverState& d, std::span<const std::string_view> args);

// The start-up: mode, title, diagnostic files, file table, first event file, the refusal of the
// obsolete "basin\pluvex.par" and the banner.
void start_up(rt::Io& io, AreaTalveros& at, DriverState& d, std::span<const std::string_view> args);

// The banner's lines, every one 56 characters wide.
std::span<const std::string_view> banner_lines();

// ---- every event ----

// The whole run after start-up: every event, then the run summary and the closing lines; every
// file is closed (a failure stops the run) before "Normal Ending".
void run_events(rt::Io& io, AreaTalveros& at, DriverState& d);

// Sets the frame calendar's working month to the event's start month; a month outside 1 to 12
// stops the run before any table is indexed with it.
void set_event_month(rt::Io& io, AreaTalveros& at);

// Stops the run, naming the event file, when it gives no start year or no start day of at least
// 1: its frames would be dated in the year 0, or on the day before the month begins.
void require_start_date(rt::Io& io, const AreaTalveros& at);

// Stops, with a line that names the keyword and the event file, when the event file names no
// file for a slot that the event opens or whose kind decides what it opens: the first event's
// watershed and grid description, the gauge file and the gridded output of the mode.
// A gridded output that is neither r2c nor, in a netCDF run, netCDF stops the run too: nothing
// would be written under its name.
void require_named_files(rt::Io& io, const AreaTalveros& at, const DriverState& d);

// True when the event's gridded output is written as r2c frames: the kind of its name is "r2c"
// in any case. A netCDF run's output is of the kind "nc".
bool writes_r2c_frames(const AreaTalveros& at);

// The origin of the event's netCDF time axis; refuses an output slot that is not netCDF.
void netcdf_time_origin(rt::Io& io, AreaTalveros& at, DriverState& d);

// Days from 1970-01-01 to January 1 of `year` (negative before 1970); every year divisible by 4
// is a leap year.
std::int32_t days_to_new_year(std::int32_t year);

// First event only: watershed, parameters, elevation grid and precipitation grid.
void first_event_setup(rt::Io& io, AreaTalveros& at, DriverState& d);

// The event's gauge data, read by the reader that the gauge file's kind selects.
void select_gauge_input(rt::Io& io, AreaTalveros& at, DriverState& d);

// The grids and per-gauge arrays the event's data steps work on.
void event_work_arrays(rt::Io& io, AreaTalveros& at, DriverState& d);

// Gauge values cleaned and reduced to sea level, the station list, coordinates in grid units.
void prepare_gauge_values(rt::Io& io, AreaTalveros& at, DriverState& d);

// True when the event's gauge data came from a station table (the kind of slot 5 that the gauge
// input selection found), not from a legacy gauge file.
bool gauges_from_station_table(const AreaTalveros& at);

// True when the event's gauge coordinates are grid cells already and must not be converted.
bool gauge_coordinates_in_grid_cells(const AreaTalveros& at, const DriverState& d);

// The output file's header, the event sums reset and the conversion check.
void event_output_header(rt::Io& io, AreaTalveros& at, DriverState& d);

// The calendar lines of the event's set-up ("days in year 1 =", and the following years' "no
// days " lines when echoes are on); leaves the frame date at the start year and month.
void event_calendar_setup(rt::Io& io, AreaTalveros& at);

// ---- every data step ----

// Passes of the event's data-step loop: whole steps of `deltat` hours within `NHG` hours; none
// for a step length below 1.
std::int32_t data_step_count(std::int32_t NHG, std::int32_t deltat);

// ---- frame dates ----

// A moment on the program's calendar, where every year divisible by 4 is a leap year: a month
// 1 to 12, a day of that month, an hour counted from the day's midnight.
struct CalendarStart {
    std::int32_t year, month, day, hour;
};

// A frame's date and clock hour (0 to 23), with its day of the year (1 = 1 January).
struct FrameDate {
    std::int32_t year = 0, month = 0, day = 0, hour = 0;
    std::int32_t day_of_year = 0;
};

// The date and clock hour `hours` hours after `start`.
FrameDate date_after_hours(const CalendarStart& start, std::int64_t hours);

// Makes `date` the frame date the writer stamps (`year_now`, `month_now`, `day_now`,
// `hour_now`), and the day of the year and month found that the progress line and the
// climatology read.
void set_frame_date(AreaTalveros& at, DriverState& d, const FrameDate& date);

// The frame date `hours_from_start` hours after the current event's start.
void set_event_frame_date(AreaTalveros& at, DriverState& d, std::int64_t hours_from_start);

// The frame date of the step that ends at hour NH: the clock time of the step's first hour.
void step_date(AreaTalveros& at, DriverState& d);

// The step's gauge values distributed onto the grid, adjusted for elevation, added to the
// climatology sums; decides whether the step is split into hours.
void distribute_step(rt::Io& io, AreaTalveros& at, DriverState& d);

// The step split into hourly frames and six-hour sums.
void disaggregate_step(rt::Io& io, AreaTalveros& at, DriverState& d);

// The single frame of a step that is not split.
void write_step_frame(rt::Io& io, AreaTalveros& at, DriverState& d);

// The step's six-hour netCDF records and its event and run sums.
void write_step_records_and_sums(rt::Io& io, AreaTalveros& at, DriverState& d);

// ---- end of an event, end of the run ----

// The event's sums in the information log, the closes, the final netCDF call.
void end_of_event_summary(rt::Io& io, AreaTalveros& at, DriverState& d);

// The run total and the climatology files.
void run_summary_files(rt::Io& io, AreaTalveros& at, DriverState& d);

// The date of climatology frame k, 2020-01-01 plus k days at hour 0: sets `day_of_year`,
// `month_found` and the frame date.
void climatology_frame_date(AreaTalveros& at, DriverState& d, std::int32_t k);

} // namespace driver
