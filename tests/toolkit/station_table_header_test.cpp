// A station table's header walked by the header loop with the table and column parsers, as the
// station-table reader does once per event.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "rt/text.h"
#include "support/case_names.h"
#include "support/temp_dir.h"
#include "toolkit/column_metadata.h"
#include "toolkit/keyword_header.h"
#include "toolkit/table_header.h"

namespace toolkit {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

// Unit number under which the fixture opens each table on io; every read, rewind and close below
// names the same unit.
constexpr int kUnit = 35;
// The walk is given this text. Each refusal test expects it both as the thrown rt::Stop's text and
// as the console's last line.
constexpr std::string_view kStopText = " Stopped in read_rag_ef";

std::string padded(const std::string& s, std::size_t n) {
    return rt::fixed(s, n);
}

// Copy the runtime arrays into std::vectors so that whole columns compare with one EXPECT_EQ.
std::vector<std::string> texts(const rt::TextArray<1>& a) {
    return std::vector<std::string>(a.begin(), a.end());
}
std::vector<float> values(const rt::Array1<float>& a) {
    return std::vector<float>(a.begin(), a.end());
}
// Pads each expected text to the field width the header record stores.
std::vector<std::string> padded_all(std::vector<std::string> v, std::size_t n) {
    for (auto& s : v)
        s = padded(s, n);
    return v;
}

// Fixtures live in the toolkit folder under the directory named by PLUVEX_TEST_DATA.
std::string fixture(const char* name) {
    return (std::filesystem::path(PLUVEX_TEST_DATA) / "toolkit" / name).string();
}

// console captures every message the parsers print, and keyboard stays empty. header and columns
// persist across read_header calls within one test, which the second-event test relies on.
struct StationTableFixture : ::testing::Test {
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    RagParam header;
    RagColumnMetaData columns;

