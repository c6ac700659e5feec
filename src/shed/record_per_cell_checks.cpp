#include <algorithm>
#include <cassert>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "rt/format.h"
#include "rt/io.h"
#include "shed/record_per_cell.h"

namespace shed {

namespace {

using toolkit::AreaTalveros;
using toolkit::kInfoLog;
using toolkit::kWarningsLog;

constexpr int kCellList = 56;
constexpr std::int32_t kMostRiverClasses = 16;

// A basin listing row keeps every fraction on its line, also beyond the usual 99 classes. The
// front holds the class count to kMostClasses, far below the repeat counts a format takes.
std::string listing_row_format(std::int32_t classes) {
    assert(classes <= kMostClasses);
    return fmt::format("(1X,3I5,2F10.1,F10.5,F7.0,I5,F10.5,3I5,F12.0,{}F5.2)",
                       std::max<std::int32_t>(99, classes));
}

[[noreturn]] void refuse_negative_slope(rt::Io& io, const AreaTalveros& at, std::int32_t n) {
    io.put(rt::kConsole, "In rdshed reading the file :", std::string_view(at.FLN(1)));
    io.put(rt::kConsole, "The slope in grid no ", n, " is ", at.SLOPE(n));
    io.put(rt::kConsole, "Please check the elevations in the map file ");
    io.put(rt::kConsole, "or change the slope value in the shd file");
    io.put(rt::kConsole, "The former is recommended as the permanent solution");
    io.put(rt::kConsole);
    io.stop("Program aborted in rdshed @ 756");
}

// One pass over every cell: refuses a negative channel slope, keeps the slope's root, scales the
// elevation and returns the largest river class (0 when none is above 0).
std::int32_t take_slope_roots_and_scale(rt::Io& io, AreaTalveros& at) {
    std::int32_t largest_class = 0;
    for (std::int32_t n = 1; n <= at.na; ++n) {
        if (at.SLOPE(n) < 0.0f)
            refuse_negative_slope(io, at, n);
        at.SLOPE(n) = std::sqrt(at.SLOPE(n));
        at.ELEV(n) = 0.01f * at.ELEV(n);
        largest_class = std::max(largest_class, at.IBN(n));
    }
    return largest_class;
}

// The pause's own line is the last of its message; the wait for Enter follows it.
void pause_with_line(rt::Io& io, std::string_view text) {
    const rt::WriteArg item(text);
    std::string line;
    rt::list_write(line, std::span<const rt::WriteArg>(&item, 1));
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    io.pause(line);
}

// A header count that differs from the cells' largest class is only a warning: a sub-watershed
// may not hold every river class of its basin.
void compare_river_classes(rt::Io& io, const AreaTalveros& at, std::int32_t largest_class) {
    if (at.nrvr == largest_class)
        return;
    io.put(rt::kConsole, "no of river classes specifies in .shd header =", at.nrvr);
    io.put(rt::kConsole, "no found in .shd grid data =", largest_class);
    io.put(rt::kConsole, "the header should = no found in gridded data");
    io.put(rt::kConsole, "the no in the header should be ", largest_class);
    io.put(rt::kConsole, "Ignore this warning if you are running a sub-watershed");
    pause_with_line(io, " program paused in shed @ 473");
}

// Why an out-of-range river-class count cannot be used, as the console shows it.
constexpr std::string_view kRiverClassRangeLines[] = {
    " Column 16-20 should have the value for nrvr",
    " the number of river classes ",
    " It must have a value 1-16",
    " The number of river/basin types should match",
    " in the .par and .shd files",
    " Please enter the correct number in the",
    " .par and .shd files. To get the correct number,",
    " create a new .shd file using kartex.exe and then match",
    " it in the .par file - making sure there are an ",
    " equal number of parameter sets for rivers",
};

void check_river_class_range(rt::Io& io, const AreaTalveros& at) {
    if (at.nrvr >= 1 && at.nrvr <= kMostRiverClasses)
        return;
    io.put(rt::kConsole, " In the .shd file: ", std::string_view(at.FLN(1)));
    for (const std::string_view line : kRiverClassRangeLines)
        io.put(rt::kConsole, line);
    io.put(rt::kConsole);
    io.stop(" Program aborted in rdshd @ 729");
}

void write_basin_listing(rt::Io& io, const AreaTalveros& at) {
    const std::string_view order_note = " Note: order not the same as the .shd file YET";
    io.put(kInfoLog, order_note);
    io.putf(kInfoLog, "(2X,'basin file:')");
    io.putf(kInfoLog, "(4X,'n   yy   xx      da       cap       slope    elv',"
                      "'     ibn   sl2    ich  next reach gridarea imp area & fractions')");
    io.put(kInfoLog, order_note);

    const rt::Format row_format(listing_row_format(class_columns(at)));
    std::vector<rt::WriteArg> items;
    std::string rows;
    for (std::int32_t n = 1; n <= at.naa; ++n) {
        items.clear();
        // The listing shows the slope as read: the square of the root now held.
        items.insert(items.end(), {n, at.YYY(n), at.XXX(n), at.DA(n), at.BNKFLL(n),
                                   at.SLOPE(n) * at.SLOPE(n), at.ELEV(n), at.IBN(n), at.SL1(n),
                                   at.ICHNL(n), at.NEXT(n), at.IREACH(n), at.GRID_AREA(n)});
        for (std::int32_t k = 1; k <= class_columns(at); ++k)
            items.push_back(at.ACLASS(n, k));
        rt::format_write(rows, row_format, items);
    }
    io.write(kInfoLog, rows);
}

void write_cell_list(rt::Io& io, const AreaTalveros& at) {
    const rt::Format list_format("(12I5,2F5.0)");
    std::string lines;
    const rt::WriteArg size[] = {at.na, at.xcount, at.ycount};
    rt::format_write(lines, list_format, size);
    for (std::int32_t n = 1; n <= at.na; ++n) {
        const rt::WriteArg cell[] = {n, at.YYY(n), at.XXX(n), at.NEXT(n)};
        rt::format_write(lines, list_format, cell);
    }
    io.write(kCellList, lines);
}

} // namespace

void check_and_list_cells(rt::Io& io, AreaTalveros& at, std::int32_t unit) {
    const std::int32_t largest_class = take_slope_roots_and_scale(io, at);
    compare_river_classes(io, at, largest_class);
    check_river_class_range(io, at);
    io.close(unit);
    write_basin_listing(io, at);
    write_cell_list(io, at);
}

} // namespace shed
