#include "driver/stages.h"

namespace driver {

// Waits for the r2c writer.
void run_summary_files(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
