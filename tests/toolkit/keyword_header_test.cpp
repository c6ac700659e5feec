/*
 * Tests read_keyword_header, which reads a header from an open unit line by line and passes each
 * keyword line to a parser. The keyword reaches the parser lower-cased in a kKeywordLength buffer,
 * with its value split off; the walk ends after ":EndHeader" or after the first data line. The
 * HeaderLoop fixture writes a file, opens it on unit 31 and records every parser call. After a
 * walk, next_line reads the following record to show where the unit was left. Failures throw
 * rt::Stop, whose text and the console output are both checked; GOTOSTARTOFDATA and
 * COUNTDATALINESAFTERHEADER are tested on the same fixture.
 */
#include "toolkit/keyword_header.h"

#include <gtest/gtest.h>

#include <sstream>

#include <fmt/format.h>
#include <vector>

#include "rt/text.h"
#include "support/temp_dir.h"

namespace toolkit {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

constexpr int kUnit = 31;
// Padded to 256 characters like a fixed-width file-name field; error messages show it trimmed, as
// the expected text in RefusedValueNamesTheFileAndTheLine builds it.
const std::string kFileName = rt::fixed("basin\\bow_shd.r2c", 256);

// One parser call as recorded: keyword and line trimmed, keyLen as passed, and column true when
// the column-metadata parser took it.
struct Call {
    std::string keyword;
    std::int32_t keyLen;
    std::string value;
    bool column;
};

struct HeaderLoop : ::testing::Test {
    TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    std::vector<Call> calls;
    // 1 accepts the line. 0 marks an unknown keyword, passed over with no output. -1 refuses the
    // value, which prints "ERROR parsing" and stops.
    std::int32_t result = 1; // what the recording parsers answer

    // The check on keyword.size() shows the loop always hands over the whole kKeywordLength
    // buffer, blanks included, rather than a trimmed view.
    KeywordParser recorder(bool column) {
        return [this, column](std::string_view keyword, std::int32_t keyLen, std::string& line) {
            calls.push_back({std::string(rt::trimmed(keyword)), keyLen,
                             std::string(rt::trimmed(line)), column});
            EXPECT_EQ(keyword.size(), kKeywordLength);
            return result;
        };
    }

    // line_length is the buffer a line is read into; a line longer than it may stop the run.
    // stop_text is the text the thrown rt::Stop carries.
    HeaderWalk walk(bool with_columns = false, std::size_t length = kHeaderLineLength) {
        HeaderWalk w;
        w.file_name = kFileName;
        w.line_length = length;
        w.parser = recorder(false);
        w.stop_text = " Stopped in read_shed_ef";
        if (with_columns)
            w.column_parser = recorder(true);
        return w;
    }

    void open(const std::string& content) {
        write_file("h.r2c", content);
        ASSERT_EQ(io.open(kUnit, "h.r2c", rt::OpenMode::Old), 0);
    }

    // Reads the record after the point where the walk stopped, into 20 characters, which holds
    // every line the tests read this way.
    std::string next_line() {
        std::string buf(20, ' ');
        EXPECT_EQ(io.read_record(kUnit, buf), rt::kReadOk);
        return std::string(rt::trimmed(buf));
    }

    // Returns the Stop's text, or "no stop" when the header reads through without error.
    std::string stop_text(const std::string& content, const HeaderWalk& w) {
        open(content);
        try {
            read_keyword_header(io, kUnit, w);
        } catch (const rt::Stop& s) {
            return s.text;
        }
        return "no stop";
    }
};

// Comments, even indented ones, and blank or tab-only lines give no call. ":FileType" arrives as
// ":filetype" with keyLen 9, and the value keeps its inner blanks but loses trailing ones.
// ":EndHeader" itself is never passed, and the data line after it is left unread.
TEST_F(HeaderLoop, HandsKeywordLinesLowerCasedAndSkipsCommentsAndBlanks) {
    open("#  comment\n"
         "\n"
         "\t\t\n"
         "   # indented comment\n"
         ":FileType r2c  ASCII  EnSim 1.0\n"
         "\t:XCount\t120\n"
         ":Name Bow River  \n"
         ":AVeryLongKeyword\n"
         ":EndHeader\n"
         "1 2 3\n");
    read_keyword_header(io, kUnit, walk());
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].keyword, ":filetype");
    EXPECT_EQ(calls[0].keyLen, 9);
    EXPECT_EQ(calls[0].value, "r2c  ASCII  EnSim 1.0");
    EXPECT_EQ(calls[1].keyword, ":xcount");
    EXPECT_EQ(calls[1].value, "120");
    EXPECT_EQ(calls[2].value, "Bow River");
    EXPECT_EQ(calls[3].keyword, ":averylongkeyword");
    EXPECT_EQ(calls[3].value, "");
    EXPECT_EQ(next_line(), "1 2 3");
    EXPECT_EQ(console.str(), "");
}

