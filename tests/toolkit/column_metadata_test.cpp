#include "toolkit/column_metadata.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "rt/text.h"
#include "support/stop_of.h"

namespace toolkit {
namespace {

std::string padded(const std::string& s, std::size_t n) {
    return rt::fixed(s, n);
}

template <class T> std::vector<T> values(const rt::Array<T, 1>& a) {
    return std::vector<T>(a.begin(), a.end());
}

std::vector<std::string> texts(const rt::TextArray<1>& a) {
    return std::vector<std::string>(a.begin(), a.end());
}

std::vector<std::string> padded_all(std::vector<std::string> v, std::size_t n) {
    for (auto& s : v)
        s = padded(s, n);
    return v;
}

struct ColumnMetadataFixture : ::testing::Test {
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    RagColumnMetaData rag;

    // One column line as the table reader hands it on: 128-character keyword, 32768-character
    // value text.
    template <class Columns, class Parse>
    std::int32_t feed(Parse parse, Columns& columns, std::string_view kw, std::string_view value) {
        const std::string keyword = rt::fixed(kw, 128);
        const std::string line = rt::fixed(value, 32768);
        return parse(io, columns, keyword, static_cast<std::int32_t>(rt::trim_len(keyword)), line);
    }
    std::int32_t rag_line(std::string_view kw, std::string_view value) {
        return feed(PARSERAGCOLUMNMETADATA, rag, kw, value);
    }
    const TB0ColumnMetaData& cols() const { return rag.columns; }
};

struct RealColumnCase {
    const char* keyword;
    rt::Array1<float> TB0ColumnMetaData::*array;
};

TEST_F(ColumnMetadataFixture, EachRealKeywordFillsItsOwnArray) {
    const RealColumnCase cases[] = {
        {":columnlocationx", &TB0ColumnMetaData::COLLOCX},
        {":columnlocationy", &TB0ColumnMetaData::COLLOCY},
        {":columnlocationx1", &TB0ColumnMetaData::COLLOCX1},
        {":columnlocationy1", &TB0ColumnMetaData::COLLOCY1},
        {":elevation", &TB0ColumnMetaData::ELEVATION},
    };
    for (const RealColumnCase& c : cases) {
        RagColumnMetaData fresh;
        EXPECT_EQ(feed(PARSERAGCOLUMNMETADATA, fresh, c.keyword, "10.5 -20.25\t3e2"), 1)
            << c.keyword;
        EXPECT_EQ(fresh.columns.columnCount, 3) << c.keyword;
        EXPECT_EQ(values(fresh.columns.*c.array), (std::vector<float>{10.5f, -20.25f, 300.0f}))
            << c.keyword;
        // No other array was touched.
        int present = 0;
        for (const RealColumnCase& other : cases)
            present += (fresh.columns.*other.array).allocated() ? 1 : 0;
        EXPECT_EQ(present, 1) << c.keyword;
        EXPECT_FALSE(fresh.columns.COLNAME.allocated());
    }
}

TEST_F(ColumnMetadataFixture, TextKeywordsCutToTheirElementLength) {
    const std::string name70(70, 'n'), units20(20, 'u'), type10(10, 't');
    EXPECT_EQ(rag_line(":columnname", "A " + name70 + " 'x,y'"), 1);
    EXPECT_EQ(texts(cols().COLNAME), padded_all({"A", std::string(64, 'n'), "x,y"}, 64));
    EXPECT_EQ(rag_line(":columnunits", "mm " + units20), 1);
    EXPECT_EQ(texts(cols().COLUNITS), padded_all({"mm", std::string(16, 'u')}, 16));
    EXPECT_EQ(rag_line(":columclasscount", type10 + " rain gauge pcp"), 1);
    EXPECT_EQ(texts(cols().COLTYPE), padded_all({std::string(8, 't'), "rain", "gauge", "pcp"}, 8));
    EXPECT_EQ(cols().columnCount, 4);
}

TEST_F(ColumnMetadataFixture, CountIsTheLastLineAndArraysKeepTheirOwnLengths) {
    EXPECT_EQ(rag_line(":columnname", "A B C"), 1);
    EXPECT_EQ(cols().columnCount, 3);
    EXPECT_EQ(rag_line(":columnlocationx", "10.5 20.5"), 1);
    EXPECT_EQ(cols().columnCount, 2);
    EXPECT_EQ(texts(cols().COLNAME), padded_all({"A", "B", "C"}, 64));
    EXPECT_EQ(values(cols().COLLOCX), (std::vector<float>{10.5f, 20.5f}));
    // A later line with the same keyword replaces the array whole.
    EXPECT_EQ(rag_line(":columnlocationx", "1 2 3"), 1);
    EXPECT_EQ(values(cols().COLLOCX), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(cols().columnCount, 3);
    EXPECT_EQ(rag_line(":columnname", "Z"), 1);
    EXPECT_EQ(texts(cols().COLNAME), padded_all({"Z"}, 64));
}

TEST_F(ColumnMetadataFixture, UnitsLineStartsElevationsAfresh) {
    // Elevations before the units line are dropped.
    EXPECT_EQ(rag_line(":elevation", "100 200"), 1);
    EXPECT_EQ(rag_line(":columnunits", "mm mm"), 1);
    EXPECT_EQ(values(cols().ELEVATION), (std::vector<float>{-999.0f, -999.0f}));

    // After it they stay.
    RagColumnMetaData other;
    EXPECT_EQ(feed(PARSERAGCOLUMNMETADATA, other, ":columnunits", "mm mm"), 1);
    EXPECT_EQ(values(other.columns.ELEVATION), (std::vector<float>{-999.0f, -999.0f}));
    EXPECT_EQ(feed(PARSERAGCOLUMNMETADATA, other, ":elevation", "100 200"), 1);
    EXPECT_EQ(values(other.columns.ELEVATION), (std::vector<float>{100.0f, 200.0f}));

    // The units line sets the elevation count to its own.
    RagColumnMetaData third;
    EXPECT_EQ(feed(PARSERAGCOLUMNMETADATA, third, ":elevation", "100 200"), 1);
    EXPECT_EQ(feed(PARSERAGCOLUMNMETADATA, third, ":columnunits", "mm mm mm"), 1);
    EXPECT_EQ(values(third.columns.ELEVATION), (std::vector<float>(3, -999.0f)));
    EXPECT_EQ(third.columns.columnCount, 3);
}

// A number left out by a null value is a value missing: the line is refused, as a blank one is,
// and so is one that a slash begins.
TEST_F(ColumnMetadataFixture, NumbersALineLeavesOutAreMissing) {
    for (const char* left_out : {"100, ,300", "100,,300", "/ 8 9", "2* 5", ","}) {
        EXPECT_EQ(rag_line(":columnlocationx", left_out), -1) << left_out;
        EXPECT_EQ(rag_line(":elevation", left_out), -1) << left_out;
    }
}

// A slash ends a line of numbers as it ends one of texts: the entries are those before it, and
// what follows is no entry, a note or values alike. The table holds the count to its stations.
TEST_F(ColumnMetadataFixture, ASlashEndsALineOfNumbersAsItEndsOneOfTexts) {
    struct Case {
        const char* line;
        std::vector<float> entries;
    };
    const Case cases[] = {
        {"1.5 / 3.5", {1.5f}},
        {"1 2 3 / UTM metres", {1.0f, 2.0f, 3.0f}},
        {"1, 2,/ 1,5", {1.0f, 2.0f}},
        {"2*230.0/m", {230.0f, 230.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rag_line(":columnlocationx", c.line), 1) << c.line;
        EXPECT_EQ(values(rag.columns.COLLOCX), c.entries) << c.line;
        EXPECT_EQ(rag.columns.columnCount, static_cast<std::int32_t>(c.entries.size())) << c.line;
    }
}

rt::TextArray<1> TB0ColumnMetaData::*text_array_of(std::string_view keyword) {
    if (keyword == ":columnname")
        return &TB0ColumnMetaData::COLNAME;
    return keyword == ":columnunits" ? &TB0ColumnMetaData::COLUNITS : &TB0ColumnMetaData::COLTYPE;
}

// A line of texts holds its entries as a line of numbers does, as a free-form read sees them:
// blanks and commas separate, a quoted text is one entry (blanks, commas and slashes inside it
// included, its quotes dropped and a doubled one standing for one), a null value between two
// commas or before the first entry is an entry of its own, left blank, r*c counts r, a comma that
// ends the line only separates, and a slash ends the list. The count and the entries agree, so
// that a table can hold the list to one entry per column.
TEST_F(ColumnMetadataFixture, ALineOfTextsHoldsItsEntriesAsAFreeFormReadSeesThem) {
    struct Case {
        const char* keyword;
        const char* line;
        std::vector<std::string> entries;
    };
    const std::string quoted70 = "'" + std::string(70, 'q') + "'";
    const Case cases[] = {
        {":columnname", "Ashgrove, Birchdale, Glenrock", {"Ashgrove", "Birchdale", "Glenrock"}},
        {":columnname",
         "\"Ashgrove\", \"Birchdale\", \"Glenrock\"",
         {"Ashgrove", "Birchdale", "Glenrock"}},
        {":columnname", "A,B", {"A", "B"}},
        {":columnname", "a, b, c,", {"a", "b", "c"}},
        {":columnname", ",Ashgrove Birchdale", {"", "Ashgrove", "Birchdale"}},
        {":columnname", ", Ashgrove", {"", "Ashgrove"}},
        {":columnname", "a,,c", {"a", "", "c"}},
        {":columnname", "a b / c d", {"a", "b"}},
        {":columnname", "a b c / names", {"a", "b", "c"}},
        {":columnname", "2*A B 1*", {"A", "A", "B", ""}},
        {":columnname", "a\tb", {"a", "b"}},
        {":columnname",
         "'Bow River' 'x,y' 'O''Hara' \"a/b\" ''",
         {"Bow River", "x,y", "O'Hara", "a/b", ""}},
        {":columnname", quoted70.c_str(), {std::string(64, 'q')}},
        {":columnunits", "mm, 'mm/h' mm", {"mm", "mm/h", "mm"}},
        // A unit may hold a slash inside its word; a slash after a blank or comma ends the list.
        {":columnunits", "mm/h mm/h,mm/h", {"mm/h", "mm/h", "mm/h"}},
        {":columnunits", "mm mm / per hour", {"mm", "mm"}},
        {":columnunits", "mm,/h", {"mm"}},
        {":columclasscount", ",float f", {"", "float", "f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.line);
        RagColumnMetaData fresh;
        ASSERT_EQ(feed(PARSERAGCOLUMNMETADATA, fresh, c.keyword, c.line), 1);
        const rt::TextArray<1>& array = fresh.columns.*text_array_of(c.keyword);
        EXPECT_EQ(texts(array), padded_all(c.entries, array.text_length()));
        EXPECT_EQ(fresh.columns.columnCount, static_cast<std::int32_t>(c.entries.size()));
    }
}

// A line that gives no entry, of commas alone or beginning with a slash, is refused as a blank
// one is, for texts as for numbers, and changes nothing.
TEST_F(ColumnMetadataFixture, ALineOfCommasAloneOrBeginningWithASlashGivesNoEntry) {
    EXPECT_EQ(rag_line(":columnname", "A B"), 1);
    for (const char* none : {",", ",,,", " , ,\t,", "/ A B", ", / A", "/"}) {
        EXPECT_EQ(rag_line(":columnname", none), -1) << none;
        EXPECT_EQ(rag_line(":columnunits", none), -1) << none;
        EXPECT_EQ(rag_line(":elevation", none), -1) << none;
    }
    EXPECT_EQ(cols().columnCount, 2);
    EXPECT_EQ(texts(cols().COLNAME), padded_all({"A", "B"}, 64));
    EXPECT_FALSE(cols().COLUNITS.allocated());
}

// The count of columns is the count of a line's entries, as the read sees them, so that a repeat
// count counts its copies.
TEST_F(ColumnMetadataFixture, ALineOfNumbersCountsItsValuesAsTheReadSeesThem) {
    struct Case {
        const char* line;
        std::vector<float> values;
    };
    const Case cases[] = {
        {"1.0,2.0", {1.0f, 2.0f}},
        {"1.0, 2.0", {1.0f, 2.0f}},
        {"1 , 2", {1.0f, 2.0f}},
        {"3*200.0 5", {200.0f, 200.0f, 200.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rag_line(":columnlocationx", c.line), 1) << c.line;
        EXPECT_EQ(values(cols().COLLOCX), c.values) << c.line;
        EXPECT_EQ(cols().columnCount, static_cast<std::int32_t>(c.values.size())) << c.line;
    }
}

// A number written with a decimal comma would read as two and move every later column's value
// along: it stops the run naming the line, the keyword and the number as written.
TEST_F(ColumnMetadataFixture, ADecimalCommaInALineOfNumbersEndsTheRun) {
    for (const char* keyword : {":columnlocationx", ":elevation"}) {
        const std::string stop =
            testing_support::stop_of([&] { rag_line(keyword, "506000,0 502760.0"); });
        EXPECT_NE(stop.find(std::string("the value \"506000,0\" of ") + keyword +
                            " is written with a decimal comma"),
                  std::string::npos)
            << stop;
    }
    EXPECT_EQ(rag_line(":columnname", "Gauge1,5 B"), 1);
}

TEST_F(ColumnMetadataFixture, BlankValueIsRefusedAndChangesNothing) {
    EXPECT_EQ(rag_line(":columnname", "A B"), 1);
    for (const char* blank : {"", "    ", "\t \t"}) {
        EXPECT_EQ(rag_line(":columnname", blank), -1);
        EXPECT_EQ(rag_line(":elevation", blank), -1);
    }
    EXPECT_EQ(cols().columnCount, 2);
    EXPECT_EQ(texts(cols().COLNAME), padded_all({"A", "B"}, 64));
    EXPECT_FALSE(cols().ELEVATION.allocated());
}

TEST_F(ColumnMetadataFixture, OnlyItsOwnSpellingsAreRecognised) {
    const char* unknown[] = {":columnclasscount", ":columnlocation", ":columnlocationx2",
                             ":columnnames",      ":ColumnName",     ":deltat",
                             ":value1",           ":coeff1",         ":columnmetadata"};
    for (const char* kw : unknown)
        EXPECT_EQ(rag_line(kw, "a b"), 0) << kw;
    EXPECT_EQ(cols().columnCount, 0);
    EXPECT_FALSE(cols().COLTYPE.allocated());
    EXPECT_EQ(rag_line(":columclasscount", "a b"), 1);
    EXPECT_EQ(texts(cols().COLTYPE), padded_all({"a", "b"}, 8));
}

TEST_F(ColumnMetadataFixture, KeywordLengthBoundsTheComparison) {
    const std::string keyword = rt::fixed(":columnlocationx1", 128);
    const std::string line = rt::fixed("5", 32768);
    EXPECT_EQ(PARSERAGCOLUMNMETADATA(io, rag, keyword, 16, line), 1);
    EXPECT_TRUE(cols().COLLOCX.allocated());
    EXPECT_FALSE(cols().COLLOCX1.allocated());
}

TEST_F(ColumnMetadataFixture, UnreadableValuesEndTheRun) {
    EXPECT_THROW(rag_line(":columnlocationx", "1.0 abc"), rt::Stop);
    EXPECT_THROW(rag_line(":elevation", "1.0 'a b'"), rt::Stop);
}

TEST_F(ColumnMetadataFixture, FlowColumnsAddCoefficientsAndValues) {
    FlowColumnMetaData flow;
    EXPECT_EQ(feed(PARSEFLOWCOLUMNMETADATA, flow, ":coeff1", "1 2 3"), 1);
    EXPECT_EQ(feed(PARSEFLOWCOLUMNMETADATA, flow, ":coeff4", "4"), 1);
    EXPECT_EQ(feed(PARSEFLOWCOLUMNMETADATA, flow, ":value1", "0.5 0.25"), 1);
    EXPECT_EQ(values(flow.COLCOEFF1), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(values(flow.COLCOEFF4), (std::vector<float>{4.0f}));
    EXPECT_EQ(values(flow.COLVALUE1), (std::vector<float>{0.5f, 0.25f}));
    EXPECT_FALSE(flow.COLCOEFF2.allocated());
    EXPECT_EQ(flow.columns.columnCount, 2);
    EXPECT_EQ(feed(PARSEFLOWCOLUMNMETADATA, flow, ":columnname", "x y z"), 1);
    EXPECT_EQ(flow.columns.columnCount, 3);
    EXPECT_EQ(feed(PARSEFLOWCOLUMNMETADATA, flow, ":coeff5", "1"), 0);
    EXPECT_EQ(feed(PARSEFLOWCOLUMNMETADATA, flow, ":coeff1", " "), -1);
}

TEST_F(ColumnMetadataFixture, ReservoirCoefficientsOneToFiveAreDoubles) {
    ResvColumnMetaData resv;
    EXPECT_EQ(feed(PARSERESVCOLUMNMETADATA, resv, ":coeff1", "0.1234567890123 2 3"), 1);
    EXPECT_EQ(values(resv.COLCOEFF1), (std::vector<double>{0.1234567890123, 2.0, 3.0}));
    EXPECT_EQ(feed(PARSERESVCOLUMNMETADATA, resv, ":coeff5", "1.5d-300"), 1);
    EXPECT_EQ(values(resv.COLCOEFF5), (std::vector<double>{1.5e-300}));
    EXPECT_EQ(feed(PARSERESVCOLUMNMETADATA, resv, ":coeff6", "0.1234567890123"), 1);
    EXPECT_EQ(values(resv.COLCOEFF6), (std::vector<float>{0.1234567890123f}));
    EXPECT_EQ(feed(PARSERESVCOLUMNMETADATA, resv, ":coeff7", "7 8 9"), 1);
    EXPECT_EQ(values(resv.COLCOEFF7), (std::vector<float>{7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(resv.columns.columnCount, 3);
    EXPECT_EQ(feed(PARSERESVCOLUMNMETADATA, resv, ":coeff1", "7 / 9"), 1);
    EXPECT_EQ(values(resv.COLCOEFF1), (std::vector<double>{7.0}));
    EXPECT_EQ(feed(PARSERESVCOLUMNMETADATA, resv, ":value1", "1"), 0);
    EXPECT_EQ(feed(PARSERESVCOLUMNMETADATA, resv, ":elevation", "12"), 1);
    EXPECT_EQ(values(resv.columns.ELEVATION), (std::vector<float>{12.0f}));
}

TEST_F(ColumnMetadataFixture, ValueKeywordBelongsToDiversionAndInflowTablesOnly) {
    DivColumnMetaData div;
    EXPECT_EQ(feed(PARSEDIVCOLUMNMETADATA, div, ":value1", "1 2"), 1);
    EXPECT_EQ(values(div.COLVALUE1), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(div.columns.columnCount, 2);
    ResvInColumnMetaData resvin;
    EXPECT_EQ(feed(PARSERESVINCOLUMNMETADATA, resvin, ":value1", "3"), 1);
    EXPECT_EQ(values(resvin.COLVALUE1), (std::vector<float>{3.0f}));
    EXPECT_EQ(feed(PARSERESVINCOLUMNMETADATA, resvin, ":coeff1", "3"), 0);

    EXPECT_EQ(rag_line(":value1", "1"), 0);
    LvlColumnMetaData lvl;
    CourseColumnMetaData course;
    EXPECT_EQ(feed(PARSELVLCOLUMNMETADATA, lvl, ":value1", "1"), 0);
    EXPECT_EQ(feed(PARSECOURSECOLUMNMETADATA, course, ":value1", "1"), 0);
    EXPECT_EQ(feed(PARSELVLCOLUMNMETADATA, lvl, ":columnname", "a"), 1);
    EXPECT_EQ(feed(PARSECOURSECOLUMNMETADATA, course, ":elevation", "5"), 1);
    EXPECT_EQ(values(course.columns.ELEVATION), (std::vector<float>{5.0f}));
}

} // namespace
} // namespace toolkit
