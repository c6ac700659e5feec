#include "driver/stages.h"

namespace driver {

// Waits for the r2c and netCDF writers.
void write_step_frame(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

void write_step_records_and_sums(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
