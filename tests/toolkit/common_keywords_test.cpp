/*
 * Tests the header keyword parsers shared by grid and table records: the EnSim text keywords, the
 * coordinate-system keywords, the file type with its data format, and attribute names. Each test
 * builds a line with keyword_line and passes its keyword, significant length and value to
 * PARSEENSIMPARAM and PARSECOORDSYSPARAM, or to their TB0 forms. It then checks the result code,
 * the stored fields, the value text left behind, and any console output. A result of 1 means
 * stored, 0 means not this parser's keyword, and -1 means refused. An unreadable number is
 * expected to throw rt::Stop instead.
 */
#include "toolkit/common_keywords.h"

#include <gtest/gtest.h>

#include <sstream>

#include "keyword_line.h"
#include "rt/text.h"

namespace toolkit {
namespace {

using testing_support::keyword_line;

// Fixture whose console and keyboard streams back the rt::Io, so a test can read back everything
// the parsers print; the grid and table records start from their INIT defaults.
struct CommonKeywords : ::testing::Test {
    std::ostringstream console;
    std::istringstream keyboard;
    // Declared after console and keyboard because members are built in declaration order and io is
    // bound to both streams.
    rt::Io io{console, keyboard};
    R2CParam grid;
    TB0Param table;

    // The defaults set here are what later tests compare against: application and name "Unknown",
    // projection "Cartesian", zone 0, attCount 0.
    CommonKeywords() {
        INITR2CPARAM(grid);
        INITTB0PARAM(table);
    }

