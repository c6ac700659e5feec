// The elevation replacement grid (a single-frame r2c, slot and unit 499) after a watershed grid
// of 4 x 3 lat-long cells with 2 land-cover classes.
#include "gridio/read_static_r2c.h"
#include "gridio/static_r2c_grid.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_input(data, size, "basin/elv_max.r2c", [](fuzz::Run& run) {
        run.set_fln(499, "basin\\elv_max.r2c");
        run.set_fln(3, "basin\\creek.pdl");
        gridio_testing::set_static_r2c_grid(run.at);
        run.at.classcount = 2;
        gridio::StaticR2CState state;
        std::int32_t attcount = 0;
        gridio::READ_STATIC_R2C(run.io, run.at, state, 499, 499, attcount);
    });
}
