#include "driver/stages.h"

namespace driver {

// Waits for the weighting's form of the weights.
void event_work_arrays(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