    // Parses the line with the grid chain's two routines in the order PARSER2CPARAM uses them.
    std::int32_t grid_common(testing_support::KeywordLine& k) {
        const std::int32_t r = PARSEENSIMPARAM(io, grid, k.keyword, k.keyLen, k.value);
        // The coordinate-system parser runs only when the EnSim parser answers 0; a -1 from the
        // first parser is returned as it is, so a refused line is never offered to the second.
        return r != 0 ? r : PARSECOORDSYSPARAM(io, grid, k.keyword, k.keyLen, k.value);
    }
    std::int32_t grid_common(std::string_view raw) {
        auto k = keyword_line(raw);
        return grid_common(k);
    }
};

// The member pointer lets one loop check every text field of EnSimParam with the same code.
struct TextCase {
    const char* line;
    std::string EnSimParam::*field;
    const char* stored;
};

TEST_F(CommonKeywords, TextKeywordsTakeTheFirstWord) {
    // These rows fix the value rule for text keywords. The value is the first blank-delimited
    // word, and an unquoted comma or slash ends it. Double or single quotes keep blanks, commas
    // and slashes inside. The result is cut to the field's width, so the 36-character writtenBy
    // value keeps its first 32.
    const TextCase cases[] = {
        {":Application EnSim Hydrologic", &EnSimParam::application, "EnSim"},
        {":WrittenBy pluvex", &EnSimParam::writtenBy, "pluvex"},
        {":CreationDate 2003-05-01  12:00", &EnSimParam::creationDate, "2003-05-01"},
        {":DataType 2D Rect Cell", &EnSimParam::dataType, "2D"},
        {":Version 1.0.3", &EnSimParam::version, "1.0.3"},
        {":Name Bow River", &EnSimParam::name, "Bow"},
        {":name \"Bow River\"", &EnSimParam::name, "Bow River"},
        {":name 'a/b,c' d", &EnSimParam::name, "a/b,c"},
        {":name 'Bow River' gauges", &EnSimParam::name, "Bow River"},
        {":name a,b", &EnSimParam::name, "a"},
        {":name a/b", &EnSimParam::name, "a"},
        {":writtenby abcdefghijklmnopqrstuvwxyz0123456789", &EnSimParam::writtenBy,
         "abcdefghijklmnopqrstuvwxyz012345"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Reset for each row so a value stored by an earlier row cannot satisfy a later one.
        INITR2CPARAM(grid);
        EXPECT_EQ(grid_common(c.line), 1);
        // The expected text is widened with rt::fixed to the field's own size, so the comparison
        // covers the whole fixed-width field.
        EXPECT_EQ(grid.ensim.*c.field, rt::fixed(c.stored, (grid.ensim.*c.field).size()));
    }
    EXPECT_EQ(console.str(), "");
}

// Projection, ellipsoid and zone are all unknown to the EnSim parser, so grid_common reaches
// PARSECOORDSYSPARAM for each; the ellipsoid, like the text keywords, keeps only its first word.
TEST_F(CommonKeywords, CoordinateSystemKeywords) {
    EXPECT_EQ(grid_common(":Projection LatLong"), 1);
    EXPECT_EQ(grid.coordsys.projection, rt::fixed("LatLong", 12));
    EXPECT_TRUE(ISLATLONG(grid.coordsys));
    EXPECT_EQ(grid_common(":Ellipsoid GRS80 extra"), 1);
    EXPECT_EQ(grid.coordsys.ellipsoid, rt::fixed("GRS80", 12));
    EXPECT_EQ(grid_common(":Zone 17"), 1);
    EXPECT_EQ(grid.coordsys.zone, 17);

    auto k = keyword_line(":zone 11");
    // The table form writes only table.coordsys; the grid's zone of 17 from above must survive.
    EXPECT_EQ(PARSECOORDSYSPARAMTB0(io, table, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(table.coordsys.zone, 11);
    EXPECT_EQ(grid.coordsys.zone, 17);
}

// A value that is missing, or only blanks or a tab, is refused with -1 for text, number, file-type
// and attribute keywords alike; nothing is printed and no default changes.
TEST_F(CommonKeywords, BlankValueIsRefusedAndChangesNothing) {
    for (const char* line : {":application", ":name   ", ":projection", ":zone", ":filetype",
                             ":attributename", ":version\t"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(grid_common(line), -1);
    }
    EXPECT_EQ(grid.ensim.application, rt::fixed("Unknown", 32));
    EXPECT_EQ(grid.coordsys.projection, rt::fixed("Cartesian", 12));
    EXPECT_EQ(grid.ensim.attCount, 0);
    EXPECT_EQ(console.str(), "");
}

// A return of 0 must leave the value text exactly as it was, since the caller offers the same line
// to the next parser in its chain.
TEST_F(CommonKeywords, UnknownKeywordsLeaveRecordAndLineAlone) {
    for (const char* line : {":xcount 12", ":endheader", ":names x", ":nam x", ":Name x"}) {
        SCOPED_TRACE(line);
        // Only ":Name x" keeps its keyword as typed; its 0 shows that matching needs the
        // lower-case keyword, so lowering is the caller's task.
        auto k = keyword_line(line, std::string_view(line) != ":Name x");
        const std::string before = k.value;
        EXPECT_EQ(grid_common(k), 0);
        EXPECT_EQ(k.value, before);
    }
    // Only keyLen characters of the keyword take part.
    auto k = keyword_line(":zone 4");
    // With keyLen 3 only ":zo" is compared, which matches no keyword, so neither record changes.
    k.keyLen = 3;
    EXPECT_EQ(grid_common(k), 0);
    EXPECT_EQ(grid.ensim.name, rt::fixed("Unknown", 64));
    EXPECT_EQ(grid.coordsys.zone, 0);
}

TEST_F(CommonKeywords, ZoneThatIsNotANumberEndsTheRun) {
    // A zone that is not a number does not return -1; the run is stopped through rt::Stop.
    EXPECT_THROW(grid_common(":zone north"), rt::Stop);
}

// Nothing in quotes is no value, a text's or a number's, which the reader's stop names.
TEST_F(CommonKeywords, AnEmptyQuotedValueIsNoValue) {
    EXPECT_EQ(grid_common(":name \"\""), -1);
    EXPECT_EQ(grid.ensim.name, rt::fixed("Unknown", 64));
    // In the last line the slash after the empty quotes ends the value, so the 17 is never read
    // and the zone stays 0.
    for (const char* line : {":zone \"\"", ":zone '  '", ":zone ''/ 17"}) {
        EXPECT_EQ(grid_common(line), -1) << line;
        EXPECT_EQ(grid.coordsys.zone, 0) << line;
    }
}

// dataFormat is preset to 7 so an untouched format is visible; a null console means the output is
// not checked, and a null line_after means the value must be unchanged.
struct FileTypeCase {
    const char* value;
    bool table;
    std::int32_t result;
    const char* fileType;
    std::int32_t dataFormat; // 7: unchanged
    const char* console;
    const char* line_after; // nullptr: line unchanged
};

TEST_F(CommonKeywords, FileTypeAndDataFormat) {
    // The mismatch message echoes the found type at a width of 128, so the expected texts are
    // built the same way.
    const std::string found_tb0 = rt::fixed("tb0", 128);
    const std::string found_R2C = rt::fixed("R2C", 128);
    const std::string found_empty(128, ' ');
    const std::string mismatch_tb0 = " ERROR in file: \n Expected: r2c Found: " + found_tb0 + "\n";
    const std::string mismatch_R2C = " ERROR in file: \n Expected: r2c Found: " + found_R2C + "\n";
    const std::string mismatch_r2c =
        " ERROR in file: \n Expected: TB0 Found: " + rt::fixed("r2c", 128) + "\n";
    const std::string mismatch_empty =
        " ERROR in file: \n Expected: r2c Found: " + found_empty + "\n";
    // Traces of the rules. The grid expects "r2c" and the table "TB0", compared case-sensitively,
    // while "binary" and "Binary" both give format 1. The found type is stored even when refused,
    // cut to 8 characters. A comma stays part of the type word. A missing format empties the value
    // without a message, and an unknown format prints "invalid file format".
    const FileTypeCase cases[] = {
        {"r2c  ASCII  EnSim 1.0", false, 1, "r2c", 0, "", "ASCII  EnSim 1.0"},
        {"r2c binary", false, 1, "r2c", 1, "", "binary"},
        {"r2c Binary", false, 1, "r2c", 1, "", "Binary"},
        {"tb0 ASCII", false, -1, "tb0", 7, mismatch_tb0.c_str(), nullptr},
        {"R2C ASCII", false, -1, "R2C", 7, mismatch_R2C.c_str(), nullptr},
        {"r2c, ascii", false, -1, "r2c,", 7, nullptr, nullptr},
        {"r2c", false, -1, "r2c", 7, "", ""},
        {"r2c text", false, -1, "r2c", 7, "  Stopped: invalid file format\n", "text"},
        {"\"\" ascii", false, -1, "", 7, mismatch_empty.c_str(), nullptr},
        {"tb0 ASCII EnSim", true, 1, "tb0", 0, "", "ASCII EnSim"},
        {"r2c ascii", true, -1, "r2c", 7, mismatch_r2c.c_str(), nullptr},
        {"averyveryverylongtype ascii", false, -1, "averyver", 7, nullptr, nullptr},
    };
    for (const FileTypeCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Cleared per row because each row checks only its own console text.
        console.str("");
        auto k = keyword_line(std::string(":FileType ") + c.value);
        const std::string before = k.value;
        EnSimParam& e = c.table ? table.ensim : grid.ensim;
        e.dataFormat = 7;
        const std::int32_t r = c.table ? PARSEENSIMPARAMTB0(io, table, k.keyword, k.keyLen, k.value)
                                       : PARSEENSIMPARAM(io, grid, k.keyword, k.keyLen, k.value);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(e.fileType, rt::fixed(c.fileType, 8));
        EXPECT_EQ(e.dataFormat, c.dataFormat);
        if (c.console != nullptr) {
            EXPECT_EQ(console.str(), c.console);
        }
        // On success the value is left holding the text after the file type, kept at the buffer's
        // full size.
        EXPECT_EQ(k.value, c.line_after ? rt::fixed(c.line_after, k.value.size()) : before);
    }
}

// Attributes are appended in call order, and the number read is stored, not used as an index: the
// second entry holds number 5, and "+07" is read as 7.
TEST_F(CommonKeywords, AttributeNamesFillTheListInOrder) {
    auto k = keyword_line(":AttributeName 1 elev  metres");
    EXPECT_EQ(grid_common(k), 1);
    // After the number is taken, the value holds the rest of the line, while only the first word
    // "elev" becomes the name.
    EXPECT_EQ(k.value, rt::fixed("elev  metres", k.value.size()));
    EXPECT_EQ(grid_common(":attributename 5 slope"), 1);
    EXPECT_EQ(grid_common(":attributename 2 \"Land Use\""), 1);
    EXPECT_EQ(grid_common(":attributename +07 x"), 1);
    const EnSimParam& e = grid.ensim;
    ASSERT_EQ(e.attCount, 4);
    EXPECT_EQ(e.ATTLIST(1).number, 1);
    EXPECT_EQ(e.ATTLIST(1).name, rt::fixed("elev", 64));
    EXPECT_EQ(e.ATTLIST(2).number, 5);
    EXPECT_EQ(e.ATTLIST(2).name, rt::fixed("slope", 64));
    EXPECT_EQ(e.ATTLIST(3).name, rt::fixed("Land Use", 64));
    EXPECT_EQ(e.ATTLIST(4).number, 7);
    EXPECT_EQ(console.str(), "");
}

// A first word that is not a number is named in the message, adds no attribute and leaves the
// value unchanged.
TEST_F(CommonKeywords, AttributeNameRefusals) {
    auto k = keyword_line(":attributename elev 1");
    const std::string before = k.value;
    EXPECT_EQ(grid_common(k), -1);
    EXPECT_EQ(console.str(), " Read 'elev' but expected a number\n");
    EXPECT_EQ(grid.ensim.attCount, 0);
    EXPECT_EQ(k.value, before);

    // A number without a name has already counted the attribute.
    console.str("");
    // The count and number are stored before the name is looked for, so a line with no name still
    // leaves a counted entry behind its -1.
    EXPECT_EQ(grid_common(":attributename 3"), -1);
    EXPECT_EQ(grid.ensim.attCount, 1);
    EXPECT_EQ(grid.ensim.ATTLIST(1).number, 3);
    EXPECT_EQ(console.str(), "");

    // Passes the number test but is no integer.
    EXPECT_THROW(grid_common(":attributename 1.5 x"), rt::Stop);
}

// Starting one short of kSize, one more attribute fills the list at 1000 entries; the next is
// refused with -1, and the count and last entry stay as they were.
TEST_F(CommonKeywords, AttributeBeyondTheListIsRefused) {
    grid.ensim.attCount = AttributeList::kSize - 1;
    EXPECT_EQ(grid_common(":attributename 1000 last"), 1);
    EXPECT_EQ(grid.ensim.attCount, 1000);
    EXPECT_EQ(grid.ensim.ATTLIST(1000).name, rt::fixed("last", 64));
    EXPECT_EQ(grid_common(":attributename 1001 beyond"), -1);
    EXPECT_EQ(grid.ensim.attCount, 1000);
    EXPECT_EQ(grid.ensim.ATTLIST(1000).number, 1000);
}

// The table forms store into table.ensim only; the grid record's attribute count stays 0.
TEST_F(CommonKeywords, TableFormOfTheCommonKeywords) {
    auto k = keyword_line(":attributename 2 rain");
    EXPECT_EQ(PARSEENSIMPARAMTB0(io, table, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(table.ensim.attCount, 1);
    k = keyword_line(":version 2.1");
    EXPECT_EQ(PARSEENSIMPARAMTB0(io, table, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(table.ensim.version, rt::fixed("2.1", 16));
    EXPECT_EQ(grid.ensim.attCount, 0);
}

// ISLATLONG accepts only the whole word "latlong" in any case; a leading blank, an underscore or a
// trailing digit fails it.
TEST(IsLatLong, OnlyTheWholeWordInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"LatLong", true}, {"LATLONG", true},   {"latlong", true},   {"Cartesian", false},
        {"UTM", false},    {"Lat_Long", false}, {"latlong1", false}, {" latlong", false},
    };
    for (const auto& [projection, expected] : cases) {
        SCOPED_TRACE(projection);
        CoordSysParam c;
        rt::assign(c.projection, projection);
        EXPECT_EQ(ISLATLONG(c), expected);
    }
    // A CoordSysParam that never went through INITR2CPARAM is still not latitude-longitude.
    CoordSysParam never_reset;
    EXPECT_FALSE(ISLATLONG(never_reset));
}

} // namespace
} // namespace toolkit
