#include "toolkit/attribute_data.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "rt/list_read.h"
#include "rt/records.h"
#include "rt/text.h"

namespace toolkit {

namespace {

constexpr std::size_t kProbeLength = 12;

// One free-form read of a row's values, asking for a status: a row cut short by a slash leaves
// the rest of its cells as they were, and the next row starts on the next line. A row of no
// columns still takes a line. Returns the read's status; `error` says what failed.
int read_row(rt::Io& io, int unit, std::vector<rt::ReadTarget>& targets, rt::Array1<float>& VAL,
             std::int64_t first, std::string& skipped, rt::ListReadError& error) {
    if (targets.empty()) {
        io.read_record(unit, skipped);
        error = {};
        return rt::kReadOk;
    }
    float* row = &VAL(first);
    for (std::size_t c = 0; c < targets.size(); ++c)
        targets[c] = row + c;
    return io.read_list(unit, targets, &error);
}

// Every announced value needs at least one character and a separator after it (the last one
// may end the file), unless a repeat count or a slash that ends a row stands for it, and every
// row starts a line: a header that announces more than the rest of the file can hold is refused
// before anything is allocated for it. Only for a header that announces at least one attribute.
void refuse_counts_beyond_file(rt::Io& io, const R2CParam& header, std::int64_t n,
                               std::int32_t xCount, std::int32_t yCount, int unit) {
    const std::int64_t attributes = header.ensim.attCount;
    const std::uint64_t most_values =
        io.values_left(unit, static_cast<std::uint64_t>(std::max(xCount, 0)));
    const bool too_many_values = n > 0 && static_cast<std::uint64_t>(n) >
                                              most_values / static_cast<std::uint64_t>(attributes);
    if (too_many_values)
        io.stop(fmt::format("Error reading {}: the header announces {} attributes of {} x {} "
                            "values, more than the {} characters after it can hold",
                            io.unit_name(unit), attributes, xCount, yCount, io.chars_left(unit)));
    const std::uint64_t lines = io.records_left(unit);
    if (yCount > 0 &&
        static_cast<std::uint64_t>(yCount) * static_cast<std::uint64_t>(attributes) > lines)
        io.stop(fmt::format("Error reading {}: the header announces {} attributes of {} rows, "
                            "more than the {} lines after it",
                            io.unit_name(unit), attributes, yCount, lines));
}

[[noreturn]] void stop_on_short_block(rt::Io& io, const R2CParam& header, std::int32_t i,
                                      std::int32_t r, std::int32_t yCount, int unit) {
    io.stop(fmt::format("Error reading {}: the values of attribute {} ({}) end in row {} of {}",
                        io.unit_name(unit), i, rt::trimmed(header.ensim.ATTLIST(i).name), r,
                        yCount));
}

// A value that cannot be read would leave its cell and the rest of its row 0.0 without a word.
[[noreturn]] void stop_on_unreadable_value(rt::Io& io, const R2CParam& header, std::int32_t i,
                                           std::int32_t r, const rt::ListReadError& error,
                                           int unit) {
    io.write_line(rt::kConsole,
                  fmt::format("Error reading {}: the value \"{}\" in row {} of attribute {} ({}) "
                              "cannot be read",
                              io.place(unit), error.text, r, i,
                              rt::trimmed(header.ensim.ATTLIST(i).name)));
    io.stop("Program aborted: a value of a grid file cannot be read");
}

// Lines of a block that a warning counts once the file is read, and the first of them.
class LinesOfNote {
  public:
    explicit LinesOfNote(std::string_view what) : what_(what) {}

    void note(const R2CParam& header, std::int32_t i, std::int32_t r, std::string_view place,
              std::string_view text) {
        if (lines_++ == 0)
            first_ = fmt::format("The first is on {}, row {} of attribute {} ({}): \"{}\"", place,
                                 r, i, rt::trimmed(header.ensim.ATTLIST(i).name), text);
    }

