/*
 * Implements the unit table that Io keeps, keyed by unit number. Each Unit either reads its whole
 * file into memory and hands out records by index, or collects written lines in a pending buffer
 * that goes to a POSIX descriptor in large blocks. Every read, rewind or close first passes
 * through end_writing, so a unit is never reading and writing at once. Any failed write, flush or
 * close reaches stop_on_write, which reports the file once and calls stop; stop closes every unit,
 * prints its text and throws Stop. Reads record last_read_unit_ and closed_read_place_, so later
 * messages can still name the file and line.
 */
#include "rt/io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <istream>
#include <new>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "rt/allocation.h"
#include "rt/format.h"
#include "rt/list_read.h"
#include "rt/text.h"

namespace rt {

namespace {

// Pending bytes of a unit are written once they reach 262144 bytes; smaller amounts wait for a
// flush, a read, a rewind or a close.
constexpr std::size_t kFlushThreshold = 1 << 18;
// Status used where no system error number is at hand: a unit that is not open, or an fopen that
// failed without setting errno.
constexpr int kStatusNotReadable = 5001;
constexpr std::string_view kWriteStopText = "Program aborted: a file could not be written";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

// A single ::write may take fewer bytes than asked, so the rest is written again from where it
// stopped. An interrupted call is retried. A call that returns 0 sets no errno, so EIO stands in
// for the reason.
int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 && errno != 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

std::string write_failure_line(std::string_view name, int error) {
    return fmt::format("Error writing {}: {}", name, std::strerror(error));
}

// The message is chosen by status, and the item text is quoted only when it is non-empty. For
// example, kReadEnd with source "par.csv" and item 3 gives "Error reading par.csv: end of data
// before item 3". Any other status, such as kStatusNotReadable, falls through to the last line,
// which shows the number.
std::string read_failure_line(int status, std::string_view source, int item,
                              std::string_view item_text) {
    if (status == kReadEnd)
        return fmt::format("Error reading {}: end of data before item {}", source, item);
    if (status == kReadBad && item_text.empty())
        return fmt::format("Error reading {}: item {} cannot be read", source, item);
    if (status == kReadBad)
        return fmt::format("Error reading {}: item {} \"{}\" cannot be read", source, item,
                           item_text);
    if (status == kReadLeftOut)
        return fmt::format("Error reading {}: item {} is left out by \"{}\"", source, item,
                           item_text);
    return fmt::format("Error reading {}: read status {}", source, status);
}

std::string ambiguous_comma_line(std::string_view place, std::string_view what,
                                 std::string_view word) {
    return fmt::format(
        "Error reading {}: the value \"{}\" of {} is written with a decimal comma or a "
        "thousands separator; numbers in this file take a decimal point and no "
        "thousands separator",
        place, word, what);
}

std::string long_line_text(std::string_view place, std::size_t length, std::size_t limit,
                           std::string_view what) {
    return fmt::format("Error reading {}: the line is {} characters long, more than the {} {} may "
                       "hold",
                       place, length, limit, what);
}

// For example, "basin\\x.r2c   " becomes "basin/x.r2c".
std::string file_system_path(std::string_view name) {
    std::string path(trimmed(name));
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// An empty name gives ENOENT without calling stat. A folder gives EISDIR, and anything that exists
// but is not a regular file (a device or a pipe) also gives ENOENT.
int file_status(std::string_view name) {
    struct stat st {};
    const std::string path = file_system_path(name);
    if (path.empty())
        return ENOENT;
    if (::stat(path.c_str(), &st) != 0)
        return errno != 0 ? errno : ENOENT;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    return S_ISREG(st.st_mode) ? 0 : ENOENT;
}

bool file_exists(std::string_view name) {
    return file_status(name) == 0;
}

// kStatusNotReadable gets its own reason, because strerror has none for it.
std::string open_failure_line(std::string_view name, int status) {
    const std::string reason =
        status == kStatusNotReadable ? "the file cannot be read" : std::strerror(status);
    return fmt::format("Error opening {}: {}", trimmed(name), reason);
}

// One connected file. Reading loads the whole file once and serves records from memory, which
// makes rewind and backspace free; writing collects lines in a buffer flushed in large blocks.
struct Io::Unit : RecordSource {
    std::string name;
    std::string path;

    // Cleared whenever writing starts or ends, so the next read loads the file again and sees what
    // was written.
    bool loaded = false;
    std::string content;
    // A file of N records has N+1 entries here, and the last entry lets record() find where the
    // final record ends.
    std::vector<std::size_t> starts; // start offset of each record, then the end of the content
    // Because it counts the records taken so far, it is also the 1-based line number of the record
    // read last.
    std::size_t pos = 0;             // index of the next record to read
    bool past_end = false;           // a read has met the end of the file

    int fd = -1; // the file while it is written
    // Written lines not yet sent to the file. start_writing may also put the kept records of the
    // old content in front of them.
    std::string pending;
    // When true, the next opening for writing appends to the file instead of truncating it.
    bool append_on_write = false;

    bool writing() const { return fd >= 0; }

    // Io ends the writing before any read, so the file read is the file written.
    int load() {
        if (loaded)
            return 0;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            return errno != 0 ? errno : kStatusNotReadable;
        content.clear();
        // One allocation of the file's size, rather than a copy at every doubling of a large file.
        struct stat st {};
        if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0)
            content.reserve(static_cast<std::size_t>(st.st_size));
        char block[1 << 16];
        std::size_t got;
        while ((got = std::fread(block, 1, sizeof block, f)) > 0)
            content.append(block, got);
        std::fclose(f);
        starts.clear();
        // A byte-order mark that an editor put before the first record is no part of it.
        std::size_t at = content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
        while (at < content.size()) {
            starts.push_back(at);
            const std::size_t nl = content.find('\n', at);
            at = nl == std::string::npos ? content.size() : nl + 1;
        }
        starts.push_back(content.size());
        loaded = true;
        return 0;
    }

    // Valid only after load has filled starts.
    std::size_t record_count() const { return starts.size() - 1; }

    // The file and, where a record was read, the line a failed read was at.
    std::string place(int status) const {
        if (status == kReadEnd || pos == 0)
            return name;
        return line_place(pos);
    }
    std::string line_place(std::size_t line) const {
        return fmt::format("{}, line {}", name, line);
    }

    // Drops one '\n' and then one '\r', so a CRLF line loses both.
    std::string_view record(std::size_t k) const {
        const std::size_t b = starts[k];
        const std::size_t e = std::min(starts[k + 1], content.size());
        std::string_view r = std::string_view(content).substr(b, e - b);
        if (!r.empty() && r.back() == '\n')
            r.remove_suffix(1);
        if (!r.empty() && r.back() == '\r')
            r.remove_suffix(1);
        return r;
    }

    // The view points into content, which stays valid until the file is loaded again or the unit
    // is destroyed. pos advances only when a record is actually returned.
    int next_record(std::string_view& rec) override {
        if (const int st = load(); st != 0)
            return st;
        if (pos >= record_count()) {
            past_end = true;
            return kReadEnd;
        }
        rec = record(pos++);
        return kReadOk;
    }

    // Opens the file for writing at the current position: records before it are kept, written
    // again with the first lines. Returns 0 or the system's error number.
    int start_writing() {
        if (writing())
            return 0;
        constexpr mode_t kCreateMode = 0666;
        if (append_on_write) {
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kCreateMode);
        } else {
            std::size_t keep = 0;
            if (loaded && pos > 0)
                keep = pos >= record_count() ? content.size() : starts[pos];
            pending.insert(0, content, 0, keep);
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kCreateMode);
        }
        // errno is taken right after open, before any later call can change it. It is used only
        // when the open failed.
        const int error = errno;
        loaded = false;
        append_on_write = true; // later writes after a rewind-free reopen continue
        if (!writing()) {
            pending.clear();
            return error != 0 ? error : EIO;
        }
        return 0;
    }

