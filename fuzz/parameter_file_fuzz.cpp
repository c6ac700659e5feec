// The parameter file of slot 2 on unit 32, after a watershed of 3 x 2 lat-long cells, 5 of 6 in
// the basin, with 5 land-cover classes and 2 river classes, and the driver's snow tables.
#include "params/par_reader.h"
#include "params/par_watershed.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_input(data, size, "basin/creek_par.csv", [](fuzz::Run& run) {
        run.set_fln(1, "basin\\creek_shd.r2c");
        run.set_fln(2, "basin\\creek_par.csv");
        params_testing::set_watershed(run.at, 5, 2, 6, 5);
        params_testing::set_driver_values(run.at);
        params::READ_PAR_PARSER(run.io, run.at, 32, 2);
    });
}
