#include <algorithm>
#include <array>
#include <cassert>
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

// The echo keeps the cell area and every fraction on the record's own line, also when there are
// more classes than the usual 98 that the line was laid out for. The front holds the class count
// to kMostClasses, far below the repeat counts a format takes.
std::string record_echo_format(std::int32_t classes) {
    assert(classes <= kMostClasses);
    return fmt::format("(5X,4I5,3F10.0,2F7.0,I5,F10.5,2I5,3X,{}F6.3)",
                       std::max<std::int32_t>(99, classes + 1));
}

// The two free text lines after the header are kept on the information log only, 40 characters
// of each as two texts of 20.
void echo_text_lines(rt::Io& io, std::int32_t unit) {
    for (int k = 1; k <= 2; ++k) {
        std::string first(20, ' ');
        std::string second(20, ' ');
        io.getf_or_stop(unit, "(2A20)", first, second);
        io.putf(kInfoLog, "(2A20)", std::string_view(first), std::string_view(second));
    }
}

// What each item of a record before its class fractions holds, in the order of the record.
constexpr std::array<std::string_view, kCellRecordFixedItems> kCellRecordItemNames = {
    "cell number",    "next cell",      "row",          "column",         "da",
    "bankfull value", "channel slope",  "elevation",    "channel length", "river class",
    "internal slope", "channel number", "reach number", "cell area",
};

// Points the read targets at cell n's fields. The record's first item, its own cell number, is
// read and dropped: the record's place in the file says which cell it describes.
void aim_at_cell(std::vector<rt::ReadTarget>& targets, AreaTalveros& at, std::int32_t n,
                 std::int32_t& dropped) {
    targets.clear();
    targets.insert(targets.end(), {&dropped, &at.NEXT(n), &at.YYY(n), &at.XXX(n), &at.DA(n),
                                   &at.BNKFLL(n), &at.SLOPE(n), &at.ELEV(n), &at.RL(n), &at.IBN(n),
                                   &at.SL1(n), &at.ICHNL(n), &at.IREACH(n), &at.GRID_AREA(n)});
    for (std::int32_t k = 1; k <= class_columns(at); ++k)
        targets.push_back(&at.ACLASS(n, k));
}

void append_record_echo(std::string& out, const rt::Format& format,
                        std::vector<rt::WriteArg>& items, const AreaTalveros& at, std::int32_t n) {
    items.clear();
    items.insert(items.end(), {n, at.NEXT(n), at.YYY(n), at.XXX(n), at.DA(n), at.BNKFLL(n),
                               at.SLOPE(n), at.ELEV(n), at.RL(n), at.IBN(n), at.SL1(n), at.ICHNL(n),
                               at.IREACH(n), at.GRID_AREA(n)});
    for (std::int32_t k = 1; k <= class_columns(at); ++k)
        items.push_back(at.ACLASS(n, k));
    rt::format_write(out, format, items);
}

bool inside_grid(const AreaTalveros& at, std::int32_t n) {
    return at.YYY(n) >= 1 && at.YYY(n) <= at.ycount && at.XXX(n) >= 1 && at.XXX(n) <= at.xcount;
}

// A record that cannot be read, or that places its cell outside the grid, ends the run: the
// console names the file and the cell, then says what is wrong where that is known.
void say_problems_reading(rt::Io& io, const AreaTalveros& at, std::int32_t n) {
    io.put(rt::kConsole, "problems reading ", std::string_view(at.FLN(1)));
    io.put(rt::kConsole, "for grid no ", n);
}

// Ends the refusal of a record: the information log gets the record's echo a second time.
[[noreturn]] void stop_after_record(rt::Io& io, std::string_view echo) {
    io.put(rt::kConsole);
    io.write(kInfoLog, echo);
    io.stop("Program aborted in rdshed @ 675");
}

std::string record_item_name(std::int32_t item) {
    if (item >= 1 && item <= kCellRecordFixedItems)
        return std::string(kCellRecordItemNames[static_cast<std::size_t>(item - 1)]);
    return fmt::format("fraction of class {}", item - kCellRecordFixedItems);
}

// Names the line, the item and its text, so that a value that cannot be read is found at once in
// a long file, also when its record runs over several lines.
std::string unreadable_item_line(const rt::Io& io, std::int32_t unit, std::int32_t n,
                                 const rt::ListReadError& error) {
    return fmt::format(
        "Error reading {}: the value \"{}\" in item {} ({}) of the record of cell {} "
        "cannot be read",
        io.place(unit), error.text, error.item, record_item_name(error.item), n);
}

