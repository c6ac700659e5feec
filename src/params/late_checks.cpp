// The late checks: melt-factor limits, the water class's pet factor, wilting points, pore
// values, sublimation factors, tempa3, the monthly pet factors and soil values on the final
// tables, the drainage ratios and the lower-zone coefficients.
#include <algorithm>
#include <array>

#include "params/class_rules.h"
#include "params/par_phases.h"
#include "rt/format.h"
#include "rt/io.h"
#include "toolkit/log_units.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
using rt::kConsole;

// A melt-factor adjustment without both limits cannot be bounded, so it is switched off.
void check_melt_factor_adjustment(ParReader& rd) {
    AT& at = rd.at;
    // Carries on only when fmadjust is positive and either limit is exactly zero. For example,
    // fmadjust 0.1 with fmalow 0.5 and fmahigh 0 is switched off, while fmadjust 0 returns at once
    // whatever the limits.
    if (!(at.fmadjust > 0.0f && (at.fmalow == 0.0f || at.fmahigh == 0.0f)))
        return;
    rt::Io& io = rd.io;
    io.put(kConsole, "fmadjust,fmalow,fmahigh/", at.fmadjust, at.fmalow, at.fmahigh);
    io.put(kConsole, "fmadjust is set to 0.0");
    io.put(kConsole, " because there are no limits set in bsnm.par");
    // The values are printed before fmadjust is cleared, so the console shows what the file gave.
    at.fmadjust = 0.0f;
    // The prompt " hit enter to continue" as a free-form line: the runtime's one leading
    // blank, then the text.
    io.pause("  hit enter to continue");
}

// Only class classcount - 1 is looked at. A factor of zero or below is reported but left in place,
// and the run goes on.
void report_water_class_fpet(ParReader& rd) {
    const float fpet = rd.at.FPET(rd.at.classcount - 1);
    if (!(fpet <= 0.0f))
        return;
    rt::Io& io = rd.io;
    io.put(kConsole);
    io.put(kConsole, "WARNING");
    io.put(kConsole, "Value for fpet for water class =", fpet);
    io.put(kConsole, "This value is multiplied by the pet for water");
    io.put(kConsole, "so for this value there will be no evaporation");
    io.put(kConsole, "from water bodies");
    io.put(kConsole, "Reasonable values are 0.5-1.0");
    io.put(kConsole, "Please change the par file accordingly");
    io.put(kConsole);
}

// Each class whose FFCAP (called pwp in the messages) is zero or below is raised to 0.01 in place,
// so the phases that follow see a positive value.
void raise_wilting_points(ParReader& rd) {
    AT& at = rd.at;
    rt::Io& io = rd.io;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        if (!(at.FFCAP(j) <= 0.0f))
            continue;
        io.put(kConsole, "pwp(", j, ") Permanent Wilting Point set too low.");
        io.put(kConsole, "pwp(", j, ")  Must be > 0.0");
        io.put(kConsole, "pwp(", j, ") set to 0.01");
        io.put(kConsole);
        at.FFCAP(j) = 0.01f;
    }
}

// Unlike the wilting points, a SPORE of zero or below is not repaired: the first such class in
// class order stops the run, so later classes are never reported.
void check_pore_values(ParReader& rd) {
    const AT& at = rd.at;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        if (!(at.SPORE(j) <= 0.0f))
            continue;
        rt::Io& io = rd.io;
        io.put(kConsole, "spore(", j, ")=", at.SPORE(j));
        io.put(kConsole, " This value can not be .le. 0.0");
        io.put(kConsole, " Please correct the parameter file");
        io.put(kConsole);
        io.stop("Program aborted in rdpar at ~1254");
    }
}

// Optimisation runs try many factors, so they are capped without a word.
void cap_sublimation_factors(ParReader& rd) {
    AT& at = rd.at;
    // Only sublimation mode 1 caps the factors; any other mode keeps them as read.
    if (at.sublimmode != 1)
        return;
    rt::Io& io = rd.io;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        float& factor = at.SUBLIM_FACTOR(j);
        // The warning appears only when numa and ddsflg are both 0, but the cap below applies
        // either way. A factor of 0.9 becomes 0.75 silently in an optimisation run and with a
        // warning otherwise.
        if (factor > 0.75f && at.numa == 0 && at.ddsflg == 0) {
            io.put(kConsole, "Warning: sublimation factor for class", j);
            io.put(kConsole, "and is given as ", factor);
            io.put(kConsole, "is set too high. Sublim reduced to 0.75");
        }
        if (factor > 0.75f)
            factor = 0.75f;
    }
}

