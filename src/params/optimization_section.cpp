// The OptimizationSwitches and APILimits sections.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void optimization_switches(ParReader&) {}

// Not built yet: does nothing.
void api_limits(ParReader&) {}

} // namespace params
