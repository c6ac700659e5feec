// Walking the header of a keyword-header file (r2c grids, tb0 tables): the one header loop every
// reader runs with its own keyword parser, and the routines that find and count the data lines
// after a header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "rt/io.h"

namespace toolkit {

// Results of a keyword parser.
constexpr std::int32_t kKeywordTaken = 1;    // recognised, value stored
constexpr std::int32_t kKeywordUnknown = 0;  // no parser of the chain knows the keyword
constexpr std::int32_t kKeywordRefused = -1; // recognised, value blank or refused

// Length of the lower-cased keyword text handed to the parsers.
constexpr std::size_t kKeywordLength = 128;

// Line buffer lengths of the readers.
constexpr std::size_t kHeaderLineLength = 4096; // grids and the event file
constexpr std::size_t kTableLineLength = 32768; // station tables

// A keyword parser bound to its record: (keyword, its trimmed length, value part) -> result.
// The value part is the reader's buffer; a parser may overwrite it.
using KeywordParser =
    std::function<std::int32_t(std::string_view keyword, std::int32_t keyLen, std::string& line)>;

// How one reader walks its header.
struct HeaderWalk {
    std::string_view file_name; // echoed after "ERROR parsing "
    std::size_t line_length = kHeaderLineLength;
    KeywordParser parser;       // every keyword outside a column-metadata section
    std::string_view stop_text; // ends the run on premature end or a refused value
    // What a line of the file is called where one is too long: "a line of a station table".
    std::string_view line_kind;
    // Tables only: keywords between ":columnmetadata" and ":endcolumnmetadata" go here.
    // Left empty, those two keywords are handed to `parser` like any other.
    KeywordParser column_parser;
};

// The two lines that report a keyword line whose value is refused: "ERROR parsing " and the file
// name, then "   in line: " and the line, both without the blanks that pad their buffers.
struct ParseErrorLines {
    std::string file_line;
    std::string echo_line;
};
ParseErrorLines parse_error_lines(std::string_view file_name, std::string_view line);

// Splits a normalised keyword line into its keyword, lower-cased and cut to the keyword buffer, and
// its left-adjusted value part. The keyword ends at its first blank, or at a comma right after it,
// which separates it from the value as a blank does: a spreadsheet writes ":xCount,12" and
// ":Elevation,216.0,261.0". Returns the keyword's trimmed length.
std::int32_t split_keyword_line(std::string_view line, std::string& keyword, std::string& value);

// What a reader takes of a keyword line's value.
struct ValueTaken {
    std::int32_t words = 0;   // its first words, blank-separated
    bool every_value = false; // every value up to a slash, as the count of a column line sees them
};

// How far into its record, indentation included, the reader of a keyword line reads: to the end of
// the keyword and of what it takes of the value.
std::size_t keyword_line_extent(std::string_view record, ValueTaken taken);

// Reads the header lines from the unit's current position up to and including the end-of-header
// line (or the first data line, which is consumed), handing every keyword line to the parser.
void read_keyword_header(rt::Io& io, int unit, const HeaderWalk& walk);

// Positions the unit (standing at the first header line) just after its header.
void GOTOSTARTOFDATA(rt::Io& io, int unit);

// Number of lines after the header that hold something but blanks and tabs and are no comment,
// wherever their text begins; leaves the unit at its end.
std::int32_t COUNTDATALINESAFTERHEADER(rt::Io& io, int unit);

} // namespace toolkit
