// The OptimizationSwitches and APILimits sections: the optimiser's switches and the API limits.
#include "params/par_phases.h"
#include "params/section_engine.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;

constexpr KeywordRow kSwitchRows[] = {
    {":numa", scalar<&AT::numa>},     {":nper", scalar<&AT::nper>},
    {":kc", scalar<&AT::kc>},         {":maxn", scalar<&AT::maxn>},
    {":ddsflg", scalar<&AT::ddsflg>}, {":errflg", scalar<&AT::errflg>},
};

constexpr KeywordRow kApiLimitRows[] = {
    {":a5dlt", scalar<&AT::a5dlt>},
    {":a5low", scalar<&AT::a5low>},
    {":a5hgh", scalar<&AT::a5hgh>},
};

constexpr Section kOptimizationSwitches{
    .start = OptimizationParLine,
    .end = EndOptimizationParLine,
    .keywords = kSwitchRows,
    .report_after = ReportLine{"EndOptimizationParLine - line ", EndOptimizationParLine},
    .error_line = "error in :OptimizationSwitches",
    .stop_text = "Program aborted in read_par_parser @ 610",
};

// Only the optimiser reads these limits, so the section has no error path of its own; a value
// that cannot be read still stops the run, as it would be lost without a word.
constexpr Section kApiLimits{
    .start = APILimitsLine,
    .end = EndAPILimitsLine,
    .keywords = kApiLimitRows,
    .report_after = ReportLine{"EndAPILimitsLine - line ", EndAPILimitsLine},
};

} // namespace

void optimization_switches(ParReader& rd) {
    run_section(rd, kOptimizationSwitches);
}

void api_limits(ParReader& rd) {
    run_section(rd, kApiLimits);
}

std::span<const KeywordRow> optimization_keywords() {
    return kSwitchRows;
}

std::span<const KeywordRow> api_limit_keywords() {
    return kApiLimitRows;
}

} // namespace params
