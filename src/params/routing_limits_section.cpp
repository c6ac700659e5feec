// The RoutingParLimits section: delta, lower and upper limit of six routing parameters.
#include "params/par_phases.h"
#include "params/section_engine.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;

// These keywords fill the per-river-class limit tables that par_tables allocates with nrvr values
// in its sixth group.
constexpr KeywordRow kRoutingLimitRows[] = {
    {":flzdlt", element<&AT::FLZDLT>, Extent::Rivers},
    {":flzlow", element<&AT::FLZLOW>, Extent::Rivers},
    {":flzhgh", element<&AT::FLZHGH>, Extent::Rivers},
    {":pwrdlt", element<&AT::PWRDLT>, Extent::Rivers},
    {":pwrlow", element<&AT::PWRLOW>, Extent::Rivers},
    {":pwrhgh", element<&AT::PWRHGH>, Extent::Rivers},
    {":r2ndlt", element<&AT::R2NDLT>, Extent::Rivers},
    {":r2nlow", element<&AT::R2NLOW>, Extent::Rivers},
    {":r2nhgh", element<&AT::R2NHGH>, Extent::Rivers},
    {":thetadlt", element<&AT::THETADLT>, Extent::Rivers},
    {":thetalow", element<&AT::THETALOW>, Extent::Rivers},
    {":thetahgh", element<&AT::THETAHGH>, Extent::Rivers},
    {":kconddlt", element<&AT::KCONDDLT>, Extent::Rivers},
    {":kcondlow", element<&AT::KCONDLOW>, Extent::Rivers},
    {":kcondhgh", element<&AT::KCONDHGH>, Extent::Rivers},
    {":rlakedlt", element<&AT::RLAKEDLT>, Extent::Rivers},
    {":rlakelow", element<&AT::RLAKELOW>, Extent::Rivers},
    {":rlakehgh", element<&AT::RLAKEHGH>, Extent::Rivers},
};

// The section runs from RoutingParLimitsLine to EndRoutingParLimitsLine. Unlike RoutingParameters,
// it prints a report only after the section, not before it.
constexpr Section kRoutingParLimits{
    .start = RoutingParLimitsLine,
    .end = EndRoutingParLimitsLine,
    .keywords = kRoutingLimitRows,
    .report_after = ReportLine{"EndRoutingParLimitsLine - line ", EndRoutingParLimitsLine},
    .error_line = "error in RoutingParLimits ",
    .stop_text = "Program aborted in read_par_parser @ 797",
};

} // namespace

// All the reading, reporting and stopping is done by run_section with the constants above.
void routing_parameter_limits(ParReader& rd) {
    run_section(rd, kRoutingParLimits);
}

// This returns the same rows the section reads with, so lookups elsewhere match the parser.
std::span<const KeywordRow> routing_limit_keywords() {
    return kRoutingLimitRows;
}

} // namespace params