// The end marker is found in any case, after leading tabs or blanks, and with words after it. The
// ":b 2" line that follows it stays unread.
TEST_F(HeaderLoop, EndOfHeaderInAnyCaseIndentedOrWithMoreWords) {
    for (const char* end :
         {":endheader", ":EndHeader", ":ENDHEADER", "\t:endHeader", "  :EndHeader x y"}) {
        SCOPED_TRACE(end);
        calls.clear();
        open(std::string(":a 1\n") + end + "\n:b 2\ndata\n");
        read_keyword_header(io, kUnit, walk());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(next_line(), ":b 2");
    }
}

// Only the marker itself ends the header. ":endheaderx" is another keyword, "# :endheader" is a
// comment, and ":end header" splits at the blank into the keyword ":end".
TEST_F(HeaderLoop, LookalikesOfTheEndDoNotEndTheHeader) {
    open(":endheaderx 1\n# :endheader\n:end header\n:endheader\ndata\n");
    read_keyword_header(io, kUnit, walk());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].keyword, ":endheaderx");
    EXPECT_EQ(calls[1].keyword, ":end");
    EXPECT_EQ(next_line(), "data");
}

// With no end marker, the first line that is neither keyword, comment nor blank ends the header
// and is consumed. The next read therefore gets the second data line.
TEST_F(HeaderLoop, DataLineEndsTheHeaderAndIsConsumed) {
    open(":xcount 3\n  1.0 2.0 3.0\n4.0 5.0 6.0\n");
    read_keyword_header(io, kUnit, walk());
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(next_line(), "4.0 5.0 6.0");
}

TEST_F(HeaderLoop, UnknownKeywordsAreIgnored) {
    result = 0;
    open(":whatever 1\n:Other\n:endheader\n");
    read_keyword_header(io, kUnit, walk());
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(console.str(), "");
}

// The cases are an empty file, a file ending right after a keyword, and one ending after a blank
// line. Each prints the premature end-of-file error and then the walk's stop text before throwing.
TEST_F(HeaderLoop, PrematureEndOfFileStopsWithTheReadersText) {
    for (const char* content : {"", "#only a comment\n:xcount 3\n", ":a 1\n\n"}) {
        SCOPED_TRACE(content);
        console.str("");
        EXPECT_EQ(stop_text(content, walk()), " Stopped in read_shed_ef");
        EXPECT_EQ(console.str(),
                  "ERROR: Premature EndOfFile encountered\n Stopped in read_shed_ef\n");
    }
}

TEST_F(HeaderLoop, UnreadableUnitEndsTheLoopLikeEndOfFile) {
    // A unit that cannot be read must not leave the loop rereading its last line for ever.
    HeaderWalk w = walk();
    try {
        read_keyword_header(io, 77, w);
        FAIL() << "no stop";
    } catch (const rt::Stop& s) {
        EXPECT_EQ(s.text, " Stopped in read_shed_ef");
    }
    EXPECT_EQ(console.str(), "ERROR: Premature EndOfFile encountered\n Stopped in read_shed_ef\n");
}

// The message names the file trimmed and shows the line as it was read, without its leading tab:
// "\t:XCount" appears as ":XCount". The parser runs once before the stop.
TEST_F(HeaderLoop, RefusedValueNamesTheFileAndTheLine) {
    result = -1;
    HeaderWalk w = walk(false, 40);
    EXPECT_EQ(stop_text("#x\n\t:XCount\n:endheader\n", w), " Stopped in read_shed_ef");
    const std::string expected = "ERROR parsing " + std::string(rt::trimmed(kFileName)) + "\n" +
                                 "   in line: :XCount\n" + " Stopped in read_shed_ef\n";
    EXPECT_EQ(console.str(), expected);
    ASSERT_EQ(calls.size(), 1u);
}

// A keyword joined to its value by a comma, as a spreadsheet writes it, is split there as at a
// blank; the value keeps its own commas, and the loop's own keywords are found so too.
TEST_F(HeaderLoop, ACommaRightAfterTheKeywordSeparatesItFromTheValue) {
    // ":Zone ,17" splits at the blank before the comma, so its value keeps the comma as ",17".
    // ":EndHeader,,,," still ends the header, and it is not among the six calls.
    open(":xCount,12\n"
         ":yCount, 14 15\n"
         ":Elevation,216.0,261.0\n"
         ":ColumnName,A,B\n"
         ":Zone ,17\n"
         ":Name,\n"
         ":EndHeader,,,,\n"
         "data\n");
    read_keyword_header(io, kUnit, walk());
    ASSERT_EQ(calls.size(), 6u);
    const std::pair<const char*, const char*> expected[] = {
        {":xcount", "12"},      {":ycount", "14 15"}, {":elevation", "216.0,261.0"},
        {":columnname", "A,B"}, {":zone", ",17"},     {":name", ""}};
    for (std::size_t k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(calls[k].keyword, expected[k].first);
        EXPECT_EQ(calls[k].keyLen, static_cast<std::int32_t>(calls[k].keyword.size()));
        EXPECT_EQ(calls[k].value, expected[k].second);
    }
    EXPECT_EQ(next_line(), "data");
}

