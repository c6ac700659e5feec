/*
 * Rules on the per-class tables, indexed 1..classcount, where the water class is taken as
 * classcount - 1 and the wetland as classcount - 2. Only the wetland copy and the FTALL report use
 * the console, through the reader's Io; the others work on the AreaTalveros tables alone. The
 * interception section runs the cap and the copy right after its lines, then the report and the
 * two derivations, so FPETMO is built on capacities already capped and copied.
 */
#include "params/class_rules.h"

#include <algorithm>
#include <cmath>

#include "rt/io.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
using rt::Array1;

// The per-class tables of the land-cover and the snow sections that the wetland copy takes, in
// the order it takes them (H comes between the two groups).
constexpr Array1<float> AT::*kLandCoverTables[] = {
    &AT::DS,    &AT::DSFS,  &AT::REC,  &AT::AK,    &AT::AKFS,  &AT::RETN,
    &AT::AK2,   &AT::AK2FS, &AT::R3,   &AT::R3FS,  &AT::R4,    &AT::FPET,
    &AT::FTALL, &AT::FLINT, &AT::FCAP, &AT::FFCAP, &AT::SPORE, &AT::FRATIO};
constexpr Array1<float> AT::*kSnowTables[] = {
    &AT::FM,  &AT::BASE, &AT::FMN, &AT::UADJ,          &AT::TIPM,
    &AT::RHO, &AT::WHCL, &AT::ALB, &AT::SUBLIM_FACTOR, &AT::SUBLIM_RATE};

template <class T> void copy_class(Array1<T>& table, std::int32_t from, std::int32_t to) {
    table(to) = table(from);
}

// Only months that differ are overwritten and reported, four console lines each, so an already
// equal pair prints nothing.
void copy_interception(ParReader& rd, std::int32_t from, std::int32_t to) {
    AT& at = rd.at;
    for (std::int32_t m = 1; m <= 12; ++m) {
        if (at.H(m, to) == at.H(m, from))
            continue;
        rd.io.put(rt::kConsole, "WARNING:");
        rd.io.put(rt::kConsole, "Int. values for classes", to);
        rd.io.put(rt::kConsole, "and", from, "for month", m);
        rd.io.put(rt::kConsole, "are set equal");
        at.H(m, to) = at.H(m, from);
    }
}

// The soil-water potential of a conductivity given per hour.
float potential(float conductivity) {
    // Example: 3.6 per hour is 0.001 per second, -log10 gives 3, and 250 * 3 + 100 = 850.
    return 250.0f * (-std::log10(conductivity / 3600.0f)) + 100.0f;
}

} // namespace

void cap_water_class_interception(AT& at) {
    const std::int32_t water = at.classcount - 1;
    for (std::int32_t m = 1; m <= 12; ++m)
        at.H(m, water) = std::min(at.H(m, water), 1.0e-6f);
}

void copy_wetland_pair(ParReader& rd) {
    AT& at = rd.at;
    // Below 4 classes there is no class under the wetland to copy from.
    if (at.wetflg != "y" || at.classcount < 4)
        return;
    const std::int32_t wetland = at.classcount - 2;
    const std::int32_t below = at.classcount - 3;
    if (at.NCLASS(below) != at.NCLASS(wetland))
        return;
    for (Array1<float> AT::*table : kLandCoverTables)
        copy_class(at.*table, below, wetland);
    copy_interception(rd, below, wetland);
    for (Array1<float> AT::*table : kSnowTables)
        copy_class(at.*table, below, wetland);
    copy_class(at.IDUMP, below, wetland);
    copy_class(at.SNOCAP, below, wetland);
    copy_class(at.NSDC, below, wetland);
    // Only point 2 of each depletion curve is copied; point 1 is the origin that the interception
    // section sets.
    at.SDCSCA(2, wetland) = at.SDCSCA(2, below);
    at.SDCD(2, wetland) = at.SDCD(2, below);
}

void report_water_class_ftall(ParReader& rd) {
    const float x = rd.at.FTALL(rd.at.classcount - 1);
    // A NaN fails this test too and is reported; no value is changed, and the run goes on after
    // the pause.
    if (x > 0.1f && x <= 1.5f)
        return;
    rt::Io& io = rd.io;
    io.put(rt::kConsole);
    io.put(rt::kConsole, "Error:");
    io.put(rt::kConsole, "ftall for the water class has an inappropriate value");
    io.put(rt::kConsole, "It should be 0.1 < ftall(water) < 1.5");
    io.put(rt::kConsole);
    io.put(rt::kConsole, "Your value =", x);
    io.put(rt::kConsole, "You`re allowed to go on assuming you ");
    io.put(rt::kConsole, "are just testing things");
    io.pause("In read_par_parser @ 850 - hit enter to continue");
}

// The floor is applied before hmax is taken, so hmax is the largest floored value. Example: FTALL
// 0.8 and capacities peaking at 2.0 give a month with 1.0 the factor 0.8 * 1.0 / 2.0 = 0.4. A
// second run changes nothing, since the floor is already met.
void derive_monthly_pet_factors(AT& at) {
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        float hmax = 0.0f;
        for (std::int32_t m = 1; m <= 12; ++m) {
            at.H(m, j) = std::max(at.a11, at.H(m, j));
            hmax = std::max(hmax, at.H(m, j));
        }
        // A class without any capacity (a11 <= 0) gets what equal capacities would give.
        for (std::int32_t m = 1; m <= 12; ++m)
            at.FPETMO(m, j) = hmax == 0.0f ? at.FTALL(j) : at.FTALL(j) * at.H(m, j) / hmax;
    }
}

void derive_soil_potentials(AT& at) {
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        // Zero or negative conductivities, such as the water class carries, leave POT and POTFS as
        // they were.
        if (at.AK(j) > 0.0f)
            at.POT(j) = potential(at.AK(j));
        if (at.AKFS(j) > 0.0f)
            at.POTFS(j) = potential(at.AKFS(j));
    }
}

} // namespace params