void raise_tempa3(ParReader& rd) {
    AT& at = rd.at;
    // Floors tempa3 at 0.0001 and notes it in the info log rather than on the console. A value of
    // 0.0001 or more is left unchanged.
    if (!(at.tempa3 < 0.0001f))
        return;
    at.tempa3 = 0.0001f;
    rd.io.put(toolkit::kInfoLog, "WARNING:");
    rd.io.put(toolkit::kInfoLog, "tempa3 < 0.0001 in the par file - set to", at.tempa3);
    rd.io.put(toolkit::kInfoLog);
}

void rederive_monthly_pet_factors(ParReader& rd) {
    AT& at = rd.at;
    derive_monthly_pet_factors(at);
    const rt::Format row_format("(A5,99F5.2)");
    std::array<rt::WriteArg, 13> row;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        // The capacities are already raised to a11, so their largest is the class's hmax.
        rd.hmax = 0.0f;
        for (std::int32_t m = 1; m <= 12; ++m)
            rd.hmax = std::max(rd.hmax, at.H(m, j));
        // The rows go to the info log only at echo level 2 or above.
        if (at.iopt < 2)
            continue;
        // All three rows share one format: a five-character label, then each value in five columns
        // with two decimals, so 1.25 is written as " 1.25".
        rd.io.putf(toolkit::kInfoLog, row_format, std::string_view("hmax "), rd.hmax);
        // row[0] holds the label and row[1] to row[12] the months, which fills the 13 slots.
        row[0] = std::string_view("h(  )");
        for (std::int32_t m = 1; m <= 12; ++m)
            row[static_cast<std::size_t>(m)] = at.H(m, j);
        rd.io.write_formatted(toolkit::kInfoLog, row_format, row);
        row[0] = std::string_view("fpetm");
        for (std::int32_t m = 1; m <= 12; ++m)
            row[static_cast<std::size_t>(m)] = at.FPETMO(m, j);
        rd.io.write_formatted(toolkit::kInfoLog, row_format, row);
    }
}

// The pet factors keep the capacities as they were before this floor.
void floor_interception_capacities(AT& at) {
    // Every monthly capacity below 0.01 in every class, including zero and negative ones, becomes
    // 0.01.
    for (std::int32_t j = 1; j <= at.classcount; ++j)
        for (std::int32_t m = 1; m <= 12; ++m)
            if (at.H(m, j) < 0.01f)
                at.H(m, j) = 0.01f;
}

// The first AK2 or AK2FS above 1 stops the run, with AK2 tested before AK2FS within a class; a
// value of exactly 1 passes.
void check_drainage_ratios(ParReader& rd) {
    const AT& at = rd.at;
    rt::Io& io = rd.io;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        if (at.AK2(j) > 1.0f) {
            io.putf(kConsole, "(A,I5,A,E12.3)", std::string_view(" AK2("), j,
                    std::string_view(") ="), at.AK2(j));
            io.stop(" Please change value for AK2- must be lt 1");
        }
        if (at.AK2FS(j) > 1.0f) {
            io.putf(kConsole, "(A,I5,A,E12.3)", std::string_view(" AK2fs("), j,
                    std::string_view(") ="), at.AK2FS(j));
            io.stop(" Please change value for AK2fs - must be lt 1");
        }
    }
}

// Runs over nrvr_par entries. A FLZ_O of zero or below is only printed, never corrected, and the
// run continues with it.
void report_lower_zone_coefficients(ParReader& rd) {
    const AT& at = rd.at;
    for (std::int32_t k = 1; k <= at.nrvr_par; ++k) {
        if (at.FLZ_O(k) <= 0.0f)
            rd.io.putf(kConsole, "(A,I2,A,F12.7,A)", std::string_view("In read_par,flz_o("), k,
                       std::string_view(")="), at.FLZ_O(k),
                       std::string_view(" wrong parameter value - change flz(i) to +ve value"));
    }
}

} // namespace

// The order matters: the FFCAP and tempa3 floors and the capacity floor all come before
// derive_soil_potentials at the end, and the monthly factors are derived before the capacities are
// floored. Two level-2 trace lines mark the progress.
void derive_tables_and_late_checks(ParReader& rd) {
    trace_when_iopt_2(rd, "param 9");
    check_melt_factor_adjustment(rd);
    report_water_class_fpet(rd);
    raise_wilting_points(rd);
    check_pore_values(rd);
    cap_sublimation_factors(rd);
    raise_tempa3(rd);
    rederive_monthly_pet_factors(rd);
    trace_when_iopt_2(rd, "param 10a");
    floor_interception_capacities(rd.at);
    check_drainage_ratios(rd);
    report_lower_zone_coefficients(rd);
    derive_soil_potentials(rd.at);
}

} // namespace params