// A line longer than the buffer is cut there; it stops the run only where the part cut off holds
// text the loop takes: the keyword, the value words its parser reads, every entry of a column
// line up to its slash, or a line whose text begins there (it would pass for a blank line).
TEST_F(HeaderLoop, ALineCutWhereTheLoopTakesTextStopsNamingItsLengthAndTheLimit) {
    // Thirty blanks place the text after them beyond the 20-character buffer that walk(true, 20)
    // sets.
    const std::string blanks(30, ' ');
    const std::string text_beyond = blanks + "cut off";
    const struct {
        const char* name;
        std::string line;
        bool stops;
    } cases[] = {
        {"value word cut", ":name " + std::string(50, 'a'), true},
        {"text beyond the value word", ":name abc" + text_beyond, false},
        {"blanks and tabs beyond", ":name abc" + blanks + "\t\t ", false},
        {"second word of :filetype", ":filetype r2c" + std::string(10, ' ') + "ASCII", true},
        {"third word of :filetype", ":filetype r2c ASCII" + text_beyond, false},
        // An attribute's number and name may be joined by a comma.
        {"text beyond an attribute's name", ":attributename,6,E" + text_beyond, false},
        {"attribute's name cut", ":attributename,6,   E", true},
        {"keyword cut", ":" + std::string(25, 'k') + " 1", true},
        {"value beyond the keyword", ":name" + blanks + "abc", true},
        {"keyword line indented beyond", blanks + ":name abc", true},
        {"data line indented beyond", blanks + "1.0 2.0", true},
        {"comment indented beyond", blanks + "# note", false},
        {"long comment", "# " + std::string(50, 'c'), false},
        {"end of header", ":endheader" + text_beyond, false},
        {"column line cut", ":columnmetadata\n:elevation 1.0 2.0 3.0 4.0 5.0 6.0 7.0", true},
        {"column line cut in a number", ":columnmetadata\n:elevation 1.0 2.0 3.0 4.0,5", true},
        {"column line beyond its slash", ":columnmetadata\n:elevation 1.0 2.0 / " + text_beyond,
         false},
        // A line of names is taken as one of numbers is, up to its slash; a quoted name runs on.
        {"name line cut", ":columnmetadata\n:columnname a b c d e f g", true},
        {"name line beyond a slash", ":columnmetadata\n:columnname a b / " + text_beyond, false},
        {"quoted name running on beyond", ":columnmetadata\n:columnname a 'b" + text_beyond, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderWalk w = walk(true, 20);
        w.line_kind = "a header line of a test file";
        const std::string text = stop_text(c.line + "\n:endheader\n", w);
        const std::size_t length = c.line.size() - (c.line.rfind('\n') + 1);
        const std::size_t line = c.line.find('\n') == std::string::npos ? 1 : 2;
        EXPECT_EQ(text, c.stops ? fmt::format("Error reading h.r2c, line {}: the line is {} "
                                              "characters long, more than the 20 a header line "
                                              "of a test file may hold",
                                              line, length)
                                : "no stop");
    }
}

// A value word is taken as far as the parsers' 128-character word holds it: a spreadsheet's row of
// commas after a single value may run on beyond the line's end.
TEST_F(HeaderLoop, AValueWordIsTakenAsFarAsTheParsersWordHoldsIt) {
    // In ":deltat,1" followed by 300 commas, the value word starts at index 8, and 128 characters
    // from there end at 136, inside the 200-character buffer, so the run goes on. In the second
    // line the word starts at index 158 (7 + 150 + 1), and its 101 characters run to 259, beyond
    // 200, so it stops.
    HeaderWalk w = walk(false, 200);
    w.line_kind = "a header line of a test file";
    EXPECT_EQ(stop_text(":deltat,1" + std::string(300, ',') + "\n:endheader\n", w), "no stop");
    EXPECT_EQ(stop_text(":deltat " + std::string(150, ' ') + "1" + std::string(100, ',') +
                            "\n:endheader\n",
                        w),
              "Error reading h.r2c, line 1: the line is 259 characters long, more than the 200 "
              "a header line of a test file may hold");
}

// Only a parser that knows the keyword reads its value: an unknown keyword's long value is
// passed over, as the keyword itself is.
TEST_F(HeaderLoop, AnUnknownKeywordsValueBeyondTheBufferIsPassedOver) {
    // With result 0 the keyword is unknown, so its 40-character value, which runs past the
    // 20-character buffer, is never read and the run goes on.
    result = 0;
    HeaderWalk w = walk(false, 20);
    EXPECT_EQ(stop_text(":columntype " + std::string(40, 'f') + "\n:endheader\n", w), "no stop");
}

// Lines between ":ColumnMetaData" and ":EndColumnMetaData" go to the column parser. The two
// markers and the comment are passed to neither parser, which leaves five calls.
TEST_F(HeaderLoop, ColumnMetaDataSectionGoesToTheSecondParser) {
    open(":Name gauges\n"
         ":ColumnMetaData\n"
         "   :ColumnName a b\n"
         "   # comment inside\n"
         "   :ColumnLocationX 1 2\n"
         ":EndColumnMetaData\n"
         ":deltat 6\n"
         ":columnmetadata\n"
         ":elevation 3 4\n"
         ":endheader\n"
         "data\n");
    read_keyword_header(io, kUnit, walk(true));
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_FALSE(calls[0].column);
    EXPECT_TRUE(calls[1].column);
    EXPECT_EQ(calls[1].keyword, ":columnname");
    EXPECT_TRUE(calls[2].column);
    EXPECT_FALSE(calls[3].column);
    EXPECT_EQ(calls[3].keyword, ":deltat");
    EXPECT_TRUE(calls[4].column); // a section never closed ends with the header
    EXPECT_EQ(next_line(), "data");
}

// With no column parser set, the section markers reach the ordinary parser as plain keywords:
// three calls, all with column false.
TEST_F(HeaderLoop, WithoutAColumnParserSectionKeywordsAreOrdinary) {
    open(":columnmetadata\n:columnname a\n:endcolumnmetadata\n:endheader\n");
    read_keyword_header(io, kUnit, walk());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].keyword, ":columnmetadata");
    EXPECT_FALSE(calls[1].column);
}

