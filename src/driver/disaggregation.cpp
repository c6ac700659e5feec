#include "driver/stages.h"

namespace driver {

// Waits for the r2c writer.
void disaggregate_step(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
