/*
 * Hands one event file's record over to the run and then applies the rules that tie every later
 * event to the first. hand_over_event copies the record into the module, lower-casing each flag on
 * the way through the member-pointer tables, and fills the file table. It then runs the rule steps
 * in a fixed order: keeping or restoring first-event flags, "always on" flags, refusals, ice
 * flags, scale factors and resume handling. State carried between calls lives in EventState: the
 * event-1 copies, the "a" booleans and whether daily differences existed. Most rules branch on
 * at.id, so event 1 must pass through before any later event.
 */
#include "config/event_rules.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "rt/format.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/file_kinds.h"
#include "toolkit/parse_utilities.h"

namespace config {

namespace {

using Module = toolkit::AreaTalveros;
using ModuleFlag = std::string Module::*;
using CopyFlag = std::string FirstEventCopies::*;

// ---- flag tables ----

// The table rows are built with constructors, which clang before 16 needs for the
// parenthesised form.
struct SameFlag {
    // Pairs a record field with the module field of the same name; hand_over_event copies each
    // record value into its module field, lower-cased.
    constexpr SameFlag(std::string EventParam::*e, ModuleFlag m) : event(e), module(m) {}
    std::string EventParam::*event;
    ModuleFlag module;
};

#define PLUVEX_SAME(name) SameFlag(&EventParam::name, &Module::name)
// The event flags that the run keeps a module copy of.
constexpr std::array kModuleFlags = {
    PLUVEX_SAME(snwflg),       PLUVEX_SAME(sedflg),     PLUVEX_SAME(vapflg),
    PLUVEX_SAME(smrflg),       PLUVEX_SAME(resinflg),   PLUVEX_SAME(tbcflg),
    PLUVEX_SAME(resumflg),     PLUVEX_SAME(contflg),    PLUVEX_SAME(routeflg),
    PLUVEX_SAME(crseflg),      PLUVEX_SAME(ensimflg),   PLUVEX_SAME(picflg),
    PLUVEX_SAME(wetflg),       PLUVEX_SAME(modelflg),   PLUVEX_SAME(shdflg),
    PLUVEX_SAME(trcflg),       PLUVEX_SAME(frcflg),     PLUVEX_SAME(initflg),
    PLUVEX_SAME(grdflg),       PLUVEX_SAME(ntrlflg),    PLUVEX_SAME(nudgeflg),
    PLUVEX_SAME(flowresetflg), PLUVEX_SAME(divertflg),  PLUVEX_SAME(pafflg),
    PLUVEX_SAME(fliflg),       PLUVEX_SAME(lakeflg),    PLUVEX_SAME(iceflg),
    PLUVEX_SAME(icerivflg),    PLUVEX_SAME(icelakeflg), PLUVEX_SAME(tb0flg),
    PLUVEX_SAME(xmlflg),       PLUVEX_SAME(nbsflg),     PLUVEX_SAME(fewsflg),
    PLUVEX_SAME(netcdfoutflg),
};
#undef PLUVEX_SAME
// Guards the table's length: kenueflg, hdrflg, resetflg and writestr have no row and stay in the
// record only.
static_assert(kModuleFlags.size() == 34);

// Pairs a module flag with its event-1 copy in FirstEventCopies: the copy is filled from the
// module on event 1 and written back over the module on every later event.
struct KeptFlag {
    constexpr KeptFlag(ModuleFlag m, CopyFlag c) : module(m), copy(c) {}
    ModuleFlag module;
    CopyFlag copy;
};

#define PLUVEX_KEPT(name) KeptFlag(&Module::name, &FirstEventCopies::name)
// Flags of the first event that bind every later event; the first group is taken before the
// reporting interval may be forced, the second after it.
constexpr std::array kKeptBeforeReportRule = {
    PLUVEX_KEPT(snwflg), PLUVEX_KEPT(wetflg),   PLUVEX_KEPT(trcflg),   PLUVEX_KEPT(sedflg),
    PLUVEX_KEPT(frcflg), PLUVEX_KEPT(routeflg), PLUVEX_KEPT(modelflg),
};
// ntrlflg is kept here but not written back on later events; keep_or_restore_first_event_flags
// skips it by comparing member pointers.
constexpr std::array kKeptAfterReportRule = {
    PLUVEX_KEPT(resinflg),  PLUVEX_KEPT(divertflg),    PLUVEX_KEPT(pafflg),
    PLUVEX_KEPT(ntrlflg),   PLUVEX_KEPT(lakeflg),      PLUVEX_KEPT(iceflg),
    PLUVEX_KEPT(icerivflg), PLUVEX_KEPT(icelakeflg),   PLUVEX_KEPT(tb0flg),
    PLUVEX_KEPT(xmlflg),    PLUVEX_KEPT(netcdfoutflg),
};
#undef PLUVEX_KEPT

// ---- echo tables ----

struct RecordFlagEcho {
    // One line of the echo of the record's flags: the label "event%" plus the name, set to
    // `width`, then the flag as the file gave it.
    constexpr RecordFlagEcho(std::string_view n, std::size_t w, std::string EventParam::*f)
        : name(n), width(w), flag(f) {}
    std::string_view name;
    std::size_t width;
    std::string EventParam::*flag;
};

// #name turns the field name into the label text, so each row's label always matches the field it
// reads.
#define PLUVEX_ECHO(name, width) RecordFlagEcho(#name, width, &EventParam::name)
// The flags as read, labelled "event%" and the name.
constexpr std::array kRecordFlagEcho = {
    PLUVEX_ECHO(snwflg, 15),       PLUVEX_ECHO(sedflg, 15),   PLUVEX_ECHO(vapflg, 15),
    PLUVEX_ECHO(smrflg, 15),       PLUVEX_ECHO(resinflg, 15), PLUVEX_ECHO(tbcflg, 15),
    PLUVEX_ECHO(resumflg, 15),     PLUVEX_ECHO(contflg, 15),  PLUVEX_ECHO(routeflg, 15),
    PLUVEX_ECHO(crseflg, 15),      PLUVEX_ECHO(ensimflg, 15), PLUVEX_ECHO(picflg, 15),
    PLUVEX_ECHO(wetflg, 15),       PLUVEX_ECHO(modelflg, 15), PLUVEX_ECHO(shdflg, 15),
    PLUVEX_ECHO(trcflg, 15),       PLUVEX_ECHO(frcflg, 15),   PLUVEX_ECHO(initflg, 15),
    PLUVEX_ECHO(grdflg, 15),       PLUVEX_ECHO(ntrlflg, 15),  PLUVEX_ECHO(nudgeflg, 15),
    PLUVEX_ECHO(flowresetflg, 19), PLUVEX_ECHO(resetflg, 15), PLUVEX_ECHO(hdrflg, 15),
    PLUVEX_ECHO(divertflg, 15),    PLUVEX_ECHO(pafflg, 15),   PLUVEX_ECHO(fliflg, 15),
    PLUVEX_ECHO(lakeflg, 16),      PLUVEX_ECHO(iceflg, 15),   PLUVEX_ECHO(icerivflg, 18),
    PLUVEX_ECHO(icelakeflg, 19),   PLUVEX_ECHO(tb0flg, 15),   PLUVEX_ECHO(xmlflg, 15),
    PLUVEX_ECHO(nbsflg, 15),       PLUVEX_ECHO(fewsflg, 16),
};
#undef PLUVEX_ECHO

// The flags in force; those the first event fixes show their event-1 copy.
struct InForceFlagEcho {
    std::string_view label;
    std::size_t width;
    // Every row sets exactly one of module and copy; a null module means the value shown is the
    // event-1 copy, not the module's current value.
    ModuleFlag module = nullptr;
    CopyFlag copy = nullptr;
};

// The six rows read through the copy (sedflg, routeflg, wetflg, modelflg, trcflg, frcflg) are
// flags restored from event 1 on later events.
constexpr std::array<InForceFlagEcho, 24> kInForceFlagEcho = {{
    {"snwflg", 24, &Module::snwflg},
    {"sedflg", 24, nullptr, &FirstEventCopies::sedflg},
    {"vapflg", 24, &Module::vapflg},
    {"smrflg", 24, &Module::smrflg},
    {"esimflg", 24, &Module::resinflg},
    {"tbcflg", 24, &Module::tbcflg},
    {"resumflg", 24, &Module::resumflg},
    {"contflg", 24, &Module::contflg},
    {"routeflg", 23, nullptr, &FirstEventCopies::routeflg},
    {"crseflg", 24, &Module::crseflg},
    {"ensimflg", 24, &Module::ensimflg},
    {"picflg", 24, &Module::picflg},
    {"wetflg", 24, nullptr, &FirstEventCopies::wetflg},
    {"modelflg", 23, nullptr, &FirstEventCopies::modelflg},
    {"shdflg", 24, &Module::shdflg},
    {"trcflg", 24, nullptr, &FirstEventCopies::trcflg},
    {"frcflg", 24, nullptr, &FirstEventCopies::frcflg},
    {"initflg", 24, &Module::initflg},
    {"grdflg", 24, &Module::grdflg},
    {"ntrlflg", 24, &Module::ntrlflg},
    {"nudgeflg", 24, &Module::nudgeflg},
    {"flowresetflg", 22, &Module::flowresetflg},
    {"divertflg", 24, &Module::divertflg},
    {"pafflg", 24, &Module::pafflg},
}};

// File slots that an event file fills in the file table.
bool is_event_slot(int slot) {
    // Slots 61, 66, 67 and 69 to 100 are never touched by fill_file_table and keep whatever the
    // file table held before.
    return (slot >= 1 && slot <= 60) || (slot >= 62 && slot <= 65) || slot == 68;
}

// The echo covers slots 1 to 70, which includes slots that an event file does not fill.
constexpr int kLastEchoedSlot = 70;
constexpr int kDailyDifferencesSlot = 60;
// A temperature factor within ±0.01 counts as no offset: 0.005 gives none, -0.5 gives one.
constexpr float kNoOffset = 0.01f;
// Any precipitation scale below this, zero and negatives included, is replaced by 1.0.
constexpr float kSmallestScale = 0.00001f;

// A flag's letter counts in any case. Folded as it leaves the record, before any rule tests it or
// keeps it for later events; the record keeps the letters as written, for its echo.
std::string folded_flag(std::string flag) {
    // Works on the copy taken by value, so the record's own letters are left as written.
    toolkit::TOLOWERCASE(flag);
    return flag;
}

// ---- the steps ----

void echo_record(rt::Io& io, const EventParam& ev) {
    // Called only when iopt > 0. The float order differs from the field order, and disaggregate
    // and spinupevents are not echoed.
    io.put(toolkit::kInfoLog, std::string(35, '~'));
    io.put(toolkit::kInfoLog, "data as read from the event file:");
    for (std::int32_t v : {ev.year, ev.month, ev.day, ev.hour})
        io.put(toolkit::kInfoLog, v);
    for (float v :
         {ev.intSoilMoisture, ev.rainConvFactor, ev.eventPrecipScaleFactor, ev.precipScaleFactor,
          ev.eventSnowScaleFactor, ev.snowScaleFactor, ev.eventTempScaleFactor, ev.tempScaleFactor,
          ev.hoursRainData, ev.hoursFlowData})
        io.put(toolkit::kInfoLog, v);
    io.put(toolkit::kInfoLog, ev.deltat_report);
    io.put(toolkit::kInfoLog, ev.noeventstofollow);
    io.put(toolkit::kInfoLog, "flags as read from the event file:");
    // For example, the row for snwflg prints "event%snwflg" set to width 15, followed by the flag
    // exactly as the file gave it.
    for (const RecordFlagEcho& e : kRecordFlagEcho)
        io.put(toolkit::kInfoLog, rt::fixed("event%" + std::string(e.name), e.width), ev.*(e.flag));
}

void echo_file_names(rt::Io& io, const EventParam& ev) {
    io.put(toolkit::kInfoLog, "    file #    file name (fln(#)");
    // Prints each slot number with its name, as read from the record rather than the file table.
    for (std::int32_t slot = 1; slot <= kLastEchoedSlot; ++slot)
        io.put(toolkit::kInfoLog, slot, ev.INFLN(slot));
}

void fill_file_table(toolkit::AreaTalveros& at, const EventParam& ev) {
    for (int slot = 1; slot <= kEventFileSlots; ++slot) {
        if (!is_event_slot(slot))
            continue;
        // assign_whole stores the whole name, so a name longer than the table's text length widens
        // the entry instead of being cut.
        rt::assign_whole(at.FLN(slot), ev.INFLN(slot), at.FLN.text_length());
        toolkit::FIND_FILETYPE(at, slot);
        // at.filetype is read right after FIND_FILETYPE for the same slot, before the next slot's
        // call replaces it.
        at.FLTYPE(slot) = at.filetype;
    }
}

// A run whose first event had daily differences needs them for every event.
void check_daily_differences(rt::Io& io, const toolkit::AreaTalveros& at, EventState& state) {
    // Existence is tested on every call. On the first call it is only recorded, so
    // daily_differences_existed always describes the first event read.
    const bool exists = rt::file_exists(at.FLN(kDailyDifferencesSlot));
    if (state.first_call) {
        state.daily_differences_existed = exists;
        return;
    }
    // This stops only when the first event had the file, this event is the second or later, and
    // the file is now missing. A first event without it never triggers the stop.
    if (at.id >= 2 && !exists && state.daily_differences_existed) {
        io.put(rt::kConsole);
        io.put(rt::kConsole, "daily differences found for previous event(s) but");
        io.put(rt::kConsole, "no this one. Not a good idea so program terminated");
        io.stop("Program aborted in read_evt @ L727");
    }
}

// Event 1 fills state.first, and events 2 onward are overwritten from it. An id below 1 leaves
// both the module and the copies untouched.
void keep_or_restore_first_event_flags(rt::Io& io, toolkit::AreaTalveros& at, EventState& state) {
    FirstEventCopies& first = state.first;
    if (at.id == 1) {
        for (const KeptFlag& k : kKeptBeforeReportRule)
            first.*(k.copy) = at.*(k.module);
        // Any nbsflg other than "n" forces a daily report. The forced 24 is what
        // first.deltat_report keeps, so every later event reports at 24 as well.
        if (at.nbsflg != "n" && at.deltat_report != 24) {
            for (int unit : {toolkit::kWarningsLog, rt::kConsole}) {
                io.put(unit, "Warning: deltat_report set to 24");
                io.put(unit, "Warning: because nbsflg = y");
            }
            at.deltat_report = 24;
        }
        first.deltat_report = at.deltat_report;
        for (const KeptFlag& k : kKeptAfterReportRule)
            first.*(k.copy) = at.*(k.module);
        return;
    }
    if (at.id < 2)
        return;
    for (const KeptFlag& k : kKeptBeforeReportRule)
        at.*(k.module) = first.*(k.copy);
    at.deltat_report = first.deltat_report;
    for (const KeptFlag& k : kKeptAfterReportRule) {
        // Later events keep their own ntrlflg, unless the first event's was "a".
        if (k.module != &Module::ntrlflg)
            at.*(k.module) = first.*(k.copy);
    }
    if (first.ntrlflg == "a")
        at.ntrlflg = "a";
}

// "a" in the first event file means "y" for every event.
void apply_always_on_flags(toolkit::AreaTalveros& at, EventState& state) {
    // On event 1 an "a" is remembered as a boolean; on every event, the first included, a
    // remembered "a" becomes "y". For example, if ensimflg is "a" in event 1 and event 3's file
    // says "n", event 3 runs with "y".
    if (at.id == 1) {
        state.ensimflg_always = at.ensimflg == "a";
        state.grdflg_always = at.grdflg == "a";
        state.smrflg_always = at.smrflg == "a";
        // This repeats what keep_or_restore_first_event_flags already copied into first.ntrlflg on
        // event 1; it has to run after that step.
        if (at.ntrlflg == "a")
            state.first.ntrlflg = "a";
    }
    if (state.ensimflg_always)
        at.ensimflg = "y";
    if (state.grdflg_always)
        at.grdflg = "y";
    if (state.smrflg_always)
        at.smrflg = "y";
    if (state.first.ntrlflg == "a")
        at.ntrlflg = "y";
}

void refuse_flag_conflicts(rt::Io& io, const toolkit::AreaTalveros& at,
                           const FirstEventCopies& first) {
    // modelflg is tested through the event-1 copy, while initflg is this event's own value.
    if (first.modelflg != "n" && at.initflg == "y") {
        io.put(rt::kConsole, "In the event file: initflg can not be `y`");
        io.put(rt::kConsole, "if the modelflg = not `n`");
        io.put(rt::kConsole, "i.e. if the modelflg = `i`, `r` or `l`");
        io.put(rt::kConsole);
        io.stop("Program aborted in rdevt @ 257");
    }
}

// The modelflg test comes first, so a model mode forces both ice flags to "n" for good. Otherwise
// either flag at "y" makes both "y": with iceflg "y" and icerivflg "n", icerivflg becomes "y".
void settle_ice_flags(toolkit::AreaTalveros& at) {
    if (at.modelflg != "n") {
        at.iceflg = "n";
        at.icerivflg = "n";
    }
    if (at.icerivflg == "y")
        at.iceflg = "y";
    if (at.iceflg == "y")
        at.icerivflg = "y";
}

void refuse_routing_with_model(rt::Io& io, const toolkit::AreaTalveros& at) {
    // Only event 1 is tested; later events get routeflg and modelflg back from event 1, so the
    // test would give the same answer.
    if (at.id != 1 || at.routeflg != "y" || at.modelflg == "n")
        return;
    io.put(rt::kConsole);
    io.put(rt::kConsole, " You can not have the routeflg = y AND");
    io.put(rt::kConsole, " the modelflg = r, i or l ");
    io.put(rt::kConsole);
    io.put(rt::kConsole, " Please pick one or the other as ", "\"n\"");
    io.put(rt::kConsole, "   and try again. Sorry.");
    io.put(rt::kConsole);
    io.stop(" Program aborted in rdevt @ 198");
}

void apply_precip_scale(toolkit::AreaTalveros& at, float& scale) {
    // On event 1 the factor is taken only when its whole part is not 1. For example, 2.3 and 0.8
    // are taken and saved, while 1.5 is not and saved becomes 0.0. Later events use the saved
    // factor only when it is positive.
    if (at.id == 1) {
        if (std::trunc(at.precipScaleFactor) != 1.0f) {
            at.saved_precip_scale = at.precipScaleFactor;
            scale = at.precipScaleFactor;
        } else {
            at.saved_precip_scale = 0.0f;
        }
    } else if (at.saved_precip_scale > 0.0f) {
        scale = at.saved_precip_scale;
    }
    // For example, a saved factor of -1 on event 1 makes scale -1, which this line then turns into
    // 1.0.
    if (scale < kSmallestScale)
        scale = 1.0f;
}

void apply_snow_scale(rt::Io& io, toolkit::AreaTalveros& at) {
    // Only event 1 sets the saved factor, clamping zero and negatives to 0.0.
    if (at.id == 1)
        at.saved_snow_scale = at.snowScaleFactor > 0.0f ? at.snowScaleFactor : 0.0f;
    // The pause waits for the user before the run goes on, for every event where both factors are
    // nonzero.
    if (at.eventSnowScaleFactor != 0.0f && at.saved_snow_scale != 0.0f) {
        io.put(rt::kConsole, "Warning");
        io.put(rt::kConsole, ":eventsnowscalefactor will be ignored");
        io.put(rt::kConsole, "To use this factor, :snowscalefactor must be 0.0");
        io.put(rt::kConsole, ":snowscalefactor will be used if you proceed");
        io.pause("hit enter to continue - @ 1192; Ctrl C to abort");
    }
    // A positive event-1 snowScaleFactor replaces every event's own eventSnowScaleFactor.
    if (at.saved_snow_scale > 0.0f) {
        at.eventSnowScaleFactor = at.saved_snow_scale;
        io.put(toolkit::kWarningsLog, "Info: snow precip scaled by ", at.eventSnowScaleFactor);
        io.put(toolkit::kWarningsLog, "Info: as set in evt #1 :snowscalefactor");
        io.put(toolkit::kWarningsLog, "Info: this will over write :eventsnowscalefacto");
    }
}

bool is_offset(float t) {
    return t < -kNoOffset || t > kNoOffset;
}

void apply_temperature_offset(rt::Io& io, toolkit::AreaTalveros& at, float tempScaleFactor) {
    // The offset comes from the record's tempScaleFactor, which hand_over_event does not copy into
    // `at`.
    if (at.id == 1) {
        if (is_offset(tempScaleFactor)) {
            at.saved_temp_offset = tempScaleFactor;
            io.put(toolkit::kWarningsLog, "Info: all temps modified by ", tempScaleFactor);
        } else {
            at.saved_temp_offset = 0.0f;
        }
    }
    // An event's own offset wins; without one the event-1 offset, or 0.0, is used. For example,
    // with 2.0 on event 1, an event giving 0.0 runs at 2.0 and one giving -1.5 keeps -1.5.
    if (is_offset(at.eventTempScaleFactor))
        io.put(toolkit::kWarningsLog, "Info: temps for event #", at.id, "changed by ",
               at.eventTempScaleFactor);
    else
        at.eventTempScaleFactor = at.saved_temp_offset;
}

// Resume files belong to the start of a run only.
void drop_resume_after_first_event(rt::Io& io, toolkit::AreaTalveros& at) {
    // Flags were lower-cased on the way in, so "N" already reads as "n" here.
    if (at.id < 2 || at.resumflg == "n")
        return;
    for (int unit : {rt::kConsole, toolkit::kWarningsLog}) {
        io.put(unit, "WARNING:");
        io.put(unit, "resumflg =", at.resumflg);
        io.put(unit, "Carrying on with the model values");
        io.put(unit, "resumflg set to `n` & resume files ignored ");
        io.put(unit);
    }
    at.resumflg = "n";
}

void echo_values_in_force(rt::Io& io, const toolkit::AreaTalveros& at, const EventState& state,
                          float conv, float scale, const rt::Fixed1<float, 16>& SMC5,
                          std::int32_t nhr, std::int32_t nhf) {
    // Called only when iopt > 0, after every rule step, so it shows the values the run will
    // actually use.
    const std::string hash_line = rt::fixed("#", 24);
    io.put(toolkit::kInfoLog, "flags and data as used in the model");
    io.put(toolkit::kInfoLog, "Some data/flags from evt 1 are used");
    io.put(toolkit::kInfoLog, hash_line);
    for (const InForceFlagEcho& e : kInForceFlagEcho) {
        const std::string& value = e.module != nullptr ? at.*(e.module) : state.first.*(e.copy);
        io.put(toolkit::kInfoLog, rt::fixed(":" + std::string(e.label), e.width), value);
    }
    io.put(toolkit::kInfoLog, hash_line);
    // All 16 entries of SMC5 hold the same value; only the first five are shown.
    io.put(toolkit::kInfoLog, ":intSoilMoisture   ", SMC5(1), SMC5(2), SMC5(3), SMC5(4), SMC5(5));
    io.put(toolkit::kInfoLog, ":rainConvFactor         ", conv);
    io.put(toolkit::kInfoLog, ":eventPrecipScaleFactor ", scale);
    io.put(toolkit::kInfoLog, ":precipScaleFactor      ", at.precipScaleFactor);
    io.put(toolkit::kInfoLog, ":eventSnowScaleFactor   ", at.eventSnowScaleFactor);
    io.put(toolkit::kInfoLog, ":snowScaleFactor      ", at.snowScaleFactor);
    io.put(toolkit::kInfoLog, ":eventTempScaleFactor   ", at.eventTempScaleFactor);
    // Read from the record, since this file puts no tempScaleFactor into `at`.
    io.put(toolkit::kInfoLog, ":tempScaleFactor     ", state.event.tempScaleFactor);
    io.put(toolkit::kInfoLog, hash_line);
    io.put(toolkit::kInfoLog, ":hoursRainData          ", nhr);
    io.put(toolkit::kInfoLog, ":hoursFlowData          ", nhf);
    io.put(toolkit::kInfoLog, ":deltat_report       ", at.deltat_report);
    io.put(toolkit::kInfoLog, hash_line);
}

// Hours of data as a whole number, fractions dropped. A value beyond the integer range cannot
// be counted in hours, so the run stops rather than go on with a meaningless count.
std::int32_t whole_hours(rt::Io& io, const toolkit::AreaTalveros& at, std::string_view keyword,
                         float hours) {
    // The range test is done in double. NaN fails both comparisons and stops the run, as does
    // 1e10; 36.7 gives 36.
    const double t = std::trunc(static_cast<double>(hours));
    if (!(t >= std::numeric_limits<std::int32_t>::min() &&
          t <= std::numeric_limits<std::int32_t>::max()))
        stop_in_event_file(
            io, at, fmt::format("{} {} is beyond the hours that can be counted", keyword, hours));
    // The test above keeps t within int32_t, so this conversion is defined.
    return static_cast<std::int32_t>(t);
}

} // namespace

void stop_in_event_file(rt::Io& io, const toolkit::AreaTalveros& at, std::string_view why) {
    // Trailing blanks of the event file's name are trimmed from the message.
    io.stop(fmt::format("Error in event file {}: {}", rt::trimmed(at.FLN(kEventFileSlot)), why));
}

void hand_over_event(rt::Io& io, toolkit::AreaTalveros& at, EventState& state, float& conv,
                     float& scale, rt::Fixed1<float, 16>& SMC5, std::int32_t& nhr,
                     std::int32_t& nhf) {
    const EventParam& ev = state.event;
    // The date is written in I4/I2/I2 fields, for example year 2005, month 7, day 3 gives "2005/
    // 7/ 3".
    if (at.iopt > 0) {
        std::string date;
        const rt::WriteArg items[] = {ev.year, "/", ev.month, "/", ev.day};
        rt::format_write(date, rt::Format("(I4,A1,I2,A1,I2)"), items);
        io.write(toolkit::kTraceLog, date);
        echo_record(io, ev);
    }

    at.year1 = ev.year;
    at.mo1 = ev.month;
    at.day1 = ev.day;
    at.hour1 = ev.hour;

    // Every soil-moisture entry receives the single value from the record.
    SMC5.fill(ev.intSoilMoisture);
    conv = ev.rainConvFactor;
    scale = ev.eventPrecipScaleFactor;
    // Either of these calls can stop the run when the hours are out of range or NaN.
    nhr = whole_hours(io, at, ":hoursRainData", ev.hoursRainData);
    nhf = whole_hours(io, at, ":hoursFlowData", ev.hoursFlowData);
    at.precipScaleFactor = ev.precipScaleFactor;
    at.eventSnowScaleFactor = ev.eventSnowScaleFactor;
    at.snowScaleFactor = ev.snowScaleFactor;
    at.eventTempScaleFactor = ev.eventTempScaleFactor;
    at.disaggregate = ev.disaggregate;
    at.deltat_report = ev.deltat_report;
    at.nch = ev.noeventstofollow;

    // Flags enter the module lower-cased, so every later test compares lower-case letters only.
    for (const SameFlag& f : kModuleFlags)
        at.*(f.module) = folded_flag(ev.*(f.event));

    if (at.iopt > 0)
        echo_file_names(io, ev);
    // The table must be filled first, because check_daily_differences reads slot 60 from it.
    fill_file_table(at, ev);
    check_daily_differences(io, at, state);
    if (at.id == 1)
        at.first_event_month = at.mo1;

    // On event 1 these forced "n" values are what gets kept; on later events the restore step puts
    // event 1's values back over them.
    if (at.numa != 0) {
        at.trcflg = "n";
        at.frcflg = "n";
    }
    if (at.numa <= 0)
        io.put(toolkit::kInfoLog, " Input files from event.evt");
    if (at.iopt == 2) {
        io.put(rt::kConsole, " In rdevt, passed location  504");
        io.put(rt::kConsole, " In rdevt, passed location  305");
    }
    // The event file is closed before the rule steps, any of which may stop the run.
    io.close(kEventUnit);

    // The order is required: apply_always_on_flags reads state.first.ntrlflg, which this step
    // fills on event 1, and the refusals after it test the restored flags.
    keep_or_restore_first_event_flags(io, at, state);
    apply_always_on_flags(at, state);
    if (at.iopt == 2)
        io.put(rt::kConsole, "flags assigned in read_evt");
    refuse_flag_conflicts(io, at, state.first);
    settle_ice_flags(at);
    refuse_routing_with_model(io, at);

    // This runs after settle_ice_flags and the refusals, and adjusts the scale passed back to the
    // caller.
    apply_precip_scale(at, scale);
    apply_snow_scale(io, at);
    apply_temperature_offset(io, at, ev.tempScaleFactor);
    if (at.iopt == 2)
        io.put(rt::kConsole, " In rdevt, passed location 870");
    drop_resume_after_first_event(io, at);

    if (at.iopt > 0)
        echo_values_in_force(io, at, state, conv, scale, SMC5, nhr, nhf);
}

} // namespace config
