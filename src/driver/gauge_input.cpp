/*
 * Chooses and reads an event's gauge input. select_gauge_input settles the disaggregation
 * threshold, finds the gauge file's kind and takes the mode's unit and slots from a two-entry
 * table, then hands the file to the reader its kind picks. A station table ("tb0") and a legacy
 * file ("rag") have readers. A file whose name starts with the narr marker, or of any other kind,
 * stops the run. After reading, a netCDF run must have daily steps, and a table's elevations
 * decide elevflg, which prepare_gauge_values uses for the sea-level reduction.
 */
#include "driver/gauge_input.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/console_lines.h"
#include "driver/stages.h"
#include "gauges/legacy_gauge_file.h"
#include "gauges/station_table.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/file_kinds.h"

namespace driver {

namespace {

constexpr std::string_view kNarrMarker = "raing\\narr\\narr380";
constexpr std::string_view kStopThreshold = "PLUVEX aborted at 408";

constexpr std::array<ModeFiles, 2> kModeFiles = {{
    {"dhp", 293, 63, 65, true},
    {"ddp", 294, 64, 68, true},
}};
// Any mode other than the two reads and writes the event file's own gauge and output slots on unit
// 35 and keeps the disaggregation flag as it is.
constexpr ModeFiles kDefaultFiles = {"", 35, kGaugeSlot, kOutputSlot, false};

void print_legacy_file_notice(rt::Io& io, const AreaTalveros& at) {
    const std::string rule(47, '~');
    io.put(rt::kConsole);
    io.put(rt::kConsole, rule);
    io.put(rt::kConsole, "The input file found is ", at.FLN(kGaugeSlot));
    print_lines(io, {"Check if", "The first data line in the .rag file is the ",
                     "initial soil moisture at selected locations.", "",
                     "This is no longer allowed as the initial soil",
                     "moisture is now entered with the .psm and .gsm ", "files.", "",
                     "Please note also that the initial soil moisture",
                     "is now required for each land cover class.",
                     "Please create the .psm file and run HUMEX.exe"});
    io.put(rt::kConsole, rule);
    io.put(rt::kConsole);
}

// Later stages would distribute the stations of an earlier event, or none at all.
[[noreturn]] void refuse_event_without_gauges(rt::Io& io, const AreaTalveros& at) {
    io.put(rt::kConsole, "ERROR:");
    io.put(rt::kConsole, "no gauge data were read for event", at.id);
    io.put(rt::kConsole, "from ", rt::trimmed(at.FLN(kGaugeSlot)));
    io.stop("Pluvex aborted: no gauge data for the event");
}

[[noreturn]] void refuse_gauge_file_kind(rt::Io& io, const AreaTalveros& at) {
    io.put(rt::kConsole);
    io.put(rt::kConsole, "wrong file format found");
    io.put(rt::kConsole, "file extension =", at.filetype);
    io.put(rt::kConsole);
    io.stop("Pluvex aborted @ 429");
}

// The netCDF writer puts four six-hour records on its time axis for every data step, so only
// daily steps land at their own times.
void require_daily_steps_for_netcdf(rt::Io& io, const AreaTalveros& at) {
    // Example: deltat = 6 with netcdfoutflg "y" is refused; deltat = 6 without netCDF output, or
    // deltat = 24 with it, passes.
    if (at.netcdfoutflg != "y" || at.deltat == 24)
        return;
    refuse_input(io,
                 "netCDF output needs daily gauge data (deltat = 24), found deltat =", at.deltat,
                 at.FLN(kGaugeSlot), "Pluvex aborted: netCDF output needs deltat = 24");
}

void read_gauge_data(rt::Io& io, AreaTalveros& at, DriverState& d) {
    const bool station_table = at.filetype == "tb0";
    if (station_table) {
        gauges::READ_RAG_EF(io, at, d.station_table, d.UN, d.FN, d.NHG, d.CONV, d.NG);
    } else if (slot_name(at, kGaugeSlot, kNarrMarker.size()) == kNarrMarker) {
        // The name's first characters, as many as the marker has, must match it exactly. Such an
        // event sets narrflg and then stops, so nothing after this branch runs for it.
        io.put(rt::kConsole, "gone to read_narr");
        d.narrflg = true;
        refuse_event_without_gauges(io, at);
    } else if (at.filetype == "rag") {
        gauges::RDRAG(io, at, d.legacy_gauges, d.NHG, d.CONV, d.NG, d.FILEFORMAT);
    } else {
        refuse_gauge_file_kind(io, at);
    }
    // Runs after either reader, so both kinds get the daily-step check; only a table carries
    // STA_ELV values, so only a table gets the elevation check.
    require_daily_steps_for_netcdf(io, at);
    if (station_table)
        check_station_elevations(io, at, d);
}

} // namespace

const ModeFiles& mode_files(std::string_view runmode) {
    // The first exact match is returned, so "DHP" falls to the default.
    for (const ModeFiles& files : kModeFiles)
        if (files.runmode == runmode)
            return files;
    return kDefaultFiles;
}

// A negative threshold would split a step into negative hourly amounts, as 0.0 would divide by
// nothing: both are refused with the same stop.
void settle_disaggregation_threshold(rt::Io& io, AreaTalveros& at) {
    if (at.smrflg != "y")
        return;
    // Example: disaggregate 0.0 and a12 2.5 give a threshold of 2.5; with a12 also 0.0 the next
    // check stops the run.
    if (at.disaggregate == 0.0f)
        at.disaggregate = at.a12;
    if (at.disaggregate == 0.0f) {
        print_lines(io,
                    {"ERROR:", "disaggregation flag smrflg = `y`", "but a12 in the par file = 0.0",
                     "Please set the a12 value or set smrflg = `n`", ""});
        io.stop(kStopThreshold);
    }
    if (at.disaggregate < 0.0f) {
        io.put(rt::kConsole, "ERROR:");
        io.put(rt::kConsole, "disaggregation flag smrflg = `y`");
        io.put(rt::kConsole, "but the disaggregation threshold is below 0.0:", at.disaggregate);
        io.put(rt::kConsole,
               "Please set a positive :disaggregate or a12 value or set smrflg = `n`");
        io.put(rt::kConsole);
        io.stop(kStopThreshold);
    }
}

// Only station tables give elevations; a value that is not a number counts for neither side.
void check_station_elevations(rt::Io& io, const AreaTalveros& at, DriverState& d) {
    // The check is a negation, so a lapse rate that is not a number skips it, as 0.0 or a negative
    // rate does.
    if (!(at.rlapse > 0.0f))
        return;
    bool some_at_or_below_zero = false;
    // One station above 0.0 is enough to set elevflg, and the warning prints once however many
    // stations stand at or below 0.0. Example: elevations 250.0 and 0.0 set elevflg and warn.
    for (std::int32_t n = 1; n <= d.NG; ++n) {
        const float elevation = at.STA_ELV(n);
        if (elevation <= 0.0f)
            some_at_or_below_zero = true;
        if (elevation > 0.0f)
            d.elevflg = true;
    }
    if (!some_at_or_below_zero)
        return;
    print_lines(io, {"WARNING:", "One or more station elevations <= 0.0 were found",
                     "while the rlapse .ne. 0.0", "OK if no data for the station(s)"});
    io.put(rt::kConsole, std::string(32, '-'));
}

void select_gauge_input(rt::Io& io, AreaTalveros& at, DriverState& d) {
    // Cleared first so that an earlier event's table cannot leave it set for this one;
    // check_station_elevations may set it again.
    d.elevflg = false;
    io.put(rt::kConsole, "Passed L389");
    settle_disaggregation_threshold(io, at);
    toolkit::FIND_FILETYPE(at, kGaugeSlot);
    io.put(rt::kConsole, "Passed L400");
    io.put(rt::kConsole);
    io.put(rt::kConsole, "filetype=", at.filetype);
    if (at.filetype == "rag")
        print_legacy_file_notice(io, at);
    io.put(rt::kConsole, "Passed L474");
    d.NG = 2;
    const ModeFiles& files = mode_files(d.runmode);
    d.UN = files.unit;
    d.FN = files.slot;
    if (files.no_disaggregation)
        rt::assign(at.smrflg, "n");
    io.put(rt::kConsole, "Using input file   ", slot_name(at, d.FN, 40));
    // A netCDF run writes the default output slot in every mode.
    const std::int32_t output_slot = at.netcdfoutflg == "y" ? kOutputSlot : files.output_slot;
    io.put(rt::kConsole, "Creating           ", slot_name(at, output_slot, 40));
    // Reading comes last, once UN, FN and smrflg hold the mode's values.
    read_gauge_data(io, at, d);
}

} // namespace driver
