// The parameter file of slot 2 on unit 32, after a watershed of 3 x 2 lat-long cells, 5 of 6 in
// the basin, with 5 land-cover classes and 2 river classes, and the driver's snow tables.
#include "params/par_reader.h"
#include "support.h"

namespace {

void set_watershed(toolkit::AreaTalveros& at) {
    constexpr std::int32_t kClasses = 5, kCells = 6;
    at.classcount = kClasses;
    at.nrvr = 2;
    at.na = kCells;
    at.naa = kCells - 1;
    at.xcount = 3;
    at.ycount = 2;
    at.xorigin = -115.0f;
    at.yorigin = 50.0f;
    at.xdelta = at.ydelta = 0.5f;
    at.al = 1000.0f;
    rt::assign(at.COORDSYS1, "LATLONG");
    for (auto* cells : {&at.IBN, &at.YYY, &at.XXX})
        cells->allocate(kCells);
    for (auto* cells : {&at.FLZ, &at.PWR, &at.R1N, &at.R2N, &at.MNDR, &at.AA2, &at.AA3, &at.AA4,
                        &at.THETA, &at.WIDEP, &at.KCOND, &at.POOL, &at.RLAKE, &at.ELEV})
        cells->allocate(kCells);
    for (std::int32_t n = 1; n <= kCells; ++n) {
        at.IBN(n) = n % 2 == 0 ? 2 : 1;
        at.YYY(n) = (n - 1) / at.xcount + 1;
        at.XXX(n) = (n - 1) % at.xcount + 1;
    }
    for (auto* per_class : {&at.POT, &at.POTFS, &at.SNOCAP})
        per_class->allocate(kClasses);
    at.IDUMP.allocate(kClasses);
    at.NSDC.allocate(kClasses);
    for (std::string* flag : {&at.wetflg, &at.trcflg, &at.snwflg})
        rt::assign(*flag, "n");
    rt::assign(at.smrflg, "y");
    at.rlapse = 0.0f;
    at.radinfl = 1.0e6f;
    at.smoothdist = 0.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_input(data, size, "basin/creek_par.csv", [](fuzz::Run& run) {
        run.set_fln(1, "basin\\creek_shd.r2c");
        run.set_fln(2, "basin\\creek_par.csv");
        set_watershed(run.at);
        params::READ_PAR_PARSER(run.io, run.at, 32, 2);
    });
}
