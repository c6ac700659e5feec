// The range checks after the routing copy: stops for unusable conductivities, ratios and river
// parameters, defaults with a notice and a pause for the snow and runoff scalars.
#include <array>
#include <cmath>
#include <string_view>

#include "params/par_phases.h"
#include "rt/io.h"
#include "toolkit/log_units.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
using rt::Array1;
using rt::kConsole;

// The water class has its own sign rule, so only the land classes are tested here; the last
// class has a stop text of its own.
void check_positive_land_classes(ParReader& rd, const Array1<float>& table, std::string_view name,
                                 std::string_view stop_before_water,
                                 std::string_view stop_last_class) {
    // Class cc - 1 is the one skipped. With cc = 5, classes 1 to 3 and 5 are tested, and class 5
    // uses stop_last_class. With cc = 1, cc - 1 is 0, which never matches, so class 1 is tested as
    // the last class.
    const std::int32_t cc = rd.at.classcount;
    for (std::int32_t j = 1; j <= cc; ++j) {
        if (j == cc - 1)
            continue;
        // The first non-positive value stops the run at once; unlike the fratio checks, nothing is
        // collected first.
        if (table(j) <= 0.0f) {
            rd.io.put(kConsole, name, j, ")<= 0.0", table(j));
            rd.io.stop(j == cc ? stop_last_class : stop_before_water);
        }
    }
}

// Every offending class is reported before the one pause and stop.
void abort_after_class_reports(ParReader& rd, bool any, std::string_view correct,
                               std::string_view stop_text) {
    // Nothing is printed and there is no pause unless a loop set any.
    if (!any)
        return;
    rd.io.put(kConsole, correct);
    rd.io.put(kConsole);
    rd.io.pause("Hit enter to abort");
    rd.io.stop(stop_text);
}

void check_fratios(ParReader& rd) {
    const AT& at = rd.at;
    rt::Io& io = rd.io;
    // any gathers results over every class, so each bad fratio is printed before the single pause
    // and stop.
    bool any = false;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        // 0.001, not the 0.01 the message names: files with small ratios are in use.
        if (at.FRATIO(j) < 0.001f || at.FRATIO(j) > 10.0f) {
            io.put(kConsole, "WARNING:");
            io.put(kConsole, "fratio for class", j, "=", at.FRATIO(j));
            io.put(kConsole, " out of range 0.01 - 10.0");
            any = true;
        }
    }
    abort_after_class_reports(rd, any, "Please correct h & fratio values",
                              "Program aborted in read_par_parser @ 1204");

    // any is reset for the next check; if it had been true, abort_after_class_reports would
    // already have stopped the run.
    any = false;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        // Only the upper bound of fratiohgh is checked here, and only the lower bound of fratiolow
        // below.
        if (at.FRATIOHGH(j) > 10.0f) {
            io.put(kConsole, "WARNING:");
            io.put(kConsole, "fratiohgh for class", j, " above range 0.01 - 10.0");
            any = true;
        }
    }
    abort_after_class_reports(rd, any, "Please correct fratiohgh values",
                              "Program aborted in read_par_parser @ 1219");

    any = false;
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        if (at.FRATIOLOW(j) < 0.01f) {
            io.put(kConsole, "WARNING:");
            io.put(kConsole, "fratiolow for class", j, " below range 0.01 - 10.0");
            io.put(kConsole, "Value =", at.FRATIOLOW(j));
            any = true;
        }
    }
    abort_after_class_reports(rd, any, "Please correct fratiolow values",
                              "Program aborted in read_par_parser @ 1234");
}

void check_a7(ParReader& rd) {
    AT& at = rd.at;
    // Both bounds are inclusive, so an a7 of 0.5 or 0.99 passes unchanged.
    if (!(at.a7 < 0.5f || at.a7 > 0.99f))
        return;
    rt::Io& io = rd.io;
    io.put(kConsole, " Value for weighting factor - old vs. new sca value");
    io.put(kConsole, " a7 not between 0.5-0.99in the par file");
    io.put(kConsole, " a7=0.50 assumed - matches vendra8 results");
    for (std::string_view line :
         {" ", " WARNING - in rdpar", "Value for weighting factor - old vs. new sca value",
          "a7 not between 0.5-0.99in the par file", "a7=0.50 assumed - matches vendra8 results",
          " "})
        io.write_line(toolkit::kInfoLog, line);
    at.a7 = 0.5f;
    // Setting pauseflg requests the single pause in check_parameter_ranges after check_a12.
    rd.pauseflg = "y";
}

