// The legacy gauge file of slot 5 after an old-format metric grid description. A file of the
// fixed-column form is read again as a later event after a lat-long description, so that both
// station-line layouts and the reuse of the first event's arrays are run.
#include "gauges/legacy_description.h"
#include "gauges/legacy_gauge_file.h"
#include "support.h"

namespace {

void read(fuzz::Run& run, gauges::LegacyGaugeState& state) {
    std::int32_t nhours = 0, ng = 2;
    float conv = 0.0f;
    std::string fileformat;
    gauges::RDRAG(run.io, run.at, state, nhours, conv, ng, fileformat);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_input(data, size, "raing/gauges.rag", [](fuzz::Run& run) {
        run.set_fln(5, "raing\\gauges.rag");
        run.set_fln(3, "basin\\creek.pdl");
        legacy_testing::old_metric_description(run.at);
        gauges::LegacyGaugeState state;
        try {
            read(run, state);
        } catch (const rt::Stop&) {
        }
        if (!gauges::gauges_in_grid_cells(state))
            return;
        run.at.id = 2;
        legacy_testing::old_lat_long_description(run.at);
        read(run, state);
    });
}
