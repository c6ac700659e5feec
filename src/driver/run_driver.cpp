/*
 * Runs every event in turn on the shared AreaTalveros and DriverState, then writes the run's
 * summary files and closing lines. Each event prints its title, reads its event file (start-up
 * already read the first), and checks the month, start date and named files. On the first event it
 * does the one-time setup, then prepares the gauges and arrays, runs the data-step loop and ends
 * with the event summary. The run reports "Normal Ending" only after every unit is closed.
 */
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "config/event_file.h"
#include "driver/console_lines.h"
#include "driver/stages.h"
#include "rt/io.h"
#include "rt/text.h"

namespace driver {

namespace {

// Printed after both summary files are written, so the files it points to already exist when the
// user reads it.
constexpr std::array<std::string_view, 18> kAdvice = {
    "",
    "Please check that the program has operated properly",
    "Compare values in the yyyymmdd_met.r2c file against",
    "data in the yyyymmdd_rag.tb0 file",
    "Event totals should be equal at gauge sites if ",
    "data set for station is complete",
    "AND damping (smoothdist) is set to 0 !!!!!!!!!!!!",
    "",
    "See pluvex_recl.txt for record length in each event",
    "See pluvex_flag.txt for data summary",
    "   p = partial record this gauge",
    "   n = no data",
    "   y = full record",
    "",
    "Note change:",
    "In the pluvex.par file, both radius of influence",
    "& smoothing distance are now in km!!! Please check your file",
    "",
};

constexpr std::array<std::string_view, 6> kDisclaimer = {
    "DISCLAIMER:",
    "The gridded precipitation is an interpolation of the gauge data",
    "and is only as good as those data and the parameters used.",
    "Check the results before using them for any decision;",
    "the authors accept no liability for their use.",
    "",
};

// A start the event file does not give would date every frame of the event in a year or on a day
// that the file never named.
[[noreturn]] void refuse_start_date(rt::Io& io, const AreaTalveros& at, std::string_view problem,
                                    std::string_view stop_text) {
    // The event file's name is printed last so the user knows which file to fix; io.stop then ends
    // the run, which is why the function is [[noreturn]].
    io.put(rt::kConsole, "ERROR:");
    io.put(rt::kConsole, problem);
    io.put(rt::kConsole, rt::trimmed(at.FLN(kEventFileSlot)));
    io.stop(stop_text);
}

void print_event_title(rt::Io& io, const AreaTalveros& at) {
    io.put(rt::kConsole);
    io.put(rt::kConsole, "***********************PLUVEX**************************");
    io.put(rt::kConsole, "event #", at.id, " of", at.ni);
}

void read_next_event_file(rt::Io& io, AreaTalveros& at, DriverState& d) {
    // The slot takes the event's own file name by event number; later events read into CONV and
    // NHR, while start-up filled CONV1 and NHG.
    at.FLN(kEventFileSlot) = at.EVENT_FLN(at.id);
    config::READ_EVT(io, at, d.event, d.text14, d.CONV, d.SCALE, d.SMC5, d.NHR, d.NHF);
}

// Takes `deltat` and `NHG` once: the stages may change them while the steps run.
void run_data_steps(rt::Io& io, AreaTalveros& at, DriverState& d) {
    // NHG is read as it is at this point, so passes is fixed for the loop, e.g. NHG 48 and deltat
    // 6 give 8 passes with NH = 6, 12, …, 48.
    const std::int32_t step = at.deltat;
    const std::int32_t passes = data_step_count(d.NHG, step);
    for (std::int32_t pass = 1; pass <= passes; ++pass) {
        d.NH = pass * step;
        step_date(at, d);
        distribute_step(io, at, d);
        // distribute_step has just set disflg for this step, choosing between hourly frames and a
        // single frame.
        if (d.disflg == "y")
            disaggregate_step(io, at, d);
        else
            write_step_frame(io, at, d);
        write_step_records_and_sums(io, at, d);
    }
}

void run_event(rt::Io& io, AreaTalveros& at, DriverState& d) {
    print_event_title(io, at);
    // Reset for each event so a flag raised in one event does not carry into the next.
    d.spurflg = false;
    // Event 1's file was read during start-up, so only later events read theirs here.
    if (at.id > 1)
        read_next_event_file(io, at, d);
    set_event_month(io, at);
    require_start_date(io, at);
    require_named_files(io, at, d);
    if (at.netcdfoutflg == "y")
        netcdf_time_origin(io, at, d);
    // Frame counters restart at 0 for each event's output.
    d.FRAME_NO1 = 0;
    d.FRAME_NC = 0;
    // Runs after the file-name checks, so a missing name stops the run before the watershed and
    // grids are read.
    if (at.id == 1)
        first_event_setup(io, at, d);
    select_gauge_input(io, at, d);
    event_work_arrays(io, at, d);
    prepare_gauge_values(io, at, d);
    event_output_header(io, at, d);
    event_calendar_setup(io, at);
    run_data_steps(io, at, d);
    end_of_event_summary(io, at, d);
}

} // namespace

// A step length below 1 gives no pass rather than a division by zero.
std::int32_t data_step_count(std::int32_t NHG, std::int32_t deltat) {
    // Integer division drops a partial last step: NHG 50 with deltat 6 gives 8 passes, and hours
    // 49 and 50 are not distributed.
    return deltat >= 1 ? NHG / deltat : 0;
}

void set_event_month(rt::Io& io, AreaTalveros& at) {
    if (at.mo1 < 1 || at.mo1 > 12) {
        io.put(rt::kConsole, "ERROR:");
        io.put(rt::kConsole, "start month of the event must be 1 to 12, found", at.mo1);
        io.put(rt::kConsole, rt::trimmed(at.FLN(kEventFileSlot)));
        io.stop("Pluvex aborted: event month outside 1 to 12");
    }
    // The month is accepted only after the range check, so no later table lookup sees 0 or 13.
    at.month_found = at.mo1;
}

void require_start_date(rt::Io& io, const AreaTalveros& at) {
    // A year of 0 is taken as the event file giving none.
    if (at.year1 == 0)
        refuse_start_date(io, at, "the event file gives no start year (:year)",
                          "Pluvex aborted: event without a start year");
    if (at.day1 < 1)
        refuse_start_date(
            io, at,
            fmt::format("the event file gives no start day of at least 1 (:day), found {}",
                        at.day1),
            "Pluvex aborted: event without a start day");
}

void run_events(rt::Io& io, AreaTalveros& at, DriverState& d) {
    // The first event file alone announces the events; later files cannot change the count.
    const std::int32_t events = at.ni;
    // The loop uses the count captured above, so an event file that resets at.ni does not change
    // how many events run.
    for (std::int32_t event = 1; event <= events; ++event) {
        at.id = event;
        run_event(io, at, d);
    }
    run_summary_files(io, at, d);
    print_lines(io, kAdvice);
    print_lines(io, kDisclaimer);
    // The ending is normal only once every file is written and closed whole.
    io.close_all();
    io.put(rt::kConsole, "Normal Ending");
}

} // namespace driver
