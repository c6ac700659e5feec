// The range checks of the parameter values, with their defaults, pauses and stops.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void check_parameter_ranges(ParReader&) {}

} // namespace params
