// The program's text files and console: a table of units opened by name, buffered writes,
// record reads with rewind and backspace, console lines, pauses and stops.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rt/format.h"
#include "rt/list_read.h"
#include "rt/records.h"

namespace rt {

// Raised by Io::stop once every unit is flushed and closed and the stop text is printed;
// caught in main, which returns `status`.
struct Stop {
    std::string text;
    int status = 1;
    // The line printed after the text, saying what the text leaves out ("" for none).
    std::string detail;
};

// The console as a write target of the write functions below.
constexpr int kConsole = -1;

// How a unit is opened.
enum class OpenMode {
    Old,     // the file must exist
    Unknown, // created when missing; the first write replaces what it held
    Replace, // created, or emptied when it exists
};

// Turns a name as the system writes it into the path given to the file system:
// trailing blanks dropped, every backslash made a slash.
std::string file_system_path(std::string_view name);

// True when the name is an existing regular file.
bool file_exists(std::string_view name);
// 0 when the name is an existing regular file, else the system's error number for it (EISDIR
// for a folder): what a "not found" message can give as its reason.
int file_status(std::string_view name);

// The line that gives the system's reason why `name` could not be opened, from an open's status
// or file_status: "Error opening debug\pluvex_info.txt: Permission denied".
std::string open_failure_line(std::string_view name, int status);

// Writes every byte to the descriptor, going on after a partial or interrupted write. Returns 0
// or the system's error number (a file-size limit gives EFBIG once the signal it raises is
// ignored).
int write_all(int fd, std::string_view bytes);

// The console line of a failed write, flush or close: the file's name as the program knows it
// and the system's reason for the error number.
std::string write_failure_line(std::string_view name, int error);

// The line that says why a free-form or formatted read from `source` failed, from its status
// and the item it failed at: "Error reading par.csv line 7: item 3 "abc" cannot be read". It is
// the stop text of a failed read without a status.
std::string read_failure_line(int status, std::string_view source, int item,
                              std::string_view item_text);

// The stop text of a number written with a decimal comma or a thousands separator (see
// ambiguous_comma_word) in a file whose numbers take a decimal point: "Error reading
// event/event.evt, line 12: the value "1,5" of :rainconvfactor is written with a decimal comma or
// a thousands separator; numbers in this file take a decimal point and no thousands separator".
std::string ambiguous_comma_line(std::string_view place, std::string_view what,
                                 std::string_view word);

// The stop text of a line longer than its reader holds, whose text beyond holds something the read
// would take: "Error reading raing\x.tb0, line 41: the line is 32770 characters long, more than
// the 32768 a line of a station table may hold" (`what` is "a line of a station table").
std::string long_line_text(std::string_view place, std::size_t length, std::size_t limit,
                           std::string_view what);

// Where a number written with a decimal comma or a thousands separator stands: its line (0:
// nowhere) and its word.
struct AmbiguousComma {
    std::size_t line = 0;
    std::string word;
    explicit operator bool() const { return line > 0; }
};

class Io {
  public:
    Io(std::ostream& console, std::istream& keyboard);
    ~Io();
    Io(const Io&) = delete;
    Io& operator=(const Io&) = delete;

