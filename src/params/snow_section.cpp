// The SnowParameters section: the per-class snow tables, the second point of the depletion
// curves and the form of the sublimation parameter.
#include <string_view>

#include "params/par_phases.h"
#include "params/section_engine.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
constexpr std::string_view kSublimFactor = ":sublim_factor";
constexpr std::string_view kSublimRate = ":sublim_rate";

constexpr KeywordRow kSnowRows[] = {
    {":fm,", element<&AT::FM>, Extent::Classes},
    {":base", element<&AT::BASE>, Extent::Classes},
    {":fmn", element<&AT::FMN>, Extent::Classes},
    {":uadj", element<&AT::UADJ>, Extent::Classes},
    {":tipm", element<&AT::TIPM>, Extent::Classes},
    {":rho", element<&AT::RHO>, Extent::Classes},
    {":whcl", element<&AT::WHCL>, Extent::Classes},
    {":alb", element<&AT::ALB>, Extent::Classes},
    {kSublimFactor, element<&AT::SUBLIM_FACTOR>, Extent::Classes},
    {kSublimRate, element<&AT::SUBLIM_RATE>, Extent::Classes},
    {":idump", element<&AT::IDUMP>, Extent::Classes},
    {":snocap", element<&AT::SNOCAP>, Extent::Classes},
    {":nsdc", element<&AT::NSDC>, Extent::Classes},
    {":sdcsca", row_element<&AT::SDCSCA, 2>, Extent::Classes},
    {":sdcd", row_element<&AT::SDCD, 2>, Extent::Classes},
};

// The last sublimation line decides the form. Rates are given per day and used per hour, and a
// rate makes the factors meaningless; the whole table is converted, also the classes that a
// null value or a slash left as they were.
void record_sublimation_form(ParReader& rd, const KeywordRow& row) {
    toolkit::AreaTalveros& at = rd.at;
    if (row.keyword == kSublimFactor) {
        at.sublimmode = 1;
    } else if (row.keyword == kSublimRate) {
        at.sublimmode = 2;
        for (std::int32_t j = 1; j <= at.classcount; ++j) {
            at.SUBLIM_RATE(j) = at.SUBLIM_RATE(j) / 24.0f;
            at.SUBLIM_FACTOR(j) = 0.0f;
        }
    }
}

constexpr Section kSnowParameters{
    .start = SnowParLine,
    .end = EndSnowParLine,
    .keywords = kSnowRows,
    .report_after = ReportLine{"Passed EndSnowParLine - line ", EndSnowParLine},
    .error_line = "error in :SnowParameters",
    .stop_text = "Program aborted in read_par_parser @ 436",
    .after_keyword_line = record_sublimation_form,
};

} // namespace

void snow_parameters(ParReader& rd) {
    run_section(rd, kSnowParameters);
}

std::span<const KeywordRow> snow_keywords() {
    return kSnowRows;
}

} // namespace params
