/*
 * The shared front of both watershed readers. run_shed_front resets the header record kept in the
 * caller's state and allocates the line list once. It opens the file, walks its keyword header and
 * copies the header values into the area record. It then checks those values and the debug cell
 * before the attribute data are loaded, so that a bad extent stops the run before any grid is
 * sized. The form only chooses the console messages and whether the attribute-count checks apply.
 * The record-per-cell reader calls check_cell_records_fit after the front.
 */
#include "shed/shed_front.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/attribute_data.h"
#include "toolkit/common_keywords.h"
#include "toolkit/grid_keywords.h"
#include "toolkit/keyword_header.h"
#include "toolkit/log_units.h"

namespace shed {

namespace {

using toolkit::AreaTalveros;

constexpr std::int32_t kLineListSize = 100;
// Given to the header walk as its stop text, for both forms alike.
constexpr std::string_view kHeaderStop = " Stopped in read_shed_ef";

// A grid count of the header, the most it may be and what it counts.
struct GridExtent {
    std::string_view keyword;
    std::int32_t count;
    std::int32_t most;
    std::string_view what;
};

// The first `n` characters of a file-table entry, as the messages cut it.
std::string_view name_cut(const std::string& fln, std::size_t n) {
    // substr from position 0 never throws, and a name shorter than n comes back whole.
    return std::string_view(fln).substr(0, n);
}

} // namespace

void allocate_line_list(rt::Io& io, AreaTalveros& at, ShedFrontState& state) {
    // Only the first area (id 1 or below) gets the list, and only once for each state; every later
    // call returns at once.
    if (at.id > 1 || state.line_list_done)
        return;
    // A list that is already allocated counts as a failed allocation and stops the run, as a
    // refused allocation does.
    if (at.shed_lines.allocated() || !at.shed_lines.allocate(kLineListSize))
        io.stop_on_failed_allocation("Error with allocation of area10a array in sheda");
    state.line_list_done = true;
}

void open_watershed_file(rt::Io& io, const AreaTalveros& at, std::int32_t unit, std::int32_t slot,
                         ShedForm form) {
    const std::string& fln = at.FLN(slot);
    // A nonzero status from rt::file_status stops the run before any open, with a wording that
    // depends on the form.
    if (const int found = rt::file_status(fln); found != 0) {
        io.put(rt::kConsole);
        io.put(rt::kConsole, "Fatal error");
        if (form == ShedForm::GridAttribute)
            io.put(rt::kConsole, "basin\\******_shd.r2c file not found");
        else
            io.put(rt::kConsole, "File not found ", name_cut(fln, 50));
        io.put(rt::kConsole, "not found. Please check the event\\event.evt file");
        io.put(rt::kConsole, "for correct keyword and/or file name");
        io.write_line(rt::kConsole, rt::open_failure_line(fln, found));
        io.put(rt::kConsole);
        io.stop("Program aborted in read_shd_ef @ 1301");
    }
    // The file was found but could not be opened; the warning goes to both the console and the
    // information log before the stop.
    const int status = io.open(unit, fln, rt::OpenMode::Old);
    if (status != 0) {
        const std::string warning =
            std::string(" Warning: Error opening or reading fln:") + std::string(name_cut(fln, 30));
        io.put(rt::kConsole);
        io.put(rt::kConsole, "Problems in file", slot, name_cut(fln, 40));
        io.write_line(rt::kConsole, warning);
        io.write_line(toolkit::kInfoLog, warning);
        io.put(rt::kConsole, "iostat code =", status);
        io.write_line(rt::kConsole, rt::open_failure_line(fln, status));
        io.stop("program aborted in read_shed_ef @ 130");
    }
    if (form == ShedForm::RecordPerCell)
        io.put(rt::kConsole, "Reading ", name_cut(fln, 50));
}

void read_watershed_header(rt::Io& io, const AreaTalveros& at, toolkit::ShedParam& header,
                           std::int32_t unit, std::int32_t slot) {
    toolkit::HeaderWalk walk;
    walk.file_name = at.FLN(slot);
    walk.line_length = toolkit::kHeaderLineLength;
    walk.line_kind = "a header line of a watershed file";
    // The parser captures io and header by reference, so the walk must not outlive this call.
    walk.parser = [&](std::string_view keyword, std::int32_t keyLen, std::string& line) {
        return toolkit::PARSESHEDPARAM(io, header, keyword, keyLen, line);
    };
    walk.stop_text = kHeaderStop;
    toolkit::read_keyword_header(io, unit, walk);
}

// The projection and ellipsoid names are cut to 10 characters. The contour interval, unit
// conversion and attribute count have no field in the area record, so they are returned to the
// caller.
ShedFrontValues copy_watershed_header(AreaTalveros& at, const toolkit::ShedParam& header) {
    const toolkit::R2CParam& grid = header.r2c;
    ShedFrontValues kept;
    rt::assign(at.COORDSYS1, name_cut(grid.coordsys.projection, 10));
    rt::assign(at.datum1, name_cut(grid.coordsys.ellipsoid, 10));
    at.xcount = grid.xCount;
    at.ycount = grid.yCount;
    at.xorigin = grid.xOrigin;
    at.yorigin = grid.yOrigin;
    at.xdelta = grid.xDelta;
    at.ydelta = grid.yDelta;
    at.al = header.nominalGridSize_AL;
    kept.cintv = header.contourInterval;
    at.classcount = header.classCount;
    at.nrvr = header.numRiverClasses;
    kept.conv = grid.unitConversion;
    at.na = header.totalNumOfGrids;
    at.naa = header.numGridsInBasin;
    at.nnprint = header.debugGridNo;
    kept.attcount = grid.ensim.attCount;
    return kept;
}

void check_watershed_counts(rt::Io& io, const AreaTalveros& at, std::int32_t attcount,
                            std::string_view file_name, ShedForm form) {
    const auto refuse = [&](const std::string& why) {
        io.stop(fmt::format("Error in watershed file {}: {}", file_name, why));
    };
    // The checks stop at the first failure, so their order decides which message a file with
    // several faults gets.
    if (at.naa > at.na)
        refuse(fmt::format("NumGridsInBasin {} is greater than TotalNumOfGrids {}", at.naa, at.na));
    // Grid squares are counted in 32-bit integers, as the value block's size is.
    if (static_cast<std::int64_t>(at.xcount) * at.ycount > std::numeric_limits<std::int32_t>::max())
        refuse(fmt::format("xCount {} by yCount {} is more grid squares than can be counted",
                           at.xcount, at.ycount));
    // Cell numbers are stored in the 16-bit grid S, so a TotalNumOfGrids of 40000 is refused here
    // rather than wrapping later.
    if (at.na > std::numeric_limits<std::int16_t>::max())
        refuse(fmt::format("TotalNumOfGrids {} is above {}, the largest cell number", at.na,
                           std::numeric_limits<std::int16_t>::max()));
    // Only the grid-attribute form carries class fractions among its attributes. In that form,
    // attcount minus classcount is the number of named attributes.
    if (form == ShedForm::GridAttribute) {
        if (at.classcount < 0)
            refuse(fmt::format("ClassCount {} is negative", at.classcount));
        if (attcount < at.classcount)
            refuse(fmt::format("{} attributes declared, fewer than ClassCount {}", attcount,
                               at.classcount));
    }
    // In the grid-attribute form the attribute check above has refused such a count already.
    if (at.classcount > kMostClasses)
        refuse(fmt::format("ClassCount {} is above {}, the most classes a watershed file can "
                           "carry",
                           at.classcount, kMostClasses));
    // A grid without a row or column has no square for any cell to lie in; one beyond the most
    // is refused here, before its value grids or its cell-number grid are sized.
    const GridExtent extents[] = {
        {"xCount", at.xcount, kMostColumns, "columns"},
        {"yCount", at.ycount, kMostRows, "rows"},
    };
    // All below-1 checks run before the above-most checks. An xCount of 0 is reported as below 1
    // even when yCount is too large.
    for (const GridExtent& e : extents)
        if (e.count < 1)
            refuse(fmt::format("{} {} is below 1", e.keyword, e.count));
    for (const GridExtent& e : extents)
        if (e.count > e.most)
            refuse(fmt::format("{} {} is above {}, the most grid {}", e.keyword, e.count, e.most,
                               e.what));
}

void check_cell_records_fit(rt::Io& io, const AreaTalveros& at, std::int32_t unit,
                            std::string_view file_name) {
    // At least one cell is assumed, so even a zero or negative na needs one record's worth of
    // values. With 14 fixed items and classcount 5, each record holds 19 values, and 100 cells
    // need 1900.
    const auto cells = static_cast<std::uint64_t>(std::max<std::int32_t>(at.na, 1));
    const auto per_record = static_cast<std::uint64_t>(kCellRecordFixedItems) +
                            static_cast<std::uint64_t>(std::max(at.classcount, 0));
    // The needed count is compared with what values_left reports for the rest of the unit. The
    // message gives the characters left after the header.
    if (cells * per_record > io.values_left(unit, per_record))
        io.stop(fmt::format("Error in watershed file {}: {} cells with {} classes need more than "
                            "the {} characters after the header",
                            file_name, at.na, at.classcount, io.chars_left(unit)));
}

void check_debug_cell(rt::Io& io, const AreaTalveros& at) {
    // Any nnprint up to naa passes, including 0 and negative values, which the record reader
    // treats as naming no cell.
    if (at.nnprint <= at.naa)
        return;
    io.put(rt::kConsole, "debug grid is outside the watershed");
    io.put(rt::kConsole, "This can happen if:");
    io.put(rt::kConsole, "     You chose the wrong number or");
    io.put(rt::kConsole, "     You are using a subwatershed");
    io.put(rt::kConsole, "Please edit the shd file so");
    io.put(rt::kConsole, "DebugGridNumber < NumGridsInBasin");
    io.put(rt::kConsole, at.nnprint, at.naa);
    io.put(rt::kConsole);
    io.stop("Program aborted in read_shd_ef @ 244");
}

ShedFrontValues run_shed_front(rt::Io& io, AreaTalveros& at, ShedFrontState& state,
                               std::int32_t unit, std::int32_t slot, ShedForm form) {
    toolkit::ShedParam& header = state.header;
    // The header record is reinitialised at each read, because the same state may serve more than
    // one read.
    toolkit::INITSHEDPARAM(header);
    allocate_line_list(io, at, state);
    if (form == ShedForm::GridAttribute) {
        io.put(rt::kConsole, "opening unitnum", unit);
        io.put(rt::kConsole, "filename =", name_cut(at.FLN(slot), 50));
    }
    open_watershed_file(io, at, unit, slot, form);
    read_watershed_header(io, at, header, unit, slot);
    if (form == ShedForm::RecordPerCell)
        io.put(rt::kConsole, "Found endheader");

    // The copy must come first, because the checks that follow read the counts from the area
    // record, not from the header.
    const ShedFrontValues kept = copy_watershed_header(at, header);
    check_watershed_counts(io, at, kept.attcount, rt::trimmed(at.FLN(slot)), form);
    check_debug_cell(io, at);
    if (form == ShedForm::RecordPerCell) {
        io.put(rt::kConsole, "al,cintv,classcount,nrvr,conv");
        io.put(rt::kConsole, at.al, kept.cintv, at.classcount, at.nrvr, kept.conv);
        io.put(rt::kConsole, "na,naa,nnprint", at.na, at.naa, at.nnprint);
        io.put(rt::kConsole);
    }

    // This loads the value block that follows the header, sized by xcount and ycount, which have
    // already been checked to be between 1 and the most.
    toolkit::LOADATTRIBUTEDATA(io, header.r2c, at.xcount, at.ycount, unit);

    const bool latlong = toolkit::ISLATLONG(header.r2c.coordsys);
    if (form == ShedForm::RecordPerCell)
        io.put(rt::kConsole, latlong ? "T" : "F");
    // llflg holds "y" or "n" for both forms; only the record-per-cell form also prints T or F.
    rt::assign(at.llflg, latlong ? "y" : "n");
    return kept;
}

} // namespace shed
