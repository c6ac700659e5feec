// The HydrologicalParLimits section: delta, lower and upper limit of ten land-cover parameters.
#include "params/par_phases.h"
#include "params/section_engine.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;

// Each row fills the named table for every class from one keyword line, through element<Member>.
template <auto Member> constexpr KeywordRow per_class(std::string_view keyword) {
    return {keyword, element<Member>, Extent::Classes};
}

// Ten parameters, each given as delta, lower and upper limit, in that order of keywords. The
// :ak2sc rows write the same AK2FSDLT and AK2FSHGH tables as :ak2fsdlt and :ak2fshgh, so either
// spelling fills them.
constexpr KeywordRow kLandCoverLimitRows[] = {
    per_class<&AT::AKDLT>(":akdlt"),
    per_class<&AT::AKLOW>(":aklow"),
    per_class<&AT::AKHGH>(":akhgh"),
    per_class<&AT::AKFSDLT>(":akfsdlt"),
    per_class<&AT::AKFSLOW>(":akfslow"),
    per_class<&AT::AKFSHGH>(":akfshgh"),
    per_class<&AT::RECDLT>(":recdlt"),
    per_class<&AT::RECLOW>(":reclow"),
    per_class<&AT::RECHGH>(":rechgh"),
    per_class<&AT::R3DLT>(":r3dlt"),
    per_class<&AT::R3LOW>(":r3low"),
    per_class<&AT::R3HGH>(":r3hgh"),
    per_class<&AT::FPETDLT>(":fpetdlt"),
    per_class<&AT::FPETLOW>(":fpetlow"),
    per_class<&AT::FPETHGH>(":fpethgh"),
    per_class<&AT::FTALLDLT>(":ftalldlt"),
    per_class<&AT::FTALLLOW>(":ftalllow"),
    per_class<&AT::FTALLHGH>(":ftallhgh"),
    per_class<&AT::FRATIODLT>(":fratiodlt"),
    per_class<&AT::FRATIOLOW>(":fratiolow"),
    per_class<&AT::FRATIOHGH>(":fratiohgh"),
    per_class<&AT::RETNDLT>(":retndlt"),
    per_class<&AT::RETNLOW>(":retnlow"),
    per_class<&AT::RETNHGH>(":retnhgh"),
    per_class<&AT::AK2DLT>(":ak2dlt"),
    per_class<&AT::AK2LOW>(":ak2low"),
    per_class<&AT::AK2HGH>(":ak2hgh"),
    per_class<&AT::AK2FSDLT>(":ak2fsdlt"),
    per_class<&AT::AK2FSLOW>(":ak2fslow"),
    per_class<&AT::AK2FSHGH>(":ak2fshgh"),
    // Older files name the ak2fs limits ak2sc; they have no lower limit.
    per_class<&AT::AK2FSDLT>(":ak2scdlt"),
    per_class<&AT::AK2FSHGH>(":ak2schgh"),
};

// There are no hooks and no absent_without_start: unlike GlobalParLimits, nothing is derived or
// defaulted here.
constexpr Section kHydrologicalParLimits{
    .start = HydrologicalParLimitsLine,
    .end = EndHydrologicalParLimitsLine,
    .keywords = kLandCoverLimitRows,
    .report_after =
        ReportLine{"EndHydrologicalParLimitsLine - line ", EndHydrologicalParLimitsLine},
    .error_line = "error in HydrologicalParLimits",
    .stop_text = "Program aborted in read_par_parser @ 685",
};

} // namespace

// The result of run_section is not used; a missing section sets no defaults.
void land_cover_parameter_limits(ParReader& rd) {
    run_section(rd, kHydrologicalParLimits);
}

// Lists the same static rows the section reads.
std::span<const KeywordRow> land_cover_limit_keywords() {
    return kLandCoverLimitRows;
}

} // namespace params
