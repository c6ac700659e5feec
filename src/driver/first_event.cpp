#include "driver/stages.h"

namespace driver {

// Waits for the watershed, parameter and precipitation-grid readers.
void first_event_setup(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
