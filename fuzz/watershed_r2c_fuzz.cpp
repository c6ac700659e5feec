// The watershed file in its grid-attribute form (slot 1, unit 31).
#include "shed/read_shed_ef.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_input(data, size, "basin/creek_shd.r2c", [](fuzz::Run& run) {
        run.set_fln(1, "basin\\creek_shd.r2c");
        shed::ShedEfState state;
        shed::READ_SHED_EF(run.io, run.at, state, 31, 1);
    });
}
