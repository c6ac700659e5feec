// The RoutingParameters section: the river-class count, names and routing tables.
#include <string_view>

#include "params/par_phases.h"
#include "params/section_engine.h"
#include "rt/io.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
// The row and check_river_class_count share this constant, so both compare the same text.
constexpr std::string_view kRiverClasses = ":RiverClasses";

// Every table is read with the watershed's count, whatever ":RiverClasses" says or where.
constexpr KeywordRow kRoutingRows[] = {
    {kRiverClasses, scalar<&AT::nrvr_par>, Extent::One, ReadMode::WithoutStatus},
    {":RiverClassName", element<&AT::RIVTYPE>, Extent::Rivers},
    {":flz", element<&AT::FLZ_O>, Extent::Rivers},
    {":pwr", element<&AT::PWR_O>, Extent::Rivers},
    {":r1n", element<&AT::R1N_O>, Extent::Rivers},
    {":r2n", element<&AT::R2N_O>, Extent::Rivers},
    {":mndr", element<&AT::MNDR_O>, Extent::Rivers},
    {":aa2", element<&AT::AA2_O>, Extent::Rivers},
    {":aa3", element<&AT::AA3_O>, Extent::Rivers},
    {":aa4", element<&AT::AA4_O>, Extent::Rivers},
    {":theta", element<&AT::THETA_O>, Extent::Rivers},
    {":widep", element<&AT::WIDEP_O>, Extent::Rivers},
    {":kcond", element<&AT::KCOND_O>, Extent::Rivers},
    {":pool", element<&AT::POOL_O>, Extent::Rivers},
    {":rlake", element<&AT::RLAKE_O>, Extent::Rivers},
};

// A par file written for another river network would give its values to the wrong classes.
void check_river_class_count(ParReader& rd, const KeywordRow& row) {
    // run_section calls this hook after keyword lines; every keyword except ":RiverClasses"
    // returns here unchanged.
    if (row.keyword != kRiverClasses)
        return;
    rt::Io& io = rd.io;
    const toolkit::AreaTalveros& at = rd.at;
    // This echoes the first 13 characters of JUNK, the length of ":RiverClasses", followed by the
    // count that was read.
    io.put(rt::kConsole, std::string_view(rd.JUNK).substr(0, kRiverClasses.size()), at.nrvr_par);
    // nrvr_par is read from the par file, while nrvr comes from the watershed. Any difference
    // stops the run.
    if (at.nrvr_par == at.nrvr)
        return;
    io.put(rt::kConsole);
    io.put(rt::kConsole, "No of river classes in the par file does not match");
    io.put(rt::kConsole, "the number in the shd file");
    io.put(rt::kConsole, "shd file number =", at.nrvr);
    io.put(rt::kConsole, "par file number =", at.nrvr_par);
    io.put(rt::kConsole);
    io.stop("Fatal error: program aborted in read_par_parser @ 173");
}

// This section also prints a report before it starts, and it passes the class-count check as its
// after_keyword_line hook.
constexpr Section kRoutingParameters{
    .start = RoutingParLine,
    .end = EndRoutingParLine,
    .keywords = kRoutingRows,
    .report_before = ReportLine{"RoutingParLine - line", RoutingParLine},
    .report_after = ReportLine{"EndRoutingParLine - line", EndRoutingParLine},
    .error_line = "error in :RoutingParameters",
    .stop_text = "Program aborted in read_par_parser @ 356",
    .after_keyword_line = check_river_class_count,
};

} // namespace

// All the reading, reporting and stopping is done by run_section with kRoutingParameters.
void routing_parameters(ParReader& rd) {
    run_section(rd, kRoutingParameters);
}

// This returns the same rows the section reads with, so lookups elsewhere match the parser.
std::span<const KeywordRow> routing_keywords() {
    return kRoutingRows;
}

} // namespace params
