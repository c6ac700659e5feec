/*
 * Performs the run's one-time start-up in a fixed order. It takes the run mode from the first
 * argument, prints the title and opens the diagnostic files. It then allocates the file-name
 * table, reads the first event file, refuses an obsolete parameter file and prints the banner. The
 * table must exist before the first event file's name is stored in it, and reading that file fills
 * the first event's values in AreaTalveros and DriverState. Every failure prints its lines and
 * stops the run.
 */
#include <array>
#include <cstdint>
#include <string>

#include "config/event_file.h"
#include "driver/console_lines.h"
#include "driver/stages.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/log_units.h"

namespace driver {

namespace {

// The diagnostic files, opened in unit order; the run needs every one of them.
struct DiagnosticFile {
    int unit;
    std::string_view name;
    std::string_view stop_text;
};

// Only the first file uses this stop text, and open_diagnostic_files compares against it to decide
// whether to add the hint about creating the folder.
constexpr std::string_view kStopFirstFile = "Program aborted in pluvex @ 110";
constexpr std::string_view kStopLaterFile = "Program aborted in pluvex @ 165";

// Opened in this order, so a missing folder shows up at the first file, unit 50.
constexpr std::array<DiagnosticFile, 5> kDiagnosticFiles = {{
    {50, "debug\\pluvex_cumm.txt", kStopFirstFile},
    {toolkit::kInfoLog, "debug\\pluvex_info.txt", kStopLaterFile},
    {52, "debug\\pluvex_recl.txt", kStopLaterFile},
    {53, "debug\\pluvex_flag.txt", kStopLaterFile},
    {54, "debug\\pluvex_yrly.txt", kStopLaterFile},
}};

constexpr std::string_view kObsoleteParameterFile = "basin\\pluvex.par";

constexpr std::array<std::string_view, 9> kBanner = {
    "********************************************************",
    "*                                                      *",
    "*         PLUVEX: rain gauge precipitation onto        *",
    "*                 the watershed grid                   *",
    "*                                                      *",
    "*             Version 11   Nov. 20.22                  *",
    "*  >>>>>>>> read tb0, narr  or rag files <<<<<<<<      *",
    "*                                                      *",
    "********************************************************",
};

void print_title(rt::Io& io) {
    io.write_line(rt::kConsole, " RAIN GAUGE RAINFALL DISTRIBUTION APPLICATION");
}

// The first diagnostic file is the one a missing `debug` folder trips, so only it explains how
// to make one.
void open_diagnostic_files(rt::Io& io) {
    for (const DiagnosticFile& file : kDiagnosticFiles) {
        // Any status other than 0 counts as a failure and stops the run at that file; files later
        // in the list are never opened.
        const int status = io.open(file.unit, file.name, rt::OpenMode::Unknown);
        if (status == 0)
            continue;
        io.put(rt::kConsole, "Problem opening ", file.name);
        io.put(rt::kConsole, "in \\debug directory");
        if (file.stop_text == kStopFirstFile)
            io.put(rt::kConsole, "Please create bsnm\\debug and try again");
        io.write_line(rt::kConsole, rt::open_failure_line(file.name, status));
        io.put(rt::kConsole);
        io.stop(file.stop_text);
    }
}

void allocate_file_table(rt::Io& io, AreaTalveros& at) {
    // A false return means the allocation failed, and the run stops with a failed-allocation
    // message.
    if (!at.FLN.allocate(toolkit::kFileSlots))
        io.stop_on_failed_allocation("**Allocation failed for area12**");
}

void read_first_event_file(rt::Io& io, AreaTalveros& at, DriverState& d) {
    // The count starts at 1 before the first event file is read; later events cannot change it.
    at.ni = 1;
    // The slot must hold the path before READ_EVT, which reads the file named in that slot.
    rt::assign(at.FLN(kEventFileSlot), "event/event.evt");
    // The first event's values go to CONV1 and NHG; later events read into CONV and NHR instead.
    config::READ_EVT(io, at, d.event, d.text14, d.CONV1, d.SCALE, d.SMC5, d.NHG, d.NHF);
}

// The radius of influence and the smoothing distance moved into the parameter file; an old
// basin still holding the file they came from would silently lose its values.
void refuse_obsolete_parameter_file(rt::Io& io, const AreaTalveros& at, DriverState& d) {
    // The result is also kept in d.EXISTS, not only tested here.
    d.EXISTS = rt::file_exists(kObsoleteParameterFile);
    if (!d.EXISTS)
        return;
    // Names the parameter slot's file, cut to 60 characters, as the place where the two values are
    // now read.
    print_lines(io, {"found the file `basin\\pluvex.par`",
                     "use of this file has been replaced by reading the",
                     "radius of influence and the smoothing distance", "from the bsnm_par.csv file",
                     "Please delete the `basin\\pluvex.par` file",
                     "and ensure the proper values are in the file:",
                     std::string_view(at.FLN(kParameterSlot)).substr(0, 60),
                     "Sorry for any inconvenience", ""});
    io.stop("pluvex aborted @159");
}

void print_banner(rt::Io& io) {
    for (std::string_view line : kBanner)
        io.write_line(rt::kConsole, line);
    io.put(rt::kConsole);
}

} // namespace

// Returns the same array print_banner writes, so both always show the same lines.
std::span<const std::string_view> banner_lines() {
    return kBanner;
}

void take_run_mode(rt::Io& io, DriverState& d, std::span<const std::string_view> args) {
    // Three blanks stand for the mode when no argument is given.
    d.runmode = "   ";
    // A length of -1 on the console marks a run without arguments.
    std::int16_t length = -1;
    if (!args.empty()) {
        rt::assign(d.runmode, args.front());
        length = static_cast<std::int16_t>(args.front().size());
    }
    io.put(rt::kConsole, static_cast<std::int32_t>(length));
    io.put(rt::kConsole, d.runmode);
}

void start_up(rt::Io& io, AreaTalveros& at, DriverState& d,
              std::span<const std::string_view> args) {
    // The event number and iall are set before any stage reads them.
    at.id = 1;
    at.iall = 0;
    take_run_mode(io, d, args);
    print_title(io);
    open_diagnostic_files(io);
    allocate_file_table(io, at);
    read_first_event_file(io, at, d);
    refuse_obsolete_parameter_file(io, at, d);
    print_banner(io);
}

} // namespace driver