// The first walk opens a section and ends at ":endheader" without calling any parser. The second
// walk starts outside the section, so ":columnname" goes to the ordinary parser.
TEST_F(HeaderLoop, EachWalkStartsOutsideTheSection) {
    open(":columnmetadata\n:endheader\n:columnname a\n:endheader\n");
    HeaderWalk w = walk(true);
    read_keyword_header(io, kUnit, w);
    read_keyword_header(io, kUnit, w);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].column);
}

// Reuses the fixture's file and unit handling; these routines take no parser.
struct StartOfData : HeaderLoop {};

// Stops right after the end marker, so the comment that follows is the next line read, not
// skipped.
TEST_F(StartOfData, StandsAfterTheEndOfHeader) {
    open("#c\n:xcount 2\n:EndHeader\n# after\n1 2\n");
    GOTOSTARTOFDATA(io, kUnit);
    EXPECT_EQ(next_line(), "# after");
}

// As in the header walk, a missing end marker means the first data line, "1 2", is consumed.
TEST_F(StartOfData, WithoutEndOfHeaderTheFirstDataLineIsConsumed) {
    open(":xcount 2\n\n1 2\n3 4\n");
    GOTOSTARTOFDATA(io, kUnit);
    EXPECT_EQ(next_line(), "3 4");
}

TEST_F(StartOfData, PrematureEndStops) {
    open(":xcount 2\n#\n");
    EXPECT_THROW(GOTOSTARTOFDATA(io, kUnit), rt::Stop);
    EXPECT_EQ(console.str().rfind("ERROR: Premature EndOfFile encountered\n", 0), 0u);
}

// After the header, each line with text other than a comment counts, ":note 3" included. The
// second case gives 4 (1, 2, ":note 3" and "   3"). In the third, "1 first data line" ends the
// header and is consumed, so only 2 and 3 count. Text after 256 blanks or 40000 tabs still counts,
// and the unit ends at end of file.
TEST_F(StartOfData, CountsDataLinesAfterTheHeader) {
    const std::pair<std::string, std::int32_t> cases[] = {
        {":a 1\n:endheader\n", 0},
        {":a 1\n:endheader\n1\n\n# c\n \t \n2\n:note 3\n   3\n", 4},
        {":a 1\n1 first data line\n2\n3\n", 2},
        // Counted wherever its text begins, as the read of the data lines takes it.
        {":endheader\n" + std::string(256, ' ') + "x\n", 1},
        {":endheader\n" + std::string(40000, '\t') + "x\n" + std::string(300, ' ') + "#\n", 1},
        {":endheader,,,\n1\n", 1},
    };
    for (const auto& [content, count] : cases) {
        SCOPED_TRACE(content);
        open(content);
        EXPECT_EQ(COUNTDATALINESAFTERHEADER(io, kUnit), count);
        EXPECT_TRUE(io.at_eof(kUnit));
    }
}

} // namespace
} // namespace toolkit
