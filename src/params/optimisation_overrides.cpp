// The overrides of an optimisation run.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void apply_optimisation_overrides(ParReader&) {}

} // namespace params
