// The RoutingParameters section: the river-class count, names and routing tables.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void routing_parameters(ParReader&) {}

} // namespace params
