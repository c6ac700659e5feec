// The front both watershed readers share: the file's existence and opening, the keyword header,
// the grid geometry and counts copied into the shared state with their checks, the attribute
// value grids and the lat-long flag. The two forms differ only in a few console lines.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "toolkit/area_talveros.h"
#include "toolkit/header_records.h"

namespace rt {
class Io;
}

namespace shed {

// Which reader runs the front.
enum class ShedForm {
    GridAttribute, // READ_SHED_EF: a keyword-header r2c file with one value grid per attribute
    RecordPerCell, // RDSHED: the same header, then one record per cell
};

// What a reader keeps from one call to the next: its header record and whether it has
// allocated the line list.
struct ShedFrontState {
    toolkit::ShedParam header;
    bool line_list_done = false;
};

// Header values the front hands to the reader's body.
struct ShedFrontValues {
    float cintv = 0.0f;        // contour interval, echoed by RDSHED only
    float conv = 0.0f;         // unit conversion, echoed by RDSHED only
    std::int32_t attcount = 0; // attributes the header declared
};

// Runs the whole front on unit `unit` and the file of slot `slot`; leaves the file open on the
// unit after the header (and, in the grid-attribute form, after the value grids).
ShedFrontValues run_shed_front(rt::Io& io, toolkit::AreaTalveros& at, ShedFrontState& state,
                               std::int32_t unit, std::int32_t slot, ShedForm form);

// The steps of the front, in their order.

// Allocates the line list once per run, in the first event.
void allocate_line_list(rt::Io& io, toolkit::AreaTalveros& at, ShedFrontState& state);

// Stops when the file is missing; opens it on the unit, stopping when that fails.
void open_watershed_file(rt::Io& io, const toolkit::AreaTalveros& at, std::int32_t unit,
                         std::int32_t slot, ShedForm form);

// Reads the keyword header into the record (reset first); stops on a premature end or a value
// the parser refuses.
void read_watershed_header(rt::Io& io, const toolkit::AreaTalveros& at, toolkit::ShedParam& header,
                           std::int32_t unit, std::int32_t slot);

// Copies the geometry and counts from the header into the shared state; returns the values the
// reader keeps for itself.
ShedFrontValues copy_watershed_header(toolkit::AreaTalveros& at, const toolkit::ShedParam& header);

// The most land-cover classes a watershed file may carry. The grid-attribute form holds one
// attribute per class, and a header holds at most this many attributes; the record-per-cell form
// is held to the same, so that the lines that echo and list a cell's fractions stay within what
// the format layer lays out. A real basin has a few dozen classes.
constexpr std::int32_t kMostClasses = toolkit::AttributeList::kSize;

// The most rows a watershed grid may have: the driver counts rows in 16-bit integers.
constexpr std::int32_t kMostRows = std::numeric_limits<std::int16_t>::max();

// The most columns a watershed grid may have. Nothing counts columns in 16 bits, but a header is
// a few bytes while its grid's rows are sized and walked square by square: held like the rows, a
// header cannot make the run size gigabytes for a single row, and a basin never needs more.
constexpr std::int32_t kMostColumns = kMostRows;

// Refuses counts that would take the readers outside their arrays, or have a few header bytes
// size a grid beyond any basin: more grid squares than a 32-bit integer counts, more basin cells
// than cells, more cells than the 16-bit cell-number grid can number, more classes than
// kMostClasses, fewer than one or more than kMostColumns columns or kMostRows rows and, in the
// grid-attribute form, a negative class count or fewer attributes than classes.
void check_watershed_counts(rt::Io& io, const toolkit::AreaTalveros& at, std::int32_t attcount,
                            std::string_view file_name, ShedForm form);

// Items of a record-per-cell record before its class fractions.
constexpr std::int32_t kCellRecordFixedItems = 14;

// Record-per-cell form: every cell's record holds its values and one fraction per class, each
// needing at least a character and a separator (or a repeat count or slash standing for it), so
// counts the rest of the file cannot hold (taking at least one cell) are refused before anything
// is allocated for them.
void check_cell_records_fit(rt::Io& io, const toolkit::AreaTalveros& at, std::int32_t unit,
                            std::string_view file_name);

// Refuses a debug cell above the basin cells.
void check_debug_cell(rt::Io& io, const toolkit::AreaTalveros& at);

} // namespace shed