    // Sends the collected lines to the file; returns 0 or the system's error number.
    int flush() {
        if (!writing() || pending.empty())
            return 0;
        const int error = write_all(fd, pending);
        pending.clear();
        return error;
    }

    // Flushes and closes the file; returns 0 or the error number of the first step that failed.
    int finish_writing() {
        if (!writing())
            return 0;
        int error = flush();
        if (::close(fd) != 0 && error == 0)
            error = errno;
        fd = -1;
        loaded = false;
        pos = 0;
        past_end = false;
        return error;
    }

    // Closes the file after a failed write, dropping what was not written: nothing more of it
    // can be trusted to reach the file, and its failure is reported once.
    void abandon() {
        pending.clear();
        if (writing())
            ::close(fd);
        fd = -1;
    }

    // A unit closed by Io has finished writing already: this only covers the end of an Io
    // that a stop or an exception leaves behind, where no failure can be reported any more.
    ~Unit() override { static_cast<void>(finish_writing()); }
};

Io::Io(std::ostream& console, std::istream& keyboard) : console_(console), keyboard_(keyboard) {}

// Clearing the table runs each Unit destructor, which finishes writing and ignores any error.
Io::~Io() {
    units_.clear();
    console_.flush();
}

Io::Unit* Io::find(int unit) {
    auto it = units_.find(unit);
    return it == units_.end() ? nullptr : it->second.get();
}

