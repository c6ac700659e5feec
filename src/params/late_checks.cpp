// The derived tables and the late checks.
#include "params/par_phases.h"

namespace params {

// Not built yet: does nothing.
void derive_tables_and_late_checks(ParReader&) {}

} // namespace params
