// The InterceptionCapacity and MonthlyEvap sections with the class rules between them.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void interception_capacity(ParReader&) {}

// Not built yet: does nothing.
void monthly_evaporation(ParReader&) {}

} // namespace params