const Io::Unit* Io::find(int unit) const {
    auto it = units_.find(unit);
    return it == units_.end() ? nullptr : it->second.get();
}

// The unit is first closed, and it stays closed on every failure, because it is stored only at the
// end. Old needs an existing file. Replace, or a file that is missing, is created or emptied with
// "wb". Unknown on an existing file only checks that the file can be opened for reading; its
// content is replaced later by the first write, since append_on_write starts false.
int Io::open(int unit, std::string_view name, OpenMode mode) {
    close(unit);
    auto u = std::make_unique<Unit>();
    u->name = std::string(trimmed(name));
    u->path = file_system_path(name);
    if (u->path.empty())
        return ENOENT;
    const int found = file_status(name);
    if (found == EISDIR)
        return EISDIR;
    const bool present = found == 0;
    if (mode == OpenMode::Old && !present)
        return found;
    if (mode == OpenMode::Replace || !present) {
        std::FILE* f = std::fopen(u->path.c_str(), "wb");
        if (f == nullptr)
            return errno != 0 ? errno : kStatusNotReadable;
        std::fclose(f);
    } else if (std::FILE* f = std::fopen(u->path.c_str(), "rb"); f != nullptr) {
        std::fclose(f);
    } else {
        return errno != 0 ? errno : kStatusNotReadable;
    }
    units_[unit] = std::move(u);
    return 0;
}

// end_writing may stop the run. The path is copied before erase frees the Unit. The read place is
// saved only when none is saved yet, so it names the file read last at the moment of its close.
// The std::filesystem::remove overload without an error_code throws filesystem_error when removal
// fails.
void Io::close(int unit, bool remove) {
    auto it = units_.find(unit);
    if (it == units_.end())
        return;
    end_writing(*it->second);
    const std::string path = it->second->path;
    if (unit == last_read_unit_ && closed_read_place_.empty())
        closed_read_place_ = it->second->place(kReadOk);
    units_.erase(it);
    if (remove)
        std::filesystem::remove(path);
}

bool Io::is_open(int unit) const {
    return find(unit) != nullptr;
}

std::string_view Io::unit_name(int unit) const {
    const Unit* u = find(unit);
    return u == nullptr ? std::string_view() : std::string_view(u->name);
}

// Clearing append_on_write makes the next write truncate the file, since pos 0 keeps no records.
void Io::rewind(int unit) {
    if (Unit* u = find(unit)) {
        end_writing(*u);
        u->pos = 0;
        u->past_end = false;
        u->append_on_write = false;
    }
}

// A unit being written is finished, loaded again and put after its last record, so the step back
// goes over that record. For example, with 3 records read and a fourth read that met the end, pos
// is 3 and past_end is true. A first backspace clears only the flag; a second sets pos to 2, so
// the third record is read again.
void Io::backspace(int unit) {
    if (Unit* u = find(unit)) {
        if (u->writing()) {
            end_writing(*u);
            u->load();
            u->pos = u->record_count();
        }
        // Stepping back over the end of the file leaves the file after its last record.
        if (u->past_end)
            u->past_end = false;
        else if (u->pos > 0)
            --u->pos;
    }
}

// Also true when the unit is not open or its file cannot be loaded.
bool Io::at_eof(int unit) {
    return with_records_left(unit) == nullptr;
}

