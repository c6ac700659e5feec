/*
 * Turns the attribute grids read for a watershed into per-cell model values: class fractions and
 * cell columns and rows are copied from the squares that carry cell numbers, the attribute grids
 * are then freed, fractions are rescaled and slopes square-rooted. The value pointers taken by
 * store_class_fractions point into the attribute grids, so release_attribute_values must follow
 * it, and root_channel_slopes prints YYY and XXX, so store_cell_rows_and_columns must come first.
 */
#include "shed/class_fractions.h"

#include <cmath>

#include "rt/io.h"
#include "shed/watershed_squares.h"

namespace shed {

using toolkit::AreaTalveros;

void echo_attribute_counts(rt::Io& io, std::int32_t attcount, std::int32_t classcount) {
    io.put(rt::kConsole, "attribute count =", attcount);
    io.put(rt::kConsole, "class count =    ", classcount);
}

void store_class_fractions(AreaTalveros& at, const toolkit::ShedParam& header,
                           std::int32_t attcount) {
    const toolkit::AttributeList& list = header.r2c.ensim.ATTLIST;
    // With attcount 10 and classcount 3, first is 7, and classes 1, 2 and 3 come from attributes
    // 8, 9 and 10.
    const std::int32_t first = attcount - at.classcount; // attribute before class 1
    for (std::int32_t c = 1; c <= at.classcount; ++c) {
        const float* v = list(first + c).VAL.data();
        for_each_watershed_square(
            at, [&](std::int32_t n, std::int64_t k, auto...) { at.ACLASS(n, c) = v[k - 1]; });
    }
}

void store_cell_rows_and_columns(AreaTalveros& at) {
    for_each_watershed_square(at,
                              [&](std::int32_t n, std::int64_t, std::int32_t i, std::int32_t j) {
                                  at.XXX(n) = j;
                                  at.YYY(n) = i;
                              });
}

void release_attribute_values(rt::Io& io, toolkit::ShedParam& header, std::int32_t attcount) {
    toolkit::AttributeList& list = header.r2c.ensim.ATTLIST;
    for (std::int32_t l = 1; l <= attcount; ++l) {
        if (!list(l).VAL.allocated())
            io.stop("deallocation error in read_gsm_ef()");
        list(l).VAL.deallocate();
    }
}

void normalise_class_fractions(AreaTalveros& at) {
    for (std::int32_t n = 1; n <= at.naa; ++n) {
        float sum = 0.0f;
        for (std::int32_t c = 1; c <= at.classcount; ++c)
            sum = sum + at.ACLASS(n, c);
        // The test !(sum > 0) also passes over a NaN sum. For example, fractions 0.2 and 0.3 sum
        // to 0.5 and become 0.4 and 0.6.
        if (sum == 1.0f || !(sum > 0.0f))
            continue;
        for (std::int32_t c = 1; c <= at.classcount; ++c)
            at.ACLASS(n, c) = at.ACLASS(n, c) / sum;
    }
}

void root_channel_slopes(rt::Io& io, AreaTalveros& at, std::string_view fln) {
    for (std::int32_t n = 1; n <= at.na; ++n) {
        // The slope is checked before the root, which would otherwise be a NaN. The message reads
        // YYY and XXX, so those must already be stored.
        if (at.SLOPE(n) < 0.0f) {
            io.put(rt::kConsole, "In read_shed_ef reading the file :", fln);
            io.put(rt::kConsole, "The slope in grid no ", n, " is ", at.SLOPE(n));
            io.put(rt::kConsole, "row", at.YYY(n), " col", at.XXX(n));
            io.put(rt::kConsole, "Please check the elevations in the map file ");
            io.put(rt::kConsole, "or change the slope value in the shd file");
            io.put(rt::kConsole, "The former is recommended as the permanent solution");
            io.put(rt::kConsole);
            io.stop("Program aborted in read_shed_ef @ 756");
        }
        at.SLOPE(n) = std::sqrt(at.SLOPE(n));
        at.SL2(n) = std::sqrt(at.SL1(n));
    }
}

} // namespace shed
