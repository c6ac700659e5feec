// The precipitation-grid description of slot 3 on unit 33 after a watershed grid of 10 x 8
// cells: the header alone, as the driver reads it, then with the temperature-gauge list and
// with the snow-course list.
#include "interp/grid_description.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_input(data, size, "basin/creek.pdl", [](fuzz::Run& run) {
        run.set_fln(interp::kGridDescriptionSlot, "basin\\creek.pdl");
        for (const std::int32_t mode : {2, 1, 0}) {
            run.at.xcount = 10;
            run.at.ycount = 8;
            rt::assign(run.at.llflg, "n");
            std::int32_t ixr = 0, iyr = 0, ng = mode;
            interp::INPGRD(run.io, run.at, ixr, iyr, ng);
        }
    });
}
