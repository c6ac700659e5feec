// A deterministic generator of complete basin working folders: the committed example basin and
// the large basins of the benchmarks. The same description always gives the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace basin_gen {

// A storm cell that moves in a straight line while it rains. Its strength rises linearly from
// `start` to `full`, holds until `fade` and falls to nothing at `end` (event hours, counted from
// the event's start). Positions and the radius are fractions of the grid's width and height, so
// one storm schedule fits grids of every size.
struct Storm {
    double start, full, fade, end;
    double x0, y0, x1, y1;
    double radius;
    double peak; // mm per hour at the centre, at full strength
};

// A gauge that reports nothing (-1.0) from hour `first` to hour `last` of an event, inclusive.
struct Outage {
    int gauge;
    int first, last;
};

struct EventSpec {
    int year, month, day, hour;
    int hours; // hourly data steps
    std::vector<Storm> storms;
    std::vector<Outage> outages;
};

struct BasinPlan {
    std::string name; // basin\<name>_shd.r2c, basin\<name>_par.csv, radcl\<name>.pdl
    int cols, rows;
    double xorigin, yorigin; // lower-left corner, UTM metres
    double cell;             // cell side in metres
    int zone;
    int max_cells;                        // the basin proper holds at most this many cells
    std::vector<std::string> gauge_names; // one gauge per name, at most 12 characters each
    std::uint64_t seed;
    std::vector<EventSpec> events;
    // The parameter file's interpolation, in km: the radius of influence and the smoothing
    // distance, with the optimiser's lower and upper limits of each.
    double radius_km = 25.0, radius_low_km = 10.0, radius_high_km = 50.0;
    double smoothing_km = 5.0, smoothing_low_km = 0.0, smoothing_high_km = 10.0;
};

// The example basin of examples/basin: 12 x 15 cells of 1 km, seven gauges, three events.
BasinPlan example_basin_spec();

// A large basin for the benchmarks: one event of `hours` hourly steps on a grid of cols x rows
// squares with `gauges` gauges; the basin proper holds as many cells as a 16-bit cell number
// allows.
BasinPlan large_basin_spec(int cols, int rows, int gauges, int hours);

// Writes the whole working folder of `plan` into `folder` (created when missing): the event
// files, the watershed file, the parameter file, the precipitation-grid description, one station
// table per event and the empty output folders.
void write_basin(const BasinPlan& plan, const std::filesystem::path& folder);

} // namespace basin_gen
