#include "config/event_file.h"

#include <cstdint>

#include <fmt/format.h>

#include "config/event_rules.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/keyword_fields.h"
#include "toolkit/keyword_header.h"
#include "toolkit/parse_utilities.h"

namespace config {

namespace {

constexpr std::size_t kTraceEchoLength = 60;
constexpr std::size_t kListedNameLength = 30;
constexpr std::size_t kShownNameLength = 40;
constexpr std::string_view kLineKind = "a line of an event file";
constexpr std::string_view kListedNameKind = "a line naming a further event file";

std::string shown_name(std::string_view name) {
    return rt::fixed(name, kShownNameLength);
}

// Optimisation runs go on without this event's data; every other run stops.
void pause_or_stop_without_file(rt::Io& io, const toolkit::AreaTalveros& at) {
    if (at.ddsflg % 2 != 0) {
        io.put(rt::kConsole, "Continuing will not calculate the error function");
        io.pause(" program paused in rdevt");
        return;
    }
    io.stop(" program terminated in rdevt");
}

// Opens the event file of slot 99 on its unit; false when the run goes on without it.
bool open_event_file(rt::Io& io, const toolkit::AreaTalveros& at) {
    const std::string& name = at.FLN(kEventFileSlot);
    if (const int found = rt::file_status(name); found != 0) {
        io.put(rt::kConsole, "Attempting to open the file ", shown_name(name));
        io.put(rt::kConsole, "but it is not found (in this location)");
        io.put(rt::kConsole, "in read_evt @ 188  unit=", kEventUnit);
        io.put(rt::kConsole, "Possibel cause: Not in proper working directory");
        io.write_line(rt::kConsole, rt::open_failure_line(name, found));
        io.put(rt::kConsole);
        pause_or_stop_without_file(io, at);
        return false;
    }
    const int status = io.open(kEventUnit, name, rt::OpenMode::Old);
    if (status == 0 && at.iopt > 0)
        io.put(rt::kConsole, "Opened event file ", shown_name(name));
    if (at.iopt == 2)
        io.put(rt::kConsole, " In rdevt, passed location  30001");
    if (status == 0)
        return true;

    const std::string notice =
        " error opening unit 99, file name= " + rt::fixed(name, kListedNameLength);
    io.write_line(toolkit::kTraceLog, notice);
    if (at.numa < 1)
        io.write_line(toolkit::kInfoLog, notice);
    io.put(rt::kConsole, "iostat= ", status);
    io.write_line(rt::kConsole, rt::open_failure_line(name, status));
    io.put(rt::kConsole);
    pause_or_stop_without_file(io, at);
    return false;
}

[[noreturn]] void stop_on_missing_value(rt::Io& io, const toolkit::AreaTalveros& at,
                                        const std::string& line) {
    const toolkit::ParseErrorLines lines = toolkit::parse_error_lines(at.FLN(kEventFileSlot), line);
    io.write_line(toolkit::kWarningsLog, lines.file_line);
    io.write_line(toolkit::kWarningsLog, lines.echo_line);
    io.put(toolkit::kWarningsLog, "Error: Stopped in read_evt @ 577");
    io.write_line(rt::kConsole, lines.file_line);
    io.write_line(rt::kConsole, lines.echo_line);
    io.stop(" Stopped in read_evt @ 577");
}

[[noreturn]] void stop_on_short_list(rt::Io& io, std::int32_t entry, std::int32_t count) {
    io.put(rt::kConsole, "Error reading file no ", entry, " in rdevt");
    io.put(rt::kConsole, "possible cause: number of files listed ");
    io.put(rt::kConsole, "in the event file is shorter");
    io.put(rt::kConsole, "than the specified ", count);
    io.put(rt::kConsole);
    io.stop("Program abortedin rdevt @ 460");
}

// A further event's name from its line. A name in quotes, of either kind, is the text between
// them, as a value in quotes is, so anything after the closing quote is a note. Any other name is
// the line's first 30 characters, as event files have always been read, when it ends within them,
// so that a note written after column 30 stays out of it; the whole line when it runs on through
// column 30.
bool ends_within_listed_width(std::string_view line) {
    return line.size() <= kListedNameLength || rt::is_blank_char(line[kListedNameLength - 1]) ||
           rt::is_blank_char(line[kListedNameLength]);
}

std::string listed_name(rt::Io& io, std::string_view line) {
    const toolkit::QuotedValue quoted =
        toolkit::quoted_value(io, line, "the name of a further event file");
    if (!quoted.word.empty()) {
        std::string name(quoted.word.size(), ' ');
        if (!quoted.holds_nothing)
            io.text_or_stop(quoted.word, name);
        return std::string(rt::trimmed(name));
    }
    return std::string(ends_within_listed_width(line) ? line.substr(0, kListedNameLength) : line);
}

// How far into its line listed_name takes a further event's name: a name in quotes to its closing
// quote, any other to column 30 when it ends within them, else to the end of its text. What lies
// beyond is a note.
std::size_t listed_name_end(std::string_view record) {
    std::size_t end = rt::first_text(record);
    if (end < record.size() && rt::is_quote(record[end])) {
        toolkit::next_value_word(record, end);
        return end;
    }
    return ends_within_listed_width(record) ? kListedNameLength : rt::trim_len(record);
}

// A line of the list that names nothing (blank, or nothing but blanks in quotes) would leave its
// event without an event file.
[[noreturn]] void stop_on_unnamed_event(rt::Io& io, std::int32_t entry, std::int32_t count) {
    const std::size_t line = io.line_number(kEventUnit);
    const std::size_t first = line - static_cast<std::size_t>(entry - 2);
    io.stop(fmt::format("Error reading {}: the line names no further event file; "
                        ":noeventstofollow {} asks for the name of one on each of lines {} to {}",
                        io.place(kEventUnit), count, first,
                        first + static_cast<std::size_t>(count) - 1));
}

// The list of further event files after a ":noeventstofollow" line. Only the first event file
// lists events; later files have theirs skipped by the line loop.
void read_list_of_events(rt::Io& io, toolkit::AreaTalveros& at, const EventParam& event,
                         std::string& line) {
    // The line right after the count is not a name.
    io.list_or_stop(kEventUnit, line);
    io.write_line(toolkit::kTraceLog, std::string_view(line).substr(0, kTraceEchoLength));

    at.nch = event.noeventstofollow;
    io.put(rt::kConsole, "nch=", at.nch, event.noeventstofollow);
    // A count below 0 lists no events at all: the run would quietly do this event alone.
    if (at.nch < 0)
        stop_in_event_file(io, at, fmt::format(":noeventstofollow {} is below 0", at.nch));
    if (at.id > 1 && at.nch > 0)
        at.nch = 0;

    if (at.nch > 0) {
        // Every name takes a line of its own: a count beyond the lines left is a short list,
        // refused before anything is allocated for it (and before nch + 1 can overflow).
        const std::uint64_t lines = io.records_left(kEventUnit);
        if (static_cast<std::uint64_t>(at.nch) > lines)
            stop_on_short_list(io, static_cast<std::int32_t>(lines + 2), at.nch);
        at.ni = at.nch + 1;
        // A later count line of the same file may ask for more names than the first one did.
        if (!at.EVENT_FLN.allocated() || at.EVENT_FLN.extent(1) < static_cast<std::size_t>(at.ni)) {
            if (!at.EVENT_FLN.allocate(at.ni))
                io.stop_on_failed_allocation(
                    "Warning: error with allocation of event_fln in read_evt");
        }
        std::string name(kEventLineLength, ' ');
        for (std::int32_t j = 2; j <= at.ni; ++j) {
            if (io.read_record(kEventUnit, name) != rt::kReadOk)
                stop_on_short_list(io, j, at.nch);
            // A name may fill the whole line: one cut at the line's limit names a file that is not.
            const std::string_view record = io.record_read_last(kEventUnit);
            if (rt::holds_text_beyond(record, kEventLineLength) &&
                listed_name_end(record) > kEventLineLength)
                io.stop_on_long_line(kEventUnit, kEventLineLength, kListedNameKind);
            const std::string listed = listed_name(io, name);
            if (rt::is_blank(listed))
                stop_on_unnamed_event(io, j, at.nch);
            rt::assign_whole(at.EVENT_FLN(j), listed, at.EVENT_FLN.text_length());
            if (at.numa < 1)
                io.write_line(toolkit::kInfoLog, rt::fixed_whole(listed, kListedNameLength));
        }
    }
    if (at.iopt > 0)
        io.put(rt::kConsole, "Reached end of ", shown_name(at.FLN(kEventFileSlot)));
}

bool is_passed_over(std::string_view keyword) {
    return rt::eq_padded(keyword, ":filetype") || rt::eq_padded(keyword, ":fileversionno");
}

// How far into its record the reader reads a keyword line: a file name is taken whole, any other
// value word as far as its word buffer holds it (`taken`).
std::size_t keyword_line_read_end(std::string_view record, toolkit::ValueTaken taken,
                                  bool names_a_file) {
    if (!names_a_file)
        return toolkit::keyword_line_extent(record, taken);
    const std::size_t keyword_end = toolkit::keyword_line_extent(record, {});
    std::size_t end = keyword_end;
    return toolkit::next_value_word(record, end).empty() ? keyword_end : end;
}

// A line longer than the event file's lines may be must hold nothing beyond them that the reader
// takes of a keyword line: its keyword, the value word it reads, or the whole line when its text
// begins there (it would pass for a blank line). Other lines are passed over anyway.
void refuse_cut_line(rt::Io& io, const std::string& line, toolkit::ValueTaken taken,
                     bool names_a_file = false) {
    const std::string_view record = io.record_read_last(kEventUnit);
    if (!rt::holds_text_beyond(record, kEventLineLength) || record[rt::first_text(record)] != ':')
        return;
    if (rt::is_blank(line) || keyword_line_read_end(record, taken, names_a_file) > kEventLineLength)
        io.stop_on_long_line(kEventUnit, kEventLineLength, kLineKind);
}

// Reads the open event file to its end, handing every keyword line to the record's parser.
void read_event_lines(rt::Io& io, toolkit::AreaTalveros& at, EventParam& event) {
    std::string line(kEventLineLength, ' ');
    std::string keyword(kEventKeywordLength, ' ');
    std::string rest(kEventLineLength, ' ');
    // A record that cannot be read ends the file as its end does.
    while (io.read_record(kEventUnit, line) == rt::kReadOk) {
        io.write_line(toolkit::kTraceLog, std::string_view(line).substr(0, kTraceEchoLength));
        toolkit::normalize_line(line);
        if (line[0] != ':') {
            refuse_cut_line(io, line, {});
            continue;
        }
        const std::int32_t keyLen = toolkit::split_keyword_line(line, keyword, rest);
        const std::string_view key = std::string_view(keyword).substr(0, keyLen);
        const EventKeywordInfo info = event_keyword_info(keyword, keyLen);
        const bool passed_over = is_passed_over(key);
        // A keyword the reader does not know stops the run in the parser, on its own words.
        refuse_cut_line(io, line, {info.known && !passed_over ? 1 : 0, false}, info.slot != 0);
        if (passed_over)
            continue;

        const std::int32_t result = PARSEEVENTPARAM(io, event, keyword, keyLen, rest);
        if (result > 0 && info.slot != 0)
            event.file_name_line(info.slot) = io.line_number(kEventUnit);
        const bool lists_events = info.dispatch == EventDispatch::ListOfEvents;
        // Only the first event file's count of further events counts: without one, the events
        // it lists would never run.
        if (result < 0 && (!info.known || info.dispatch == EventDispatch::ValueRequired ||
                           (lists_events && at.id == 1)))
            stop_on_missing_value(io, at, line);
        if (lists_events)
            read_list_of_events(io, at, event, line);
    }
}

void preset_event(EventState& state) {
    EventParam& event = state.event;
    if (state.first_call) {
        for (std::string* f : {&event.iceflg, &event.icerivflg, &event.icelakeflg, &event.tb0flg,
                               &event.xmlflg, &event.nbsflg, &event.fewsflg, &event.netcdfoutflg})
            *f = "n";
    }
    event.fliflg = "n";
    event.lakeflg = "n";
}

void preset_file_names(EventParam& event) {
    for (int slot = 1; slot <= 60; ++slot) {
        event.INFLN(slot) = rt::fixed(kNoFileNamed, kEventFileNameLength);
        event.file_name_line(slot) = 0;
    }
    event.writestr = "n";
}

} // namespace

void READ_EVT(rt::Io& io, toolkit::AreaTalveros& at, EventState& state, std::string_view /*text14*/,
              float& conv, float& scale, rt::Fixed1<float, 16>& SMC5, std::int32_t& nhr,
              std::int32_t& nhf) {
    preset_event(state);
    if (at.iopt == 2) {
        io.put(rt::kConsole, " In rdevt, passed location  300");
        io.put(rt::kConsole, " opening file name ", at.FLN(kEventFileSlot));
    }
    INITEVENTPARAM(state.event);

    const bool opened = open_event_file(io, at);
    if (at.iopt == 2)
        io.put(rt::kConsole, " In rdevt, passed location  301");
    preset_file_names(state.event);
    if (opened)
        read_event_lines(io, at, state.event);

    hand_over_event(io, at, state, conv, scale, SMC5, nhr, nhf);
    state.first_call = false;
}

} // namespace config
