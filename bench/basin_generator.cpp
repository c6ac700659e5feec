/*
 * Writes a complete synthetic basin, meaning a watershed grid, a parameter file, a
 * precipitation-grid description, event files and rain-gauge tables, all from one BasinPlan and
 * its seed. grow_watershed builds the drainage tree once, and both write_watershed and
 * place_gauges read it. Gauges are placed once and shared by every event's station table, so their
 * positions and elevations match across events. Every random value comes from uniform(seed,
 * purpose, index), keyed by a fixed purpose number and an index, so no draw depends on the order
 * of other draws. TextFile buffers the output and writes it when flushed or destroyed.
 */
#include "basin_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <queue>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

// Everything here uses only exactly rounded arithmetic (+, -, *, /, sqrt) on doubles and integer
// hashes, never a library transcendental function, so the files come out byte for byte the same
// on every machine; the committed example basin is checked against a fresh run.

namespace basin_gen {
namespace {

// The per-class parameter lists in write_parameters are literal five-value lists in this class
// order, so changing this count means changing those lists too.
constexpr int kClasses = 5;      // forest, crops, grass, water, impervious
constexpr int kRiverClasses = 2; // upland channels, lowland main stem
// A fixed stamp keeps the files reproducible; the clock would change them at every run.
constexpr std::string_view kCreationDate = "2023-09-01  08:00";
constexpr std::string_view kWriter = "pluvex_make_basin";

// Mixes all 64 input bits into every output bit with xor-shifts and multiplies. Unsigned overflow
// wraps by definition, so the result is the same on every platform.
std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// A uniform number in [0, 1) drawn from the seed, a purpose and an index.
double uniform(std::uint64_t seed, std::uint64_t purpose, std::uint64_t index) {
    // The seed is mixed with a hash of purpose and index, so two purposes with the same index give
    // unrelated numbers, and a given triple always gives the same number.
    const std::uint64_t h = splitmix(seed ^ splitmix(purpose * 0x100000001b3ULL + index));
    // The top 53 bits are kept and scaled by 2 to the minus 53, so the result is an exact double
    // in [0, 1) and never reaches 1.
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

// Radical inverse: the base-b digits of index are mirrored behind the point. Example: halton(6, 2)
// takes 6 = 110 in binary and gives 0.011 in binary, which is 0.375. An index of 0 gives 0.
double halton(int index, int base) {
    double f = 1.0, r = 0.0;
    for (int i = index; i > 0; i /= base) {
        f /= base;
        r += f * (i % base);
    }
    return r;
}

// Zero-padded fields give an eight-character stamp, which is used in file names and in paths
// inside the event files.
std::string yyyymmdd(const EventSpec& e) {
    return fmt::format("{:04}{:02}{:02}", e.year, e.month, e.day);
}

// ---------------------------------------------------------------------------------------------
// The watershed: an irregular basin grown from one outlet, its drainage tree and cell values.

struct Cell {
    // One-based grid row and column of the square, matching the square lambda in grow_watershed.
    int row = 0, col = 0;
    int next = 0;                      // cell number downstream, 0 for the receiving cell
    double path_km = 0.0;              // channel distance to the receiving cell
    double length_m = 0.0;             // channel length to the next cell
    // Kept as an integer so that slopes and written elevations divide the same value by ten
    // everywhere.
    std::int64_t elev10 = 0;           // elevation in tenths of a metre
    double area_m2 = 0.0;              // grid area
    // Filled by the upstream accumulation in grow_watershed; zero until then.
    double da_km2 = 0.0;               // drainage area, the cell's own area included
    int river_class = 1;               // 1 upland, 2 lowland main stem
    std::array<int, kClasses> cover{}; // land-cover fractions in hundredths, summing to 100
};

// The grown basin: a rank per grid square and the cells in drainage order. A cell numbered n
// drains to a higher number, and the last cell, na, receives the outlet and has next 0.
struct Watershed {
    int cols = 0, rows = 0;
    std::vector<std::int32_t>
        rank;                // cell number of each square (row-major from the south), 0 outside
    std::vector<Cell> cells; // cells 1..na at index n - 1; cell na receives the outlet
    // Number of basin cells proper, which is na minus the receiving cell; only these are walked
    // when drainage area is accumulated.
    int naa = 0;
    int na() const { return static_cast<int>(cells.size()); }
};

// All eight neighbours. Diagonals are the entries with both offsets nonzero, a test repeated
// wherever a diagonal step costs more or is excluded.
constexpr std::array<std::pair<int, int>, 8> kNeighbours = {
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};

// Grows the basin outward from the outlet like a shortest-path search, ordered by a noisy
// distance. Each square joins by draining to the in-basin neighbour with the shortest channel
// path. Squares are then numbered from the longest path down, and cell values are set.
Watershed grow_watershed(const BasinPlan& plan) {
    const int cols = plan.cols, rows = plan.rows;
    // Zero-based, row-major index from a one-based row and column.
    const auto square = [cols](int row, int col) { return (row - 1) * cols + (col - 1); };
    const double cell_km = plan.cell / 1000.0;

    // The outlet sits on the second row; the cell that receives it on the first, outside the
    // basin proper, so no other cell may drain to it.
    const int outlet_col = std::clamp((cols * 9 + 10) / 20, 2, std::max(2, cols - 1));
    const int receiving = square(1, outlet_col);
    const int outlet = square(2, outlet_col);

    // A path of -1 and a parent of -1 mean not reached and no downstream square.
    std::vector<double> path(static_cast<std::size_t>(cols) * rows, -1.0);
    std::vector<int> parent(path.size(), -1);
    std::vector<char> in_basin(path.size(), 0);
    // The receiving cell is the zero of the path, so the outlet's path is one cell length.
    path[receiving] = 0.0;

    using Entry = std::pair<double, int>;
    // Min-heap on (priority, square). Equal priorities pop the smaller square index first, which
    // keeps the growth order fixed.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
    // Smooth noise on a coarse lattice bends the basin's outline; a little noise per square
    // makes it ragged.
    const int lattice = std::max(3, static_cast<int>(std::sqrt(plan.max_cells) / 4.0));
    const auto corner = [&](int i, int j) {
        return uniform(plan.seed, 11, static_cast<std::uint64_t>(i) * 100003u + j);
    };
    // Bilinear blend of the four lattice corners, eased with t*t*(3-2t) so the slope is flat at
    // the corners. Corner indices past the grid are just hash inputs, so no range check is needed.
    const auto smooth = [&](int row, int col) {
        const int i = row / lattice, j = col / lattice;
        const auto ease = [](double t) { return t * t * (3.0 - 2.0 * t); };
        const double ty = ease(static_cast<double>(row % lattice) / lattice);
        const double tx = ease(static_cast<double>(col % lattice) / lattice);
        const double south = corner(i, j) + (corner(i, j + 1) - corner(i, j)) * tx;
        const double north = corner(i + 1, j) + (corner(i + 1, j + 1) - corner(i + 1, j)) * tx;
        return south + (north - south) * ty;
    };
    // The multiplier lies in [0.5, 1.5), because both draws are in [0, 1). Doubling the column
    // offset's weight to 1.6 makes squares across the valley cost more than squares along it.
    const auto priority = [&](int row, int col) {
        // Stretched across the valley: an elongated basin.
        const double dx = 1.6 * (col - outlet_col), dy = row - 2;
        const double rough = uniform(plan.seed, 1, static_cast<std::uint64_t>(square(row, col)));
        return std::sqrt(dx * dx + dy * dy) * (0.5 + 0.8 * smooth(row, col) + 0.2 * rough);
    };
    frontier.emplace(0.0, outlet);

    std::vector<int> order; // basin squares in the order they joined
    // Stops at max_cells basin squares or when no square can be added; the receiving cell is not
    // counted.
    while (!frontier.empty() && static_cast<int>(order.size()) < plan.max_cells) {
        const int sq = frontier.top().second;
        frontier.pop();
        // A square can be queued once per side neighbour, so later copies are dropped here.
        if (in_basin[sq])
            continue;
        const int row = sq / cols + 1, col = sq % cols + 1;
        int best = -1;
        double best_path = 0.0;
        // The outlet alone drains to the receiving cell. The receiving cell is never marked
        // in_basin, so the neighbour search below can never pick it.
        if (sq == outlet) {
            best = receiving;
            best_path = cell_km;
        } else {
            // Picks, among neighbours already in the basin, the one giving the shortest channel
            // path. The outlet is reached first, so every later square has at least one such
            // neighbour.
            for (const auto& [di, dj] : kNeighbours) {
                const int r = row + di, c = col + dj;
                if (r < 1 || r > rows || c < 1 || c > cols)
                    continue;
                const int nb = square(r, c);
                if (!in_basin[nb])
                    continue;
                // The same 1.4142 factor sets length_m for diagonal links, so path_km and the
                // summed channel lengths agree.
                const double step = (di != 0 && dj != 0) ? 1.4142 * cell_km : cell_km;
                // A strict comparison keeps the earlier neighbour in kNeighbours order when two
                // paths tie.
                if (best < 0 || path[nb] + step < best_path) {
                    best = nb;
                    best_path = path[nb] + step;
                }
            }
        }
        // The path of a square's parent is always shorter by a positive step, which the sort below
        // relies on.
        in_basin[sq] = 1;
        parent[sq] = best;
        path[sq] = best_path;
        order.push_back(sq);
        // Growing across sides only keeps the basin in one piece without holes at corners.
        for (const auto& [di, dj] : kNeighbours) {
            const int r = row + di, c = col + dj;
            // Queued squares stay within rows 2..rows-1 and columns 2..cols-1. Row 1, the
            // receiving cell's row, is never entered.
            if ((di != 0 && dj != 0) || r < 2 || r >= rows || c < 2 || c >= cols)
                continue; // a margin of squares outside the basin all round
            const int nb = square(r, c);
            if (!in_basin[nb])
                frontier.emplace(priority(r, c), nb);
        }
    }

    // Upstream cells first: a cell drains to a higher number, the receiving cell is the last.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return path[a] != path[b] ? path[a] > path[b] : a < b; });
    // Squares are sorted by path, longest first, with ties going to the smaller index, so each
    // parent sorts after its child.
    Watershed w;
    w.cols = cols;
    w.rows = rows;
    // Counted before the receiving cell is appended.
    w.naa = static_cast<int>(order.size());
    // Appended last so it takes rank na whatever its path; its parent stays -1, so its next
    // becomes 0.
    order.push_back(receiving);
    // Squares outside the basin keep rank 0, which the writers use to choose the outside value.
    w.rank.assign(path.size(), 0);
    for (std::size_t k = 0; k < order.size(); ++k)
        w.rank[order[k]] = static_cast<std::int32_t>(k + 1);

    w.cells.resize(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int sq = order[k];
        Cell& c = w.cells[k];
        c.row = sq / cols + 1;
        c.col = sq % cols + 1;
        c.path_km = path[sq];
        // Converts the parent square into its cell number. By the sort, this number is higher than
        // the cell's own.
        c.next = parent[sq] < 0 ? 0 : w.rank[parent[sq]];
        // A link is diagonal when the parent differs in both row and column.
        const bool diagonal =
            parent[sq] >= 0 && parent[sq] / cols != sq / cols && parent[sq] % cols != sq % cols;
        c.length_m = diagonal ? 1.4142 * plan.cell : plan.cell;
        // Rises 7.5 m per km of channel from a 180 m base, plus up to 3 m of noise. Example: a
        // path of 4 km with a draw of 0.5 gives 211.5 m, stored as 2115.
        c.elev10 = std::llround((180.0 + 7.5 * c.path_km +
                                 3.0 * uniform(plan.seed, 2, static_cast<std::uint64_t>(sq))) *
                                10.0);
        // A cell is on the edge if any of its eight neighbours is off the grid or outside the
        // basin. The receiving cell does not count as outside.
        bool edge = false;
        for (const auto& [di, dj] : kNeighbours) {
            const int r = c.row + di, col = c.col + dj;
            edge = edge || r < 1 || r > rows || col < 1 || col > cols ||
                   (!in_basin[square(r, col)] && square(r, col) != receiving);
        }
        const double full = plan.cell * plan.cell;
        // Edge cells, other than the outlet and the receiving cell, get 45 to 95 percent of a full
        // square, rounded to 1000 m². Example: a 1000 m cell with a draw of 0.5 gets 0.7e6 m².
        c.area_m2 =
            (edge && sq != outlet && sq != receiving)
                ? 1000.0 * std::llround(full * (0.45 + 0.5 * uniform(plan.seed, 3, sq)) / 1000.0)
                : full;
    }

    // Each cell starts with its own area in km², and upstream totals are added next.
    for (Cell& c : w.cells)
        c.da_km2 = c.area_m2 / 1.0e6;
    // Cell n always drains to a higher number, so its total is complete before it is passed on.
    // The receiving cell ends with the whole basin's area.
    for (int n = 1; n <= w.naa; ++n)
        w.cells[w.cells[n - 1].next - 1].da_km2 += w.cells[n - 1].da_km2;

    // Example: a total of 120 km² gives max(5, 7.2) = 7.2, so cells draining 7.2 km² or more
    // become main stem.
    const double main_stem = std::max(5.0, 0.06 * w.cells.back().da_km2);
    // The cover draws are keyed by the cell number, not the square, so renumbering cells changes
    // the cover.
    for (int n = 1; n <= w.na(); ++n) {
        Cell& c = w.cells[n - 1];
        c.river_class = c.da_km2 >= main_stem ? 2 : 1;
        const auto u = [&](std::uint64_t purpose) {
            return uniform(plan.seed, purpose, static_cast<std::uint64_t>(n));
        };
        // Main-stem cells get 6 to 13 hundredths of water, and upland cells get 0 to 2.
        const int water =
            c.river_class == 2 ? 6 + static_cast<int>(8 * u(4)) : static_cast<int>(3 * u(4));
        // Cells within 3.5 cell lengths of the receiving cell by channel get 8 to 19 hundredths of
        // impervious cover; all others get 0 to 4.
        const int impervious = c.path_km < 3.5 * plan.cell / 1000.0
                                   ? 8 + static_cast<int>(12 * u(5))
                                   : static_cast<int>(5 * u(5));
        // Height in metres above the 180 m base of the elevation formula.
        const double height = (c.elev10 - 1800) / 10.0;
        // Grows half a hundredth per metre of height, and is held within 5 to 70.
        const int forest = std::clamp(static_cast<int>(15.0 + 0.5 * height + 20.0 * u(6)), 5, 70);
        // Grass takes whatever crops leave, so the five fractions always add up to exactly 100.
        const int rest = 100 - water - impervious - forest;
        // Crops take 55 to 85 percent of the remainder, truncated.
        const int crops = static_cast<int>(rest * (0.55 + 0.3 * u(7)));
        c.cover = {forest, crops, rest - crops, water, impervious};
    }
    return w;
}

// ---------------------------------------------------------------------------------------------
// Writing helpers.

class TextFile {
  public:
    // Opens in binary mode, so '\n' is written as is, with no platform line-ending translation,
    // and throws if the file cannot be opened.
    explicit TextFile(const std::filesystem::path& p) : out_(p, std::ios::binary) {
        if (!out_)
            throw std::runtime_error("cannot write " + p.string());
    }
    // Output is written once the buffer passes 1 MiB.
    void line(std::string_view text) {
        buf_.append(text);
        buf_.push_back('\n');
        if (buf_.size() > (1u << 20))
            flush();
    }
    // Callers append whole rows directly. The size check happens only on the next line() call or
    // in the destructor.
    std::string& buffer() { return buf_; }
    // Writes whatever is still buffered; a file with no lines is created empty.
    ~TextFile() { flush(); }

  private:
    void flush() {
        out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
        buf_.clear();
    }
    std::ofstream out_;
    std::string buf_;
};

// Pads the keyword to 25 columns. A longer keyword is not cut and pushes the value right.
std::string keyword_line(std::string_view keyword, std::string_view value) {
    return fmt::format("{:<25}{}", keyword, value);
}

// The opening lines that grid and table files share, up to the coordinate system.
void write_ensim_header(TextFile& f, const BasinPlan& plan, std::string_view file_type,
                        std::string_view data_type, const std::string& name) {
    // Shared by the r2c watershed file and the tb0 station tables; only the type strings and the
    // name differ.
    f.line("########################################");
    f.line(fmt::format(":FileType {}  ASCII  EnSim 1.0", file_type));
    f.line("#");
    f.line(fmt::format("# DataType               {}", data_type));
    f.line("#");
    f.line(keyword_line(":Application", "EnSimHydrologic"));
    f.line(keyword_line(":Version", "2.1.23"));
    f.line(keyword_line(":WrittenBy", kWriter));
    f.line(keyword_line(":CreationDate", kCreationDate));
    f.line("#");
    f.line("#---------------------------------------");
    f.line("#");
    f.line(keyword_line(":Name", name));
    f.line("#");
    f.line(keyword_line(":Projection", "UTM"));
    f.line(keyword_line(":Zone", fmt::format("{}", plan.zone)));
    f.line(keyword_line(":Ellipsoid", "GRS80"));
    f.line("#");
}

// ---------------------------------------------------------------------------------------------
// The watershed file, grid-attribute form.

struct Attribute {
    std::string name;
    // Captureless lambdas convert to this plain function pointer. A null pointer is handled by
    // name in write_watershed's value lambda, not by calling it.
    std::string (*value)(const Cell&, int cls); // nullptr: the rank grid itself
    // Also sets the minimum column width of its attribute's grid.
    std::string outside;                        // value of squares outside the watershed
};

// Writes the header, then one full grid per attribute in table order, each square holding its
// cell's value or the attribute's outside value.
void write_watershed(const BasinPlan& plan, const Watershed& w, const std::filesystem::path& p) {
    const std::vector<Attribute> attributes = {
        {"Rank", nullptr, "0"},
        {"Next", [](const Cell& c, int) { return fmt::format("{}", c.next); }, "0"},
        {"DA", [](const Cell& c, int) { return fmt::format("{:.3f}", c.da_km2); }, "0.000"},
        {"Bankfull",
         [](const Cell& c, int) {
             return fmt::format("{:.3f}", 1.2 * c.da_km2 / (1.0 + c.da_km2 / 400.0));
         },
         "0.000"},
        {"ChnlSlope", nullptr, "0.000000"},
        {"Elev", [](const Cell& c, int) { return fmt::format("{:.1f}", c.elev10 / 10.0); }, "0.0"},
        {"ChnlLength", [](const Cell& c, int) { return fmt::format("{:.1f}", c.length_m); }, "0.0"},
        {"IAK", [](const Cell& c, int) { return fmt::format("{}", c.river_class); }, "0"},
        {"IntSlope", nullptr, "0.0000"},
        {"Chnl", [](const Cell& c, int) { return fmt::format("{}", c.river_class - 1); }, "0"},
        {"Reach", [](const Cell&, int) { return std::string("0"); }, "0"},
        {"GridArea", [](const Cell& c, int) { return fmt::format("{:.1f}", c.area_m2); }, "0.0"},
        {"forest", [](const Cell& c, int) { return fmt::format("{:.2f}", c.cover[0] / 100.0); },
         "0.00"},
        {"crops", [](const Cell& c, int) { return fmt::format("{:.2f}", c.cover[1] / 100.0); },
         "0.00"},
        {"grass", [](const Cell& c, int) { return fmt::format("{:.2f}", c.cover[2] / 100.0); },
         "0.00"},
        {"water", [](const Cell& c, int) { return fmt::format("{:.2f}", c.cover[3] / 100.0); },
         "0.00"},
        {"impervious", [](const Cell& c, int) { return fmt::format("{:.2f}", c.cover[4] / 100.0); },
         "0.00"},
    };

    TextFile f(p);
    write_ensim_header(f, plan, "r2c", "2D Rect Cell", plan.name + "_shd");
    f.line(keyword_line(":xOrigin", fmt::format("{:.6f}", plan.xorigin)));
    f.line(keyword_line(":yOrigin", fmt::format("{:.6f}", plan.yorigin)));
    f.line("#");
    f.line(keyword_line(":SourceFileName", plan.name + ".map"));
    f.line("#");
    // Attribute numbers start at 1 and follow table order, which is also the order of the grids
    // below.
    for (std::size_t a = 0; a < attributes.size(); ++a)
        f.line(fmt::format(":AttributeName {} {}", a + 1, attributes[a].name));
    f.line("#");
    f.line(keyword_line(":xCount", fmt::format("{}", plan.cols)));
    f.line(keyword_line(":yCount", fmt::format("{}", plan.rows)));
    f.line(keyword_line(":xDelta", fmt::format("{:.6f}", plan.cell)));
    f.line(keyword_line(":yDelta", fmt::format("{:.6f}", plan.cell)));
    f.line("#");
    f.line(keyword_line(":ContourInterval", "10.000000"));
    f.line(keyword_line(":ClassCount", fmt::format("{}", kClasses)));
    f.line(keyword_line(":NumRiverClasses", fmt::format("{}", kRiverClasses)));
    f.line(keyword_line(":ElevConversion", "1.000000"));
    // The total includes the receiving cell, and the in-basin count does not.
    f.line(keyword_line(":TotalNumOfGrids", fmt::format("{}", w.na())));
    f.line(keyword_line(":NumGridsInBasin", fmt::format("{}", w.naa)));
    f.line(keyword_line(":DebugGridNo", "1"));
    f.line(keyword_line(":NominalGridSize_AL", fmt::format("{:.6f}", plan.cell)));
    f.line("#");
    f.line(":EndHeader");

    // Values the table above cannot give from one cell alone: slopes to the next cell and the
    // per-cell draws.
    const auto value = [&](std::size_t a, int n) -> std::string {
        // Rank, ChnlSlope and IntSlope need the cell number or the downstream cell, so they are
        // matched by name before the function pointer is called.
        const Cell& c = w.cells[n - 1];
        if (attributes[a].name == "Rank")
            return fmt::format("{}", n);
        // Example: elevations of 211.5 m and 208.0 m over a 1000 m link give 3.5 / 1000 =
        // 0.003500. The receiving cell has no next, so it gets a drop of 0.001 times its length, a
        // slope of 0.001.
        if (attributes[a].name == "ChnlSlope") {
            const double drop = c.next == 0 ? 0.1 * c.length_m / 100.0
                                            : (c.elev10 - w.cells[c.next - 1].elev10) / 10.0;
            return fmt::format("{:.6f}", drop / c.length_m);
        }
        // Draws 0.005 to 0.05 per cell number.
        if (attributes[a].name == "IntSlope")
            return fmt::format(
                "{:.4f}", 0.005 + 0.045 * uniform(plan.seed, 8, static_cast<std::uint64_t>(n)));
        return attributes[a].value(c, 0);
    };

    // A row may run over several lines; long rows are wrapped to keep lines short.
    const int per_line = plan.cols <= 30 ? plan.cols : 20;
    // Holds one attribute's texts at a time, so each grid's column width fits its longest entry.
    std::vector<std::string> texts(static_cast<std::size_t>(plan.cols) * plan.rows);
    for (std::size_t a = 0; a < attributes.size(); ++a) {
        // Starts from the outside value's length, so an all-outside grid still has a width.
        std::size_t width = attributes[a].outside.size();
        for (std::size_t sq = 0; sq < texts.size(); ++sq) {
            texts[sq] = w.rank[sq] > 0 ? value(a, w.rank[sq]) : attributes[a].outside;
            width = std::max(width, texts[sq].size());
        }
        for (int row = 1; row <= plan.rows; ++row) {
            // Rows go straight into the buffer to avoid building a copy of every row.
            std::string& line = f.buffer();
            for (int col = 1; col <= plan.cols; ++col) {
                fmt::format_to(std::back_inserter(line), " {:>{}}",
                               texts[static_cast<std::size_t>(row - 1) * plan.cols + col - 1],
                               width);
                // Example: 45 columns break after columns 20, 40 and 45, and a 12-column row stays
                // on one line.
                if (col % per_line == 0 || col == plan.cols)
                    line.push_back('\n');
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The precipitation-grid description, label-value form, repeating the watershed grid.

void write_grid_description(const BasinPlan& plan, const std::filesystem::path& p) {
    // Repeats the watershed grid's origin, size and spacing so rain is gridded on the same
    // squares, with three decimals instead of six.
    TextFile f(p);
    f.line("#        precipitation grid: the watershed grid of " + plan.name);
    f.line(keyword_line(":Name", plan.name));
    f.line(keyword_line(":Projection", "UTM"));
    f.line(keyword_line(":Ellipsoid", "GRS80"));
    f.line(keyword_line(":Zone", fmt::format("{}", plan.zone)));
    f.line(":Origin");
    f.line(keyword_line(":xOrigin", fmt::format("{:.3f}", plan.xorigin)));
    f.line(keyword_line(":yOrigin", fmt::format("{:.3f}", plan.yorigin)));
    f.line(":GridSize");
    f.line(keyword_line(":xCount", fmt::format("{}", plan.cols)));
    f.line(keyword_line(":yCount", fmt::format("{}", plan.rows)));
    f.line(keyword_line(":xDelta", fmt::format("{:.3f}", plan.cell)));
    f.line(keyword_line(":yDelta", fmt::format("{:.3f}", plan.cell)));
    f.line(":EndHeader");
}

// ---------------------------------------------------------------------------------------------
// The parameter file: all thirteen sections, every value inside its accepted range.

std::string values_line(std::string_view keyword, const std::vector<std::string>& values) {
    // The keyword and its comma are padded to 18 columns, and each value is right-aligned in 11
    // and followed by a comma. Example: ":pwr," then "      2.000," and "      2.500,".
    std::string line = fmt::format("{:<18}", fmt::format("{},", keyword));
    for (const std::string& v : values)
        fmt::format_to(std::back_inserter(line), "{:>11},", v);
    return line;
}

// Every value gets the same number of decimals.
std::vector<std::string> reals(std::initializer_list<double> v, int decimals) {
    std::vector<std::string> out;
    for (double x : v)
        out.push_back(fmt::format("{:.{}f}", x, decimals));
    return out;
}

std::vector<std::string> repeat(std::string_view v, int n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), std::string(v));
}

// Writes every section in a fixed order. Per-class lists follow the ClassName order and
// per-river-class lists follow the RiverClassName order.
void write_parameters(const BasinPlan& plan, const std::filesystem::path& p) {
    TextFile f(p);
    f.line("#        parameter file of the " + plan.name + " basin");
    f.line("#        classes: forest, crops, grass, water, impervious");
    f.line("#        river classes: upland channels, lowland main stem");
    f.line(":GlobalParameters");
    // The only values taken from the plan, besides the name; all others are literals.
    const std::string radius = fmt::format("{:.1f}", plan.radius_km);
    const std::string smooth = fmt::format("{:.1f}", plan.smoothing_km);
    const std::vector<std::pair<std::string_view, std::string_view>> globals = {
        {":iopt", "0"},          {":itype", "0"},          {":itrace", "0"},
        {":a1", "1.000"},        {":a2", "0.001"},         {":a3", "0.100"},
        {":a4", "0.030"},        {":a5", "0.985"},         {":a6", "900.0"},
        {":a7", "0.900"},        {":a8", "0.100"},         {":a9", "0.333"},
        {":a10", "1.000"},       {":a11", "0.100"},        {":a12", "2.000"},
        {":fmadjust", "0.0"},    {":fmalow", "0.0"},       {":fmahigh", "0.0"},
        {":gladjust", "0.0"},    {":rlapse", "0.0005"},    {":tlapse", "0.0065"},
        {":elvref", "250.0"},    {":rainsnowtemp", "1.0"}, {":radiusinflce", radius},
        {":smoothdist", smooth}, {":flgevp2", "1.0"},      {":albe", "0.110"},
        {":tempa2", "50.0"},     {":tempa3", "50.0"},      {":tton", "0.0"},
        {":lat", "43.3"},        {":chnl(1)", "1.0"},      {":chnl(2)", "1.0"},
        {":chnl(3)", "1.0"},     {":chnl(4)", "1.0"},      {":chnl(5)", "1.0"},
    };
    // Lays out the same columns as values_line with a single value.
    for (const auto& [k, v] : globals)
        f.line(fmt::format("{:<18}{:>11},", fmt::format("{},", k), v));
    f.line(":EndGlobalParameters");
    f.line("#");

    f.line(":RoutingParameters");
    f.line(values_line(":RiverClasses", {fmt::format("{}", kRiverClasses)}));
    f.line(values_line(":RiverClassName", {"upland", "lowland"}));
    f.line(values_line(":flz", {"1.0E-05", "2.0E-05"}));
    f.line(values_line(":pwr", reals({2.0, 2.5}, 3)));
    f.line(values_line(":r1n", reals({0.100, 0.080}, 3)));
    f.line(values_line(":r2n", reals({0.040, 0.030}, 3)));
    f.line(values_line(":mndr", reals({1.2, 1.4}, 3)));
    f.line(values_line(":aa2", reals({0.1, 0.1}, 3)));
    f.line(values_line(":aa3", reals({0.043, 0.043}, 3)));
    f.line(values_line(":aa4", reals({1.0, 1.0}, 3)));
    f.line(values_line(":theta", reals({0.3, 0.3}, 3)));
    f.line(values_line(":widep", reals({20.0, 40.0}, 3)));
    f.line(values_line(":kcond", reals({0.1, 0.1}, 3)));
    f.line(values_line(":pool", reals({0.0, 0.0}, 3)));
    f.line(values_line(":rlake", reals({0.0, 0.0}, 3)));
    f.line(":EndRoutingParameters");
    f.line("#");

    f.line(":HydrologicalParam");
    f.line(values_line(":LandCoverClasses", {fmt::format("{}", kClasses)}));
    f.line(values_line(":ClassName", {"forest", "crops", "grass", "water", "impervious"}));
    f.line(values_line(":ds", reals({1.0, 1.0, 1.0, 0.0, 0.5}, 3)));
    f.line(values_line(":dsfs", reals({1.0, 1.0, 1.0, 0.0, 0.5}, 3)));
    f.line(values_line(":rec", reals({0.10, 0.20, 0.15, 0.0, 0.10}, 3)));
    f.line(values_line(":ak", reals({5.0, 8.0, 6.0, -1.0, 0.5}, 3)));
    f.line(values_line(":akfs", reals({5.0, 8.0, 6.0, -1.0, 0.5}, 3)));
    f.line(values_line(":retn", reals({50.0, 40.0, 45.0, 0.0, 10.0}, 3)));
    f.line(values_line(":ak2", reals({0.10, 0.15, 0.12, 0.0, 0.05}, 3)));
    f.line(values_line(":ak2fs", reals({0.10, 0.15, 0.12, 0.0, 0.05}, 3)));
    f.line(values_line(":r3", reals({10.0, 20.0, 15.0, 10.0, 5.0}, 3)));
    f.line(values_line(":r3fs", reals({10.0, 20.0, 15.0, 10.0, 5.0}, 3)));
    f.line(values_line(":r4", reals({10.0, 10.0, 10.0, 10.0, 10.0}, 3)));
    f.line(values_line(":fpet", reals({1.0, 1.0, 1.0, 0.8, 0.5}, 3)));
    f.line(values_line(":ftall", reals({0.9, 0.7, 0.6, 0.6, 0.4}, 3)));
    f.line(values_line(":flint", reals({1.0, 1.0, 1.0, 1.0, 1.0}, 3)));
    f.line(values_line(":fcap", reals({0.15, 0.15, 0.15, 0.15, 0.05}, 3)));
    f.line(values_line(":ffcap", reals({0.05, 0.05, 0.05, 0.05, 0.02}, 3)));
    f.line(values_line(":spore", reals({0.30, 0.35, 0.30, 0.30, 0.10}, 3)));
    f.line(values_line(":fratio", reals({1.0, 1.0, 1.0, 1.0, 1.0}, 3)));
    f.line(":EndHydrologicalParam");
    f.line("#");

    f.line(":SnowParameters");
    f.line(values_line(":fm", reals({0.10, 0.15, 0.15, 0.10, 0.20}, 3)));
    f.line(values_line(":base", reals({-2.0, -1.0, -1.0, 0.0, 0.0}, 3)));
    f.line(values_line(":fmn", reals({0.10, 0.10, 0.10, 0.10, 0.10}, 3)));
    f.line(values_line(":uadj", reals({0.0, 0.0, 0.0, 0.0, 0.0}, 3)));
    f.line(values_line(":tipm", reals({0.20, 0.20, 0.20, 0.20, 0.20}, 3)));
    f.line(values_line(":rho", reals({0.333, 0.333, 0.333, 0.333, 0.333}, 3)));
    f.line(values_line(":whcl", reals({0.035, 0.035, 0.035, 0.035, 0.035}, 3)));
    f.line(values_line(":alb", reals({0.11, 0.11, 0.11, 0.11, 0.11}, 3)));
    f.line(values_line(":sublim_factor", reals({0.10, 0.10, 0.10, 0.0, 0.10}, 3)));
    // Integer switches written as text, one per class.
    f.line(values_line(":idump", repeat("1", kClasses)));
    f.line(values_line(":snocap", reals({60.0, 60.0, 60.0, 60.0, 60.0}, 3)));
    f.line(values_line(":nsdc", repeat("1", kClasses)));
    f.line(values_line(":sdcsca", reals({1.0, 1.0, 1.0, 1.0, 1.0}, 3)));
    f.line(values_line(":sdcd", reals({10.0, 10.0, 10.0, 10.0, 10.0}, 3)));
    f.line(":EndSnowParameters");
    f.line("#");

    // Month suffixes for the twelve interception and evaporation rows, used in calendar order.
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Canopy and crops carry most in summer; the water class is capped by the program anyway.
    static constexpr std::array<double, 12> kSeason = {0.3, 0.3, 0.4, 0.6, 0.8, 1.0,
                                                       1.0, 1.0, 0.9, 0.7, 0.4, 0.3};
    f.line(":InterceptionCapacity");
    for (std::size_t m = 0; m < 12; ++m) {
        const double s = kSeason[m];
        // Forest, crops and grass scale with the season, water stays 0 and impervious stays 0.2.
        // Example: a factor of 1.0 gives 2.0, 1.2, 1.0, 0.0, 0.2.
        f.line(values_line(fmt::format(":IntCap_{}", kMonths[m]),
                           reals({1.5 * s + 0.5, 1.0 * s + 0.2, 0.8 * s + 0.2, 0.0, 0.2}, 3)));
    }
    f.line(":EndInterceptionCapacity");
    f.line("#");
    static constexpr std::array<double, 12> kEvap = {0.0,   5.0,   20.0, 50.0, 90.0, 120.0,
                                                     130.0, 110.0, 70.0, 35.0, 10.0, 0.0};
    f.line(":MonthlyEvap");
    for (std::size_t m = 0; m < 12; ++m) {
        const double e = kEvap[m];
        // Per class, as a fraction of the monthly base. Example: a base of 120 gives 120.0, 108.0,
        // 108.0, 132.0, 36.0.
        f.line(values_line(fmt::format(":Montly_ET_{}", kMonths[m]),
                           reals({e, 0.9 * e, 0.9 * e, 1.1 * e, 0.3 * e}, 1)));
    }
    f.line(":EndMonthlyEvap");
    f.line("#");

    f.line(":OptimizationSwitches");
    // Each switch is a one-value line.
    for (const auto& [k, v] :
         std::vector<std::pair<std::string_view, std::string_view>>{{":numa", "0"},
                                                                    {":nper", "1"},
                                                                    {":kc", "5"},
                                                                    {":maxn", "2000"},
                                                                    {":ddsflg", "0"},
                                                                    {":errflg", "1"}})
        f.line(values_line(k, {std::string(v)}));
    f.line(":EndOptimizationSwitches");
    f.line("#");
    f.line(":APILimits");
    f.line(values_line(":a5dlt", {"0.010"}));
    f.line(values_line(":a5low", {"0.900"}));
    f.line(values_line(":a5hgh", {"0.999"}));
    f.line(":EndAPILimits");
    f.line("#");

    // Limits of the optimisation: a delta, a lower and an upper limit around every value.
    const auto limits = [&](std::string_view stem, std::vector<double> low,
                            std::vector<double> high) {
        // Reads high[j] for every index of low, so both lists must be the same length. The delta
        // is a tenth of the range, in shortest {:g} form.
        std::vector<std::string> dlt, lo, hi;
        for (std::size_t j = 0; j < low.size(); ++j) {
            // Example: ak forest, 1 to 50, gives a delta of 4.9. The water class, -1 to -1, gives
            // 0.
            dlt.push_back(fmt::format("{:g}", (high[j] - low[j]) / 10.0));
            lo.push_back(fmt::format("{:g}", low[j]));
            hi.push_back(fmt::format("{:g}", high[j]));
        }
        f.line(values_line(fmt::format(":{}dlt", stem), dlt));
        f.line(values_line(fmt::format(":{}low", stem), lo));
        f.line(values_line(fmt::format(":{}hgh", stem), hi));
    };
    f.line(":HydrologicalParLimits");
    limits("ak", {1.0, 1.0, 1.0, -1.0, 0.1}, {50.0, 50.0, 50.0, -1.0, 5.0});
    limits("akfs", {1.0, 1.0, 1.0, -1.0, 0.1}, {50.0, 50.0, 50.0, -1.0, 5.0});
    limits("rec", {0.01, 0.01, 0.01, 0.0, 0.01}, {0.5, 0.5, 0.5, 0.0, 0.5});
    limits("r3", {1.0, 1.0, 1.0, 1.0, 1.0}, {50.0, 50.0, 50.0, 50.0, 50.0});
    limits("fpet", {0.5, 0.5, 0.5, 0.5, 0.1}, {3.0, 3.0, 3.0, 1.0, 1.0});
    limits("ftall", {0.3, 0.3, 0.3, 0.3, 0.1}, {1.0, 1.0, 1.0, 1.0, 1.0});
    limits("fratio", {0.5, 0.5, 0.5, 0.5, 0.5}, {2.0, 2.0, 2.0, 2.0, 2.0});
    limits("retn", {10.0, 10.0, 10.0, 0.0, 1.0}, {200.0, 200.0, 200.0, 0.0, 50.0});
    limits("ak2", {0.01, 0.01, 0.01, 0.0, 0.01}, {0.5, 0.5, 0.5, 0.0, 0.5});
    limits("ak2fs", {0.01, 0.01, 0.01, 0.0, 0.01}, {0.5, 0.5, 0.5, 0.0, 0.5});
    f.line(":EndHydrologicalParLimits");
    f.line("#");

    f.line(":GlobalSnowParLimits");
    // Four global snow terms share one delta and range.
    for (std::string_view stem : {"fmadjust", "fmalow", "fmahigh", "gladjust"}) {
        f.line(values_line(fmt::format(":{}dlt", stem), {"0.010"}));
        f.line(values_line(fmt::format(":{}low", stem), {"0.000"}));
        f.line(values_line(fmt::format(":{}hgh", stem), {"1.000"}));
    }
    f.line(":EndGlobalSnowParLimits");
    f.line("#");
    f.line(":SnowParLimits");
    limits("fm", {0.05, 0.05, 0.05, 0.05, 0.05}, {0.3, 0.3, 0.3, 0.3, 0.3});
    limits("base", {-3.0, -3.0, -3.0, -3.0, -3.0}, {1.0, 1.0, 1.0, 1.0, 1.0});
    limits("sub", {0.0, 0.0, 0.0, 0.0, 0.0}, {0.5, 0.5, 0.5, 0.5, 0.5});
    f.line(":EndSnowParLimits");
    f.line("#");

    f.line(":RoutingParLimits");
    // {:g} writes 1.0e-6 as 1e-06 and the delta (1e-3 - 1e-6) / 10 as 9.99e-05.
    limits("flz", {1.0e-6, 1.0e-6}, {1.0e-3, 1.0e-3});
    limits("pwr", {1.0, 1.0}, {3.0, 3.0});
    limits("r2n", {0.02, 0.02}, {0.1, 0.1});
    limits("theta", {0.1, 0.1}, {0.5, 0.5});
    limits("kcond", {0.01, 0.01}, {1.0, 1.0});
    limits("rlake", {0.0, 0.0}, {0.0, 0.0});
    f.line(":EndRoutingParLimits");
    f.line("#");

    f.line(":GlobalParLimits");
    // Written with four fixed decimals, unlike the {:g} limits. Example: a radius from 5 to 15 km
    // gives a delta of 1.0000.
    for (const auto& [stem, lo, hi] : std::vector<std::tuple<std::string_view, double, double>>{
             {"rlapse", 0.0, 0.001},
             {"tlapse", 0.004, 0.008},
             {"radinfl", plan.radius_low_km, plan.radius_high_km},
             {"smoothdis", plan.smoothing_low_km, plan.smoothing_high_km}}) {
        f.line(values_line(fmt::format(":{}dlt", stem), {fmt::format("{:.4f}", (hi - lo) / 10.0)}));
        f.line(values_line(fmt::format(":{}low", stem), {fmt::format("{:.4f}", lo)}));
        f.line(values_line(fmt::format(":{}hgh", stem), {fmt::format("{:.4f}", hi)}));
    }
    f.line(":EndGlobalParLimits");
}

// ---------------------------------------------------------------------------------------------
// Gauges and their rain.

struct Gauge {
    std::string name;
    double fx, fy; // position as fractions of the grid's width and height
    double x, y;   // UTM metres
    double elev;   // metres
};

// Places one gauge per name on a two-dimensional Halton pattern, snaps it to a 10 m survey from
// the origin and takes its elevation from the nearest cell centre. Each gauge depends only on its
// index.
std::vector<Gauge> place_gauges(const BasinPlan& plan, const Watershed& w) {
    std::vector<Gauge> gauges;
    const double width = plan.cols * plan.cell, height = plan.rows * plan.cell;
    for (std::size_t i = 0; i < plan.gauge_names.size(); ++i) {
        Gauge g;
        g.name = plan.gauge_names[i];
        // Spread evenly, a few just beyond the grid's edges, on a 10 m survey.
        const double fx = -0.04 + 1.08 * halton(static_cast<int>(i) + 1, 2);
        const double fy = -0.04 + 1.08 * halton(static_cast<int>(i) + 1, 3);
        // Continuing the example with 1000 m cells on a 12 by 15 grid: x = xorigin + 6000 and y =
        // yorigin + 4800.
        g.x = plan.xorigin + 10.0 * std::llround(fx * width / 10.0);
        g.y = plan.yorigin + 10.0 * std::llround(fy * height / 10.0);
        // Recomputed from the snapped position, so the rain drawn at a gauge matches its written
        // coordinates.
        g.fx = (g.x - plan.xorigin) / width;
        g.fy = (g.y - plan.yorigin) / height;
        // The elevation of the nearest basin cell, give or take the gauge's own site.
        double best = -1.0;
        // The value 1800 is replaced at the first cell, since best starts negative and w.cells
        // always holds at least the receiving cell.
        std::int64_t elev10 = 1800;
        for (const Cell& c : w.cells) {
            // Distance in cell units from the gauge to each cell's centre.
            const double dx = (c.col - 0.5) - g.fx * plan.cols,
                         dy = (c.row - 0.5) - g.fy * plan.rows;
            // A strict comparison keeps the lower-numbered cell on ties.
            if (best < 0.0 || dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                elev10 = c.elev10;
            }
        }
        // The nearest cell's height, shifted by -4 to +8 m and rounded to whole metres.
        g.elev = static_cast<double>(std::llround(
            elev10 / 10.0 - 4.0 + 12.0 * uniform(plan.seed, 9, static_cast<std::uint64_t>(i))));
        gauges.push_back(g);
    }
    return gauges;
}

// Rate of one storm at time t and grid fractions fx, fy. It is zero outside the open interval from
// start to end, ramps linearly up to full, holds until fade and ramps down to end. Its centre
// moves in a straight line at constant speed.
double storm_rate(const Storm& s, double t, double fx, double fy, int cols, int rows) {
    // Both bounds are excluded, so the ramps never divide by zero at their ends.
    if (t <= s.start || t >= s.end)
        return 0.0;
    const double strength = t < s.full    ? (t - s.start) / (s.full - s.start)
                            : t <= s.fade ? 1.0
                                          : (s.end - t) / (s.end - s.fade);
    const double along = (t - s.start) / (s.end - s.start);
    const double dx = (fx - (s.x0 + (s.x1 - s.x0) * along)) * cols;
    const double dy = (fy - (s.y0 + (s.y1 - s.y0) * along)) * rows;
    // The radius is a fraction of the grid's longer side, counted in cells.
    const double sigma = s.radius * std::max(cols, rows);
    // The fall-off is 1 over q squared. Example: at the centre q is 1 and the full peak is given;
    // at one sigma q is 2, giving a quarter of the peak.
    const double q = 1.0 + (dx * dx + dy * dy) / (sigma * sigma);
    return s.peak * strength / (q * q);
}

// Writes the tb0 header, one metadata row per gauge attribute and one row per hour. Each value is
// the summed storm rate at the gauge, scaled by a catch factor, or -1.0 while the gauge is out.
void write_station_table(const BasinPlan& plan, const std::vector<Gauge>& gauges,
                         const EventSpec& e, std::size_t event_index,
                         const std::filesystem::path& p) {
    // At least 10 characters, or one more than the longest name, so the columns always stay apart.
    std::size_t width = 10;
    for (const Gauge& g : gauges)
        width = std::max(width, g.name.size() + 1);
    // The three spaces plus 22 make 25 characters, the same as the indent of the data rows below,
    // so values line up under the metadata.
    const auto columns = [&](std::string_view keyword, auto text) {
        std::string line = fmt::format("   {:<22}", keyword);
        for (const Gauge& g : gauges)
            fmt::format_to(std::back_inserter(line), "{:>{}}", text(g), width);
        return line;
    };

    TextFile f(p);
    write_ensim_header(f, plan, "tb0", "Time Series", plan.name + "_rain");
    // Only the hour comes from the event; minutes and seconds are always zero.
    f.line(keyword_line(":StartTime", fmt::format("{:04}/{:02}/{:02} {:02}:00:00.000", e.year,
                                                  e.month, e.day, e.hour)));
    f.line("#");
    f.line(keyword_line(":UnitConversion", "1.0"));
    f.line(keyword_line(":DeltaT", "1"));
    f.line("#");
    f.line(":ColumnMetaData");
    f.line(columns(":ColumnUnits", [](const Gauge&) { return std::string("mm"); }));
    f.line(columns(":ColumnType", [](const Gauge&) { return std::string("float"); }));
    f.line(columns(":ColumnName", [](const Gauge& g) { return g.name; }));
    f.line(columns(":ColumnLocationX", [](const Gauge& g) { return fmt::format("{:.1f}", g.x); }));
    f.line(columns(":ColumnLocationY", [](const Gauge& g) { return fmt::format("{:.1f}", g.y); }));
    f.line(columns(":Elevation", [](const Gauge& g) { return fmt::format("{:.1f}", g.elev); }));
    f.line(":EndColumnMetaData");
    f.line("#");
    f.line(":EndHeader");

    // A fixed factor of 0.85 to 1.15 per gauge, with a separate purpose per event, so a gauge's
    // bias differs between events.
    std::vector<double> catch_factor;
    for (std::size_t i = 0; i < gauges.size(); ++i)
        catch_factor.push_back(0.85 + 0.3 * uniform(plan.seed, 10 + event_index, i));
    // Hour h covers h-1 to h, and its rain is sampled at the midpoint.
    for (int h = 1; h <= e.hours; ++h) {
        std::string& line = f.buffer();
        line.append(25, ' ');
        for (std::size_t i = 0; i < gauges.size(); ++i) {
            // Outage gauges count from 1, and first and last are both inclusive.
            const bool out = std::any_of(e.outages.begin(), e.outages.end(), [&](const Outage& o) {
                return o.gauge == static_cast<int>(i) + 1 && h >= o.first && h <= o.last;
            });
            double rate = 0.0;
            for (const Storm& s : e.storms)
                rate += storm_rate(s, h - 0.5, gauges[i].fx, gauges[i].fy, plan.cols, plan.rows);
            // Rounds half up to tenths. Example: 3.14 mm gives floor(31.9) = 31, written as 3.1.
            const std::int64_t tenths =
                std::llround(std::floor(rate * catch_factor[i] * 10.0 + 0.5));
            // An outage writes -1.0 whatever the rain would have been.
            fmt::format_to(std::back_inserter(line), "{:>{}.1f}", out ? -1.0 : tenths / 10.0,
                           width);
        }
        line.push_back('\n');
    }
}

// ---------------------------------------------------------------------------------------------
// Event files.

void write_event_file(const BasinPlan& plan, std::size_t index, const std::filesystem::path& p) {
    // Writes one event's date, switches, factors and file paths. Only the first event's file lists
    // the others.
    const EventSpec& e = plan.events[index];
    const std::string date = yyyymmdd(e);
    TextFile f(p);
    f.line(fmt::format("#        event {} of the {} basin: {:04}-{:02}-{:02} {:02}:00, {} hours",
                       index + 1, plan.name, e.year, e.month, e.day, e.hour, e.hours));
    f.line(keyword_line(":filetype", ".evt"));
    f.line(keyword_line(":fileversionno", "10.0"));
    f.line("#");
    f.line(keyword_line(":year", fmt::format("{}", e.year)));
    f.line(keyword_line(":month", fmt::format("{}", e.month)));
    f.line(keyword_line(":day", fmt::format("{}", e.day)));
    f.line(keyword_line(":hour", fmt::format("{}", e.hour)));
    f.line("#");
    // Every switch is written, and only smrflg is "y".
    for (std::string_view flag :
         {"snwflg",     "sedflg",   "vapflg",   "smrflg",   "resinflg",     "tbcflg",
          "resumflg",   "contflg",  "routeflg", "crseflg",  "ensimflg",     "picflg",
          "wetflg",     "modelflg", "shdflg",   "trcflg",   "frcflg",       "initflg",
          "grdflg",     "ntrlflg",  "nudgeflg", "resetflg", "flowresetflg", "hdrflg",
          "divertflg",  "pafflg",   "fliflg",   "lakeflg",  "iceflg",       "icerivflg",
          "icelakeflg", "tb0flg",   "xmlflg",   "nbsflg",   "fewsflg",      "netcdfoutflg"})
        f.line(keyword_line(fmt::format(":{}", flag), flag == "smrflg" ? "y" : "n"));
    f.line("#");
    f.line(keyword_line(":intsoilmoisture", "0.25"));
    f.line(keyword_line(":rainconvfactor", "1.0"));
    f.line(keyword_line(":eventprecipscalefactor", "1.0"));
    f.line(keyword_line(":precipscalefactor", "0.0"));
    f.line(keyword_line(":eventsnowscalefactor", "0.0"));
    f.line(keyword_line(":snowscalefactor", "0.0"));
    f.line(keyword_line(":eventtempscalefactor", "0.0"));
    f.line(keyword_line(":tempscalefactor", "0.0"));
    f.line(keyword_line(":disaggregate", "2.0"));
    f.line(keyword_line(":hoursraindata", fmt::format("{}", e.hours)));
    f.line(keyword_line(":hoursflowdata", fmt::format("{}", e.hours)));
    f.line(keyword_line(":deltat_report", "1"));
    f.line(keyword_line(":spinupevents", "0"));
    f.line("#");
    // Paths use backslash separators and are relative to the basin folder that write_basin fills.
    f.line(keyword_line(":basinfilename", "basin\\" + plan.name + "_shd.r2c"));
    f.line(keyword_line(":parfilename", "basin\\" + plan.name + "_par.csv"));
    f.line(keyword_line(":pointdatalocations", "radcl\\" + plan.name + ".pdl"));
    f.line(keyword_line(":pointprecip", "raing\\" + date + "_rag.tb0"));
    f.line(keyword_line(":griddedrainfile", "radcl\\" + date + "_met.r2c"));
    // Only the first event names the events that follow, and only when there is more than one.
    if (index == 0 && plan.events.size() > 1) {
        f.line("#");
        f.line(keyword_line(":noeventstofollow", fmt::format("{}", plan.events.size() - 1)));
        // The line right after the count is passed over; the names begin on the next one.
        f.line("#        further events:");
        // Each name matches the file name write_basin gives that event.
        for (std::size_t k = 1; k < plan.events.size(); ++k)
            f.line("event\\" + yyyymmdd(plan.events[k]) + ".evt");
    }
}

} // namespace

// Builds the small fixed example: a 12 by 15 grid of 1 km squares, up to 90 basin cells, seven
// gauges and three events with their storms and outages.
BasinPlan example_basin_spec() {
    BasinPlan s;
    s.name = "example";
    s.cols = 12;
    s.rows = 15;
    s.xorigin = 500000.0;
    s.yorigin = 4800000.0;
    s.cell = 1000.0;
    s.zone = 17;
    // The interior, inside the one-square margin, is 10 by 13 = 130 squares, so growth can reach
    // 90.
    s.max_cells = 90;
    s.gauge_names = {"Ashgrove", "Birchdale", "Cedarvale", "Dunmore",
                     "Elmbrook", "Fernhill",  "Glenrock"};
    s.seed = 20230612;
    // The gauges stand 4 to 5 km from their nearest neighbours, so a radius of 7 km reaches every
    // square from a few gauges while the far ones drop out, and the storms' paths show in the
    // maps. A small smoothing distance leaves each gauge's nearest square its own value.
    s.radius_km = 7.0;
    s.radius_low_km = 5.0;
    s.radius_high_km = 15.0;
    s.smoothing_km = 0.3;
    s.smoothing_low_km = 0.0;
    s.smoothing_high_km = 2.0;
    // A storm crossing from the west over a dry morning, then a small shower from the south.
    EventSpec june{2023, 6, 12, 0, 48, {}, {}};
    june.storms = {{6.0, 9.0, 16.0, 20.0, -0.3, 0.3, 1.3, 0.7, 0.35, 8.0},
                   {30.0, 32.0, 34.0, 37.0, 0.5, -0.2, 0.6, 1.2, 0.25, 4.0}};
    // Each outage is a gauge number counted from 1, then its first and last hour, matching the
    // test in write_station_table.
    june.outages = {{3, 14, 22}, {6, 40, 48}};
    // A short, intense convective cell from the north-west, then a weak tail.
    EventSpec july{2023, 7, 4, 12, 36, {}, {}};
    july.storms = {{3.0, 5.0, 8.0, 12.0, -0.1, 1.1, 1.1, -0.1, 0.2, 15.0},
                   {20.0, 22.0, 24.0, 26.0, 0.8, 0.2, 0.2, 0.8, 0.3, 2.5}};
    july.outages = {{2, 1, 8}, {5, 18, 30}};
    // A long, widespread frontal rain moving north, a dry day, then a shower moving west;
    // Glenrock is out for the whole event.
    EventSpec august{2023, 8, 22, 0, 72, {}, {}};
    august.storms = {{10.0, 16.0, 34.0, 40.0, 0.5, -0.5, 0.5, 1.5, 0.6, 4.0},
                     {56.0, 58.0, 61.0, 64.0, 1.2, 0.5, -0.2, 0.6, 0.25, 6.0}};
    august.outages = {{7, 1, 72}, {1, 30, 45}};
    s.events = {june, july, august};
    return s;
}

// Builds a scalable single-event plan for timing runs. Storm times are fractions of the event
// length, and outages are spread over the gauges.
BasinPlan large_basin_spec(int cols, int rows, int gauges, int hours) {
    BasinPlan s;
    s.name = "large";
    s.cols = cols;
    s.rows = rows;
    s.xorigin = 400000.0;
    s.yorigin = 4700000.0;
    s.cell = 1000.0;
    s.zone = 17;
    // Sixty percent of the interior, at most 32000. Example: 100 by 100 gives 98 * 98 * 6 / 10 =
    // 5762.
    s.max_cells = std::min(32000, (cols - 2) * (rows - 2) * 6 / 10);
    for (int i = 1; i <= gauges; ++i)
        s.gauge_names.push_back(fmt::format("G{:04}", i));
    s.seed = 19970601;
    EventSpec e{2023, 6, 12, 0, hours, {}, {}};
    const double h = hours;
    // Each storm's times scale with the event length, so any hour count keeps the same shape.
    e.storms = {{0.05 * h, 0.15 * h, 0.35 * h, 0.45 * h, -0.2, 0.2, 1.2, 0.8, 0.2, 10.0},
                {0.30 * h, 0.40 * h, 0.60 * h, 0.70 * h, 0.3, 1.2, 0.7, -0.2, 0.3, 6.0},
                {0.60 * h, 0.70 * h, 0.85 * h, 0.95 * h, 1.2, 0.3, -0.2, 0.6, 0.15, 12.0}};
    // Every seventh gauge misses a stretch of the event, so the weights are recomputed often.
    for (int g = 7; g <= gauges; g += 7) {
        // Example: 240 hours and gauge 7 give 1 + 91 = 92 as the first hour, with the outage
        // lasting until hour 116.
        const int first = 1 + (g * 13) % std::max(1, hours);
        e.outages.push_back({g, first, std::min(hours, first + hours / 10)});
    }
    // The last gauge is out for the whole event.
    if (gauges > 0)
        e.outages.push_back({gauges, 1, hours});
    s.events = {e};
    return s;
}

// Creates the folder tree, then grows the watershed once and writes the watershed, parameter and
// grid files, the gauges, and one event file and one station table per event.
void write_basin(const BasinPlan& plan, const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    for (const char* sub : {"basin", "event", "raing", "radcl", "debug", "model"})
        fs::create_directories(folder / sub);
    // Constructing a temporary TextFile creates an empty file and closes it at once.
    for (const char* sub : {"radcl", "debug", "model"})
        TextFile(folder / sub / ".gitkeep");

    // Grown once, so the watershed file and the gauge elevations use the same cells.
    const Watershed w = grow_watershed(plan);
    write_watershed(plan, w, folder / "basin" / (plan.name + "_shd.r2c"));
    write_parameters(plan, folder / "basin" / (plan.name + "_par.csv"));
    write_grid_description(plan, folder / "radcl" / (plan.name + ".pdl"));
    // Placed once and reused by every event's table.
    const std::vector<Gauge> gauges = place_gauges(plan, w);
    for (std::size_t k = 0; k < plan.events.size(); ++k) {
        const std::string date = yyyymmdd(plan.events[k]);
        // The first event is always named event.evt, and later ones by their date stamp, as the
        // first event's list expects.
        write_event_file(plan, k, folder / "event" / (k == 0 ? "event.evt" : date + ".evt"));
        write_station_table(plan, gauges, plan.events[k], k,
                            folder / "raing" / (date + "_rag.tb0"));
    }
}

} // namespace basin_gen
