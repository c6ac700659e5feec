// The GlobalSnowParLimits and SnowParLimits sections.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void global_snow_parameter_limits(ParReader&) {}

// Not built yet: does nothing.
void snow_parameter_limits(ParReader&) {}

} // namespace params