    // Resets the header (not the column record) and walks the file's header.
    void read_header(const std::string& file) {
        INITRAGPARAM(header);
        ASSERT_EQ(io.open(kUnit, file, rt::OpenMode::Old), 0);
        HeaderWalk walk;
        walk.file_name = file;
        walk.line_length = kTableLineLength;
        walk.stop_text = kStopText;
        // Both lambdas capture the fixture by reference, so parsed values land in header and
        // columns and messages go to console.
        walk.parser = [&](std::string_view kw, std::int32_t len, std::string& line) {
            return PARSERAGPARAM(io, header, kw, len, line);
        };
        walk.column_parser = [&](std::string_view kw, std::int32_t len, std::string& line) {
            return PARSERAGCOLUMNMETADATA(io, columns, kw, len, line);
        };
        read_keyword_header(io, kUnit, walk);
    }
};

TEST_F(StationTableFixture, HeaderAndColumnMetadataOfAStationTable) {
    // The fixture gives a full header with three stations. Each text field is compared at its
    // stored width, for example 30 for name and 64 for ensim.name.
    read_header(fixture("station_table.tb0"));
    const TB0Param& h = header.tb0;
    EXPECT_EQ(h.ensim.fileType, padded("tb0", 8));
    EXPECT_EQ(h.ensim.dataFormat, 0);
    EXPECT_EQ(h.ensim.application, padded("EnSimHydrologic", 32));
    EXPECT_EQ(h.ensim.version, padded("2.1.23", 16));
    EXPECT_EQ(h.ensim.writtenBy, padded("pluvex_test", 32));
    EXPECT_EQ(h.ensim.creationDate, padded("2020-01-05", 32));
    EXPECT_EQ(h.name, padded("RainGauges", 30));
    EXPECT_EQ(h.ensim.name, padded("Unknown", 64));
    EXPECT_EQ(h.coordsys.projection, padded("LATLONG", 12));
    EXPECT_EQ(h.coordsys.ellipsoid, padded("WGS84", 12));
    EXPECT_EQ(h.deltaT, 6);
    EXPECT_EQ(h.unitConversion, 1.0f);

    const TB0ColumnMetaData& c = columns.columns;
    EXPECT_EQ(c.columnCount, 3);
    EXPECT_EQ(texts(c.COLUNITS), padded_all({"mm", "mm", "mm"}, 16));
    EXPECT_EQ(texts(c.COLNAME), padded_all({"Banff", "Canmore", "Calgary"}, 64));
    EXPECT_EQ(values(c.COLLOCX), (std::vector<float>{-115.57f, -115.35f, -114.07f}));
    EXPECT_EQ(values(c.COLLOCY), (std::vector<float>{51.18f, 51.09f, 51.05f}));
    EXPECT_EQ(values(c.ELEVATION), (std::vector<float>{1397.0f, 1320.0f, 1045.0f}));
    EXPECT_FALSE(c.COLTYPE.allocated()); // ":columntype" is not a column keyword
    // A clean header prints nothing.
    EXPECT_EQ(console.str(), "");

    // The loop stopped right after ":endHeader".
    std::string first_data(80, ' ');
    ASSERT_EQ(io.read_record(kUnit, first_data), rt::kReadOk);
    EXPECT_EQ(std::string(rt::trimmed(first_data)), "  0.0   1.2   0.4");
    // After the rewind, COUNTDATALINESAFTERHEADER passes over the header again and counts the
    // three data lines.
    io.rewind(kUnit);
    EXPECT_EQ(COUNTDATALINESAFTERHEADER(io, kUnit), 3);
}

// The second event reuses both records. read_header resets the header, yet name keeps the first
// table's value, and the column record is never reset.
TEST_F(StationTableFixture, NextEventsTableKeepsWhatTheResetKeeps) {
    read_header(fixture("station_table.tb0"));
    io.close(kUnit);
    read_header(fixture("station_table_second_event.tb0"));
    const TB0Param& h = header.tb0;
    EXPECT_EQ(h.name, padded("RainGauges", 30)); // no ":name": the previous table's
    EXPECT_EQ(h.deltaT, 24);
    // unitConversion is back at the reset value 0.
    EXPECT_EQ(h.unitConversion, 0.0f);
    EXPECT_EQ(h.coordsys.projection, padded("Cartesian", 12));

    const TB0ColumnMetaData& c = columns.columns;
    EXPECT_EQ(c.columnCount, 2);
    EXPECT_EQ(texts(c.COLNAME), padded_all({"Banff", "Jasper"}, 64));
    EXPECT_EQ(values(c.COLLOCX), (std::vector<float>{-115.57f, -118.08f}));
    // Elevations given before the units line are gone.
    EXPECT_EQ(values(c.ELEVATION), (std::vector<float>{-999.0f, -999.0f}));
    // Arrays this table does not set are the first table's.
    EXPECT_EQ(values(c.COLLOCY), (std::vector<float>{51.18f, 51.09f, 51.05f}));
}

// Names one line that should make the header read stop; PrintTo shows it in brackets in the case
// name.
struct RefusedLineCase {
    const char* bad_line;
};
void PrintTo(const RefusedLineCase& c, std::ostream* os) {
    *os << "[" << c.bad_line << "]";
}

class StationTableRefusals : public StationTableFixture,
                             public ::testing::WithParamInterface<RefusedLineCase> {};

TEST_P(StationTableRefusals, StopNamingTheFileAndTheLine) {
    TempDir dir;
    const std::string bad = GetParam().bad_line;
    // A minimal table with the bad line inside the column block, right after a two-name
    // :ColumnName line.
    write_file("bad.tb0", ":FileType tb0 ASCII\n:ColumnMetaData\n:ColumnName a b\n" + bad +
                              "\n:EndColumnMetaData\n:EndHeader\n1 2\n");
    // read_header must end by throwing rt::Stop; reaching FAIL means it returned normally.
    try {
        read_header("bad.tb0");
        FAIL() << "no stop";
    } catch (const rt::Stop& s) {
        EXPECT_EQ(s.text, kStopText);
    }
    std::string shown = console.str();
    // The console must end with the error, the offending line trimmed, and the stop text, each on
    // its own line. Earlier output is not checked.
    const std::string expected_tail = std::string("ERROR parsing bad.tb0\n") +
                                      "   in line: " + std::string(rt::trimmed(bad)) + "\n" +
                                      std::string(kStopText) + "\n";
    ASSERT_GE(shown.size(), expected_tail.size());
    EXPECT_EQ(shown.substr(shown.size() - expected_tail.size()), expected_tail);
}

// Both lines are column keywords without a value. The second one's trailing blanks are trimmed in
// the expected message.
INSTANTIATE_TEST_SUITE_P(Lines, StationTableRefusals,
                         ::testing::Values(RefusedLineCase{":Elevation"},
                                           RefusedLineCase{":ColumnLocationX   "}),
                         testing_support::PrintedCaseName());

// A table keyword without a value also stops outside the column block, and the message still names
// the line.
TEST_F(StationTableFixture, TableKeywordWithoutValueStopsOutsideTheColumnBlock) {
    TempDir dir;
    write_file("bad.tb0", ":FileType tb0 ASCII\n:DeltaT\n:EndHeader\n");
    EXPECT_THROW(read_header("bad.tb0"), rt::Stop);
    EXPECT_NE(console.str().find("\n   in line: :DeltaT\n"), std::string::npos);
}

} // namespace
} // namespace toolkit
