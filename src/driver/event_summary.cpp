#include "driver/stages.h"

namespace driver {

// Waits for the r2c and netCDF writers.
void end_of_event_summary(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
