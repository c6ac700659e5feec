// The per-cell latitude tables.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void compute_latitude_tables(ParReader&) {}

} // namespace params
