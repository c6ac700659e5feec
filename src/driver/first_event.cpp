#include "driver/first_event.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "driver/console_lines.h"
#include "driver/stages.h"
#include "gridio/read_static_r2c.h"
#include "interp/grid_description.h"
#include "params/par_reader.h"
#include "rt/format.h"
#include "rt/io.h"
#include "rt/text.h"
#include "shed/read_shed_ef.h"
#include "shed/record_per_cell.h"
#include "toolkit/file_kinds.h"
#include "toolkit/log_units.h"

namespace driver {

namespace {

constexpr std::int32_t kShedUnit = 31;
constexpr std::int32_t kParameterUnit = 32;
constexpr std::int32_t kDescriptionOnly = 2; // INPGRD reads the grid description and stops there
constexpr std::int32_t kElevationUnit = 499;
constexpr std::int32_t kElevationSlot = 499;
constexpr std::string_view kElevationFile = "basin\\elv_max.r2c";

void read_watershed(rt::Io& io, AreaTalveros& at, DriverState& d) {
    const std::string_view name = slot_name(at, kShedSlot, 40);
    const bool grid_attribute_form = toolkit::ISFILETYPER2C(at.FLN(kShedSlot));
    io.put(rt::kConsole);
    io.put(rt::kConsole, "Gone to read ", name);
    io.put(rt::kConsole, grid_attribute_form ? " with read_shed_ef" : " with read_shed_hype");
    if (grid_attribute_form)
        shed::READ_SHED_EF(io, at, d.shed_ef, kShedUnit, kShedSlot);
    else
        shed::RDSHED(io, at, d.rdshed, kShedUnit, kShedSlot);
    io.put(rt::kConsole, "Finished reading", name);
    io.put(rt::kConsole);
}

void allocate_snow_tables(rt::Io& io, AreaTalveros& at) {
    const std::int32_t classes = std::max(at.classcount, 0);
    if (!at.NSDC.allocate(classes) || !at.SNOCAP.allocate(classes) || !at.IDUMP.allocate(classes))
        io.stop_on_failed_allocation("Error with allocation of areamelta arrays in pluvex @ 275");
}

// The cell count is taken in 64 bits: a product beyond the 32-bit integers is a grid too large
// to allocate, not a negative count. The sums get no step yet: the data steps add the columns
// their events reach (a year's worth for every cell of a large grid would be many gigabytes of
// address space that a short event never uses).
void allocate_climatology(rt::Io& io, DriverState& d, std::int64_t cells) {
    if (!d.PCLIMATE.allocate(std::max<std::int64_t>(cells, 0), 0))
        io.stop_on_failed_allocation("Error with allocation of Pclimate array in pluvex @ 280");
}

std::int64_t grid_cells(std::int32_t rows, std::int32_t columns) {
    return static_cast<std::int64_t>(rows) * columns;
}

// Older event files may name a parameter file of another form, or none, which is not read; the
// console says so, and names the line that names it, since every grid then differs from one made
// with the file's values.
void report_unread_parameter_file(rt::Io& io, const AreaTalveros& at, const DriverState& d) {
    const std::size_t line = d.event.event.file_name_line(kParameterSlot);
    if (line == 0) {
        io.put(rt::kConsole,
               fmt::format("WARNING: {} names no parameter file (:parfilename); the run goes on "
                           "with the default parameters",
                           rt::trimmed(at.FLN(kEventFileSlot))));
        return;
    }
    io.put(rt::kConsole,
           fmt::format("WARNING: {}, line {}: the parameter file {} is not read, as its kind is "
                       "not csv (\".csv\" after its name, in any case); the run goes on with the "
                       "default parameters",
                       rt::trimmed(at.FLN(kEventFileSlot)), line,
                       rt::trimmed(at.FLN(kParameterSlot))));
}

void read_parameter_file(rt::Io& io, AreaTalveros& at, const DriverState& d) {
    at.rlapse = 0.0f;
    at.radinfl = 1000000.0f;
    at.smoothdist = 0.0f;
    toolkit::FIND_FILETYPE(at, kParameterSlot);
    if (!toolkit::is_kind_in_any_case(at.filetype, "csv")) {
        report_unread_parameter_file(io, at, d);
        return;
    }
    io.put(rt::kConsole, "reading  ", slot_name(at, kParameterSlot, 50));
    params::READ_PAR_PARSER(io, at, kParameterUnit, kParameterSlot);
}

void echo_distances(rt::Io& io, const AreaTalveros& at, std::string_view unit) {
    io.put(rt::kConsole, "radinfl=", at.radinfl, unit);
    io.put(rt::kConsole, "smoothdist =", at.smoothdist, unit);
}

// The distances are divided by the nominal cell side: a side of 0.0 or less would make them
// infinite or negative and every weight meaningless.
void refuse_cell_side(rt::Io& io, const AreaTalveros& at) {
    if (at.al > 0.0f)
        return;
    refuse_input(io, "the nominal grid size (al) of the watershed file must be above 0.0, found",
                 at.al, at.FLN(kShedSlot), "Pluvex aborted: al <= 0.0");
}

void warn_grid_sizes(rt::Io& io, const AreaTalveros& at, const DriverState& d) {
    if (d.IXR == at.xcount && d.IYR == at.ycount)
        return;
    print_lines(io, {"", "WARNING:", "Grid size in the pdl file does not match the",
                     "grid in the shd file"});
    io.put(rt::kConsole, "xcount shd =", at.xcount, " in the pdl file =", d.IXR);
    io.put(rt::kConsole, "ycount shd =", at.ycount, " in the pdl file =", d.IYR);
    print_lines(io, {"OK if you want the precip grid larger", "than the watershed grid", ""});
}

// An old-format description may yield a precipitation grid of more cells than the watershed
// grid; the climatology sums count every one of them. Nothing has been added to them yet.
void read_precipitation_grid(rt::Io& io, AreaTalveros& at, DriverState& d) {
    std::int32_t mode = kDescriptionOnly;
    interp::INPGRD(io, at, d.IXR, d.IYR, mode);
    warn_grid_sizes(io, at, d);
    const std::int64_t cells = grid_cells(d.IYR, d.IXR);
    if (cells > static_cast<std::int64_t>(d.PCLIMATE.extent(1)))
        allocate_climatology(io, d, cells);
}

void replace_elevations(rt::Io& io, AreaTalveros& at, DriverState& d) {
    d.ELV_MAX_FLAG = false;
    d.EXISTS = rt::file_exists(kElevationFile);
    if (!d.EXISTS)
        return;
    print_lines(io,
                {"WARNING:", "found the file elv_max.r2c ",
                 "Elev in the shd file will be replaced by those", "in the elv_max.r2c file", ""});
    rt::assign(at.FLN(kElevationSlot), kElevationFile);
    io.put(rt::kConsole, "finished reading the header");
    gridio::READ_STATIC_R2C(io, at, d.static_r2c, kElevationUnit, kElevationSlot, d.ATTCOUNT);
    // The elevations are the file's first attribute: without one every cell would take 0.0.
    if (d.ATTCOUNT < 1)
        io.stop(fmt::format("Error in elevation grid {}: the header declares no attribute; an "
                            ":AttributeName line must name the elevations",
                            kElevationFile));
    for (std::int32_t i = 1; i <= at.ycount; ++i)
        for (std::int32_t j = 1; j <= at.xcount; ++j)
            d.ELEV_GRID(i, j) = at.INARRAY3(i, j, 1);
    d.ELV_MAX_FLAG = true;
}

} // namespace

void distances_to_cells(rt::Io& io, AreaTalveros& at) {
    if (at.iopt > 0) {
        io.put(rt::kConsole, "Echo input parameters:");
        io.put(rt::kConsole, "precip lapse rate /m =", at.rlapse);
        echo_distances(io, at, " km");
        io.put(rt::kConsole);
    }
    refuse_cell_side(io, at);
    at.radinfl = (at.radinfl * 1000.0f) / at.al;
    at.smoothdist = (at.smoothdist * 1000.0f) / at.al;
    if (at.iopt > 0) {
        io.put(rt::kConsole, "Converted to cell numbers used in program:");
        echo_distances(io, at, " cells");
    }
}

void build_elevation_grid(rt::Io& io, const AreaTalveros& at, DriverState& d) {
    if (!d.ELEV_GRID.allocate(std::max(at.ycount, 0), std::max(at.xcount, 0)))
        io.stop_on_failed_allocation("**Allocation failed for elev_grid in kelvo @ 163**");
    for (std::int32_t i = 1; i <= at.ycount; ++i) {
        for (std::int32_t j = 1; j <= at.xcount; ++j) {
            const std::int32_t n = at.S(i, j);
            if (n > 0)
                d.ELEV_GRID(i, j) = at.ELEV(at.S(at.YYY(n), at.XXX(n)));
        }
    }
}

// Southernmost row first, as the grid is stored; the listing always shows the watershed's own
// elevations.
void list_elevation_grid(rt::Io& io, const AreaTalveros& at, const DriverState& d) {
    const rt::Format row_format("(999F6.0)");
    std::vector<rt::WriteArg> row(static_cast<std::size_t>(std::max(at.xcount, 0)));
    for (std::int32_t i = 1; i <= at.ycount; ++i) {
        for (std::int32_t j = 1; j <= at.xcount; ++j)
            row[static_cast<std::size_t>(j - 1)] = d.ELEV_GRID(i, j);
        io.write_formatted(toolkit::kInfoLog, row_format, row);
    }
}

void first_event_setup(rt::Io& io, AreaTalveros& at, DriverState& d) {
    read_watershed(io, at, d);
    allocate_snow_tables(io, at);
    allocate_climatology(io, d, grid_cells(at.ycount, at.xcount));
    read_parameter_file(io, at, d);
    io.put(rt::kConsole, "ni=", at.ni);
    if (at.ddsflg != 0)
        at.iopt = 0;
    distances_to_cells(io, at);
    build_elevation_grid(io, at, d);
    list_elevation_grid(io, at, d);
    read_precipitation_grid(io, at, d);
    replace_elevations(io, at, d);
}

} // namespace driver
