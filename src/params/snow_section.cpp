// The SnowParameters section: the per-class snow tables and the sublimation form.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void snow_parameters(ParReader&) {}

} // namespace params
