// The one engine that reads every section of the parameter file: keyword rows, section
// descriptions with their reports, error path and hooks, and the target accessors of the rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "params/par_reader.h"
#include "rt/records.h"

namespace params {

// How many values a keyword line gives after its keyword.
enum class Extent { One, Classes, Rivers };

// Whether a failed keyword read puts its section in error, or ends the run at once.
enum class ReadMode { WithStatus, WithoutStatus };

// Element k (1-based) of a row's target; the pointer's type is the type the value is read as.
using TargetAccessor = rt::ReadTarget (*)(ParReader& rd, std::int32_t k);

struct KeywordRow {
    constexpr KeywordRow(std::string_view keyword_, TargetAccessor target_,
                         Extent extent_ = Extent::One, ReadMode mode_ = ReadMode::WithStatus,
                         std::string_view echo_label_ = {})
        : keyword(keyword_), target(target_), extent(extent_), mode(mode_), echo_label(echo_label_),
          word(keyword_.ends_with(',') ? keyword_.substr(0, keyword_.size() - 1) : keyword_) {}

    // As the section's table writes it. One that ends in a comma (":a1,") takes a line whose
    // first word is its word, but no longer word that begins with it.
    std::string_view keyword;
    TargetAccessor target;
    Extent extent;
    ReadMode mode;
    std::string_view echo_label; // for sections that echo their values
    // The keyword as a line's first word gives it, and as the messages name it: without the
    // comma that some end in. Kept beside the keyword, as every line of a section is matched
    // against it.
    std::string_view word;

    constexpr bool ends_in_comma() const { return word.size() < keyword.size(); }
};

// A console line with a label and the line number of a marker.
struct ReportLine {
    std::string_view label;
    MarkerLine marker;
};

using SectionHook = void (*)(ParReader& rd);
using KeywordHook = void (*)(ParReader& rd, const KeywordRow& row);

struct Section {
    MarkerLine start;
    MarkerLine end;
    std::span<const KeywordRow> keywords;
    std::optional<ReportLine> report_before = {}; // after the before-lines hook
    std::optional<ReportLine> report_after = {};  // after the after-lines hook
    std::string_view error_line = {}; // empty: a section in error stops with its failed read
    std::string_view stop_text = {};
    bool absent_without_start = false;
    SectionHook before_lines = nullptr;
    KeywordHook after_keyword_line = nullptr;
    SectionHook after_lines = nullptr;
    SectionHook after_status_test = nullptr;
};

// Reads a section: its status starts at 0, then the before-lines hook, the report before, each
// keyword line with the after-keyword hook, the after-lines hook, the report after, the status
// test, and the after-status hook. A section in error prints the line naming its first failed
// read, then takes the error path; one without an error line stops with that line instead.
// Returns false, having done nothing, for a section that its missing start marker makes absent.
bool run_section(ParReader& rd, const Section& section);

// The row that takes the line, nullptr when none does. The line's first word, from column 1 up to
// the first blank, tab, comma or slash, as the read takes its keyword token, is a row's word, or
// begins with the word of a row that does not end in a comma: the first such row in the table's
// order. A word that is itself a keyword of any section of the file is never taken by a shorter
// one, so that such a line in another section is passed over.
const KeywordRow* match_keyword(std::string_view line, std::span<const KeywordRow> rows);

// Whether `word` is the word of a keyword of any section of the parameter file.
bool is_parameter_file_keyword(std::string_view word);

// Reads line `line_number` free-form as one record: the keyword token into JUNK, then the
// row's values. A failed read with a status puts the section in error, unless an earlier line
// already did, and is remembered for the status test; one without a status ends the run,
// naming the file and the line. A line that leaves out one of the row's values (an empty cell or
// a null repeat) and goes on to give a value beyond them ends the run either way; one that leaves
// out values and gives none beyond says on the console which, and what they keep.
void read_keyword_line(ParReader& rd, std::int32_t line_number, const KeywordRow& row);

// The line that names the failed read of the keyword line read last: the file, the line and the
// item, in the words of a failed read without a status.
std::string line_read_failure(const ParReader& rd);

// The number of values a row reads.
std::int32_t value_count(const ParReader& rd, Extent extent);

// The value a read target holds, as a free-form output item.
rt::WriteArg value_of(const rt::ReadTarget& target);

// Prints the error line, an empty line, pauses and stops with the stop text.
[[noreturn]] void take_error_path(ParReader& rd, std::string_view error_line,
                                  std::string_view stop_text);

// ---- target accessors ----

// A scalar of the shared state.
template <auto Member> rt::ReadTarget scalar(ParReader& rd, std::int32_t) {
    return &(rd.at.*Member);
}
// Element k of a per-class or per-river-class table.
template <auto Member> rt::ReadTarget element(ParReader& rd, std::int32_t k) {
    return &(rd.at.*Member)(k);
}
// One fixed element of a table, such as CHNL(2).
template <auto Member, std::int32_t I> rt::ReadTarget fixed_element(ParReader& rd, std::int32_t) {
    return &(rd.at.*Member)(I);
}
// Element (I, k) of a two-index table, such as H(month, class) or SDCSCA(2, class).
template <auto Member, std::int32_t I> rt::ReadTarget row_element(ParReader& rd, std::int32_t k) {
    return &(rd.at.*Member)(I, k);
}
// Element (k, I) of a two-index table, such as EVAP(class, month).
template <auto Member, std::int32_t I>
rt::ReadTarget column_element(ParReader& rd, std::int32_t k) {
    return &(rd.at.*Member)(k, I);
}
// A value of the call's working record.
template <auto Member> rt::ReadTarget reader_scalar(ParReader& rd, std::int32_t) {
    return &(rd.*Member);
}

} // namespace params
