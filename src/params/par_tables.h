// The parameter tables: their allocation groups as data, the allocation and the fratio defaults.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "rt/array.h"
#include "toolkit/area_talveros.h"

namespace rt {
class Io;
}

namespace params {

using toolkit::AreaTalveros;

// What an extent of a table counts.
enum class Dim { None, Classes, Rivers, Months, Points, Chnl };

using TableMember =
    std::variant<rt::Array1<float> AreaTalveros::*, rt::Array2<float> AreaTalveros::*,
                 rt::TextArray<1> AreaTalveros::*>;

struct TableRef {
    TableMember table;
    Dim first;
    Dim second = Dim::None;
};

// One allocation: all its tables or, on failure, its console lines and its stop.
struct Allocation {
    std::span<const TableRef> tables;
    std::span<const std::string_view> failure_lines;
    std::string_view stop_text;
};

// A group is skipped whole when the first table of its first allocation is already allocated.
struct AllocationGroup {
    std::span<const Allocation> allocations;
    bool starts_comment_count = false;
};

// The eight groups in allocation order.
std::span<const AllocationGroup> allocation_groups();

// Allocates one table with its extents; false when the memory cannot be had.
bool allocate_table(AreaTalveros& at, const TableRef& ref);
using TableAllocator = bool (*)(AreaTalveros& at, const TableRef& ref);

// Allocates the groups not yet allocated (stopping on a failure or on counts above the extents
// of groups allocated before) and sets the fratio defaults.
void allocate_parameter_tables(rt::Io& io, AreaTalveros& at,
                               TableAllocator allocate = allocate_table);

} // namespace params