// Ending the writing first makes a read see every line written before it.
Io::Unit* Io::readable(int unit) {
    Unit* u = find(unit);
    if (u != nullptr)
        end_writing(*u);
    return u;
}

Io::Unit* Io::with_records_left(int unit) {
    Unit* u = readable(unit);
    if (u == nullptr || u->load() != 0 || u->pos >= u->record_count())
        return nullptr;
    return u;
}

// Marks the unit as the one read last and clears any saved closed place, so messages name its
// current line.
Io::Unit* Io::reading(int unit) {
    Unit* u = readable(unit);
    if (u != nullptr) {
        last_read_unit_ = unit;
        closed_read_place_.clear();
    }
    return u;
}

std::string Io::place_of(int unit, int status) const {
    const Unit* u = find(unit);
    return u != nullptr ? u->place(status) : fmt::format("unit {}", unit);
}

std::string Io::place(int unit) const {
    return place_of(unit, kReadOk);
}

// Returns a view into the loaded content: record pos-1 is the one read last.
std::string_view Io::record_read_last(int unit) const {
    const Unit* u = find(unit);
    if (u == nullptr || !u->loaded || u->pos == 0)
        return {};
    return u->record(u->pos - 1);
}

std::size_t Io::line_number(int unit) const {
    const Unit* u = find(unit);
    return u == nullptr || !u->loaded ? 0 : u->pos;
}

std::string Io::line_place(int unit, std::size_t line) const {
    const Unit* u = find(unit);
    return u != nullptr ? u->line_place(line) : fmt::format("unit {}", unit);
}

std::string Io::failed_read_line(int unit, int status) const {
    if (status == kReadEnd || line_number(unit) == 0)
        return fmt::format("The read stopped at the end of {}", unit_name(unit));
    return fmt::format("The read stopped on {}: {}", place(unit),
                       shown_line(record_read_last(unit)));
}

std::string Io::last_read_place() const {
    return place(last_read_unit_);
}

std::string Io::reading_whereabouts() const {
    if (!closed_read_place_.empty())
        return "after reading " + closed_read_place_;
    const Unit* u = find(last_read_unit_);
    return u == nullptr ? std::string() : "while reading " + u->place(kReadOk);
}

AmbiguousComma Io::ambiguous_comma_read(int unit, std::size_t after, int status,
                                        const ListReadError& read) const {
    if (status != kReadOk)
        return ambiguous_comma_in_lines(unit, after);
    if (read.comma_record == 0)
        return {};
    return {after + read.comma_record, read.comma_word};
}

AmbiguousComma Io::ambiguous_comma_in_lines(int unit, std::size_t after) const {
    const Unit* u = find(unit);
    if (u == nullptr || !u->loaded)
        return {};
    for (std::size_t line = after + 1; line <= u->pos; ++line)
        if (std::string word = ambiguous_comma_word(u->record(line - 1)); !word.empty())
            return {line, std::move(word)};
    return {};
}

void Io::stop_on_ambiguous_comma(int unit, const AmbiguousComma& found, std::string_view what) {
    stop(ambiguous_comma_line(line_place(unit, found.line), what, found.word));
}

void Io::stop_on_long_line(int unit, std::size_t line, std::size_t length, std::size_t limit,
                           std::string_view what) {
    stop(long_line_text(line_place(unit, line), length, limit, what));
}

void Io::stop_on_long_line(int unit, std::size_t limit, std::string_view what) {
    stop_on_long_line(unit, line_number(unit), record_read_last(unit).size(), limit, what);
}

void Io::refuse_ambiguous_comma(int unit, std::size_t after, const ListReadError& read,
                                std::string_view what) {
    if (const AmbiguousComma found = ambiguous_comma_read(unit, after, kReadOk, read))
        stop_on_ambiguous_comma(unit, found, what);
}

void Io::refuse_ambiguous_comma_in_text(std::string_view text, std::string_view what) {
    if (const std::string word = ambiguous_comma_word(text); !word.empty())
        stop(ambiguous_comma_line(last_read_place(), what, word));
}

std::string Io::last_record_place() const {
    const Unit* u = find(last_read_unit_);
    if (u == nullptr || u->pos == 0)
        return {};
    return fmt::format(" (line {} of {})", u->pos, u->name);
}

