// The land-cover class conventions: name forms, glacier, tracer, wetland and water classes.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void apply_class_conventions(ParReader&) {}

} // namespace params
