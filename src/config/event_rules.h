// The end of every event file read: the record handed over to the run, the rules that tie
// later events to the first, the case folding of the flags, the refusals and the echoes.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/event_file.h"

namespace config {

// Hands state.event over to `at` and to the reader's results once the event file is read.
void hand_over_event(rt::Io& io, toolkit::AreaTalveros& at, EventState& state, float& conv,
                     float& scale, rt::Fixed1<float, 16>& SMC5, std::int32_t& nhr,
                     std::int32_t& nhf);

// Stops the run with "Error in event file <name>: <why>", naming the event file of slot 99.
[[noreturn]] void stop_in_event_file(rt::Io& io, const toolkit::AreaTalveros& at,
                                     std::string_view why);

} // namespace config
