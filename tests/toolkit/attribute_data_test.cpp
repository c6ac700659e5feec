#include "toolkit/attribute_data.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sstream>
#include <vector>

#include "rt/text.h"
#include "support/case_names.h"
#include "support/stop_of.h"
#include "support/temp_dir.h"
#include "toolkit/common_keywords.h"
#include "toolkit/grid_keywords.h"
#include "toolkit/keyword_header.h"

namespace toolkit {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

constexpr int kUnit = 31;
constexpr const char* kUnreadableStop = "Program aborted: a value of a grid file cannot be read";

struct AttributeData : ::testing::Test {
    TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    R2CParam header;

    AttributeData() { INITR2CPARAM(header); }

    // A header declaring `attributes` attributes, with the unit standing just after it.
    void open_block(const std::string& block, std::int32_t attributes) {
        write_file("grid.r2c", block);
        ASSERT_EQ(io.open(kUnit, "grid.r2c", rt::OpenMode::Old), 0);
        header.ensim.attCount = attributes;
    }

    std::vector<float> values(std::int32_t i) const {
        const auto& v = header.ensim.ATTLIST(i).VAL;
        return std::vector<float>(v.begin(), v.end());
    }

    static std::vector<float> values_of(const ShedParam& shed, std::int32_t i) {
        const auto& v = shed.r2c.ensim.ATTLIST(i).VAL;
        return std::vector<float>(v.begin(), v.end());
    }

