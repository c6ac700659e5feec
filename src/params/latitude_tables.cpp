// The per-cell sine, cosine and tangent of the latitude, for the evaporation methods that
// flgevp2 selects.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "params/par_phases.h"
#include "rt/io.h"
#include "toolkit/log_units.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
using rt::kConsole;

// Only SINLAT is tested, so once it is allocated a second call keeps the existing tables and
// allocates nothing.
void allocate_latitude_tables(ParReader& rd) {
    AT& at = rd.at;
    if (at.SINLAT.allocated())
        return;
    // The allocations are chained with &&, so a failure on SINLAT skips the other two before the
    // stop.
    if (!(at.SINLAT.allocate(at.na) && at.COSLAT.allocate(at.na) && at.TANLAT.allocate(at.na)))
        rd.io.stop_on_failed_allocation(
            "Error with allocation of sinlat, coslat, tanlat in read_par_parser");
}

void set_cell_latitude(AT& at, std::int32_t n, float latitude) {
    // Degrees become radians using 3.1416. For example, latitude 45 gives a ≈ 0.7854, sine and
    // cosine ≈ 0.7071 and tangent ≈ 1.0.
    const float a = 3.1416f * latitude / 180.0f;
    at.SINLAT(n) = std::sin(a);
    at.COSLAT(n) = std::cos(a);
    at.TANLAT(n) = std::tan(a);
}

// One latitude for the whole watershed.
void fill_from_par_latitude(ParReader& rd) {
    AT& at = rd.at;
    // Only an exact 0.0 is refused; any other value is used as it stands.
    if (at.lat == 0.0f) {
        rt::Io& io = rd.io;
        io.put(kConsole);
        io.put(kConsole, "You have lat = 0.0  and flgevp2 = 2.0");
        io.put(kConsole, "in the par file");
        io.put(kConsole, "flgevp2 = 2.0 requires a value for the lat");
        io.put(kConsole, "to use original monthly_climate_normals file");
        io.put(kConsole, "the value of lat in the par file must be set as");
        io.put(kConsole, "the mid north-south latitude of the watershed");
        io.put(kConsole);
        io.stop("Program aborted in read_par_parser @ L1713");
    }
    // A watershed without cells has no element to store into.
    if (at.na < 1)
        return;
    // The trigonometry is computed once, for cell 1, and copied to the rest, so every cell gets
    // the same three values.
    set_cell_latitude(at, 1, at.lat);
    for (std::int32_t n = 2; n <= at.na; ++n) {
        at.SINLAT(n) = at.SINLAT(1);
        at.COSLAT(n) = at.COSLAT(1);
        at.TANLAT(n) = at.TANLAT(1);
    }
}

// A latitude per row: from the grid's own coordinates on a latitude-longitude grid, else
// counted in degrees from lat at the grid's lower edge.
void fill_from_rows(ParReader& rd) {
    AT& at = rd.at;
    rt::Io& io = rd.io;
    io.put(kConsole, at.COORDSYS1);
    // Only UTM and CARTESIAN grids must have a nonzero lat; other coordinate systems reach the
    // per-row branches even with lat 0.
    const bool metric = at.COORDSYS1.starts_with("UTM") || at.COORDSYS1.starts_with("CARTESIAN");
    if (metric && at.lat == 0.0f) {
        io.put(kConsole);
        io.put(kConsole, "lat = 0 in the par file");
        io.put(kConsole, "lat must have the value of the latitude of the");
        io.put(kConsole, "midpoint of the watershed for UTM or Cartesian ");
        io.put(kConsole, "coordinates");
        io.put(kConsole);
        io.stop("Program aborted in read_par_parser @ L1739");
    }
    io.put(kConsole);
    if (at.COORDSYS1.starts_with("LATLONG")) {
        for (std::int32_t n = 1; n <= at.na; ++n)
            set_cell_latitude(at, n,
                              (static_cast<float>(at.YYY(n)) - 0.5f) * at.ydelta + at.yorigin);
        return;
    }
    io.put(kConsole);
    io.put(toolkit::kWarningsLog, "Info: variable lat is calculated based on the latitude");
    io.put(toolkit::kWarningsLog, "Info: of the origin given in the par file as", at.lat);
    // For example, ydelta 1000 gives a step of about 0.009, so row 10 with lat 50 lies at (10 -
    // 0.5) * 0.009 + 50 ≈ 50.085.
    const float step = at.ydelta / 111120.0f;
    // north starts at -90 so the first cell sets it; with no cells, -90 is what gets printed.
    float north = -90.0f;
    for (std::int32_t n = 1; n <= at.na; ++n) {
        const float latitude = (static_cast<float>(at.YYY(n)) - 0.5f) * step + at.lat;
        north = std::max(north, latitude);
        set_cell_latitude(at, n, latitude);
    }
    io.put(toolkit::kWarningsLog, "Info: north-most latitude:", north);
    io.put(toolkit::kWarningsLog, "Info: Please check");
    io.put(kConsole);
}

} // namespace

void compute_latitude_tables(ParReader& rd) {
    allocate_latitude_tables(rd);
    // Any flgevp2 other than exactly 2.0 or 4.0 leaves the tables allocated but does not write
    // them.
    if (rd.at.flgevp2 == 2.0f)
        fill_from_par_latitude(rd);
    else if (rd.at.flgevp2 == 4.0f)
        fill_from_rows(rd);
}

} // namespace params
