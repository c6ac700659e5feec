// The event file reader: reads one event file into the event record and hands it over to the
// run (start date, flags, file table, factors), tying later events to the first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/event_record.h"
#include "rt/array.h"
#include "toolkit/area_talveros.h"
#include "toolkit/log_units.h"

namespace rt {
class Io;
}

namespace config {

// Units of the event reader: the event file itself, the information log, the trace log and
// the warnings log.
constexpr int kEventUnit = 99;
constexpr int kEventFileSlot = 99;

// Flags (and the reporting interval) that the first event file fixes for the whole run.
struct FirstEventCopies {
    std::string snwflg = unset_flag(), wetflg = unset_flag(), trcflg = unset_flag(),
                sedflg = unset_flag(), frcflg = unset_flag(), routeflg = unset_flag(),
                modelflg = unset_flag(), resinflg = unset_flag(), divertflg = unset_flag(),
                pafflg = unset_flag(), ntrlflg = unset_flag(), lakeflg = unset_flag(),
                iceflg = unset_flag(), icerivflg = unset_flag(), icelakeflg = unset_flag(),
                tb0flg = unset_flag(), xmlflg = unset_flag(), netcdfoutflg = unset_flag();
    std::int32_t deltat_report = 0;
};

// What the event reader keeps from one call to the next; one per run, owned by the caller.
struct EventState {
    EventParam event;
    bool first_call = true;
    FirstEventCopies first;
    // "a" in the first event file turns these flags on for every event.
    bool ensimflg_always = false;
    bool grdflg_always = false;
    bool smrflg_always = false;
    // Whether the daily-differences file (slot 60) of the first event existed.
    bool daily_differences_existed = false;
};

// Reads the event file named in file slot 99 into state.event and hands it over to `at`.
// Returns the event's precipitation conversion factor, its precipitation scale factor, the
// initial soil moisture (16 copies) and the hours of rain and flow data. The first call
// (`at.id` 1) also reads the list of further event files into `at.EVENT_FLN` and sets `at.ni`.
void READ_EVT(rt::Io& io, toolkit::AreaTalveros& at, EventState& state, std::string_view text14,
              float& conv, float& scale, rt::Fixed1<float, 16>& SMC5, std::int32_t& nhr,
              std::int32_t& nhf);

} // namespace config
