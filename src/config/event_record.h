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

// One event file's values. The flags start as NUL bytes, as a run's memory does: a flag that no
// file has given is neither "y" nor "n". File names are blank-padded texts from the start, so a
// slot that no file has named is blank wherever it is shown, and never a NUL byte.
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
    // A name longer than the slot's 60 characters widens its slot: names are used whole.
    rt::Fixed1<std::string, kEventFileSlots> INFLN{std::string(kEventFileNameLength, ' ')};
    // The line of its event file that gave each slot's name, 0 when none did: what a message
    // about the name points the user to.
    rt::Fixed1<std::size_t, kEventFileSlots> file_name_line{0};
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
    int slot = 0; // the file slot the keyword names, 0 for any other keyword
};

// Looks the keyword (its first keyLen characters) up in the vocabulary.
EventKeywordInfo event_keyword_info(std::string_view keyword, std::int32_t keyLen);

// The keyword that names the file of a slot (the first one, for a slot that two keywords fill);
// empty for a slot that no keyword fills.
std::string_view file_keyword(int slot);

// What slots 1 to 60 hold when the event file being read names no file for them.
constexpr std::string_view kNoFileNamed = "dummy";

// True when a file-table name names a file: neither blank (nor NUL) nor the stand-in of a slot
// that the event file left out.
bool names_a_file(std::string_view name);

// Resets the start date and hour, the reporting interval and the spin-up count.
void INITEVENTPARAM(EventParam& record);

// Stores the first word of `line` in the record field of `keyword` (lower case, 128 characters,
// its first keyLen characters compared). Returns 1 when a value was taken, -1 when the line has
// none; a keyword outside the vocabulary writes a notice and stops the run, and so does a flag
// whose value does not begin with a letter.
std::int32_t PARSEEVENTPARAM(rt::Io& io, EventParam& record, std::string_view keyword,
                             std::int32_t keyLen, std::string_view line);

} // namespace config