// Optimisation runs need non-negative a3 and a4; other runs keep what the file says.
void check_dds_scalars(ParReader& rd) {
    AT& at = rd.at;
    rt::Io& io = rd.io;
    // Both scalars are replaced only when ddsflg is 1; with any other flag, a negative a3 or a4 is
    // kept.
    if (at.a3 < 0.0f && at.ddsflg == 1) {
        io.put(kConsole, "a3 < 0   Must be = or > 0 to use DDS");
        io.put(kConsole, "Please correct the par file");
        at.a3 = 0.05f;
        io.put(kConsole, "a3=0.05 assumed");
        io.put(kConsole);
    }
    if (at.a4 < 0.0f && at.ddsflg == 1) {
        io.put(kConsole, "a4 < 0   Must be = or > 0 to use DDS");
        io.put(kConsole, "Please correct the par file");
        at.a4 = 0.03f;
        io.put(kConsole);
    }
}

void check_a12(ParReader& rd) {
    AT& at = rd.at;
    // Both conditions must hold: a12 at or below 0 and smrflg equal to "y".
    if (!(at.a12 <= 0.0f && at.smrflg == "y"))
        return;
    rt::Io& io = rd.io;
    io.put(kConsole, " Value for a12 not defined in the paramerter file");
    io.put(kConsole, " a12=0.001 assumed - matches previous results");
    io.put(kConsole, " Paused in rdpar after reading aNN values");
    io.put(kConsole);
    at.a12 = 0.001f;
    rd.pauseflg = "y";
}

// A scalar outside its range takes a default, with a notice on the console and in the
// information log.
struct ScalarDefault {
    // This points to the scalar in AreaTalveros that the rule reads and may overwrite.
    float AT::*value;
    // low and high are inclusive; a value equal to either is kept.
    float low;
    float high;
    float fallback;
    // These five notice lines go to the console between two blank lines.
    std::array<std::string_view, 5> notice;
    std::string_view log_line;
};

// An a9 of 0.31 is kept although the notice names 0.333, while 0.2 becomes 0.333.
const ScalarDefault kA9{&AT::a9,
                        0.3f, // 0.3, not the 0.333 the notice names
                        5.0f,
                        0.333f,
                        {" a9 (heat deficit / swe ratio outside range 0.333 - 5.0",
                         " a9 = .333 assumed", " If this default value is unsuitable, please",
                         " edit the bsnm.par file and enter proper value",
                         " between 0.333 and 5.0"},
                        " Value for a9 heat deficit to swe outside range"};

const ScalarDefault kA10{&AT::a10,
                         0.5f,
                         3.0f,
                         1.0f,
                         {" a10 uz discharge exponent outside range 0.5 - 3.0",
                          " a10 = 1.0 assumed", " If this default value is unsuitable, please",
                          " edit the bsnm.par file and enter proper value", " between 0.5 and 3.0"},
                         " Value for a10 uz exponent outside range"};

// For example, an a10 of 3.0 is kept, while 3.01 or 0.4 becomes 1.0 and sets pauseflg.
void apply_scalar_default(ParReader& rd, const ScalarDefault& rule) {
    float& value = rd.at.*rule.value;
    if (!(value > rule.high || value < rule.low))
        return;
    rt::Io& io = rd.io;
    io.put(kConsole);
    for (std::string_view line : rule.notice)
        io.put(kConsole, line);
    io.put(kConsole);
    value = rule.fallback;
    io.write_line(toolkit::kInfoLog, "");
    io.write_line(toolkit::kInfoLog, "");
    io.write_line(toolkit::kInfoLog, rule.log_line);
    // The Fortran-style format writes the new value in a 10-wide field with three decimals,
    // followed by " assumed".
    io.putf(toolkit::kInfoLog, "(F10.3,A)", value, std::string_view(" assumed"));
    rd.pauseflg = "y";
}

void check_river_classes(ParReader& rd) {
    AT& at = rd.at;
    rt::Io& io = rd.io;
    for (std::int32_t k = 1; k <= at.nrvr; ++k) {
        // A negative flz is silently raised to a tiny positive value, with no message.
        if (at.FLZ_O(k) < 0.0f)
            at.FLZ_O(k) = 1.0e-31f;
        // The pwr range is reported only on runs with ddsflg 0 and numa 0. The pause lets the user
        // carry on, and the value is kept.
        if (at.ddsflg == 0 && at.numa == 0 && (at.PWR_O(k) < 0.1f || at.PWR_O(k) > 4.0f)) {
            io.put(kConsole);
            io.put(kConsole, "The value of pwr for land cover class ", k);
            io.put(kConsole, "is ", at.PWR_O(k), " which");
            io.put(kConsole, "is not in the range of 0.1 - 4.0");
            io.put(kConsole, "Please check all values");
            io.put(kConsole, "This msg not printed for DDS & PS runs");
            io.put(kConsole);
            io.pause("Hit enter to continue with this value (@ 607)");
        }
    }
}

