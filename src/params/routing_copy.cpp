// Closing the parameter file and copying the routing values to the basin's cells.
#include <array>

#include "params/par_phases.h"
#include "rt/io.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
using rt::Array1;

struct CellPair {
    Array1<float> AT::*cells;
    Array1<float> AT::*per_river_class;
};

constexpr std::array<CellPair, 13> kRoutingPairs{{
    {&AT::FLZ, &AT::FLZ_O},
    {&AT::PWR, &AT::PWR_O},
    {&AT::R1N, &AT::R1N_O},
    {&AT::R2N, &AT::R2N_O},
    {&AT::MNDR, &AT::MNDR_O},
    {&AT::AA2, &AT::AA2_O},
    {&AT::AA3, &AT::AA3_O},
    {&AT::AA4, &AT::AA4_O},
    {&AT::THETA, &AT::THETA_O},
    {&AT::WIDEP, &AT::WIDEP_O},
    {&AT::KCOND, &AT::KCOND_O},
    {&AT::POOL, &AT::POOL_O},
    {&AT::RLAKE, &AT::RLAKE_O},
}};

// A river class outside the tables would copy values from beyond them; the watershed file
// is the one to mend, so it is named.
void check_river_classes(ParReader& rd) {
    const AT& at = rd.at;
    for (std::int32_t n = 1; n <= at.naa; ++n) {
        const std::int32_t k = at.IBN(n);
        if (k >= 1 && k <= at.nrvr)
            continue;
        rt::Io& io = rd.io;
        io.put(rt::kConsole);
        io.put(rt::kConsole, "Fatal error");
        io.put(rt::kConsole, "cell", n, "of the basin has river class", k);
        io.put(rt::kConsole, "in the watershed file ", name_cut(at.FLN(1), 40));
        io.put(rt::kConsole, "nrvr =", at.nrvr);
        io.put(rt::kConsole);
        io.stop("Program aborted in read_par_parser: river class outside 1 to nrvr");
    }
}

} // namespace

void close_and_copy_routing_to_cells(ParReader& rd) {
    AT& at = rd.at;
    rd.io.close(rd.unit);
    if (at.iopt > 0) {
        rd.io.put(rt::kConsole, "Closed unit=", rd.unit);
        rd.io.put(rt::kConsole, name_cut(rd.par_file_name(), 50), "read");
    }
    check_river_classes(rd);
    for (const CellPair& pair : kRoutingPairs) {
        Array1<float>& cells = at.*pair.cells;
        const Array1<float>& source = at.*pair.per_river_class;
        for (std::int32_t n = 1; n <= at.naa; ++n)
            cells(n) = source(at.IBN(n));
    }
}

} // namespace params
