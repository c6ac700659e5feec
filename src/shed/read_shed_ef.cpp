/*
 * Reads a grid-attribute watershed file on unitnum, named by table entry flnNum. The shared front
 * part comes first, then the cell arrays, the attributes and the class steps in a fixed order. The
 * unit is closed before the model arrays are allocated.
 */
#include "shed/read_shed_ef.h"

#include "rt/io.h"
#include "rt/text.h"
#include "shed/class_fractions.h"
#include "shed/model_arrays.h"
#include "shed/shed_attributes.h"

namespace shed {

void READ_SHED_EF(rt::Io& io, toolkit::AreaTalveros& at, ShedEfState& state, std::int32_t unitnum,
                  std::int32_t flnNum) {
    const ShedFrontValues kept =
        run_shed_front(io, at, state.front, unitnum, flnNum, ShedForm::GridAttribute);
    toolkit::ShedParam& header = state.front.header;
    const std::string& fln = at.FLN(flnNum);

    allocate_cell_arrays(io, at, &state.DUMMY);
    store_named_attributes(io, at, header, kept.attcount, rt::trimmed(fln));

    echo_attribute_counts(io, kept.attcount, at.classcount);
    store_class_fractions(at, header, kept.attcount);
    store_cell_rows_and_columns(at);
    // The attribute values are freed only after store_class_fractions has copied the class
    // fractions out of them.
    release_attribute_values(io, header, kept.attcount);
    normalise_class_fractions(at);
    root_channel_slopes(io, at, fln);
    io.close(unitnum);

    allocate_model_arrays(io, at);
}

} // namespace shed