// An unopened unit gives kStatusNotReadable. buffer is left unchanged unless a record was read.
int Io::read_record(int unit, std::string& buffer) {
    Unit* u = reading(unit);
    if (u == nullptr)
        return kStatusNotReadable;
    std::string_view rec;
    const int st = u->next_record(rec);
    if (st == kReadOk)
        assign(buffer, rec);
    return st;
}

// A record read names no item text and counts as item 1 in the stop message.
void Io::read_record_or_stop(int unit, std::string& buffer) {
    if (const int st = read_record(unit, buffer); st != kReadOk) {
        stop_on_read(st, place_of(unit, st), 1, "");
    }
}

RecordSource* Io::reader(int unit) {
    return reading(unit);
}

// Counts from the start of the next record to the end of the content, line ends included. For
// example, "a\nbc\n" with pos 1 gives 3.
std::uint64_t Io::chars_left(int unit) {
    const Unit* u = with_records_left(unit);
    return u == nullptr ? 0 : u->content.size() - u->starts[u->pos];
}

std::uint64_t Io::records_left(int unit) {
    const Unit* u = with_records_left(unit);
    return u == nullptr ? 0 : u->record_count() - u->pos;
}

std::uint64_t Io::values_left(int unit, std::uint64_t per_read) {
    const Unit* u = with_records_left(unit);
    return u == nullptr
               ? 0
               : values_held(std::string_view(u->content).substr(u->starts[u->pos]), per_read);
}

// The first use in a run of unit 7 writes "fort.7" anew, because insert reports the unit as new;
// every later use appends to it.
Io::Unit& Io::unit_for_writing(int unit) {
    Unit* u = find(unit);
    if (u == nullptr) {
        // A unit written without being opened writes its default file; a run's first use of
        // it starts the file anew, later uses continue it so that nothing of the run is lost.
        auto fresh = std::make_unique<Unit>();
        fresh->name = fmt::format("fort.{}", unit);
        fresh->path = fresh->name;
        fresh->append_on_write = !default_units_started_.insert(unit).second;
        u = fresh.get();
        units_[unit] = std::move(fresh);
    }
    return *u;
}

// Console text goes straight to the stream, with no unit and no threshold.
void Io::write(int unit, std::string_view lines) {
    if (unit == kConsole) {
        console_ << lines;
        return;
    }
    append(unit, lines, "");
}

void Io::write_line(int unit, std::string_view line) {
    if (unit == kConsole) {
        console_ << line << '\n';
        return;
    }
    append(unit, line, "\n");
}

// A failed start of writing stops the run before anything is buffered. Otherwise the text and its
// end are appended, and the block is written only when pending reaches kFlushThreshold.
void Io::append(int unit, std::string_view text, std::string_view end) {
    Unit& u = unit_for_writing(unit);
    if (!u.writing())
        if (const int error = u.start_writing(); error != 0) {
            const std::string name = u.name;
            stop(fmt::format("Error writing to unit {}: file {} cannot be written: {}", unit, name,
                             std::strerror(error)));
        }
    u.pending.append(text);
    u.pending.append(end);
    if (u.pending.size() >= kFlushThreshold)
        if (const int error = u.flush(); error != 0)
            stop_on_write(u, error);
}

int Io::read_list(int unit, std::span<const ReadTarget> targets, ListReadError* error,
                  LeftOut left_out) {
    Unit* u = reading(unit);
    if (u == nullptr)
        return kStatusNotReadable;
    return list_read(*u, targets, error, left_out);
}

// The caller's ListReadError is filled when one is given, so it can inspect what the read met.
// Otherwise a local one serves. The place passed to stop_on_read names only the file when the read
// met the end.
void Io::read_list_or_stop(int unit, std::span<const ReadTarget> targets, LeftOut left_out,
                           ListReadError* read) {
    Unit* u = reading(unit);
    if (u == nullptr)
        stop_on_read(kStatusNotReadable, fmt::format("unit {}", unit), 1, "");
    ListReadError own;
    ListReadError& err = read != nullptr ? *read : own;
    const int st = list_read(*u, targets, &err, left_out);
    if (st != kReadOk)
        stop_on_read(st, u->place(st), err.item, err.text);
}

