#include "rt/io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <sys/stat.h>

#include <fmt/format.h>

#include "rt/format.h"
#include "rt/list_read.h"
#include "rt/text.h"

namespace rt {

namespace {

constexpr std::size_t kFlushThreshold = 1 << 18;
constexpr int kStatusNotReadable = 5001;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

std::string file_system_path(std::string_view name) {
    std::string path(trimmed(name));
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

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

    bool loaded = false;
    std::string content;
    std::vector<std::size_t> starts; // start offset of each record, then the end of the content
    std::size_t pos = 0;             // index of the next record to read
    bool past_end = false;           // a read has met the end of the file

    std::FILE* out = nullptr;
    std::string pending;
    bool append_on_write = false;

    int load() {
        if (out != nullptr)
            finish_writing();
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

    std::size_t record_count() const { return starts.size() - 1; }

    // The file and, where a record was read, the line a failed read was at.
    std::string place(int status) const {
        if (status == kReadEnd || pos == 0)
            return name;
        return fmt::format("{}, line {}", name, pos);
    }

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
    std::string_view source_name() const override { return name; }

    // Opens the file for writing at the current position: records before it are kept.
    int start_writing() {
        if (out != nullptr)
            return 0;
        if (append_on_write) {
            out = std::fopen(path.c_str(), "ab");
        } else {
            std::size_t keep = 0;
            if (loaded && pos > 0)
                keep = pos >= record_count() ? content.size() : starts[pos];
            std::string kept = content.substr(0, keep);
            out = std::fopen(path.c_str(), "wb");
            if (out != nullptr && !kept.empty())
                std::fwrite(kept.data(), 1, kept.size(), out);
        }
        loaded = false;
        append_on_write = true; // later writes after a rewind-free reopen continue
        return out == nullptr ? (errno != 0 ? errno : kStatusNotReadable) : 0;
    }

    void flush() {
        if (out != nullptr && !pending.empty()) {
            std::fwrite(pending.data(), 1, pending.size(), out);
            pending.clear();
        }
        if (out != nullptr)
            std::fflush(out);
    }

    void finish_writing() {
        flush();
        if (out != nullptr)
            std::fclose(out);
        out = nullptr;
        loaded = false;
        pos = 0;
        past_end = false;
    }

    ~Unit() override { finish_writing(); }
};

Io::Io(std::ostream& console, std::istream& keyboard) : console_(console), keyboard_(keyboard) {}

Io::~Io() {
    close_all();
}

Io::Unit* Io::find(int unit) {
    auto it = units_.find(unit);
    return it == units_.end() ? nullptr : it->second.get();
}

const Io::Unit* Io::find(int unit) const {
    auto it = units_.find(unit);
    return it == units_.end() ? nullptr : it->second.get();
}

int Io::open(int unit, std::string_view name, OpenMode mode) {
    last_open_status_ = open_unit(unit, name, mode);
    return last_open_status_;
}

std::string Io::open_failure(std::string_view name) const {
    return open_failure_line(name, last_open_status_);
}

int Io::open_unit(int unit, std::string_view name, OpenMode mode) {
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

void Io::close(int unit, bool remove) {
    auto it = units_.find(unit);
    if (it == units_.end())
        return;
    const std::string path = it->second->path;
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

void Io::rewind(int unit) {
    if (Unit* u = find(unit)) {
        if (u->out != nullptr)
            u->finish_writing();
        u->pos = 0;
        u->past_end = false;
        u->append_on_write = false;
    }
}

void Io::backspace(int unit) {
    if (Unit* u = find(unit)) {
        if (u->out != nullptr) {
            u->finish_writing();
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

bool Io::at_eof(int unit) {
    Unit* u = find(unit);
    if (u == nullptr || u->load() != 0)
        return true;
    return u->pos >= u->record_count();
}

Io::Unit* Io::reading(int unit) {
    Unit* u = find(unit);
    if (u != nullptr)
        last_read_unit_ = unit;
    return u;
}

std::string Io::place_of(int unit, int status) const {
    const Unit* u = find(unit);
    return u != nullptr ? u->place(status) : fmt::format("unit {}", unit);
}

std::string Io::last_record_place() const {
    const Unit* u = find(last_read_unit_);
    if (u == nullptr || u->pos == 0)
        return {};
    return fmt::format(" (line {} of {})", u->pos, u->name);
}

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

void Io::read_record_or_stop(int unit, std::string& buffer) {
    if (const int st = read_record(unit, buffer); st != kReadOk) {
        stop_on_read(st, place_of(unit, st), 1, "");
    }
}

RecordSource* Io::reader(int unit) {
    return reading(unit);
}

std::uint64_t Io::chars_left(int unit) {
    Unit* u = find(unit);
    if (u == nullptr || u->load() != 0 || u->pos >= u->record_count())
        return 0;
    return u->content.size() - u->starts[u->pos];
}

std::uint64_t Io::records_left(int unit) {
    Unit* u = find(unit);
    if (u == nullptr || u->load() != 0 || u->pos >= u->record_count())
        return 0;
    return u->record_count() - u->pos;
}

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

void Io::append(int unit, std::string_view text, std::string_view end) {
    Unit& u = unit_for_writing(unit);
    if (u.out == nullptr && u.start_writing() != 0) {
        const std::string name = u.name;
        stop(fmt::format("Error writing to unit {}: file {} cannot be written", unit, name));
    }
    u.pending.append(text);
    u.pending.append(end);
    if (u.pending.size() >= kFlushThreshold)
        u.flush();
}

int Io::read_list(int unit, std::span<const ReadTarget> targets) {
    Unit* u = reading(unit);
    if (u == nullptr)
        return kStatusNotReadable;
    return list_read(*u, targets);
}

void Io::read_list_or_stop(int unit, std::span<const ReadTarget> targets) {
    Unit* u = reading(unit);
    if (u == nullptr)
        stop_on_read(kStatusNotReadable, fmt::format("unit {}", unit), 1, "");
    ListReadError err;
    const int st = list_read(*u, targets, &err);
    if (st != kReadOk)
        stop_on_read(st, u->place(st), err.item, err.text);
}

int Io::read_text(std::string_view text, std::span<const ReadTarget> targets) {
    TextSource src(text);
    return list_read(src, targets);
}

void Io::read_text_or_stop(std::string_view text, std::span<const ReadTarget> targets) {
    TextSource src(text);
    ListReadError err;
    const int st = list_read(src, targets, &err);
    if (st != kReadOk)
        stop_on_read(st, fmt::format("the text \"{}\"{}", trimmed(text), last_record_place()),
                     err.item, err.text);
}

void Io::read_source_or_stop(RecordSource& source, std::span<const ReadTarget> targets) {
    ListReadError err;
    const int st = list_read(source, targets, &err);
    if (st != kReadOk)
        stop_on_read(st, source.source_name(), err.item, err.text);
}

void Io::stop_on_read(int status, std::string_view source, int item, std::string_view item_text) {
    if (status == kReadEnd)
        stop(fmt::format("Error reading {}: end of data before item {}", source, item));
    if (status == kReadBad && item_text.empty())
        stop(fmt::format("Error reading {}: item {} cannot be read", source, item));
    if (status == kReadBad)
        stop(fmt::format("Error reading {}: item {} \"{}\" cannot be read", source, item,
                         item_text));
    stop(fmt::format("Error reading {}: read status {}", source, status));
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

void Io::pause(std::string_view prompt) {
    console_ << prompt << '\n';
    flush_all();
    std::string ignored;
    std::getline(keyboard_, ignored);
}

void Io::stop(std::string_view text) {
    const std::string message(text);
    close_all();
    console_ << message << '\n';
    console_.flush();
    throw Stop{message, 1};
}

void Io::flush_all() {
    for (auto& [number, u] : units_)
        u->flush();
    console_.flush();
}

void Io::close_all() {
    units_.clear();
    console_.flush();
}

} // namespace rt
