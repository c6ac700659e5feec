#include "config/event_record.h"

#include <algorithm>
#include <array>
#include <span>
#include <variant>

#include <fmt/format.h>

#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/keyword_fields.h"
#include "toolkit/left_out_value.h"
#include "toolkit/parse_utilities.h"

namespace config {

namespace {

// What a keyword's value is stored as.
enum class ValueKind {
    Real,
    Integer,
    Flag,
    FileName,     // a file slot, the value word as written
    FileNameLast, // a file slot, the last blank-separated part of an unquoted value word
    Dropped,      // the value must be there but is not kept
};

struct VocabularyEntry {
    std::string_view keyword;
    ValueKind kind = ValueKind::Dropped;
    float EventParam::*real = nullptr;
    std::int32_t EventParam::*integer = nullptr;
    std::string EventParam::*flag = nullptr;
    int slot = 0;
    // A second flag that receives the same character.
    std::string EventParam::*also = nullptr;
    EventDispatch dispatch = EventDispatch::ValueOptional;
};

constexpr EventDispatch kRequired = EventDispatch::ValueRequired;
constexpr EventDispatch kOptional = EventDispatch::ValueOptional;

constexpr VocabularyEntry real(std::string_view kw, float EventParam::*f,
                               EventDispatch d = kOptional) {
    VocabularyEntry e{kw, ValueKind::Real};
    e.real = f;
    e.dispatch = d;
    return e;
}

constexpr VocabularyEntry integer(std::string_view kw, std::int32_t EventParam::*f,
                                  EventDispatch d = kOptional) {
    VocabularyEntry e{kw, ValueKind::Integer};
    e.integer = f;
    e.dispatch = d;
    return e;
}

constexpr VocabularyEntry flag(std::string_view kw, std::string EventParam::*f,
                               EventDispatch d = kOptional,
                               std::string EventParam::*also = nullptr) {
    VocabularyEntry e{kw, ValueKind::Flag};
    e.flag = f;
    e.dispatch = d;
    e.also = also;
    return e;
}

constexpr VocabularyEntry file(std::string_view kw, int slot, EventDispatch d = kOptional,
                               ValueKind kind = ValueKind::FileName) {
    VocabularyEntry e{kw, kind};
    e.slot = slot;
    e.dispatch = d;
    return e;
}

constexpr VocabularyEntry dropped(std::string_view kw) {
    return VocabularyEntry{kw};
}

// The flag keywords are the flag names with a leading colon.
#define PLUVEX_FLAG(name, ...) flag(":" #name, &EventParam::name __VA_OPT__(, ) __VA_ARGS__)

// The whole vocabulary of an event file: keyword, where its value goes, and whether the reader
// may pass over a line that has no value.
constexpr std::array kVocabulary = {
    real(":intsoilmoisture", &EventParam::intSoilMoisture, kRequired),
    real(":rainconvfactor", &EventParam::rainConvFactor),
    real(":eventprecipscalefactor", &EventParam::eventPrecipScaleFactor),
    real(":precipscalefactor", &EventParam::precipScaleFactor),
    real(":eventsnowscalefactor", &EventParam::eventSnowScaleFactor),
    real(":eventtempscalefactor", &EventParam::eventTempScaleFactor),
    real(":snowscalefactor", &EventParam::snowScaleFactor),
    real(":hoursraindata", &EventParam::hoursRainData),
    real(":hoursflowdata", &EventParam::hoursFlowData),
    real(":tempscalefactor", &EventParam::tempScaleFactor),
    real(":disaggregate", &EventParam::disaggregate),
    // Passed over, a start without its value would date every frame of the event wrongly.
    integer(":year", &EventParam::year, kRequired),
    integer(":month", &EventParam::month, kRequired),
    integer(":day", &EventParam::day, kRequired),
    integer(":hour", &EventParam::hour, kRequired),
    integer(":deltat_report", &EventParam::deltat_report),
    integer(":noeventstofollow", &EventParam::noeventstofollow, EventDispatch::ListOfEvents),
    integer(":spinupevents", &EventParam::spinupevents),

    PLUVEX_FLAG(snwflg),
    PLUVEX_FLAG(sedflg),
    PLUVEX_FLAG(vapflg),
    PLUVEX_FLAG(smrflg),
    PLUVEX_FLAG(resinflg),
    PLUVEX_FLAG(tbcflg),
    PLUVEX_FLAG(resumflg),
    PLUVEX_FLAG(contflg),
    PLUVEX_FLAG(routeflg),
    PLUVEX_FLAG(crseflg),
    PLUVEX_FLAG(ensimflg),
    PLUVEX_FLAG(kenueflg, kRequired, &EventParam::ensimflg),
    PLUVEX_FLAG(picflg),
    PLUVEX_FLAG(wetflg),
    PLUVEX_FLAG(modelflg),
    PLUVEX_FLAG(shdflg),
    PLUVEX_FLAG(trcflg),
    PLUVEX_FLAG(hdrflg),
    PLUVEX_FLAG(frcflg),
    PLUVEX_FLAG(initflg),
    PLUVEX_FLAG(grdflg),
    PLUVEX_FLAG(ntrlflg),
    PLUVEX_FLAG(nudgeflg),
    PLUVEX_FLAG(resetflg),
    PLUVEX_FLAG(flowresetflg),
    PLUVEX_FLAG(lakeflg),
    PLUVEX_FLAG(iceflg),
    PLUVEX_FLAG(icerivflg),
    PLUVEX_FLAG(icelakeflg),
    PLUVEX_FLAG(divertflg),
    PLUVEX_FLAG(pafflg),
    PLUVEX_FLAG(fliflg),
    PLUVEX_FLAG(tb0flg),
    PLUVEX_FLAG(xmlflg),
    PLUVEX_FLAG(nbsflg),
    PLUVEX_FLAG(fewsflg),
    PLUVEX_FLAG(netcdfoutflg, kRequired),
    PLUVEX_FLAG(writestr),

    file(":basinfilename", 1, kOptional, ValueKind::FileNameLast),
    file(":parfilename", 2, kOptional, ValueKind::FileNameLast),
    file(":pointdatalocations", 3),
    file(":pointprecip", 5),
    file(":streamflowdatafile", 6),
    file(":reservoirreleasefile", 7),
    file(":reservoirinflowfile", 8),
    file(":radarfile", 9),
    file(":griddedrainfile", 10),
    file(":rawradarfile", 11),
    file(":clutterfile", 12),
    file(":griddedmodelfile", 12, kRequired),
    file(":snowcoverdepletioncurve", 13),
    file(":pointtemps", 14),
    file(":griddedtemperaturefile", 15),
    file(":griddednetradiation", 19),
    file(":pointnetradiation", 20),
    file(":griddedhumidity", 21),
    file(":griddedlongwave", 23),
    file(":griddedshortwave", 24),
    file(":griddedatmpressure", 25),
    file(":pointhumidity", 26),
    file(":pointlongwave", 28),
    file(":pointshortwave", 29),
    file(":pointatmpressure", 30),
    file(":griddedrunoff", 31),
    file(":griddedrecharge", 32),
    file(":griddedleakage", 33),
    file(":griddedsnowfile", 34),
    file(":snowcoursefile", 35),
    file(":griddedinitsnowweq", 36),
    file(":griddedinitsoilmoisture", 37),
    file(":griddedinitlzs", 38),
    file(":pointsoilmoisture", 39),
    file(":waterqualitydatafile", 40),
    file(":channelparfile", 41),
    file(":pointsnow", 44),
    file(":pointdrain", 45),
    file(":pointdsnow", 46),
    file(":griddedsnow", 47),
    file(":griddeddrain", 48),
    file(":griddeddsnow", 49),
    file(":initlakelevel", 50),
    file(":griddedevaporation", 51),
    file(":diversionflowfile", 52),
    file(":observedlakelevel", 53),
    file(":observedswe", 54),
    file(":flowinit", 55),
    file(":pointwindspd", 56),
    file(":pointwinddir", 57),
    file(":griddedwindspd", 58),
    file(":griddedwinddir", 59),
    file(":climatenormalsdiff", 60, kRequired),
    file(":griddeddailydifference", 62, kRequired),
    file(":pointhourlyprecip", 63, kRequired),
    file(":pointdailyprecip", 64, kRequired),
    file(":griddedhourlyprecip", 65, kRequired),
    file(":griddeddailyprecip", 68, kRequired),

    dropped(":griddedwind"),
    dropped(":pointwind"),
};

#undef PLUVEX_FLAG

static_assert(kVocabulary.size() == 116);

bool fills_a_slot(const VocabularyEntry& e) {
    return e.kind == ValueKind::FileName || e.kind == ValueKind::FileNameLast;
}

const VocabularyEntry* find_keyword(std::string_view keyword, std::int32_t keyLen) {
    const std::size_t n = std::min(keyword.size(), static_cast<std::size_t>(std::max(keyLen, 0)));
    const std::string_view key = keyword.substr(0, n);
    const auto it =
        std::find_if(kVocabulary.begin(), kVocabulary.end(),
                     [&](const VocabularyEntry& e) { return rt::eq_padded(key, e.keyword); });
    return it == kVocabulary.end() ? nullptr : &*it;
}

[[noreturn]] void stop_on_unknown_keyword(rt::Io& io, std::string_view keyword,
                                          std::int32_t keyLen) {
    const std::size_t n = std::min(keyword.size(), static_cast<std::size_t>(std::max(keyLen, 0)));
    io.put(rt::kConsole);
    io.put(rt::kConsole, keyword.substr(0, n));
    io.put(rt::kConsole, "This key word is not recognized");
    io.put(rt::kConsole, "Please update this program");
    io.put(rt::kConsole, "to the latest version");
    io.put(rt::kConsole);
    io.put(rt::kConsole, "If this exec is an older version & you would");
    io.put(rt::kConsole, "like to use it on a newer event file that has");
    io.put(rt::kConsole, "keywords that have been added since this exec");
    io.put(rt::kConsole, "was built, please edit the event files to");
    io.put(rt::kConsole, "delete these unrecognized lines");
    io.put(rt::kConsole, std::string(31, '!'));
    io.put(rt::kConsole);
    io.stop("Program aborted in EF_module @ 2763");
}

// The last blank-separated part of a file-name value. Slashes are folder separators on this
// platform and stay in the name; the file-separator control character still parts words as a
// blank does. Returns false for a blank value.
bool last_part_of_name(std::string_view value, std::string& part) {
    std::string words(value);
    std::replace(words.begin(), words.end(), '\x1c', ' ');
    std::string_view v = rt::trimmed(words);
    const std::size_t first = v.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    v.remove_prefix(first);
    const std::size_t last_blank = v.rfind(' ');
    rt::assign(part, last_blank == std::string_view::npos ? v : v.substr(last_blank + 1));
    return true;
}

// Reads a file-name value free-form into its slot, whole: the read goes into a text as long as the
// value, and the slot keeps its 60 characters unless the name is longer. A slash would end a
// free-form item written without quotes; in a file name it separates folders, so it is carried
// through the read under a stand-in character that occurs neither in the value nor in the slot. In
// quotes the read takes a slash as it stands, and one glued to the closing quote begins a note.
void read_file_name(rt::Io& io, std::string_view value, std::string& slot, bool quoted) {
    std::string name = rt::fixed_whole(slot, rt::trim_len(value));
    char stand_in = 1;
    while (stand_in < 32 && (value.find(stand_in) != std::string_view::npos ||
                             name.find(stand_in) != std::string::npos))
        ++stand_in;
    if (quoted || stand_in == 32 || value.find('/') == std::string_view::npos) {
        io.text_or_stop(value, name);
    } else {
        std::string item(value);
        std::replace(item.begin(), item.end(), '/', stand_in);
        const rt::ReadTarget target(&name);
        rt::ListReadError error;
        if (const int status = io.read_text(item, std::span(&target, 1), &error);
            status != rt::kReadOk) {
            // The stop shows the name as the line holds it.
            std::replace(error.text.begin(), error.text.end(), stand_in, '/');
            io.stop_on_text_read(value, status, error);
        }
        std::replace(name.begin(), name.end(), stand_in, '/');
    }
    rt::assign_whole(slot, name, kEventFileNameLength);
}

// The run's switches are letters (y, n, and a few others); a digit or a sign would read as
// neither "y" nor "n" and silently switch the flag off.
bool begins_with_letter(std::string_view flag) {
    const char c = flag.empty() ? ' ' : flag[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

[[noreturn]] void stop_on_flag_not_a_letter(rt::Io& io, std::string_view keyword,
                                            std::string_view word) {
    io.stop(fmt::format("Error reading {}: the value \"{}\" of {} does not begin with a letter; "
                        "a flag is a letter, such as y or n",
                        io.last_read_place(), rt::trimmed(word), keyword));
}

rt::ReadTarget number_target(EventParam& record, const VocabularyEntry& e) {
    if (e.kind == ValueKind::Real)
        return &(record.*(e.real));
    return &(record.*(e.integer));
}

// Reads a number value; one that a null value or a slash leaves out before the line's next value
// stops the run as one that cannot be read does: kept, it would be the previous event's value, or
// 0 in the first event.
// A decimal comma or a thousands separator would make the read take the first part alone.
void read_number(rt::Io& io, std::string_view keyword, std::string_view word,
                 rt::ReadTarget target) {
    io.refuse_ambiguous_comma_in_text(word, keyword);
    io.read_text_or_stop(word, std::span(&target, 1), rt::LeftOut::Refused);
}

// Stores the value word of the keyword's line in its field; 1, or -1 when a watershed or
// parameter file name holds nothing. A value in quotes is the whole text between them, a file name
// included: the last part of a name is taken only of a name written without quotes.
std::int32_t store_value(rt::Io& io, EventParam& record, const VocabularyEntry& e,
                         std::string_view word, bool quoted) {
    switch (e.kind) {
    case ValueKind::Dropped:
        return 1;
    case ValueKind::Real:
    case ValueKind::Integer:
        read_number(io, e.keyword, word, number_target(record, e));
        break;
    case ValueKind::Flag:
        io.text_or_stop(word, record.*(e.flag));
        if (!begins_with_letter(record.*(e.flag))) {
            // A value in quotes is shown as the text between them.
            std::string text(word.size(), ' ');
            io.text_or_stop(word, text);
            stop_on_flag_not_a_letter(io, e.keyword, quoted ? std::string_view(text) : word);
        }
        if (e.also != nullptr)
            record.*(e.also) = record.*(e.flag);
        break;
    case ValueKind::FileName:
        read_file_name(io, word, record.INFLN(e.slot), quoted);
        break;
    case ValueKind::FileNameLast: {
        if (quoted) {
            read_file_name(io, word, record.INFLN(e.slot), quoted);
            break;
        }
        std::string part(word.size(), ' ');
        if (!last_part_of_name(word, part))
            return -1;
        read_file_name(io, part, record.INFLN(e.slot), quoted);
        break;
    }
    }
    return 1;
}

} // namespace

EventKeywordInfo event_keyword_info(std::string_view keyword, std::int32_t keyLen) {
    const VocabularyEntry* e = find_keyword(keyword, keyLen);
    if (e == nullptr)
        return {};
    return {true, e->dispatch, fills_a_slot(*e) ? e->slot : 0};
}

std::string_view file_keyword(int slot) {
    for (const VocabularyEntry& e : kVocabulary)
        if (fills_a_slot(e) && e.slot == slot)
            return e.keyword;
    return {};
}

bool names_a_file(std::string_view name) {
    constexpr std::string_view kNothing(" \0", 2);
    return name.find_first_not_of(kNothing) != std::string_view::npos &&
           rt::trimmed(name) != kNoFileNamed;
}

void INITEVENTPARAM(EventParam& record) {
    record.year = 0;
    record.month = 0;
    record.day = 0;
    record.hour = 0;
    record.deltat_report = 1;
    record.spinupevents = 0;
}

std::int32_t PARSEEVENTPARAM(rt::Io& io, EventParam& record, std::string_view keyword,
                             std::int32_t keyLen, std::string_view line) {
    const VocabularyEntry* e = find_keyword(keyword, keyLen);
    if (e == nullptr)
        stop_on_unknown_keyword(io, keyword, keyLen);

    const bool number = e->kind == ValueKind::Real || e->kind == ValueKind::Integer;
    // A value that is dropped needs only to be there. In a file name a slash separates folders.
    const toolkit::QuotedValue quoted =
        e->kind == ValueKind::Dropped
            ? toolkit::QuotedValue{}
            : toolkit::quoted_keyword_value(io, e->keyword, line,
                                            fills_a_slot(*e) ? toolkit::SlashInValue::PartOfIt
                                                             : toolkit::SlashInValue::EndsIt);
    if (!quoted.word.empty()) {
        if (number)
            return toolkit::read_quoted_value(io, e->keyword, quoted, number_target(record, *e));
        // A flag must begin with a letter, which an empty one does not.
        if (quoted.holds_nothing && e->kind != ValueKind::Flag)
            return -1;
        return store_value(io, record, *e, quoted.word, true);
    }

    // A file name is taken whole, however much of the line it fills.
    std::string word(fills_a_slot(*e) ? std::max(kEventKeywordLength, rt::trim_len(line))
                                      : kEventKeywordLength,
                     ' ');
    std::string rest(kEventLineLength, ' ');
    if (toolkit::SPLITLINE(line, word, rest) == 0)
        return -1;

    // A slash ends a number or a flag; in a file name it separates folders.
    const toolkit::LeadingValue value = toolkit::leading_value(
        word, rest,
        number || e->kind == ValueKind::Flag ? toolkit::SlashInValue::EndsIt
                                             : toolkit::SlashInValue::PartOfIt);
    // A value left out with nothing after it (a spreadsheet's empty cells, ",,,") is no value,
    // for every keyword alike: the line reads as its keyword alone.
    if (value.left_out && value.further.empty())
        return -1;
    // Before a value, a number left out stops below as an unreadable one does; a dropped value
    // loses nothing by being left out.
    if (value.left_out && !number) {
        if (e->kind != ValueKind::Dropped)
            toolkit::stop_on_left_out_value(io, e->keyword, value);
        return -1;
    }
    return store_value(io, record, *e, word, false);
}

} // namespace config