    std::string next_line() {
        std::string buf(20, ' ');
        EXPECT_EQ(io.read_record(kUnit, buf), rt::kReadOk);
        return std::string(rt::trimmed(buf));
    }
};

TEST_F(AttributeData, RowsFollowEachOtherWithoutSeparators) {
    open_block("1 2 3\n4 5 6\n7 8 9\n10 11 12\nafter\n", 2);
    LOADATTRIBUTEDATA(io, header, 3, 2, kUnit);
    EXPECT_EQ(values(1), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(values(2), (std::vector<float>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(next_line(), "after");
}

TEST_F(AttributeData, OneSeparatorLinePrecedesEachAttribute) {
    open_block("# attribute 1\n1 2\n3 4\n\n  anything here\n5 6\n7 8\n", 2);
    LOADATTRIBUTEDATA(io, header, 2, 2, kUnit);
    EXPECT_EQ(values(1), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(values(2), (std::vector<float>{5, 6, 7, 8}));
}

TEST_F(AttributeData, IndentedHashDoesNotSwitchSeparatorsOn) {
    open_block("  # not a separator\n1 2\n", 1);
    header.ensim.ATTLIST(1).name = rt::fixed("elev", 64);
    // The "#" line is read as the first row, whose first item is no value.
    EXPECT_EQ(testing_support::stop_of([&] { LOADATTRIBUTEDATA(io, header, 2, 2, kUnit); }),
              kUnreadableStop);
    EXPECT_EQ(console.str(), "Error reading grid.r2c, line 1: the value \"#\" in row 1 of "
                             "attribute 1 (elev) cannot be read\n" +
                                 std::string(kUnreadableStop) + "\n");
}

TEST_F(AttributeData, RowsSpanLinesAndExtraValuesAreDropped) {
    open_block("1\n2 3\n4 5 6 99 99\n", 1);
    LOADATTRIBUTEDATA(io, header, 3, 2, kUnit);
    EXPECT_EQ(values(1), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

// A decimal comma shifts a row and leaves its last value on the line: the values a row's last
// line holds beyond the row are passed over, and the lines that hold them are counted once per
// file, the first named. Values on the lines a row runs over before its last are the row's own.
TEST_F(AttributeData, ValuesBeyondARowAreCountedAndTheFirstNamed) {
    header.ensim.ATTLIST(1).name = rt::fixed("Rank", header.ensim.ATTLIST(1).name.size());
    header.ensim.ATTLIST(2).name = rt::fixed("Elev", header.ensim.ATTLIST(2).name.size());
    open_block("1 2\n3\n4 5 6\n"              // attribute 1: a row over two lines, then a clean one
               "243,6 250.0 7\n8,5 9 10 /\n", // attribute 2: both rows hold a value too many
               2);
    LOADATTRIBUTEDATA(io, header, 3, 2, kUnit);
    EXPECT_EQ(values(2), (std::vector<float>{243, 6, 250, 8, 5, 9}));
    EXPECT_EQ(console.str(),
              "WARNING: lines of grid.r2c that hold a number written with a decimal comma or a "
              "thousands separator, read as two values: 2\n"
              "The first is on grid.r2c, line 4, row 1 of attribute 2 (Elev): \"243,6\"\n"
              "WARNING: lines of grid.r2c that hold values beyond their row, passed over: 2\n"
              "The first is on grid.r2c, line 4, row 1 of attribute 2 (Elev): \"7\"\n");
}

// A decimal comma in a row whose last value is missing makes the row's count come out right:
// only the comma tells, on whichever line of the row it stands. Commas that separate (after a
// value, before a blank, between nulls, beside a point) are no decimal commas.
TEST_F(AttributeData, DecimalCommasAreCountedEvenWhenTheRowComesOutRight) {
    header.ensim.ATTLIST(1).name = rt::fixed("Rank", header.ensim.ATTLIST(1).name.size());
    header.ensim.ATTLIST(2).name = rt::fixed("Elev", header.ensim.ATTLIST(2).name.size());
    open_block("1, 2, 3\n4,,6\n"        // attribute 1: separating commas only
               "7.0,8.0 9\n10\n11,5\n", // attribute 2: the second row's comma is decimal
               2);
    LOADATTRIBUTEDATA(io, header, 3, 2, kUnit);
    EXPECT_EQ(values(1), (std::vector<float>{1, 2, 3, 4, 0, 6}));
    EXPECT_EQ(values(2), (std::vector<float>{7, 8, 9, 10, 11, 5}));
    EXPECT_EQ(console.str(),
              "WARNING: lines of grid.r2c that hold a number written with a decimal comma or a "
              "thousands separator, read as two values: 1\n"
              "The first is on grid.r2c, line 5, row 2 of attribute 2 (Elev): \"11,5\"\n");
}

TEST_F(AttributeData, RowsThatEndTheirLinesGiveNoWarning) {
    // A comma that only separates, a slash that ends a row early, a repeat count that fills it.
    open_block("1 2 3 4 ,\n5 6 / 99\n7 3*0\n", 1);
    LOADATTRIBUTEDATA(io, header, 4, 3, kUnit);
    EXPECT_EQ(values(1), (std::vector<float>{1, 2, 3, 4, 5, 6, 0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(console.str(), "");
}

TEST_F(AttributeData, CellsTheBlockDoesNotSupplyStayZero) {
    // Earlier values in the arrays must not survive into the new grid.
    ASSERT_TRUE(header.ensim.ATTLIST(1).VAL.allocate(6));
    header.ensim.ATTLIST(1).VAL.fill(-9.0f);
    ASSERT_TRUE(header.ensim.ATTLIST(2).VAL.allocate(6));
    header.ensim.ATTLIST(2).VAL.fill(-9.0f);
    // Null values (r* and commas with nothing between) and a slash leave cells out.
    open_block("1 2*\n4 / 6\n7, 8 , 9\n10,, /\n", 2);
    LOADATTRIBUTEDATA(io, header, 3, 2, kUnit);
    EXPECT_EQ(values(1), (std::vector<float>{1, 0, 0, 4, 0, 0}));
    EXPECT_EQ(values(2), (std::vector<float>{7, 8, 9, 10, 0, 0}));
    EXPECT_EQ(console.str(), "");
}

TEST_F(AttributeData, NoAttributesOnlyProbesTheFirstLine) {
    open_block("# probe\nnext\n", 0);
    LOADATTRIBUTEDATA(io, header, 3, 2, kUnit);
    EXPECT_EQ(next_line(), "# probe");
    EXPECT_FALSE(header.ensim.ATTLIST(1).VAL.allocated());
}

TEST_F(AttributeData, NothingAfterTheHeaderEndsTheRun) {
    open_block("", 1);
    EXPECT_THROW(LOADATTRIBUTEDATA(io, header, 3, 2, kUnit), rt::Stop);
}

TEST_F(AttributeData, MissingSeparatorEndsTheRun) {
    open_block("#\n1 2 3 4 5 6\n", 2);
    EXPECT_THROW(LOADATTRIBUTEDATA(io, header, 2, 1, kUnit), rt::Stop);
    EXPECT_EQ(values(1), (std::vector<float>{1, 2}));
}

// A value that cannot be read stops the run, naming the file and line, the value, the row and the
// attribute: it must not leave its cell and the rest of its row 0.0 in silence.
struct UnreadableValue {
    const char* value;
};

void PrintTo(const UnreadableValue& c, std::ostream* os) {
    *os << c.value;
}

class UnreadableValues : public AttributeData,
                         public ::testing::WithParamInterface<UnreadableValue> {};

TEST_P(UnreadableValues, StopNamingTheFileRowAttributeAndText) {
    const std::string value = GetParam().value;
    open_block("1 2 3\n4 5 6\n7 8 9\n10 " + value + " 12\n", 2);
    header.ensim.ATTLIST(2).name = rt::fixed("Elev", 64);
    EXPECT_EQ(testing_support::stop_of([&] { LOADATTRIBUTEDATA(io, header, 3, 2, kUnit); }),
              kUnreadableStop);
    EXPECT_EQ(console.str(), "Error reading grid.r2c, line 4: the value \"" + value +
                                 "\" in row 2 of attribute 2 (Elev) cannot be read\n" +
                                 kUnreadableStop + "\n");
}

INSTANTIATE_TEST_SUITE_P(AttributeData, UnreadableValues,
                         ::testing::Values(UnreadableValue{"abc"}, UnreadableValue{"nan"},
                                           UnreadableValue{"inf"}, UnreadableValue{"1e39"},
                                           UnreadableValue{"-1e39"}, UnreadableValue{"12x"},
                                           UnreadableValue{"'5'"}, UnreadableValue{"0*5"}),
                         testing_support::PrintedCaseName());

// Programs that write their grids free-form put runs of equal values as repeat counts: such a
// block reads to the values written out in full, and the check of the header's counts against
// the rest of the file counts r*c as r values.
TEST_F(AttributeData, RepeatCountsReadAsTheValuesWrittenOut) {
    const auto row_of = [](const std::vector<float>& v) {
        std::string row;
        for (float x : v)
            row += fmt::format("{} ", x);
        return row + "\n";
    };
    std::vector<float> first(40, 0.0f);
    first[0] = 1;
    first[1] = 2;
    first[2] = 3;
    std::vector<float> second(40, 2.5f);
    second[39] = 7;
    open_block("1 2 3 37*0\n39*2.5 7\n" + row_of(first) + row_of(second), 2);
    LOADATTRIBUTEDATA(io, header, 40, 2, kUnit);
    EXPECT_EQ(values(1), values(2));
    std::vector<float> both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(values(1), both);
    EXPECT_EQ(console.str(), "");
}

TEST_F(AttributeData, RowsEndedEarlyBySlashesPassTheCountCheck) {
    open_block("1 /\n/\n", 1);
    LOADATTRIBUTEDATA(io, header, 40, 2, kUnit);
    std::vector<float> expected(80, 0.0f);
    expected[0] = 1;
    EXPECT_EQ(values(1), expected);
}

// A block that is cut short, or a header announcing more than the file can hold, stops the run
// with the file's name; a count far beyond the file is refused before anything is allocated.
struct ShortBlock {
    const char* block;
    std::int32_t attributes, xCount, yCount;
    const char* stop;
};

void PrintTo(const ShortBlock& c, std::ostream* os) {
    *os << c.attributes << " attributes of " << c.xCount << " x " << c.yCount;
}

class ShortBlocks : public AttributeData, public ::testing::WithParamInterface<ShortBlock> {};

TEST_P(ShortBlocks, StopWithTheFileName) {
    const ShortBlock& c = GetParam();
    open_block(c.block, c.attributes);
    header.ensim.ATTLIST(1).name = rt::fixed("rank", 64);
    header.ensim.ATTLIST(2).name = rt::fixed("elev", 64);
    try {
        LOADATTRIBUTEDATA(io, header, c.xCount, c.yCount, kUnit);
        ADD_FAILURE() << "the run did not stop";
    } catch (const rt::Stop& stop) {
        EXPECT_EQ(stop.text, c.stop);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AttributeData, ShortBlocks,
    ::testing::Values(
        ShortBlock{"1 2\n3 4\n5      6\n\n", 2, 2, 2,
                   "Error reading grid.r2c: the values of attribute 2 (elev) end in row 2 of 2"},
        ShortBlock{"1 2\n3    \n", 1, 2, 2,
                   "Error reading grid.r2c: the values of attribute 1 (rank) end in row 2 of 2"},
        ShortBlock{"7\n", 1, 2147483647, 1,
                   "Error reading grid.r2c: the header announces 1 attributes of 2147483647 x 1 "
                   "values, more than the 2 characters after it can hold"},
        ShortBlock{"1 2 3 4 5 6 7 8\n", 1, 1, 100000000,
                   "Error reading grid.r2c: the header announces 1 attributes of 1 x 100000000 "
                   "values, more than the 16 characters after it can hold"},
        // Repeat counts hold many values, but not more than they say.
        ShortBlock{"1 2 3 36*0\n", 1, 40, 2,
                   "Error reading grid.r2c: the header announces 1 attributes of 40 x 2 "
                   "values, more than the 11 characters after it can hold"},
        ShortBlock{"1 2 3 4 5 6 7 8\n", 1, 2, 2,
                   "Error reading grid.r2c: the header announces 1 attributes of 2 rows, more than "
                   "the 1 lines after it"}),
    testing_support::PrintedCaseName());

TEST_F(AttributeData, NoRowsReadNothingWhateverTheColumns) {
    open_block("1\n", 1);
    LOADATTRIBUTEDATA(io, header, 2147483647, 0, kUnit);
    EXPECT_EQ(header.ensim.ATTLIST(1).VAL.size(), 0u);
    EXPECT_EQ(next_line(), "1");
}

TEST_F(AttributeData, NoColumnsPassesOverOneLinePerRow) {
    open_block("a\nb\nc\nd\nafter\n", 2);
    LOADATTRIBUTEDATA(io, header, 0, 2, kUnit);
    EXPECT_TRUE(header.ensim.ATTLIST(1).VAL.allocated());
    EXPECT_EQ(header.ensim.ATTLIST(1).VAL.size(), 0u);
    EXPECT_EQ(header.ensim.ATTLIST(2).VAL.size(), 0u);
    EXPECT_EQ(next_line(), "after");
}

// A watershed header and its data block through the whole chain, as a watershed reader runs it.
TEST_F(AttributeData, WatershedFileThroughTheWholeChain) {
    ShedParam shed;
    INITSHEDPARAM(shed);
    const std::string name = rt::fixed(PLUVEX_TEST_DATA "/toolkit/small_shed.r2c", 256);
    ASSERT_EQ(io.open(kUnit, name, rt::OpenMode::Old), 0);
    HeaderWalk walk;
    walk.file_name = name;
    walk.parser = [&](std::string_view keyword, std::int32_t keyLen, std::string& line) {
        return PARSESHEDPARAM(io, shed, keyword, keyLen, line);
    };
    walk.stop_text = " Stopped in read_shed_ef";
    read_keyword_header(io, kUnit, walk);

    const R2CParam& g = shed.r2c;
    EXPECT_EQ(g.ensim.fileType, rt::fixed("r2c", 8));
    EXPECT_EQ(g.ensim.dataFormat, 0);
    EXPECT_EQ(rt::trimmed(g.ensim.application), "EnSimHydrologic");
    EXPECT_EQ(rt::trimmed(g.ensim.version), "2.1.23");
    EXPECT_EQ(rt::trimmed(g.ensim.creationDate), "2003-05-01");
    EXPECT_EQ(rt::trimmed(g.ensim.dataType), "Unknown");
    EXPECT_EQ(rt::trimmed(shed.sourceFileName), "bow.map");
    EXPECT_EQ(shed.nominalGridSize_AL, 1000.0f);
    EXPECT_EQ(shed.classCount, 3);
    EXPECT_EQ(shed.numRiverClasses, 2);
    EXPECT_EQ(shed.totalNumOfGrids, 5);
    EXPECT_EQ(shed.numGridsInBasin, 4);
    EXPECT_EQ(shed.debugGridNo, 2);
    EXPECT_EQ(rt::trimmed(g.coordsys.projection), "UTM");
    EXPECT_FALSE(ISLATLONG(g.coordsys));
    EXPECT_EQ(g.coordsys.zone, 11);
    EXPECT_EQ(g.xOrigin, 500000.0f);
    EXPECT_EQ(g.yOrigin, 5600000.0f);
    EXPECT_EQ(g.xCount, 3);
    EXPECT_EQ(g.yCount, 2);
    EXPECT_EQ(g.unitConversion, 1.0f);
    ASSERT_EQ(g.ensim.attCount, 3);
    EXPECT_EQ(rt::trimmed(g.ensim.ATTLIST(3).name), "DA");
    EXPECT_EQ(g.ensim.ATTLIST(3).number, 3);

    LOADATTRIBUTEDATA(io, shed.r2c, g.xCount, g.yCount, kUnit);
    EXPECT_EQ(values_of(shed, 1), (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(values_of(shed, 2), (std::vector<float>{0, 2, 3, 0, 4, 5}));
    EXPECT_EQ(values_of(shed, 3), (std::vector<float>{1.5f, 2.5f, 3.5f, 7.5f, 8.5f, 9.5f}));
    EXPECT_TRUE(io.at_eof(kUnit));
    // The row that ends on line 45 leaves three values there, which are passed over.
    const std::string file(rt::trimmed(name));
    EXPECT_EQ(console.str(), "WARNING: lines of " + file +
                                 " that hold values beyond their row, passed over: 1\n"
                                 "The first is on " +
                                 file + ", line 45, row 1 of attribute 3 (DA): \"4.5\"\n");
}

TEST_F(AttributeData, MoreAttributesThanTheListHoldsStopTheReader) {
    ShedParam shed;
    INITSHEDPARAM(shed);
    std::string content = ":FileType r2c ASCII\n";
    for (int i = 1; i <= 1001; ++i)
        content += ":AttributeName " + std::to_string(i) + " a" + std::to_string(i) + "\n";
    content += ":EndHeader\n";
    write_file("many.r2c", content);
    const std::string name = rt::fixed("many.r2c", 256);
    ASSERT_EQ(io.open(kUnit, name, rt::OpenMode::Old), 0);
    HeaderWalk walk;
    walk.file_name = name;
    walk.parser = [&](std::string_view keyword, std::int32_t keyLen, std::string& line) {
        return PARSESHEDPARAM(io, shed, keyword, keyLen, line);
    };
    walk.stop_text = " Stopped in read_shed_ef";
    EXPECT_THROW(read_keyword_header(io, kUnit, walk), rt::Stop);
    EXPECT_EQ(shed.r2c.ensim.attCount, 1000);
    EXPECT_EQ(rt::trimmed(shed.r2c.ensim.ATTLIST(1000).name), "a1000");
    EXPECT_EQ(console.str(),
              "ERROR parsing " + std::string(rt::trimmed(name)) +
                  "\n   in line: :AttributeName 1001 a1001\n Stopped in read_shed_ef\n");
}

} // namespace
} // namespace toolkit
