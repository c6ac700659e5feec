#include "toolkit/frame_line.h"

#include <algorithm>

#include "rt/text.h"
#include "toolkit/keyword_fields.h"
#include "toolkit/log_units.h"
#include "toolkit/parse_utilities.h"

namespace toolkit {

namespace {

constexpr std::size_t kStampWorkLength = 32768;

// The part of a time stamp that failed, for the failure report.
struct DatePart {
    std::string_view stop_text;
};
constexpr DatePart kYear{"Program aborted in EF_module @ 1412"};
constexpr DatePart kMonth{"Program aborted in EF_module @ 1434"};
constexpr DatePart kDay{"Program aborted in EF_module @ 1451"};
constexpr DatePart kHour{"Program aborted in EF_module @ 1472"};

// The remaining text of a stamp: always without leading and trailing blanks.
std::string_view strip(std::string_view t) {
    const std::size_t b = t.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    return t.substr(b, rt::trim_len(t) - b);
}

// What follows the 0-based position p, left-adjusted.
std::string_view cut_after(std::string_view t, std::size_t p) {
    return strip(t.substr(p + 1));
}

// A part's text as it is read: cut to the work word's length.
std::string_view part_text(std::string_view t) {
    return t.substr(0, std::min(t.size(), kValueWordLength));
}

[[noreturn]] void report_invalid_stamp(rt::Io& io, const TimeStamp& stamp, const DatePart& part) {
    for (const int unit : {kWarningsLog, rt::kConsole}) {
        io.put(unit, "Invalid time stamp in an r2c file");
        io.put(unit, "Last valid:", stamp.year, stamp.month, stamp.day);
    }
    io.put(kWarningsLog, part.stop_text);
    io.stop(part.stop_text);
}

// Reads one date or hour part with a status; a failure is fatal with the part's report.
void read_date_part(rt::Io& io, TimeStamp& stamp, std::int32_t& field, std::string_view text,
                    const DatePart& part) {
    if (io.text(part_text(text), field) != rt::kReadOk)
        report_invalid_stamp(io, stamp, part);
}

} // namespace

std::int32_t PARSETIMESTAMP(rt::Io& io, TimeStamp& stamp, std::string_view text) {
    std::string work(text.substr(0, std::min(text.size(), kStampWorkLength)));
    DETAB(work);
    std::string_view t = strip(work);

    std::size_t p = t.find('/');
    if (p != std::string_view::npos) {
        read_date_part(io, stamp, stamp.year, t.substr(0, p), kYear);
        t = cut_after(t, p);
        p = t.find('/');
        if (p == std::string_view::npos)
            return 0;
        read_date_part(io, stamp, stamp.month, t.substr(0, p), kMonth);
        t = cut_after(t, p);
        p = t.find(' ');
        if (p == std::string_view::npos)
            return 0;
        read_date_part(io, stamp, stamp.day, t.substr(0, p), kDay);
        t = cut_after(t, p);
    }

    p = t.find(':');
    if (p == std::string_view::npos)
        return 0;
    read_date_part(io, stamp, stamp.hour, t.substr(0, p), kHour);
    t = cut_after(t, p);
    if (t.empty())
        return 1;

    std::string_view minute = t;
    p = t.find(':');
    if (p != std::string_view::npos) {
        minute = t.substr(0, p);
        t = cut_after(t, p);
    } else {
        t = {};
    }
    io.text_or_stop(part_text(minute), stamp.minute);

    if (!t.empty()) {
        p = t.find('.');
        if (p != std::string_view::npos) {
            io.text_or_stop(part_text(t.substr(p + 1)), stamp.millisecond);
            t = strip(t.substr(0, p));
        }
        io.text_or_stop(part_text(t), stamp.second);
    }
    return 1;
}

std::int32_t PARSEFRAMELINE(rt::Io& io, FrameRecord& frame, std::string_view keyword,
                            std::int32_t keyLen, std::string& line) {
    if (!keyword_is(keyword, keyLen, ":frame"))
        return 0;
    std::string word(kValueWordLength, ' ');
    for (std::int32_t* number : {&frame.frameNumber, &frame.stepNumber}) {
        if (SPLITLINE(line, word, line) == 0)
            return -1;
        io.text_or_stop(word, *number);
    }
    // A stamp written in double quotes comes back as one word, blanks included.
    std::string unused_rest;
    if (SPLITLINE(line, word, unused_rest) == 0)
        return -1;
    return PARSETIMESTAMP(io, frame.tStamp, word) == 1 ? 1 : -1;
}

} // namespace toolkit
