#include "gridio/read_static_r2c.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/attribute_data.h"
#include "toolkit/grid_keywords.h"
#include "toolkit/keyword_header.h"

namespace gridio {

namespace {

using toolkit::AreaTalveros;

constexpr std::string_view kHeaderStop = " Stopped in read_gsm_ef";
constexpr float kGridTolerance = 0.001f;

std::string_view name_cut(const std::string& fln, std::size_t n) {
    return std::string_view(fln).substr(0, n);
}

// Opens the file; false when it is missing and the run resumes, which skips the read.
bool open_static_file(rt::Io& io, const AreaTalveros& at, std::int32_t unit,
                      std::int32_t file_slot) {
    const std::string& fln = at.FLN(file_slot);
    if (const int found = rt::file_status(fln); found != 0) {
        if (rt::eq_padded(at.resumflg, "y"))
            return false;
        io.put(rt::kConsole, "ERROR: the gridded soil moisture (GSM) file ", name_cut(fln, 40));
        io.put(rt::kConsole, "is NOT found");
        io.write_line(rt::kConsole, rt::open_failure_line(fln, found));
        io.stop(" Program STOPPED in read_gsm_ef @ 58");
    }
    if (const int status = io.open(unit, fln, rt::OpenMode::Old); status != 0) {
        io.put(rt::kConsole, "Problems opening ", name_cut(fln, 40));
        io.write_line(rt::kConsole, rt::open_failure_line(fln, status));
        io.put(rt::kConsole);
        io.stop(" Stopped in read_gsm_ef @51");
    }
    return true;
}

void read_static_header(rt::Io& io, const AreaTalveros& at, toolkit::GSMParam& header,
                        std::int32_t unit, std::int32_t file_slot) {
    toolkit::INITGSMPARAM(header);
    toolkit::HeaderWalk walk;
    walk.file_name = at.FLN(file_slot);
    walk.line_length = toolkit::kHeaderLineLength;
    walk.line_kind = "a header line of a grid file";
    walk.parser = [&](std::string_view keyword, std::int32_t keyLen, std::string& line) {
        return toolkit::PARSEGSMPARAM(io, header, keyword, keyLen, line);
    };
    walk.stop_text = kHeaderStop;
    toolkit::read_keyword_header(io, unit, walk);
}

void echo_header_counts(rt::Io& io, const toolkit::R2CParam& grid) {
    io.put(rt::kConsole, "xCountLoc = ", grid.xCount);
    io.put(rt::kConsole, "yCountLoc = ", grid.yCount);
    io.put(rt::kConsole, "attCountLoc =", grid.ensim.attCount);
    io.put(rt::kConsole, "conv = ", grid.unitConversion);
    io.put(rt::kConsole, "attCountLoc = ", grid.ensim.attCount);
}

// The differences are taken in single precision; one of exactly the tolerance passes.
bool differs(float file_value, float run_value) {
    return std::fabs(file_value - run_value) > kGridTolerance;
}

// Stops when the file's grid is not the run's grid, after naming every item that differs and the
// file. Only the header is looked at, so a file refused here has none of its values read.
void check_static_grid(rt::Io& io, const AreaTalveros& at, const toolkit::R2CParam& grid,
                       std::int32_t file_slot) {
    struct Test {
        bool holds;
        std::string_view line;
    };
    const Test tests[] = {
        {differs(grid.xOrigin, at.xorigin), "xorig_swe.ne.xorigin"},
        {differs(grid.yOrigin, at.yorigin), "yorig_swe.ne.yorigin"},
        {differs(grid.xDelta, at.xdelta), "xdelta_swe.ne.xdelta"},
        {differs(grid.yDelta, at.ydelta), "ydelta_swe.ne.ydelta"},
        {grid.xCount != at.xcount, "xcount_swe.ne.xcount"},
        {grid.yCount != at.ycount, "ycount_swe.ne.ycount"},
    };
    bool mismatch = false;
    for (const Test& test : tests) {
        if (test.holds)
            io.put(rt::kConsole, test.line);
        mismatch = mismatch || test.holds;
    }
    if (!mismatch)
        return;
    const std::string& fln = at.FLN(file_slot);
    io.put(rt::kConsole);
    io.put(rt::kConsole, "Mismatch between ", name_cut(fln, 40));
    io.put(rt::kConsole, "     and the pdl file", name_cut(at.FLN(3), 40));
    io.put(rt::kConsole, "     or the SHD file");
    io.put(rt::kConsole, "Check files for origins, deltas and counts");
    io.put(rt::kConsole, "Could be due to # significant digits in header");
    io.put(rt::kConsole, "    in ", name_cut(fln, 15), "    shd file");
    io.put(rt::kConsole, "xorigin ", grid.xOrigin, at.xorigin);
    io.put(rt::kConsole, "yorigin ", grid.yOrigin, at.yorigin);
    io.put(rt::kConsole, "xdelta  ", grid.xDelta, at.xdelta);
    io.put(rt::kConsole, "ydelta  ", grid.yDelta, at.ydelta);
    io.put(rt::kConsole, "xcount  ", grid.xCount, at.xcount);
    io.put(rt::kConsole, "ycount  ", grid.yCount, at.ycount);
    io.write_line(rt::kConsole,
                  fmt::format("Error reading {}: the grid its header announces is not the run's "
                              "grid, so none of its values is read",
                              rt::trimmed(fln)));
    io.stop("Program aborted in read_gsm_ef @ 141");
}

// INARRAY3 is made anew with a layer for every land-cover class and for every attribute of the
// file, and at least one, so that no attribute is lost and layer 1 always exists; layers no
// attribute fills stay 0.0.
void store_layers(rt::Io& io, AreaTalveros& at, toolkit::R2CParam& grid, std::int32_t xCountLoc,
                  std::int32_t yCountLoc) {
    const std::int32_t attCount = grid.ensim.attCount;
    at.INARRAY3.deallocate();
    const std::int32_t layers = std::max({at.classcount, attCount, 1});
    if (!at.INARRAY3.allocate(at.ycount, at.xcount, layers))
        io.stop_on_failed_allocation("ERROR: Failed to allocate inarray3 in read_static_r2c");
    io.put(rt::kConsole, "inarray3 allocated for ", yCountLoc, xCountLoc, attCount);
    for (std::int32_t k = 1; k <= attCount; ++k) {
        const rt::Array1<float>& VAL = grid.ensim.ATTLIST(k).VAL;
        std::int64_t n = 0;
        for (std::int32_t i = 1; i <= yCountLoc; ++i)
            for (std::int32_t j = 1; j <= xCountLoc; ++j)
                at.INARRAY3(i, j, k) = VAL(++n);
    }
    for (std::int32_t k = 1; k <= attCount; ++k)
        grid.ensim.ATTLIST(k).VAL.deallocate();
}

} // namespace

void READ_STATIC_R2C(rt::Io& io, AreaTalveros& at, StaticR2CState& state, std::int32_t unit,
                     std::int32_t file_slot, std::int32_t& attcount) {
    if (!open_static_file(io, at, unit, file_slot))
        return;
    read_static_header(io, at, state.header, unit, file_slot);
    toolkit::R2CParam& grid = state.header.r2c;
    echo_header_counts(io, grid);
    state.xCountLoc = grid.xCount;
    state.yCountLoc = grid.yCount;
    attcount = grid.ensim.attCount;

    // A header may announce a grid far larger than the run's (repeat counts let a small file
    // hold it): reading and keeping all its values only to refuse them afterwards would cost
    // time and memory out of all proportion, so the grid is checked first.
    check_static_grid(io, at, grid, file_slot);
    toolkit::LOADATTRIBUTEDATA(io, grid, state.xCountLoc, state.yCountLoc, unit);
    io.close(unit);

    store_layers(io, at, grid, state.xCountLoc, state.yCountLoc);
    if (at.iopt > 0)
        io.put(rt::kConsole, "Finished reading ", name_cut(at.FLN(file_slot), 30));
}

} // namespace gridio
