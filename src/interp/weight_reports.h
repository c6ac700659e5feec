// The lines the weighting writes about its work: the first call's trace, the weight check and
// the weight dump.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "interp/weights.h"

namespace interp {

// One trace line, (' IS,J,I,xsta,ysta,xa,yb,dst(IS)/',3I4,5F10.2), appended to `out`.
void append_trace_line(std::string& out, std::int32_t n, std::int32_t j, std::int32_t i,
                       const std::array<float, 5>& reals);

// The first call's trace on the information log: a line per cell and reporting gauge, rows
// outer, columns, then gauges; cut after state.trace_limit lines with a note.
void write_weight_trace(rt::Io& io, const toolkit::AreaTalveros& at, WeightState& state,
                        std::int32_t NH, std::int32_t ng, std::int32_t xcount, std::int32_t ycount,
                        float threshold);

// "weight check:" on the information log, then a console line for every watershed cell whose
// weights do not sum to about 1.
void check_weights(rt::Io& io, const toolkit::AreaTalveros& at, WeightState& state, std::int32_t ng,
                   std::int32_t xcount, std::int32_t ycount);

// Every gauge's weights on the information log, rows from the north.
void dump_weights(rt::Io& io, const WeightState& state, std::int32_t ng, std::int32_t xcount,
                  std::int32_t ycount);

} // namespace interp
