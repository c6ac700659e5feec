// Closing the parameter file and copying the routing values to the basin's cells.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void close_and_copy_routing_to_cells(ParReader&) {}

} // namespace params
