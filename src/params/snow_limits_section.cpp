// The GlobalSnowParLimits and SnowParLimits sections.
#include "params/par_phases.h"
#include "params/section_engine.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;

// Scalar rows read one value each and take the default WithStatus mode, so a failed line puts the
// section in error and is named after its last line. global_snow_limit_keywords exposes this table
// to is_parameter_file_keyword, so a longer word here is never taken by a shorter keyword of
// another section.
constexpr KeywordRow kGlobalSnowLimitRows[] = {
    {":fmadjustdlt", scalar<&AT::fmadjustdlt>}, {":fmadjustlow", scalar<&AT::fmadjustlow>},
    {":fmadjusthgh", scalar<&AT::fmadjusthgh>}, {":fmalowdlt", scalar<&AT::fmalowdlt>},
    {":fmalowlow", scalar<&AT::fmalowlow>},     {":fmalowhgh", scalar<&AT::fmalowhgh>},
    {":fmahighdlt", scalar<&AT::fmahighdlt>},   {":fmahighlow", scalar<&AT::fmahighlow>},
    {":fmahighhgh", scalar<&AT::fmahighhgh>},   {":gladjustdlt", scalar<&AT::gladjustdlt>},
    {":gladjustlow", scalar<&AT::gladjustlow>}, {":gladjusthgh", scalar<&AT::gladjusthgh>},
};

// Each line reads classcount values; value_count turns a negative count into 0.
constexpr KeywordRow kSnowLimitRows[] = {
    {":fmdlt", element<&AT::FMDLT>, Extent::Classes},
    {":fmlow", element<&AT::FMLOW>, Extent::Classes},
    {":fmhgh", element<&AT::FMHGH>, Extent::Classes},
    {":basedlt", element<&AT::BASDLT>, Extent::Classes},
    {":baselow", element<&AT::BASLOW>, Extent::Classes},
    {":basehgh", element<&AT::BASHGH>, Extent::Classes},
    {":subdlt", element<&AT::SUBDLT>, Extent::Classes},
    {":sublow", element<&AT::SUBLOW>, Extent::Classes},
    {":subhgh", element<&AT::SUBHGH>, Extent::Classes},
};

// The limits of a sublimation rate are given per day, like the rates, which are used per hour.
// The delta is a step of the optimiser and stays as given.
void rescale_sublimation_limits(ParReader& rd) {
    toolkit::AreaTalveros& at = rd.at;
    // sublimmode is 2 only after record_sublimation_form has seen :sublim_rate as the last
    // sublimation line of SnowParameters; this test sees whatever that hook left.
    if (at.sublimmode != 2)
        return;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        // For example, a per-day limit of 2.4 becomes 0.1 per hour; SUBDLT is left as given.
        at.SUBLOW(j) = at.SUBLOW(j) / 24.0f;
        at.SUBHGH(j) = at.SUBHGH(j) / 24.0f;
    }
}

// A non-empty error_line sends a failed read through take_error_path: the failed read's line, this
// line, a pause, then the stop.
constexpr Section kGlobalSnowParLimits{
    .start = GlobalSnowParLimitsLine,
    .end = EndGlobalSnowParLimitsLine,
    .keywords = kGlobalSnowLimitRows,
    .report_after = ReportLine{"EndGlobalSnowParLimitsLine - line ", EndGlobalSnowParLimitsLine},
    .error_line = "error in GlobalSnowParLinmits",
    .stop_text = "Program aborted in read_par_parser @ 720",
};

// take_error_path never returns, so the rescaling runs only when every line read well.
constexpr Section kSnowParLimits{
    .start = SnowParLimitsLine,
    .end = EndSnowParLimitsLine,
    .keywords = kSnowLimitRows,
    .report_after = ReportLine{"EndSnowParLimitsLine - line ", EndSnowParLimitsLine},
    .error_line = "error in SnowParLimits",
    .stop_text = "Program aborted in read_par_parser @ 749",
    .after_status_test = rescale_sublimation_limits,
};

} // namespace

void global_snow_parameter_limits(ParReader& rd) {
    // The return value is ignored: absent_without_start is false, so run_section always reads the
    // section.
    run_section(rd, kGlobalSnowParLimits);
}

void snow_parameter_limits(ParReader& rd) {
    run_section(rd, kSnowParLimits);
}

std::span<const KeywordRow> global_snow_limit_keywords() {
    return kGlobalSnowLimitRows;
}

std::span<const KeywordRow> snow_limit_keywords() {
    return kSnowLimitRows;
}

} // namespace params
