// What the split step and the unsplit step share of the frame output.
#pragma once

#include "driver/driver_state.h"
#include "toolkit/area_talveros.h"
#include "toolkit/log_units.h"

namespace rt {
class Io;
}

namespace driver {

// The trace log of the data steps.
constexpr int kTraceUnit = toolkit::kTraceLog;

// Counts the frame in OUTARRAY as the event's next one and writes it when the event's output
// is an r2c file; other outputs count it all the same.
void count_and_write_frame(rt::Io& io, const toolkit::AreaTalveros& at, DriverState& d);

// Ends the run, every unit flushed and closed, after lines that already said why; no stop text
// follows them.
[[noreturn]] void end_run_silently(rt::Io& io);

} // namespace driver
