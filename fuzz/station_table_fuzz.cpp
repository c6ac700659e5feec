// The station table (tb0) of slot 5 on unit 35, read as the first event and then again as a
// later one (the arrays of the first are reused when they fit).
#include "gauges/gauge_state.h"
#include "gauges/station_table.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::run_input(data, size, "raing/gauges_rag.tb0", [](fuzz::Run& run) {
        run.set_fln(5, "raing\\gauges_rag.tb0");
        // The statistics files, open as the driver leaves them.
        for (const auto& [unit, name] :
             {std::pair{50, "debug\\pluvex_cumm.txt"}, std::pair{52, "debug\\pluvex_recl.txt"},
              std::pair{53, "debug\\pluvex_flag.txt"}, std::pair{54, "debug\\pluvex_yrly.txt"}})
            run.io.open(unit, name, rt::OpenMode::Replace);
        gauges::StationTableState state;
        std::int32_t nhours = 0, ng = 2;
        float conv = 0.0f;
        gauges::READ_RAG_EF(run.io, run.at, state, 35, 5, nhours, conv, ng);
        run.at.id = 2;
        gauges::READ_RAG_EF(run.io, run.at, state, 35, 5, nhours, conv, ng);
    });
}
