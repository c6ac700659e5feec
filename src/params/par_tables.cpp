/*
 * Allocates the parameter tables of an AreaTalveros, group by group, from constant data. Each
 * TableRef names one table member and the Dim of each of its extents, and extent_of turns a Dim
 * into a count. Each Allocation bundles tables with the console lines and stop text used when one
 * of them fails. allocate_parameter_tables walks kGroups in order. A group whose test table is
 * already allocated is skipped after its extents are checked against the current counts; otherwise
 * each table goes through the injected allocator. Last of all, the FRATIO tables get their
 * defaults.
 */
#include "params/par_tables.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "rt/io.h"

namespace params {

namespace {

using AT = AreaTalveros;

// RIVTYPE is the test table of the first group, so an allocated RIVTYPE means the whole group is
// skipped.
constexpr TableRef kRivtype[] = {{&AT::RIVTYPE, Dim::Rivers}};

// DS comes first because it is the test table of group 2. CHNL is the one table here with the
// fixed Chnl extent of 5 rather than classcount.
constexpr TableRef kLandCover[] = {
    {&AT::DS, Dim::Classes},        {&AT::DSFS, Dim::Classes},      {&AT::CHNL, Dim::Chnl},
    {&AT::R3, Dim::Classes},        {&AT::R4, Dim::Classes},        {&AT::R3FS, Dim::Classes},
    {&AT::REC, Dim::Classes},       {&AT::AK, Dim::Classes},        {&AT::AKFS, Dim::Classes},
    {&AT::R3LOW, Dim::Classes},     {&AT::RECLOW, Dim::Classes},    {&AT::AKLOW, Dim::Classes},
    {&AT::AKFSLOW, Dim::Classes},   {&AT::AK2FSLOW, Dim::Classes},  {&AT::R3HGH, Dim::Classes},
    {&AT::RECHGH, Dim::Classes},    {&AT::AKHGH, Dim::Classes},     {&AT::AKFSHGH, Dim::Classes},
    {&AT::AK2FSHGH, Dim::Classes},  {&AT::R3DLT, Dim::Classes},     {&AT::RECDLT, Dim::Classes},
    {&AT::AKDLT, Dim::Classes},     {&AT::AKFSDLT, Dim::Classes},   {&AT::AK2FSDLT, Dim::Classes},
    {&AT::RETN, Dim::Classes},      {&AT::AK2, Dim::Classes},       {&AT::RETNLOW, Dim::Classes},
    {&AT::AK2LOW, Dim::Classes},    {&AT::RETNHGH, Dim::Classes},   {&AT::AK2HGH, Dim::Classes},
    {&AT::RETNDLT, Dim::Classes},   {&AT::AK2DLT, Dim::Classes},    {&AT::AK2FS, Dim::Classes},
    {&AT::FPET, Dim::Classes},      {&AT::FPETDLT, Dim::Classes},   {&AT::FPETLOW, Dim::Classes},
    {&AT::FPETHGH, Dim::Classes},   {&AT::FTALL, Dim::Classes},     {&AT::FTALLDLT, Dim::Classes},
    {&AT::FTALLLOW, Dim::Classes},  {&AT::FTALLHGH, Dim::Classes},  {&AT::FRATIO, Dim::Classes},
    {&AT::FRATIODLT, Dim::Classes}, {&AT::FRATIOLOW, Dim::Classes}, {&AT::FRATIOHGH, Dim::Classes},
};
// H and FPETMO are two-dimensional, with months first. With classcount 4 each is allocated as 12
// by 4.
constexpr TableRef kMonthly[] = {{&AT::H, Dim::Months, Dim::Classes},
                                 {&AT::FPETMO, Dim::Months, Dim::Classes},
                                 {&AT::NCLASS, Dim::Classes}};
constexpr TableRef kSnowLimits[] = {
    {&AT::FMDLT, Dim::Classes},  {&AT::FMLOW, Dim::Classes},  {&AT::FMHGH, Dim::Classes},
    {&AT::BASDLT, Dim::Classes}, {&AT::BASLOW, Dim::Classes}, {&AT::BASHGH, Dim::Classes},
    {&AT::SUBDLT, Dim::Classes}, {&AT::SUBLOW, Dim::Classes}, {&AT::SUBHGH, Dim::Classes},
};
constexpr TableRef kMelt[] = {
    {&AT::BASE, Dim::Classes}, {&AT::FM, Dim::Classes},   {&AT::FMN, Dim::Classes},
    {&AT::WHCL, Dim::Classes}, {&AT::TIPM, Dim::Classes}, {&AT::UADJ, Dim::Classes},
    {&AT::RHO, Dim::Classes},
};
// EVAP has its dimensions in the opposite order to H, with classes first and then months. DIFF, HU
// and PRES always hold 12 values whatever the class count.
constexpr TableRef kEvap[] = {
    {&AT::EVAP, Dim::Classes, Dim::Months},
    {&AT::SUBLIM_FACTOR, Dim::Classes},
    {&AT::SUBLIM_RATE, Dim::Classes},
    {&AT::FLINT, Dim::Classes},
    {&AT::FFCAP, Dim::Classes},
    {&AT::FCAP, Dim::Classes},
    {&AT::SPORE, Dim::Classes},
    {&AT::ALB, Dim::Classes},
    {&AT::DIFF, Dim::Months},
    {&AT::HU, Dim::Months},
    {&AT::PRES, Dim::Months},
};
// These tables are sized by nrvr, and this group has its own failure lines printed before its
// stop.
constexpr TableRef kRoutingLimits[] = {
    {&AT::R2NLOW, Dim::Rivers},   {&AT::R2NHGH, Dim::Rivers},   {&AT::R2NDLT, Dim::Rivers},
    {&AT::THETADLT, Dim::Rivers}, {&AT::THETALOW, Dim::Rivers}, {&AT::THETAHGH, Dim::Rivers},
    {&AT::KCONDDLT, Dim::Rivers}, {&AT::KCONDLOW, Dim::Rivers}, {&AT::KCONDHGH, Dim::Rivers},
    {&AT::FLZLOW, Dim::Rivers},   {&AT::FLZHGH, Dim::Rivers},   {&AT::FLZDLT, Dim::Rivers},
    {&AT::PWRLOW, Dim::Rivers},   {&AT::PWRHGH, Dim::Rivers},   {&AT::PWRDLT, Dim::Rivers},
    {&AT::RLAKELOW, Dim::Rivers}, {&AT::RLAKEHGH, Dim::Rivers}, {&AT::RLAKEDLT, Dim::Rivers},
};
constexpr TableRef kRouting[] = {
    {&AT::FLZ_O, Dim::Rivers},   {&AT::PWR_O, Dim::Rivers},   {&AT::R1N_O, Dim::Rivers},
    {&AT::R2N_O, Dim::Rivers},   {&AT::MNDR_O, Dim::Rivers},  {&AT::AA2_O, Dim::Rivers},
    {&AT::AA3_O, Dim::Rivers},   {&AT::AA4_O, Dim::Rivers},   {&AT::THETA_O, Dim::Rivers},
    {&AT::WIDEP_O, Dim::Rivers}, {&AT::KCOND_O, Dim::Rivers}, {&AT::POOL_O, Dim::Rivers},
    {&AT::RLAKE_O, Dim::Rivers},
};
// Points gives a fixed first extent of 2, so each depletion table is 2 by classcount.
constexpr TableRef kDepletion[] = {{&AT::SDCD, Dim::Points, Dim::Classes},
                                   {&AT::SDCSCA, Dim::Points, Dim::Classes}};

// These lines are printed in order before group 6's stop. The empty last entry comes out as a bare
// console line.
constexpr std::string_view kRoutingLimitsFailure[] = {
    "Error with allocation of area4 arrays in rdpar @ 524", "Try setting numa = 0 in the par file",
    ""};

// In each group, the first table of the first Allocation is the one tested to decide whether the
// group is skipped.
constexpr Allocation kGroup1[] = {{kRivtype, {}, "Error with allocation of rivtype in rdpar"}};
// Group 2 has two allocations but only one test table, DS; kMonthly is never tested on its own.
constexpr Allocation kGroup2[] = {
    {kLandCover, {}, "Warning: error with allocation of area4a arrays @ 142"},
    {kMonthly, {}, "Warning: error with allocation of area4a arrays @ 186"}};
constexpr Allocation kGroup3[] = {
    {kSnowLimits, {}, "Warning: error with allocation of areaoptsa arrays @ 196"}};
constexpr Allocation kGroup4[] = {
    {kMelt, {}, "Warning: error with allocation of areamelta arrays in read_par"}};
constexpr Allocation kGroup5[] = {
    {kEvap, {}, "Warning: error with allocation of evap arrays in read_par"}};
constexpr Allocation kGroup6[] = {
    {kRoutingLimits, kRoutingLimitsFailure, "program aborted in rdpar @ 626"}};
constexpr Allocation kGroup7[] = {
    {kRouting, {}, "Error with allocation of area4 arrays in rdpar -2"}};
constexpr Allocation kGroup8[] = {
    {kDepletion, {}, "Error with allocation of areamelta arrays in read_par"}};

// Groups are allocated in this order. Only group 2 sets starts_comment_count; the others keep its
// default of false.
constexpr AllocationGroup kGroups[] = {
    {kGroup1}, {kGroup2, true}, {kGroup3}, {kGroup4}, {kGroup5}, {kGroup6}, {kGroup7}, {kGroup8},
};

// Negative counts are clamped to 0, so a table is given an empty extent rather than a negative
// one. Dim::None gives 0, and allocate_table ignores it for one-dimensional tables.
std::int32_t extent_of(const AT& at, Dim dim) {
    switch (dim) {
    case Dim::Classes:
        return std::max(at.classcount, 0);
    case Dim::Rivers:
        return std::max(at.nrvr, 0);
    case Dim::Months:
        return 12;
    case Dim::Points:
        return 2;
    case Dim::Chnl:
        return 5;
    case Dim::None:
        break;
    }
    return 0;
}

// std::visit calls allocated() on whichever of the three member-pointer types the variant holds.
bool is_allocated(const AT& at, const TableMember& table) {
    return std::visit([&](auto member) { return (at.*member).allocated(); }, table);
}

// dim is 1-based here; check_earlier_extents passes d + 1.
std::size_t allocated_extent(const AT& at, const TableMember& table, int dim) {
    return std::visit([&](auto member) { return (at.*member).extent(dim); }, table);
}

// A group allocated by an earlier call keeps its extents; a call with more classes or river
// classes than they hold would index past them.
void check_earlier_extents(rt::Io& io, const AT& at, const TableRef& test) {
    // Only the group's test table is measured, and only its Classes and Rivers extents. For
    // example, if classcount is now 6 and the table holds 4, then 6 > 4 and the run stops.
    const Dim dims[] = {test.first, test.second};
    for (int d = 0; d < 2; ++d) {
        if (dims[d] != Dim::Classes && dims[d] != Dim::Rivers)
            continue;
        const std::int32_t wanted = extent_of(at, dims[d]);
        const std::size_t held = allocated_extent(at, test.table, d + 1);
        if (static_cast<std::size_t>(wanted) <= held)
            continue;
        io.put(rt::kConsole);
        io.put(rt::kConsole, "Fatal error");
        io.put(rt::kConsole, dims[d] == Dim::Classes ? "classcount =" : "nrvr =", wanted);
        io.put(rt::kConsole, "the parameter tables were allocated for",
               static_cast<std::int32_t>(held), "on the first call");
        io.put(rt::kConsole);
        io.stop("Program aborted in read_par_parser: counts above the parameter tables' extents");
    }
}

// This runs on every call, including calls where every group was skipped, so each call resets the
// FRATIO values for classes 1 to classcount. The tables are 1-based.
void set_fratio_defaults(AT& at) {
    for (std::int32_t j = 1; j <= at.classcount; ++j) {
        at.FRATIO(j) = 1.0f;
        at.FRATIODLT(j) = -1.0f;
        at.FRATIOLOW(j) = 0.1f;
        at.FRATIOHGH(j) = 10.0f;
    }
}

} // namespace

std::span<const AllocationGroup> allocation_groups() {
    return kGroups;
}

// Both extents are computed even for one-dimensional tables; the second is used only for Array2
// members.
bool allocate_table(AT& at, const TableRef& ref) {
    const std::int32_t n1 = extent_of(at, ref.first);
    const std::int32_t n2 = extent_of(at, ref.second);
    return std::visit(
        [&](auto member) {
            auto& table = at.*member;
            // This compile-time branch gives Array2 tables both extents, while Array1 and
            // TextArray tables get only n1.
            if constexpr (std::is_same_v<decltype(member), rt::Array2<float> AT::*>)
                return table.allocate(n1, n2);
            else
                return table.allocate(n1);
        },
        ref.table);
}

// The allocator is a parameter, defaulting to allocate_table, so a different function can be
// passed in its place.
void allocate_parameter_tables(rt::Io& io, AT& at, TableAllocator allocate) {
    for (const AllocationGroup& group : kGroups) {
        // front() on both spans needs every group to hold at least one Allocation with at least
        // one table, which each entry of kGroups does.
        const TableRef& test = group.allocations.front().tables.front();
        if (is_allocated(at, test.table)) {
            check_earlier_extents(io, at, test);
            continue;
        }
        for (const Allocation& step : group.allocations) {
            for (const TableRef& ref : step.tables) {
                if (allocate(at, ref))
                    continue;
                // On a failed table, the step's failure lines are printed before its stop text is
                // passed on.
                for (std::string_view line : step.failure_lines) {
                    if (line.empty())
                        io.put(rt::kConsole);
                    else
                        io.put(rt::kConsole, line);
                }
                io.stop_on_failed_allocation(step.stop_text);
            }
        }
        // parcomment_count is reset only when group 2 is newly allocated, not when that group is
        // skipped.
        if (group.starts_comment_count)
            at.parcomment_count = 0;
    }
    // This runs after the loop, so FRATIO is allocated by group 2 whether on this call or an
    // earlier one.
    set_fratio_defaults(at);
}

} // namespace params
