// The InterceptionCapacity and MonthlyEvap sections with the class rules between them.
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "params/class_rules.h"
#include "params/par_phases.h"
#include "params/section_engine.h"
#include "rt/io.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;

// Index 0 is January, so position M names month M + 1.
constexpr std::string_view kInterceptionKeywords[12] = {
    ":IntCap_Jan", ":IntCap_Feb", ":IntCap_Mar", ":IntCap_Apr", ":IntCap_May", ":IntCap_Jun",
    ":IntCap_Jul", ":IntCap_Aug", ":IntCap_Sep", ":IntCap_Oct", ":IntCap_Nov", ":IntCap_Dec"};
// "Montly" is how the files spell it.
constexpr std::string_view kEvaporationKeywords[12] = {
    ":Montly_ET_Jan", ":Montly_ET_Feb", ":Montly_ET_Mar", ":Montly_ET_Apr",
    ":Montly_ET_May", ":Montly_ET_Jun", ":Montly_ET_Jul", ":Montly_ET_Aug",
    ":Montly_ET_Sep", ":Montly_ET_Oct", ":Montly_ET_Nov", ":Montly_ET_Dec"};

// Month m's line fills H(m, class).
template <std::size_t... M>
constexpr std::array<KeywordRow, 12> interception_rows(std::index_sequence<M...>) {
    // Expanding over M = 0..11 gives twelve Extent::Classes rows; M = 2, for example, reads
    // ":IntCap_Mar" into H(3, class) for every class.
    return {KeywordRow{kInterceptionKeywords[M], row_element<&AT::H, M + 1>, Extent::Classes}...};
}
// Month m's line fills EVAP(class, m).
template <std::size_t... M>
constexpr std::array<KeywordRow, 12> evaporation_rows(std::index_sequence<M...>) {
    // Here the class comes first, EVAP(class, month), the reverse of H, hence column_element in
    // place of row_element.
    return {
        KeywordRow{kEvaporationKeywords[M], column_element<&AT::EVAP, M + 1>, Extent::Classes}...};
}

// Both tables are built at compile time, so the spans handed out below refer to static storage.
constexpr auto kInterceptionRows = interception_rows(std::make_index_sequence<12>{});
constexpr auto kEvaporationRows = evaporation_rows(std::make_index_sequence<12>{});

// The snow section gives point 2 of each depletion curve; point 1 is the origin.
void start_depletion_curves_at_zero(ParReader& rd) {
    // Runs before the lines are read, so every class starts its curve at the origin whatever the
    // file holds.
    AT& at = rd.at;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        at.SDCSCA(1, j) = 0.0f;
        at.SDCD(1, j) = 0.0f;
    }
}

// These two act on what was read before its status is tested, so their warnings come first.
void cap_water_and_copy_wetland(ParReader& rd) {
    // The cap comes first and touches only classcount - 1, so the wetland copy, which writes
    // classcount - 2, never undoes it.
    cap_water_class_interception(rd.at);
    copy_wetland_pair(rd);
}

// FPETMO is derived from H after the cap and the wetland copy, so both show in the factors; "param
// 10a" appears only with iopt 2.
void derive_from_interception(ParReader& rd) {
    report_water_class_ftall(rd);
    derive_monthly_pet_factors(rd.at);
    derive_soil_potentials(rd.at);
    if (rd.at.iopt == 2)
        rd.io.put(rt::kConsole, "param 10a");
}

// Clearing first leaves 0 in any month and class the section does not fill.
void clear_evaporation(ParReader& rd) {
    AT& at = rd.at;
    for (std::int32_t m = 1; m <= 12; ++m)
        for (std::int32_t j = 1; j <= at.classcount; ++j)
            at.EVAP(j, m) = 0.0f;
}

// Three hooks set the order of work: curves are zeroed before the lines, the cap and copy run
// after them, and the derivations run after the status test.
constexpr Section kInterceptionCapacity{
    .start = InterceptionParLine,
    .end = EndInterceptionParLine,
    .keywords = kInterceptionRows,
    .report_after = ReportLine{"EndInterceptionParLine - line ", EndInterceptionParLine},
    .error_line = "error in :InterceptionParameterTable",
    .stop_text = "Program aborted in read_par_parser @ 509",
    .before_lines = start_depletion_curves_at_zero,
    .after_lines = cap_water_and_copy_wetland,
    .after_status_test = derive_from_interception,
};

// The evaporation section needs only the clearing hook; it derives nothing.
constexpr Section kMonthlyEvap{
    .start = MonthlyEvapParLine,
    .end = EndMonthlyEvapParLine,
    .keywords = kEvaporationRows,
    .report_after = ReportLine{"EndMonthlyEvapParLine - line ", EndMonthlyEvapParLine},
    .error_line = "error in :MonthlyEvaporatioTabble",
    .stop_text = "Program aborted in read_par_parser @ 593",
    .before_lines = clear_evaporation,
};

} // namespace

void interception_capacity(ParReader& rd) {
    run_section(rd, kInterceptionCapacity);
}

void monthly_evaporation(ParReader& rd) {
    run_section(rd, kMonthlyEvap);
}

std::span<const KeywordRow> interception_keywords() {
    return kInterceptionRows;
}

std::span<const KeywordRow> evaporation_keywords() {
    return kEvaporationRows;
}

} // namespace params
