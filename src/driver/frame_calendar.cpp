#include "driver/stages.h"

namespace driver {

// Waits for the event work arrays and the gauge step length.
void event_calendar_setup(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

void step_date(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
