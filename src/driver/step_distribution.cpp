#include "driver/stages.h"

namespace driver {

// Waits for the weighting and the distribution.
void distribute_step(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
