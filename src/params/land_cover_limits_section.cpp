// The HydrologicalParLimits section: the per-class limit tables.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void land_cover_parameter_limits(ParReader&) {}

} // namespace params