void check_width_depth_ratios(ParReader& rd) {
    const AT& at = rd.at;
    rt::Io& io = rd.io;
    for (std::int32_t k = 1; k <= at.nrvr; ++k) {
        // The first non-positive width/depth ratio stops the run, whatever the flags.
        if (at.WIDEP_O(k) <= 0.0f) {
            io.put(kConsole, "Width/depth ratio must be specified when using");
            io.put(kConsole, "Manning n as the roughness parameter.");
            io.put(kConsole, "Please fix the par file");
            io.put(kConsole);
            io.stop("Program aborted in rdpar @ 715");
        }
    }
}

// Wetland routing divides by these, so values near zero end the run once all are reported.
struct NearZeroRule {
    Array1<float> AT::*table;
    float below;
    std::string_view label;
    std::string_view advice;
};

// The test uses absolute values, so a theta of -0.02 gives 0.02, which is not below 1.0e-5, and
// passes.
constexpr std::array<NearZeroRule, 3> kWetlandRiverRules{{
    {&AT::THETA_O, 1.0e-5f, " Value for theta for river class ", " value  (0.01 to 0.5)"},
    {&AT::WIDEP_O, 1.0f, " Value for width/depth ratio for river class", " value say (1 to 100)"},
    {&AT::KCOND_O, 9.9e-10f, " Value for kcond for river class ", " value  (1.0e-09 to 1.00)"},
}};

void check_wetland_river_classes(ParReader& rd) {
    const AT& at = rd.at;
    if (at.wetflg != "y")
        return;
    rt::Io& io = rd.io;
    for (std::int32_t k = 1; k <= at.nrvr; ++k) {
        for (const NearZeroRule& rule : kWetlandRiverRules) {
            if (std::fabs((at.*rule.table)(k)) < rule.below) {
                io.put(kConsole, rule.label, k);
                io.put(kConsole, " too close to zero. Please provide reasonable");
                io.put(kConsole, rule.advice);
                // Here pauseflg records that a value was reported, not that a pause is wanted. It
                // was reset to "n" before this runs, so only these reports can cause the stop.
                rd.pauseflg = "y";
            }
        }
    }
    if (rd.pauseflg == "y")
        io.stop("Program aborted in rdpar @ 595");
}

} // namespace

// This prints a trace line only when iopt is 2.
void trace_when_iopt_2(ParReader& rd, std::string_view line) {
    if (rd.at.iopt == 2)
        rd.io.put(kConsole, line);
}

// The checks run in three batches. Stops in the land-class and fratio checks end the run at once.
// The a7, DDS and a12 defaults share one pause, and the a9 and a10 defaults share another. The
// river-class checks come last. pauseflg is reset to "n" after each pause so that the two pauses,
// and the wetland stop, do not leak into one another.
void check_parameter_ranges(ParReader& rd) {
    AT& at = rd.at;
    rt::Io& io = rd.io;
    rd.pauseflg = "n";
    check_positive_land_classes(rd, at.AK, "ak(", "program aborted in read_par_parser @ 1195",
                                "program aborted in read_par_parser @ 1199");
    check_positive_land_classes(rd, at.AKFS, "akfs(", "program aborted in read_par_parser @ 1201",
                                "program aborted in read_par_parser @ 1205");
    check_fratios(rd);
    check_a7(rd);
    check_dds_scalars(rd);
    check_a12(rd);
    if (rd.pauseflg == "y") {
        io.put(kConsole, " Hit enter to accept default & continue");
        io.pause(" Program paused in rdpar @ 480");
    }
    rd.pauseflg = "n";

    apply_scalar_default(rd, kA9);
    trace_when_iopt_2(rd, "in rdpar @ 637");
    apply_scalar_default(rd, kA10);
    if (rd.pauseflg == "y") {
        io.put(kConsole);
        io.put(kConsole, " To continue with the default value(s) hit enter");
        io.put(kConsole, " To prevent this message from reoccurring, please enter");
        io.put(kConsole, " values for a9 and/or a10 in the parameter .par file");
        io.put(kConsole);
        io.pause("  Program paused in rdpar @ 512");
    }
    rd.pauseflg = "n";

    trace_when_iopt_2(rd, "in rdpar @ 660");
    check_river_classes(rd);
    trace_when_iopt_2(rd, "in rdpar @ 712");
    check_width_depth_ratios(rd);
    check_wetland_river_classes(rd);
}

} // namespace params
