#include <algorithm>

#include "driver/stages.h"
#include "rt/io.h"

namespace driver {

// STAND-IN until the event work arrays are built: the grids that the end-of-event and run
// summaries read, allocated once and left at 0.0, so that a run with a precipitation grid
// reaches its summaries.
void event_work_arrays(rt::Io& io, AreaTalveros& at, DriverState& d) {
    if (at.PSUM.allocated())
        return;
    const std::int32_t rows = std::max(d.IYR, at.ycount);
    const std::int32_t columns = std::max(d.IXR, at.xcount);
    for (rt::Array2<float>* grid : {&at.P, &at.PSUM, &at.PMIN, &at.OUTARRAY, &d.PTOTAL})
        if (!grid->allocate(rows, columns))
            io.stop("Allocation failed for temp,p,psum etc.");
}

} // namespace driver
