#include "driver/stages.h"

namespace driver {

// Waits for the r2c writer.
void event_output_header(rt::Io& /*io*/, AreaTalveros& /*at*/, DriverState& /*d*/) {}

} // namespace driver
