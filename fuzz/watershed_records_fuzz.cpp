// The watershed file in its record-per-cell form (slot 1, unit 31).
#include "shed/record_per_cell.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_input(data, size, "basin/creek.shd", [](fuzz::Run& run) {
        run.set_fln(1, "basin\\creek.shd");
        shed::RdshedState state;
        shed::RDSHED(run.io, run.at, state, 31, 1);
    });
}
