#include "params/section_engine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "params/par_phases.h"
#include "rt/format.h"
#include "rt/io.h"
#include "rt/list_read.h"
#include "rt/text.h"

namespace params {

namespace {

void report(ParReader& rd, const std::optional<ReportLine>& line) {
    if (line)
        rd.io.put(rt::kConsole, line->label, rd.marker(line->marker));
}

// Where a keyword read happens, as its failure names it: the parameter file and the line.
std::string line_place(const ParReader& rd, std::int32_t line_number) {
    return fmt::format("{} line {}", rt::trimmed(rd.par_file_name()), line_number);
}

// The section's first failed read with a status, in the words of a failed read without one.
std::string failed_read_line(const ParReader& rd) {
    return rt::read_failure_line(rd.status, line_place(rd, rd.failed_line), rd.failed_read.item,
                                 rd.failed_read.text);
}

// A value as the console's free-form lines show it; a text in quotes, without its padding.
std::string shown_value(const rt::ReadTarget& target) {
    const rt::WriteArg value = value_of(target);
    if (const auto* text = std::get_if<std::string_view>(&value))
        return fmt::format("\"{}\"", rt::trimmed(*text));
    std::string line;
    rt::list_write(line, std::span<const rt::WriteArg>(&value, 1));
    return line.substr(1, line.size() - 2); // without the line's leading blank and its end
}

// "value 3", "values 2 to 5".
std::string value_numbers(std::uint64_t first, std::uint64_t count) {
    if (count == 1)
        return fmt::format("value {}", first);
    return fmt::format("values {} to {}", first, first + count - 1);
}

// A value that an empty cell, `n*` or a slash leaves out keeps what it held, as the other programs
// that read the file expect; but what it keeps may be a default that changes every grid (the
// radius of influence of 1000000 km), so the console says so in one line: the values left out,
// in runs that keep the same, and what each run keeps. `items` counts the keyword.
void report_values_left_out(ParReader& rd, std::int32_t line_number, const KeywordRow& row,
                            std::string_view text, std::size_t items) {
    const std::vector<rt::ValueRun> runs = rt::values_left_out(text, items);
    if (runs.empty())
        return;
    std::string line =
        fmt::format("WARNING: {}: {} leaves out ", line_place(rd, line_number), row.word);
    const char* separator = "";
    // Item k + 1 of the read is value k, which target k receives.
    for (const rt::ValueRun& run : runs) {
        std::uint64_t first = run.first - 1;
        const std::uint64_t end = first + run.count;
        while (first < end) {
            const std::string kept = shown_value(rd.targets[first]);
            std::uint64_t next = first + 1;
            while (next < end && shown_value(rd.targets[next]) == kept)
                ++next;
            line += fmt::format("{}{}, which {} {}", separator, value_numbers(first, next - first),
                                next - first == 1 ? "keeps" : "keep", kept);
            separator = ", and ";
            first = next;
        }
    }
    rd.io.put(rt::kConsole, line);
}

// A keyword line longer than LINE holds stops the run when what its read takes, the keyword and
// `items` - 1 values, reaches beyond LINE's columns: they would be read cut or not at all.
void refuse_cut_line(ParReader& rd, std::int32_t line_number, const std::string& whole,
                     std::size_t items) {
    if (rt::read_extent(whole, items) <= kParLineLength)
        return;
    rd.io.stop_on_long_line(rd.unit, static_cast<std::size_t>(line_number), whole.size(),
                            kParLineLength, "a line of a parameter file");
}

// Only a line whose read left a value on it, or that holds a repeat count, which may reach past
// its last value, can give a value beyond those its keyword takes; the walk over its items is kept
// to them.
bool may_give_value_beyond(std::string_view text, const rt::ListReadError& read) {
    return !read.passed_over().empty() || text.find('*') != std::string_view::npos;
}

// An empty cell or a null repeat among a keyword's values, followed by a value beyond those it
// takes, stops the run: the writer meant every later value one cell further on than the read
// takes it (`:radiusinflce,,7.0` would keep the default radius). `values` counts the keyword.
void refuse_value_left_out_before_value(ParReader& rd, std::int32_t line_number,
                                        const KeywordRow& row, std::string_view whole,
                                        std::size_t values) {
    const rt::LeftOutBeforeValue found = rt::left_out_before_value(whole, values);
    if (found.value == 0)
        return;
    rd.io.stop(fmt::format("Error reading {}: value {} of {} is left out by \"{}\" before \"{}\", "
                           "a value beyond the {} it takes",
                           line_place(rd, line_number), found.value - 1, row.word,
                           found.left_out_by, found.further, values - 1));
}

} // namespace

std::int32_t value_count(const ParReader& rd, Extent extent) {
    switch (extent) {
    case Extent::Classes:
        return std::max(rd.at.classcount, 0);
    case Extent::Rivers:
        return std::max(rd.at.nrvr, 0);
    case Extent::One:
        break;
    }
    return 1;
}

// The file is shared with other programs of the suite, and stored files rely on a longer word
// reading as the keyword it begins with (`:latitude` as `:lat`). A word that is a keyword itself
// never does: `:a10` is not `:a1,`, `:akfs` not `:ak,`, nor a misplaced `:rlapsedlt` `:rlapse`.
// A keyword that ends in a comma takes its word alone, followed by the comma or by what else ends
// the word (`:a7 0.900`). The word is the item the read takes into JUNK, found by the read's own
// scanner; a line that begins with a blank has a first item that begins there too, and matches
// nothing.
const KeywordRow* match_keyword(std::string_view line, std::span<const KeywordRow> rows) {
    // Every keyword begins with a colon: comments and blank lines go at one look.
    if (line.empty() || line.front() != ':')
        return nullptr;
    const std::string_view word = line.substr(0, rt::read_extent(line, 1));
    for (const KeywordRow& row : rows)
        if (word == row.word)
            return &row;
    // Rare: a word that is no keyword of the section. Only a word that begins with one is looked
    // for in every table.
    for (const KeywordRow& row : rows)
        if (!row.ends_in_comma() && word.starts_with(row.keyword))
            return is_parameter_file_keyword(word) ? nullptr : &row;
    return nullptr;
}

bool is_parameter_file_keyword(std::string_view word) {
    using Table = std::span<const KeywordRow> (*)();
    constexpr Table kTables[] = {global_keywords,           routing_keywords,
                                 land_cover_keywords,       snow_keywords,
                                 interception_keywords,     evaporation_keywords,
                                 optimization_keywords,     api_limit_keywords,
                                 land_cover_limit_keywords, global_snow_limit_keywords,
                                 snow_limit_keywords,       routing_limit_keywords,
                                 global_limit_keywords};
    for (const Table table : kTables)
        for (const KeywordRow& row : table())
            if (row.word == word)
                return true;
    return false;
}

void read_keyword_line(ParReader& rd, std::int32_t line_number, const KeywordRow& row) {
    const std::int32_t n = value_count(rd, row.extent);
    rd.targets.clear();
    rd.targets.emplace_back(&rd.JUNK);
    for (std::int32_t k = 1; k <= n; ++k)
        rd.targets.push_back(row.target(rd, k));
    const auto long_line = rd.long_lines.find(line_number);
    const bool is_long = long_line != rd.long_lines.end();
    if (is_long)
        refuse_cut_line(rd, line_number, long_line->second, rd.targets.size());
    const std::string_view text = rd.filled_line(line_number);
    rt::TextSource source(text);
    rt::ListReadError& read = rd.line_read;
    const int status = rt::list_read(source, rd.targets, &read);
    rd.read_line = line_number;
    rd.read_status = status;
    if (status != rt::kReadOk) {
        if (row.mode == ReadMode::WithoutStatus)
            rd.io.stop(line_read_failure(rd));
        // The first failure stands: a later line that reads well must not hide a value lost on
        // an earlier one.
        if (rd.status == 0) {
            rd.status = status;
            rd.failed_line = line_number;
            rd.failed_read = read;
        }
        return;
    }
    // What lies beyond LINE's columns is looked at too: a value there is given all the same.
    if (is_long || may_give_value_beyond(text, read))
        refuse_value_left_out_before_value(rd, line_number, row, is_long ? long_line->second : text,
                                           rd.targets.size());
    if (read.left_out)
        report_values_left_out(rd, line_number, row, text, rd.targets.size());
}

std::string line_read_failure(const ParReader& rd) {
    return rt::read_failure_line(rd.read_status, line_place(rd, rd.read_line), rd.line_read.item,
                                 rd.line_read.text);
}

rt::WriteArg value_of(const rt::ReadTarget& target) {
    return std::visit(
        [](auto* p) -> rt::WriteArg {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, std::string>)
                return std::string_view(*p);
            else if constexpr (std::is_same_v<T, double>)
                return static_cast<float>(*p);
            else if constexpr (std::is_same_v<T, std::int16_t>)
                return static_cast<std::int32_t>(*p);
            else
                return *p;
        },
        target);
}