    void warn(rt::Io& io, int unit) const {
        if (lines_ == 0)
            return;
        io.write_line(rt::kConsole, fmt::format("WARNING: lines of {} that {}: {}",
                                                io.unit_name(unit), what_, lines_));
        io.write_line(rt::kConsole, first_);
    }

  private:
    std::string_view what_; // what the lines hold, as the warning says it
    std::int64_t lines_ = 0;
    std::string first_; // the first line's place, row, attribute and text
};

// A decimal comma ("243,6") or a thousands separator ("1,229.2") makes two values of one and
// shifts the row; a row whose last value is missing too reads with the right count, so only the
// comma itself tells. The read tells of such a comma among what it took; a comma in what the
// row's last line holds beyond its values is looked for too. Only then is every line of the row
// looked at whole.
void note_ambiguous_commas(rt::Io& io, const R2CParam& header, std::int32_t i, std::int32_t r,
                           int unit, std::size_t first_line, const rt::ListReadError& error,
                           LinesOfNote& commas) {
    if (error.comma_record == 0 && error.rest.find(',') == std::string_view::npos)
        return;
    for (rt::AmbiguousComma found = io.ambiguous_comma_in_lines(unit, first_line - 1); found;
         found = io.ambiguous_comma_in_lines(unit, found.line))
        commas.note(header, i, r, io.line_place(unit, found.line), found.word);
}

} // namespace

void LOADATTRIBUTEDATA(rt::Io& io, R2CParam& header, std::int32_t xCount, std::int32_t yCount,
                       int unit) {
    // The product is taken wide so that no grid size can wrap into a too small array.
    const std::int64_t n = static_cast<std::int64_t>(xCount) * yCount;

    std::string LINE(kProbeLength, ' ');
    io.read_record_or_stop(unit, LINE);
    const bool separators = LINE[0] == '#';
    io.backspace(unit);
    if (header.ensim.attCount <= 0)
        return;
    refuse_counts_beyond_file(io, header, n, xCount, yCount, unit);

    // Without rows no value is read, and the column count is then bounded by nothing.
    std::vector<rt::ReadTarget> targets(yCount > 0 ? static_cast<std::size_t>(std::max(xCount, 0))
                                                   : 0);
    std::string skipped(1, ' ');
    rt::ListReadError error;
    // Values that the line ending a row holds beyond the row are passed over, as a free-form
    // read drops the rest of its last line; they tell of a row that holds too many.
    LinesOfNote beyond("hold values beyond their row, passed over");
    LinesOfNote commas(
        "hold a number written with a decimal comma or a thousands separator, read as two values");
    for (std::int32_t i = 1; i <= header.ensim.attCount; ++i) {
        rt::Array1<float>& VAL = header.ensim.ATTLIST(i).VAL;
        if (!VAL.allocate(std::max<std::int64_t>(n, 0)))
            io.stop_on_failed_allocation(
                fmt::format("**Allocation failed for the values of attribute {}**", i));
        if (separators)
            io.list_or_stop(unit, LINE);
        for (std::int32_t r = 1; r <= yCount; ++r) {
            const std::size_t first_line = io.line_number(unit) + 1;
            const int status =
                read_row(io, unit, targets, VAL, static_cast<std::int64_t>(r - 1) * xCount + 1,
                         skipped, error);
            if (status == rt::kReadEnd)
                stop_on_short_block(io, header, i, r, yCount, unit);
            if (status != rt::kReadOk)
                stop_on_unreadable_value(io, header, i, r, error, unit);
            note_ambiguous_commas(io, header, i, r, unit, first_line, error, commas);
            if (const std::string_view passed_over = error.passed_over(); !passed_over.empty())
                beyond.note(header, i, r, io.place(unit), passed_over);
        }
    }
    commas.warn(io, unit);
    beyond.warn(io, unit);
}

} // namespace toolkit