    // ---- units ----
    // Opens `name` on `unit` (closing what the unit held). Returns 0, or a positive status
    // (the system error number) when the file cannot be opened.
    int open(int unit, std::string_view name, OpenMode mode);
    // Flushes and closes; `remove` deletes the file afterwards. Closing a closed unit does nothing.
    // Every write, flush and close is checked: one that fails stops the run (see stop_on_write).
    void close(int unit, bool remove = false);
    bool is_open(int unit) const;
    // The name the unit was opened with ("fort.N" for a default unit), or "" when not open.
    std::string_view unit_name(int unit) const;
    void rewind(int unit);
    // Steps back over the record read last.
    void backspace(int unit);
    // True when no record is left to read.
    bool at_eof(int unit);
    // Reads the next record into the fixed-length `buffer` (cut or blank-padded to its length).
    // Returns kReadOk, kReadEnd at end of file, or a positive status when the unit cannot be read.
    int read_record(int unit, std::string& buffer);
    // The same without a status: a record that cannot be read ends the run as a failed
    // free-form read without a status does.
    void read_record_or_stop(int unit, std::string& buffer);
    // The unit's file and the line read last ("basin\\x.r2c, line 12"), for a message about it.
    std::string place(int unit) const;
    // The text of the record read last on the unit ("" before the first).
    std::string_view record_read_last(int unit) const;
    // The number of the record read last on the unit (0 before the first).
    std::size_t line_number(int unit) const;
    // The unit's file and line `line` of it ("basin\x.r2c, line 12"), for a message about it.
    std::string line_place(int unit, std::size_t line) const;
    // The line a failed read of the unit stopped on, as a stop shows it: "The read stopped on
    // radcl\x.pdl, line 8: :yOrigin /" (its first 200 characters), or "The read stopped at the
    // end of radcl\x.pdl" for a read that met the end of the file.
    std::string failed_read_line(int unit, int status) const;
    // The file and the line that the unit read last gave ("event/event.evt, line 12"): where a
    // text read in memory came from.
    std::string last_read_place() const;
    // Where the run stands in its input, for a fault that no stop names (an allocation that
    // failed): "while reading basin\\x.r2c, line 12" while the file read last is open, "after
    // reading basin\\x.r2c, line 12" once it is closed, "" before anything is read.
    std::string reading_whereabouts() const;
    // The first number that another notation writes with a comma (see ambiguous_comma_word) in
    // what a free-form read of the unit took from the lines after line `after`: what the read met,
    // when it succeeded (see ListReadError); the lines it used, whole, when it failed.
    AmbiguousComma ambiguous_comma_read(int unit, std::size_t after, int status,
                                        const ListReadError& read) const;
    // The same in the lines after line `after` up to the line read last, whole.
    AmbiguousComma ambiguous_comma_in_lines(int unit, std::size_t after) const;
    // Stops the run naming the line of a number written with a decimal comma or a thousands
    // separator, `what` the number is and the number as written.
    [[noreturn]] void stop_on_ambiguous_comma(int unit, const AmbiguousComma& found,
                                              std::string_view what);
    // Stops the run on line `line` of the unit, `length` characters long, of which a reader that
    // holds `limit` would take more than it holds (see long_line_text).
    [[noreturn]] void stop_on_long_line(int unit, std::size_t line, std::size_t length,
                                        std::size_t limit, std::string_view what);
    // The same for the line read last on the unit.
    [[noreturn]] void stop_on_long_line(int unit, std::size_t limit, std::string_view what);
    // Stops the run so when a read that succeeded met one (see ambiguous_comma_read).
    void refuse_ambiguous_comma(int unit, std::size_t after, const ListReadError& read,
                                std::string_view what);
    // The same for a text taken from the line read last (a keyword's value).
    void refuse_ambiguous_comma_in_text(std::string_view text, std::string_view what);
    // The unit as a record source for formatted and free-form reads (nullptr when not readable).
    RecordSource* reader(int unit);
    // Characters and records left to read on the unit, from its next record to the end of the
    // file (0 when the unit cannot be read): what a count that the file announces is held to,
    // before anything is allocated for it.
    std::uint64_t chars_left(int unit);
    std::uint64_t records_left(int unit);
    // The most values free-form reads can take from the rest of the file, for reads of up to
    // `per_read` values each (see values_held).
    std::uint64_t values_left(int unit, std::uint64_t per_read);

    // Appends text made of whole lines (each ended by '\n') to a unit or to the console.
    // A unit never opened writes the default file "fort.N".
    void write(int unit, std::string_view lines);
    // Writes one line (the line end is added).
    void write_line(int unit, std::string_view line);

    // ---- free-form and formatted reads and writes ----
    // Free-form read of the targets from a unit; a status is returned, and `error` (when given)
    // says which item failed. `left_out` says what a number left out by a null value or a
    // slash does (see LeftOut).
    int read_list(int unit, std::span<const ReadTarget> targets, ListReadError* error = nullptr,
                  LeftOut left_out = LeftOut::Kept);
    // The same without a status: a failed read ends the run with a message naming the file.
    // `read` (when given) receives what the read left of its last record.
    void read_list_or_stop(int unit, std::span<const ReadTarget> targets,
                           LeftOut left_out = LeftOut::Kept, ListReadError* read = nullptr);
    // Free-form read from a text held in memory (a single record).
    int read_text(std::string_view text, std::span<const ReadTarget> targets,
                  ListReadError* error = nullptr, LeftOut left_out = LeftOut::Kept);
    void read_text_or_stop(std::string_view text, std::span<const ReadTarget> targets,
                           LeftOut left_out = LeftOut::Kept);
    // Ends the run after a failed read of a text held in memory, naming the text, the line it
    // came from, and the item.
    [[noreturn]] void stop_on_text_read(std::string_view text, int status,
                                        const ListReadError& error);

