#include "toolkit/label_line.h"

#include <algorithm>
#include <array>
#include <variant>

#include <fmt/format.h>

#include "rt/text.h"
#include "toolkit/keyword_fields.h"
#include "toolkit/left_out_value.h"

namespace toolkit {

namespace {

// A character that no text read from a file holds.
constexpr char kUnreadMark = '\x01';

// A text that a free-form read which leaves it out would keep: marked before the read, so that
// one left out is told after it, and then given back what it held.
class TextLeftOutWatch {
  public:
    explicit TextLeftOutWatch(std::string& text) : text_(text), held_(text) {
        std::fill(text_.begin(), text_.end(), kUnreadMark);
    }
    // After the read: true when the read left the text out; it then holds what it held before.
    bool left_out() {
        const bool unread =
            !text_.empty() && text_.find_first_not_of(kUnreadMark) == std::string::npos;
        if (unread)
            text_ = held_;
        return unread;
    }

  private:
    std::string& text_;
    std::string held_;
};

// The unit's lines as the read of a label line takes them: the blank lines that a free-form read
// passes over, then the label's line, the first that holds anything. A read of a text value ends
// with that line; a read of a number may run on.
class LabelLineSource final : public rt::RecordSource {
  public:
    LabelLineSource(rt::RecordSource& lines, bool ends_with_label_line)
        : lines_(lines), ends_(ends_with_label_line) {}

    int next_record(std::string_view& record) override {
        if (ends_ && label_line_ > 0)
            return rt::kReadEnd;
        const int status = lines_.next_record(record);
        if (status != rt::kReadOk)
            return status;
        ++lines_read_;
        if (label_line_ == 0 && rt::first_text(record) < record.size())
            label_line_ = lines_read_;
        return status;
    }

    // The label's line and the lines read, counted from the first line of the read (0: none).
    std::size_t label_line() const { return label_line_; }
    std::size_t lines_read() const { return lines_read_; }

  private:
    rt::RecordSource& lines_;
    bool ends_;
    std::size_t label_line_ = 0;
    std::size_t lines_read_ = 0;
};

std::size_t skip_blanks(std::string_view text, std::size_t at) {
    return at + rt::first_text(text.substr(at));
}

// What follows a line's first free-form item and the separator after it: the value's own text.
std::string_view after_label(std::string_view record) {
    std::size_t at = skip_blanks(record, 0);
    if (at < record.size() && rt::is_quote(record[at])) {
        const char quote = record[at];
        for (++at; at < record.size(); ++at) {
            if (record[at] != quote)
                continue;
            if (at + 1 < record.size() && record[at + 1] == quote)
                ++at;
            else
                break;
        }
        ++at;
    } else {
        while (at < record.size() && !rt::is_blank_char(record[at]) && record[at] != ',' &&
               record[at] != '/')
            ++at;
    }
    at = skip_blanks(record, std::min(at, record.size()));
    if (at < record.size() && record[at] == ',')
        at = skip_blanks(record, at + 1);
    return record.substr(at);
}

std::string missing_value_text(std::string_view place, std::string_view label) {
    return fmt::format("Error reading {}: the value of {} is left out: its line holds no value "
                       "after the label",
                       place, label);
}

// What leaves out the text value that follows the label on the line read last: nothing but
// blanks in quotes, or a null value or a slash, which the read told by leaving the text as it was
// (`kept`). Stops the run where the line goes on to give a value.
LeadingValue text_left_out(rt::Io& io, int unit, std::string_view label, bool kept) {
    const std::string_view value = after_label(io.record_read_last(unit));
    const QuotedValue quoted = quoted_value(io, value, fmt::format("the value of {}", label));
    LeadingValue left_out;
    if (quoted.holds_nothing) {
        left_out = leading_value(",", quoted.after, SlashInValue::EndsIt);
        left_out.left_out_by = quoted.item;
    } else if (kept) {
        left_out = leading_value(value, {}, SlashInValue::EndsIt);
        if (!left_out.left_out)
            left_out = {true, ",", {}};
    } else {
        return {};
    }
    if (!left_out.further.empty())
        io.stop(left_out_value_text(io.place(unit), label, left_out, "label"));
    return left_out;
}

LabelLineRead read_text(rt::Io& io, int unit, rt::RecordSource& unit_lines, std::string& label,
                        std::string& text) {
    LabelLineSource lines(unit_lines, true);
    const std::array<rt::ReadTarget, 2> targets = {&label, &text};
    LabelLineRead result;
    TextLeftOutWatch watch(text);
    result.status = rt::list_read(lines, targets, &result.read, rt::LeftOut::Refused);
    const bool kept = watch.left_out();
    if (result.status == rt::kReadEnd && lines.label_line() > 0)
        result.missing = missing_value_text(io.place(unit), rt::trimmed(label));
    if (result.status != rt::kReadOk)
        return result;
    const LeadingValue left_out = text_left_out(io, unit, rt::trimmed(label), kept);
    if (left_out.left_out) {
        result.status = rt::kReadLeftOut;
        result.read.item = 2;
        result.read.text = left_out.left_out_by;
    }
    return result;
}

LabelLineRead read_number(rt::Io& io, int unit, rt::RecordSource& unit_lines, std::string& label,
                          rt::ReadTarget number) {
    const std::size_t before = io.line_number(unit);
    LabelLineSource lines(unit_lines, false);
    const std::array<rt::ReadTarget, 2> targets = {&label, number};
    LabelLineRead result;
    result.status = rt::list_read(lines, targets, &result.read, rt::LeftOut::Refused);
    const bool value_failed =
        (result.status == rt::kReadEnd || result.status == rt::kReadBad) && result.read.item == 2;
    const bool on_a_later_line =
        result.status == rt::kReadEnd || lines.lines_read() > lines.label_line();
    if (value_failed && lines.label_line() > 0 && on_a_later_line)
        result.missing = missing_value_text(io.line_place(unit, before + lines.label_line()),
                                            rt::trimmed(label));
    return result;
}

} // namespace

LabelLineRead read_label_line(rt::Io& io, int unit, std::string& label, rt::ReadTarget value) {
    rt::RecordSource* const unit_lines = io.reader(unit);
    if (unit_lines == nullptr) {
        LabelLineRead result;
        const std::array<rt::ReadTarget, 2> targets = {&label, value};
        result.status = io.read_list(unit, targets, &result.read, rt::LeftOut::Refused);
        return result;
    }
    if (auto* const* text = std::get_if<std::string*>(&value))
        return read_text(io, unit, *unit_lines, label, **text);
    return read_number(io, unit, *unit_lines, label, value);
}

} // namespace toolkit