void read_and_place_records(rt::Io& io, AreaTalveros& at, std::int32_t unit) {
    const rt::Format echo_format(record_echo_format(class_columns(at)));
    std::vector<rt::ReadTarget> targets;
    targets.reserve(static_cast<std::size_t>(kCellRecordFixedItems + class_columns(at)));
    std::vector<rt::WriteArg> items;
    items.reserve(targets.capacity());
    std::string echo;
    std::int32_t dropped = 0;
    rt::ListReadError error;
    for (std::int32_t n = 1; n <= at.na; ++n) {
        aim_at_cell(targets, at, n, dropped);
        const std::size_t before = io.line_number(unit);
        const int status = io.read_list(unit, targets, &error);
        echo.clear();
        append_record_echo(echo, echo_format, items, at, n);
        io.write(kInfoLog, echo);
        // A decimal comma or a thousands separator would make two values of one and move the
        // record's later values along, so that a read that fails names a sound value, or none.
        if (const rt::AmbiguousComma found = io.ambiguous_comma_read(unit, before, status, error))
            io.stop_on_ambiguous_comma(unit, found, fmt::format("the record of cell {}", n));
        if (status != rt::kReadOk) {
            say_problems_reading(io, at, n);
            if (status == rt::kReadBad)
                io.write_line(rt::kConsole, unreadable_item_line(io, unit, n, error));
            stop_after_record(io, echo);
        }
        if (!inside_grid(at, n)) {
            say_problems_reading(io, at, n);
            io.put(rt::kConsole, "row", at.YYY(n), " col", at.XXX(n), " is outside the grid");
            stop_after_record(io, echo);
        }
        at.S(at.YYY(n), at.XXX(n)) = static_cast<std::int16_t>(n);
        at.FRAC(n) = at.GRID_AREA(n) / at.al / at.al;
    }
}

// The dominant class is the lowest-numbered class with the greatest fraction, class 1 when none
// is above 0. A debug cell of 0 or below names no cell, so nothing is looked up for it.
void report_debug_cell(rt::Io& io, const AreaTalveros& at) {
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::int32_t dominant = 1;
    if (at.nnprint >= 1) {
        row = at.YYY(at.nnprint);
        column = at.XXX(at.nnprint);
        float largest = 0.0f;
        for (std::int32_t k = 1; k <= class_columns(at); ++k) {
            if (at.ACLASS(at.nnprint, k) > largest) {
                largest = at.ACLASS(at.nnprint, k);
                dominant = k;
            }
        }
    }
    io.put(kInfoLog);
    io.putf(kInfoLog, "(' Debug grid reset to grid number n,row col',3I7)", at.nnprint, row,
            column);
    io.putf(kInfoLog, "(' Debug class set to class number ',I7)", dominant);
    io.put(kInfoLog);
}

// Basin cells whose fractions do not sum to exactly one are divided by their sum; a sum of zero
// or below cannot be divided by and is reported once per class instead.
void normalise_basin_fractions(rt::Io& io, AreaTalveros& at) {
    const rt::Format corrected("(' Warning: area correction in grid(n,i,j)',3I5,F9.5)");
    const rt::Format no_area("(' Warning: total area = 0.0 for grid(n,i,j)',3I5)");
    const std::int32_t classes = class_columns(at);
    for (std::int32_t n = 1; n <= at.naa; ++n) {
        float sum = 0.0f;
        for (std::int32_t k = 1; k <= classes; ++k)
            sum += at.ACLASS(n, k);
        if (sum == 1.0f)
            continue;
        io.putf(kWarningsLog, corrected, n, at.YYY(n), at.XXX(n), sum);
        for (std::int32_t k = 1; k <= classes; ++k) {
            if (sum > 0.0f)
                at.ACLASS(n, k) = at.ACLASS(n, k) / sum;
            else
                io.putf(kWarningsLog, no_area, n, at.YYY(n), at.XXX(n));
        }
    }
}

} // namespace

void read_cell_records(rt::Io& io, AreaTalveros& at, std::int32_t unit) {
    io.put(kInfoLog, "The rank of each grid: highest =1");
    io.put(kInfoLog, "shd file stuff:");
    echo_text_lines(io, unit);
    io.put(rt::kConsole, "na =", at.na);
    read_and_place_records(io, at, unit);
    report_debug_cell(io, at);
    normalise_basin_fractions(io, at);
}

} // namespace shed