void take_error_path(ParReader& rd, std::string_view error_line, std::string_view stop_text) {
    rd.io.put(rt::kConsole, error_line);
    rd.io.put(rt::kConsole);
    rd.io.pause("hit enter to abort the program");
    rd.io.stop(stop_text);
}

bool run_section(ParReader& rd, const Section& section) {
    const std::int32_t start = rd.marker(section.start);
    const std::int32_t end = rd.marker(section.end);
    if (section.absent_without_start && start == 0)
        return false;
    rd.status = 0;
    rd.failed_line = 0;
    if (section.before_lines)
        section.before_lines(rd);
    report(rd, section.report_before);
    for (std::int32_t i = start + 1; i <= end - 1; ++i) {
        const KeywordRow* row = match_keyword(rd.filled_line(i), section.keywords);
        if (row == nullptr)
            continue;
        read_keyword_line(rd, i, *row);
        if (section.after_keyword_line)
            section.after_keyword_line(rd, *row);
    }
    if (section.after_lines)
        section.after_lines(rd);
    report(rd, section.report_after);
    if (rd.status != 0) {
        const std::string failure = failed_read_line(rd);
        // Without an error path of its own the section ends as a failed read without a status.
        if (section.error_line.empty())
            rd.io.stop(failure);
        rd.io.write_line(rt::kConsole, failure);
        take_error_path(rd, section.error_line, section.stop_text);
    }
    if (section.after_status_test)
        section.after_status_test(rd);
    return true;
}

} // namespace params
