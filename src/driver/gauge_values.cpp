#include "driver/stages.h"

namespace driver {

// Waits for the station arrays of the gauge readers.
void prepare_gauge_values(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
