#include "toolkit/keyword_header.h"

#include "rt/text.h"
#include "toolkit/parse_utilities.h"

namespace toolkit {

namespace {

constexpr std::size_t kCountLineLength = 256;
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

// Splits a keyword line into the lower-cased keyword and the value part; returns keyLen.
std::int32_t split_keyword_line(const std::string& line, std::string& keyword, std::string& value) {
    SPLITLINE(line, keyword, value);
    TOLOWERCASE(keyword);
    return static_cast<std::int32_t>(rt::trim_len(keyword));
}

} // namespace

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
        if (!is_keyword_line(line))
            continue;
        const std::int32_t keyLen = split_keyword_line(line, keyword, value);
        if (rt::eq_padded(keyword, ":endheader")) {
            ended = true;
            continue;
        }
        if (has_column_section && rt::eq_padded(keyword, ":columnmetadata")) {
            in_column_metadata = true;
            continue;
        }
        if (has_column_section && rt::eq_padded(keyword, ":endcolumnmetadata")) {
            in_column_metadata = false;
            continue;
        }
        const KeywordParser& parser = in_column_metadata ? walk.column_parser : walk.parser;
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
    std::string line(kCountLineLength, ' ');
    while (!io.at_eof(unit)) {
        if (io.read_record(unit, line) != rt::kReadOk)
            break;
        normalize_line(line);
        if (!rt::is_blank(line) && line[0] != '#')
            ++count;
    }
    return count;
}

} // namespace toolkit
