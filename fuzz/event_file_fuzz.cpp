// The event file, read as the first event and then again as a later one.
#include "config/event_file.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_input(data, size, "event/event.evt", [](fuzz::Run& run) {
        run.set_fln(config::kEventFileSlot, "event\\event.evt");
        config::EventState state;
        float conv = 0.0f, scale = 0.0f;
        rt::Fixed1<float, 16> smc;
        std::int32_t nhr = 0, nhf = 0;
        config::READ_EVT(run.io, run.at, state, "              ", conv, scale, smc, nhr, nhf);
        run.at.id = 2;
        config::READ_EVT(run.io, run.at, state, "              ", conv, scale, smc, nhr, nhf);
    });
}
