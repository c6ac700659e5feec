// The event record: the values of one event file, its reset and its keyword parser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/array.h"
#include "rt/text.h"

namespace rt {
class Io;
}

namespace config {

constexpr std::size_t kEventKeywordLength = 128;
constexpr std::size_t kEventLineLength = 4096;
constexpr std::size_t kEventFileNameLength = 60;
constexpr int kEventFileSlots = 100;

inline std::string unset_flag() {
    return rt::unassigned(1);
}

// One event file's values. Everything starts as NUL bytes, as a run's memory does: a flag that
// no file has given is neither "y" nor "n".
struct EventParam {
    float intSoilMoisture = 0.0f;
    float rainConvFactor = 0.0f;
    float eventPrecipScaleFactor = 0.0f;
    float precipScaleFactor = 0.0f;
    float eventSnowScaleFactor = 0.0f;
    float eventTempScaleFactor = 0.0f;
    float snowScaleFactor = 0.0f;
    float hoursRainData = 0.0f;
    float hoursFlowData = 0.0f;
    float tempScaleFactor = 0.0f;
    float disaggregate = 0.0f;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t deltat_report = 0;
    std::int32_t noeventstofollow = 0;
    std::int32_t spinupevents = 0;
    std::string snwflg = unset_flag(), sedflg = unset_flag(), vapflg = unset_flag(),
                smrflg = unset_flag(), resinflg = unset_flag(), tbcflg = unset_flag(),
                resumflg = unset_flag(), contflg = unset_flag(), routeflg = unset_flag(),
                crseflg = unset_flag(), ensimflg = unset_flag(), kenueflg = unset_flag(),
                picflg = unset_flag(), wetflg = unset_flag(), modelflg = unset_flag(),
                shdflg = unset_flag(), trcflg = unset_flag(), hdrflg = unset_flag(),
                frcflg = unset_flag(), initflg = unset_flag(), grdflg = unset_flag(),
                ntrlflg = unset_flag(), nudgeflg = unset_flag(), resetflg = unset_flag(),
                flowresetflg = unset_flag(), lakeflg = unset_flag(), iceflg = unset_flag(),
                icerivflg = unset_flag(), icelakeflg = unset_flag(), divertflg = unset_flag(),
                pafflg = unset_flag(), fliflg = unset_flag(), tb0flg = unset_flag(),
                xmlflg = unset_flag(), nbsflg = unset_flag(), fewsflg = unset_flag(),
                netcdfoutflg = unset_flag(), writestr = unset_flag();
    rt::Fixed1<std::string, kEventFileSlots> INFLN{rt::unassigned(kEventFileNameLength)};
};

// How the event file reader treats a keyword line of the vocabulary.
enum class EventDispatch {
    ValueOptional, // a line without a value is passed over
    ValueRequired, // a line without a value stops the run
    ListOfEvents,  // starts the list of further event files
};

// Whether a keyword belongs to the vocabulary, and how the event file reader treats its line.
struct EventKeywordInfo {
    bool known = false;
    EventDispatch dispatch = EventDispatch::ValueOptional;
};

// Looks the keyword (its first keyLen characters) up in the vocabulary.
EventKeywordInfo event_keyword_info(std::string_view keyword, std::int32_t keyLen);

// Resets the start date and hour, the reporting interval and the spin-up count.
void INITEVENTPARAM(EventParam& record);

// Stores the first word of `line` in the record field of `keyword` (lower case, 128 characters,
// its first keyLen characters compared). Returns 1 when a value was taken, -1 when the line has
// none; a keyword outside the vocabulary writes a notice and stops the run.
std::int32_t PARSEEVENTPARAM(rt::Io& io, EventParam& record, std::string_view keyword,
                             std::int32_t keyLen, std::string_view line);

} // namespace config