int Io::read_text(std::string_view text, std::span<const ReadTarget> targets, ListReadError* error,
                  LeftOut left_out) {
    TextSource src(text);
    return list_read(src, targets, error, left_out);
}

void Io::read_text_or_stop(std::string_view text, std::span<const ReadTarget> targets,
                           LeftOut left_out) {
    ListReadError err;
    const int st = read_text(text, targets, &err, left_out);
    if (st != kReadOk)
        stop_on_text_read(text, st, err);
}

// The text is named together with the record it came from, which is the last record read on the
// unit read last.
void Io::stop_on_text_read(std::string_view text, int status, const ListReadError& error) {
    stop_on_read(status, fmt::format("the text \"{}\"{}", trimmed(text), last_record_place()),
                 error.item, error.text);
}

void Io::stop_on_read(int status, std::string_view source, int item, std::string_view item_text) {
    stop(read_failure_line(status, source, item, item_text));
}

void Io::write_list(int unit, std::span<const WriteArg> items) {
    std::string line;
    list_write(line, items);
    write(unit, line);
}

void Io::write_formatted(int unit, const Format& format, std::span<const WriteArg> items) {
    std::string lines;
    format_write(lines, format, items);
    write(unit, lines);
}

int Io::read_formatted(int unit, const Format& format, std::span<const ReadTarget> targets,
                       int* failed_item) {
    Unit* u = reading(unit);
    if (u == nullptr)
        return kStatusNotReadable;
    return format_read(*u, format, targets, failed_item);
}

// Every unit is flushed before the wait, so what the run wrote is in its files while the user
// waits. A failed getline at end of input returns just as Enter does.
void Io::pause(std::string_view prompt) {
    console_ << prompt << '\n';
    flush_all();
    std::string ignored;
    std::getline(keyboard_, ignored);
}

void Io::stop(std::string_view text) {
    stop(text, {});
}

void Io::stop(std::string_view text, std::string_view detail) {
    // The texts may point into a unit's lines, which closing the units frees. Copies that cannot
    // be had for want of memory end the run as any other failed allocation does.
    Stop raised{std::string(text), 1, std::string(detail)};
    // Every unit is closed, also after one fails: a failure here is one more line before the
    // stop text, never a second stop.
    for (auto& [number, u] : units_)
        if (const int error = u->finish_writing(); error != 0)
            console_ << write_failure_line(u->name, error) << '\n';
    units_.clear();
    console_ << raised.text << '\n';
    if (!raised.detail.empty())
        console_ << raised.detail << '\n';
    console_.flush();
    throw std::move(raised);
}

// When building the detail line throws bad_alloc, the detail stays empty, so stop prints only the
// text.
void Io::stop_on_failed_allocation(std::string_view text) {
    // Taken before anything else allocates; a line that cannot be made for want of memory is
    // left out rather than lose the stop.
    const AllocationRequest asked = last_allocation();
    std::string detail;
    try {
        detail = failed_allocation_line(asked, reading_whereabouts());
    } catch (const std::bad_alloc&) {
        detail.clear();
    }
    stop(text, detail);
}

// Every path that ends writing for a read, rewind or close goes through here, so a failed flush or
// close always stops the run.
void Io::end_writing(Unit& u) {
    if (const int error = u.finish_writing(); error != 0)
        stop_on_write(u, error);
}

// abandon runs before stop, so stop's finish_writing finds this unit not writing and does not
// report its failure a second time.
void Io::stop_on_write(Unit& u, int error) {
    console_ << write_failure_line(u.name, error) << '\n';
    u.abandon();
    stop(kWriteStopText);
}

// Files stay open: only the buffers are written. The first failure stops the run, and stop then
// closes the remaining units.
void Io::flush_all() {
    for (auto& [number, u] : units_)
        if (const int error = u->flush(); error != 0)
            stop_on_write(*u, error);
    console_.flush();
}

// Units are finished in ascending unit number. A failure stops the run, and stop then closes the
// units not yet finished.
void Io::close_all() {
    for (auto& [number, u] : units_)
        end_writing(*u);
    units_.clear();
    console_.flush();
}

} // namespace rt
