// The GlobalParLimits section and the smoothing-distance check.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void global_parameter_limits(ParReader&) {}

} // namespace params
