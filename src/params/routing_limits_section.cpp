// The RoutingParLimits section: the per-river-class limit tables.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void routing_parameter_limits(ParReader&) {}

} // namespace params