    template <class... T> int list(int unit, T&... t) { return read_list(unit, targets(t...)); }
    template <class... T> void list_or_stop(int unit, T&... t) {
        read_list_or_stop(unit, targets(t...));
    }
    template <class... T> int text(std::string_view s, T&... t) {
        return read_text(s, targets(t...));
    }
    template <class... T> void text_or_stop(std::string_view s, T&... t) {
        read_text_or_stop(s, targets(t...));
    }

    // Free-form write of one line (a leading blank, then the items).
    void write_list(int unit, std::span<const WriteArg> items);
    template <class... A> void put(int unit, const A&... a) {
        const WriteArg items[] = {WriteArg(a)...};
        write_list(unit, std::span<const WriteArg>(items, sizeof...(A)));
    }
    void put(int unit) { write_list(unit, {}); }

    // Formatted write with a format text such as "(A20,F12.3)"; may produce several lines.
    void write_formatted(int unit, const Format& format, std::span<const WriteArg> items);
    template <class... A> void putf(int unit, const Format& format, const A&... a) {
        const std::array<WriteArg, sizeof...(A)> items = {WriteArg(a)...};
        write_formatted(unit, format, items);
    }
    template <class... A> void putf(int unit, std::string_view format, const A&... a) {
        putf(unit, Format(format), a...);
    }
    // Formatted read from a unit; returns a read status (the item number on failure when asked).
    int read_formatted(int unit, const Format& format, std::span<const ReadTarget> targets,
                       int* failed_item = nullptr);
    template <class... T> int getf(int unit, std::string_view format, T&... t) {
        return read_formatted(unit, Format(format), targets(t...));
    }
    // The same without a status: a failed read ends the run with a message naming the file.
    template <class... T> void getf_or_stop(int unit, std::string_view format, T&... t) {
        int item = 0;
        const int st = read_formatted(unit, Format(format), targets(t...), &item);
        if (st != kReadOk)
            stop_on_read(st, place_of(unit, st), item, "");
    }

    // ---- console ----
    // Prints the prompt, waits for Enter; end of input counts as Enter.
    void pause(std::string_view prompt);
    // Flushes and closes every unit, prints the text and raises Stop. A unit that cannot be
    // written whole adds its failure line before the text; every other unit is still closed.
    [[noreturn]] void stop(std::string_view text);
    // The same, with `detail` printed on a line of its own right after the text (nothing when
    // it is "").
    [[noreturn]] void stop(std::string_view text, std::string_view detail);
    // Stops the run after a failed allocation with its own stop text, followed by the line that
    // says what the allocation asked for and where the run stood in its input (see
    // failed_allocation_line).
    [[noreturn]] void stop_on_failed_allocation(std::string_view text);
    // Flushes every unit and the console.
    void flush_all();
    // Flushes and closes every unit. The run's last step before a normal ending: a file that
    // cannot be written whole stops it instead.
    void close_all();

  private:
    struct Unit;
    template <class... T> static std::array<ReadTarget, sizeof...(T)> targets(T&... t) {
        return {ReadTarget(&t)...};
    }
    Unit* find(int unit);
    const Unit* find(int unit) const;
    Unit& unit_for_writing(int unit);
    // Finishes a unit's writing before it is read, rewound or closed.
    void end_writing(Unit& u);
    // A failed write, flush or close: the console line naming the file and the system's reason,
    // then a stop that closes every other unit. The failed file is closed without more writes.
    [[noreturn]] void stop_on_write(Unit& u, int error);
    Unit* readable(int unit);
    // The unit when it can be read and has a record left to read, else nullptr.
    Unit* with_records_left(int unit);
    void append(int unit, std::string_view text, std::string_view end);
    [[noreturn]] void stop_on_read(int status, std::string_view source, int item,
                                   std::string_view item_text);
    Unit* reading(int unit);
    std::string place_of(int unit, int status) const;
    std::string last_record_place() const;

    std::ostream& console_;
    std::istream& keyboard_;
    std::map<int, std::unique_ptr<Unit>> units_;
    std::set<int> default_units_started_;
    // The unit read last: a text read in memory comes from its last record, which messages name.
    int last_read_unit_ = kConsole;
    // The place of the unit read last once it is closed ("" while it is open): a fault after it
    // still names the file and line the run came from.
    std::string closed_read_place_;
};

} // namespace rt
