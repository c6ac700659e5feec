#include "toolkit/keyword_header.h"

#include "rt/list_read.h"
#include "rt/text.h"
#include "toolkit/common_keywords.h"
#include "toolkit/keyword_fields.h"
#include "toolkit/parse_utilities.h"

namespace toolkit {

namespace {

constexpr std::string_view kPrematureEnd = "ERROR: Premature EndOfFile encountered";
constexpr std::string_view kGotoStartStop = " Stopped in gotostartofdata";

// Comment, keyword and blank lines keep a header going; anything else ends it.
bool continues_header(const std::string& line) {
    return rt::is_blank(line) || line[0] == '#' || line[0] == ':';
}

bool is_keyword_line(const std::string& line) {
    return !line.empty() && line[0] == ':';
}

// Reads the next header line into `line` and normalises it. Any failed read ends the run like
// end of file does: a line that cannot be read must not leave the previous one in the buffer to
// be walked again for ever.
void read_header_line(rt::Io& io, int unit, std::string& line, std::string_view stop_text) {
    if (io.read_record(unit, line) != rt::kReadOk) {
        io.write_line(rt::kConsole, kPrematureEnd);
        io.stop(stop_text);
    }
    normalize_line(line);
}

// Where a keyword that begins at `start` ends: at its first blank, or at a comma right after it.
std::size_t keyword_end(std::string_view text, std::size_t start) {
    while (start < text.size() && !rt::is_blank_char(text[start]) && text[start] != ',')
        ++start;
    return start;
}

// The end of what the parsers take of the first `words` value words of the text: a word in quotes
// whole, any other as far as their word buffer holds it. Where more words follow, a comma within
// that part of a word without quotes ends it, as it separates an attribute's number from its name
// (":AttributeName,6,Elev").
std::size_t words_end(std::string_view text, std::int32_t words) {
    std::size_t end = 0;
    std::size_t taken = 0;
    for (std::int32_t k = 0; k < words; ++k) {
        std::string_view word = next_value_word(text, end);
        if (word.empty())
            break;
        if (rt::is_quote(word[0])) {
            taken = end;
            continue;
        }
        const std::size_t start = end - word.size();
        word = word.substr(0, kValueWordLength);
        taken = start + word.size();
        const std::size_t comma = word.find(',');
        if (k + 1 < words && comma != std::string_view::npos && comma > 0) {
            taken = start + comma;
            end = taken + 1;
        }
    }
    return taken;
}

// A parser knows a keyword when it answers a blank value with -1 (value missing) rather than 0:
// it then stores nothing and writes nothing.
bool parser_knows(const KeywordParser& parser, std::string_view keyword, std::int32_t keyLen) {
    std::string blank;
    return parser(keyword, keyLen, blank) != kKeywordUnknown;
}

// What the header loop takes of a keyword line's value: nothing of its own keywords' and of those
// its parser does not know, every entry of a column line, else the words the parser reads.
ValueTaken header_value_taken(const KeywordParser& parser, std::string_view keyword,
                              std::int32_t keyLen, bool loop_keyword, bool column_line) {
    if (loop_keyword || !parser_knows(parser, keyword, keyLen))
        return {};
    if (column_line)
        return {0, true};
    return {value_words_read(keyword, keyLen), false};
}

} // namespace

std::int32_t split_keyword_line(std::string_view line, std::string& keyword, std::string& value) {
    const std::size_t n = rt::trim_len(line);
    const std::size_t end = keyword_end(line.substr(0, n), 0);
    rt::assign(keyword, line.substr(0, end));
    TOLOWERCASE(keyword);
    const std::string_view rest = end < n ? line.substr(end + 1, n - end - 1) : std::string_view();
    rt::assign(value, rest.substr(rt::first_text(rest)));
    return static_cast<std::int32_t>(rt::trim_len(keyword));
}

std::size_t keyword_line_extent(std::string_view record, ValueTaken taken) {
    const std::size_t end = keyword_end(record, rt::first_text(record));
    if ((taken.words == 0 && !taken.every_value) || end == record.size())
        return end;
    const std::size_t start = end + 1 + rt::first_text(record.substr(end + 1));
    const std::string_view value = record.substr(start);
    if (value.empty())
        return end;
    return start + (taken.every_value ? rt::read_extent(value) : words_end(value, taken.words));
}

ParseErrorLines parse_error_lines(std::string_view file_name, std::string_view line) {
    return {"ERROR parsing " + std::string(rt::trimmed(file_name)),
            "   in line: " + std::string(rt::trimmed(line))};
}

void read_keyword_header(rt::Io& io, int unit, const HeaderWalk& walk) {
    const std::size_t length = walk.line_length > 0 ? walk.line_length : 1;
    std::string line = rt::fixed("#", length);
    std::string keyword(kKeywordLength, ' ');
    std::string value(length, ' ');
    bool ended = false;
    bool in_column_metadata = false;
    const bool has_column_section = static_cast<bool>(walk.column_parser);

    while (!ended && continues_header(line)) {
        read_header_line(io, unit, line, walk.stop_text);
        // A record longer than the line buffer is looked at whole only when the part cut off holds
        // text: then it must hold nothing the loop takes.
        const std::string_view record = io.record_read_last(unit);
        const bool cut = rt::holds_text_beyond(record, length);
        if (!is_keyword_line(line)) {
            // A line whose text begins beyond the buffer would pass for a blank line: a keyword or
            // data line must not, a comment may.
            if (cut && rt::is_blank(line) && record[rt::first_text(record)] != '#')
                io.stop_on_long_line(unit, length, walk.line_kind);
            continue;
        }
        const std::int32_t keyLen = split_keyword_line(line, keyword, value);
        const bool ends_header = rt::eq_padded(keyword, ":endheader");
        const bool opens_columns = has_column_section && rt::eq_padded(keyword, ":columnmetadata");
        const bool closes_columns =
            has_column_section && rt::eq_padded(keyword, ":endcolumnmetadata");
        const KeywordParser& parser = in_column_metadata ? walk.column_parser : walk.parser;
        if (cut) {
            const ValueTaken taken = header_value_taken(
                parser, keyword, keyLen, ends_header || opens_columns || closes_columns,
                in_column_metadata);
            if (keyword_line_extent(record, taken) > length)
                io.stop_on_long_line(unit, length, walk.line_kind);
        }
        if (ends_header) {
            ended = true;
            continue;
        }
        if (opens_columns || closes_columns) {
            in_column_metadata = opens_columns;
            continue;
        }
        if (parser(keyword, keyLen, value) < 0) {
            const ParseErrorLines lines = parse_error_lines(walk.file_name, line);
            io.write_line(rt::kConsole, lines.file_line);
            io.write_line(rt::kConsole, lines.echo_line);
            io.stop(walk.stop_text);
        }
    }
}

void GOTOSTARTOFDATA(rt::Io& io, int unit) {
    std::string line = rt::fixed("#", kTableLineLength);
    std::string keyword(kKeywordLength, ' ');
    std::string value(kTableLineLength, ' ');
    bool ended = false;
    while (!ended && continues_header(line)) {
        read_header_line(io, unit, line, kGotoStartStop);
        if (is_keyword_line(line)) {
            split_keyword_line(line, keyword, value);
            ended = rt::eq_padded(keyword, ":endheader");
        }
    }
}

std::int32_t COUNTDATALINESAFTERHEADER(rt::Io& io, int unit) {
    std::int32_t count = 0;
    GOTOSTARTOFDATA(io, unit);
    // Each line is looked at whole, as the read of the data lines takes it: a line indented
    // however far still counts.
    rt::RecordSource* lines = io.reader(unit);
    std::string_view record;
    while (lines != nullptr && lines->next_record(record) == rt::kReadOk) {
        const std::size_t first = rt::first_text(record);
        if (first < record.size() && record[first] != '#')
            ++count;
    }
    return count;
}

} // namespace toolkit
