// The GlobalParLimits section: the limits of four global values, the defaults of a file
// without them, and the check of the smoothing distance against the radius of influence.
#include "params/par_phases.h"
#include "params/section_engine.h"
#include "rt/io.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;

constexpr KeywordRow kGlobalLimitRows[] = {
    {":rlapsedlt", scalar<&AT::rlapsedlt>},       {":rlapselow", scalar<&AT::rlapselow>},
    {":rlapsehgh", scalar<&AT::rlapsehgh>},       {":tlapsedlt", scalar<&AT::tlapsedlt>},
    {":tlapselow", scalar<&AT::tlapselow>},       {":tlapsehgh", scalar<&AT::tlapsehgh>},
    {":radinfldlt", scalar<&AT::radinfldlt>},     {":radinfllow", scalar<&AT::radinfllow>},
    {":radinflhgh", scalar<&AT::radinflhgh>},     {":smoothdisdlt", scalar<&AT::smoothdisdlt>},
    {":smoothdislow", scalar<&AT::smoothdislow>}, {":smoothdishgh", scalar<&AT::smoothdishgh>},
};

// A smoothing distance above half the radius of influence leaves cells without data. Only a
// hand-run waits for the user; an optimisation run goes on.
void check_smoothing_distance(ParReader& rd) {
    const AT& at = rd.at;
    if (!(at.smoothdist > 0.5f * at.radinfl))
        return;
    rt::Io& io = rd.io;
    io.put(rt::kConsole);
    io.put(rt::kConsole, "WARNING: smoothing dist > radius of influence/2");
    io.put(rt::kConsole, "Likely will lead to problems in PLUVEX.exe");
    io.put(rt::kConsole, "and KELVO.exe");
    io.put(rt::kConsole, "with no data written to file & program hanging");
    io.put(rt::kConsole, "Program continues with ddsflg = 1");
    if (at.ddsflg == 0)
        io.pause("Pls fix par file (Ctrl C) or hit enter to continue");
}

// Older files lack the section: a delta of -1 keeps the optimiser off these four values.
void default_missing_global_limits(ParReader& rd) {
    AT& at = rd.at;
    at.rlapsedlt = -1.0f;
    at.tlapsedlt = -1.0f;
    at.radinfldlt = -1.0f;
    at.smoothdisdlt = -1.0f;
    rt::Io& io = rd.io;
    io.put(rt::kConsole, "WARNING:");
    io.put(rt::kConsole, "New section of GlobalParLimits not found");
    io.put(rt::kConsole, "in the par file.");
    io.put(rt::kConsole, "rlapsedlt,tlapsedlt,radinfldlt & smoothdist");
    io.put(rt::kConsole, "set - -1.0  <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<");
    io.put(rt::kConsole);
}

constexpr Section kGlobalParLimits{
    .start = GlobalParLimitsLine,
    .end = EndGlobalParLimitsLine,
    .keywords = kGlobalLimitRows,
    .report_after = ReportLine{"EndGlobalParLimitsLine - line ", EndGlobalParLimitsLine},
    .error_line = "error in GlobalParLimits ",
    .stop_text = "Program aborted in read_par_parser @ 833",
    .absent_without_start = true,
    .after_status_test = check_smoothing_distance,
};

} // namespace

void global_parameter_limits(ParReader& rd) {
    if (!run_section(rd, kGlobalParLimits))
        default_missing_global_limits(rd);
}

std::span<const KeywordRow> global_limit_keywords() {
    return kGlobalLimitRows;
}

} // namespace params
