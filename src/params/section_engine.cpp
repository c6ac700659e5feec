#include "params/section_engine.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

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
                           line_place(rd, line_number), found.value - 1, row.keyword,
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

// A keyword is a whole word, so that one never takes the line of a longer one that begins with
// it: `:a1` and `:a10`, `:ak` and `:akfs`, `:rlapse` and a misplaced `:rlapsedlt`, or a keyword
// of another program that reads the same file. A blank or a tab after the keyword reads as its
// comma does. The word is the item the read takes into JUNK, found by the read's own scanner; a
// line that begins with a blank has a first item that begins there too, and matches nothing.
const KeywordRow* match_keyword(std::string_view line, std::span<const KeywordRow> rows) {
    const std::string_view word = line.substr(0, rt::read_extent(line, 1));
    for (const KeywordRow& row : rows)
        if (word == row.keyword)
            return &row;
    return nullptr;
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
    rt::ListReadError read;
    const int status = rt::list_read(source, rd.targets, &read);
    if (status != rt::kReadOk) {
        if (row.mode == ReadMode::WithoutStatus)
            rd.io.stop(
                rt::read_failure_line(status, line_place(rd, line_number), read.item, read.text));
        // The first failure stands: a later line that reads well must not hide a value lost on
        // an earlier one.
        if (rd.status == 0) {
            rd.status = status;
            rd.failed_line = line_number;
            rd.failed_read = std::move(read);
        }
        return;
    }
    // What lies beyond LINE's columns is looked at too: a value there is given all the same.
    if (is_long || may_give_value_beyond(text, read))
        refuse_value_left_out_before_value(rd, line_number, row, is_long ? long_line->second : text,
                                           rd.targets.size());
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
