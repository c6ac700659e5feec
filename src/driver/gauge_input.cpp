#include "driver/stages.h"

namespace driver {

// Waits for the station table and legacy gauge readers.
void select_gauge_input(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
