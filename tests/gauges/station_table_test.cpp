#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "gauges/station_statistics.h"
#include "support/case_names.h"

namespace {

using gauge_testing::free_form;
using gauge_testing::GaugeRun;
using gauge_testing::table_header;

TEST_F(GaugeRun, ReadsConvertsAndSummarisesTwoStations) {
    copy_fixture("two_stations.tb0");
    at.iopt = 1;
    at.radinfl = 25.0f;
    read("two_stations.tb0");

    EXPECT_EQ(at.deltat, 2);
    EXPECT_EQ(nhours, 6);
    EXPECT_EQ(ng, 2);
    // The values carry the factor: nothing is left for the caller to apply.
    EXPECT_EQ(conv, 1.0f);
    EXPECT_EQ(at.radinfl, 25.0f);

    EXPECT_EQ(at.GNAME(1), "KananaskisVi");
    EXPECT_EQ(at.GNAME(2), "Banff       ");
    EXPECT_EQ(at.XSTA(1), -115.10f);
    EXPECT_EQ(at.XSTA(2), -115.57f);
    EXPECT_EQ(at.YSTA(1), 50.95f);
    EXPECT_EQ(at.YSTA(2), 51.18f);
    EXPECT_EQ(at.STA_ELV(1), 1390.0f);
    EXPECT_EQ(at.STA_ELV(2), 1397.0f);
    EXPECT_EQ(at.SNG.size(), 2u);
    EXPECT_EQ(at.EWG.size(), 2u);

    // Values stand at the step's last hour, multiplied once; a missing one stays negative.
    EXPECT_EQ(at.RRAIN(1, 2), 0.10f * 25.4f);
    EXPECT_EQ(at.RRAIN(2, 2), 0.0f);
    EXPECT_EQ(at.RRAIN(1, 4), -25.4f);
    EXPECT_EQ(at.RRAIN(2, 4), 0.25f * 25.4f);
    EXPECT_EQ(at.RRAIN(1, 6), 0.50f * 25.4f);
    EXPECT_EQ(at.RRAIN(2, 6), 25.4f);
    for (int h : {1, 3, 5})
        for (int i : {1, 2})
            EXPECT_EQ(at.RRAIN(i, h), 0.0f) << i << "," << h;

    EXPECT_EQ(console.str(), free_form("ng of precip stations found =", 2) +
                                 free_form("# stations=", 2) + free_form("# hours of data=", 6) +
                                 free_form("DeltaT=", 2) + free_form("UnitConversion=", 25.4f) +
                                 free_form() + free_form("no stations =", 2));

    EXPECT_EQ(sums(), "   ID Kananaski Banff    \n"
                      " p = partial  n = no data this event\n"
                      " Please see pluvex_recl.txt\n"
                      " for the # entrees each event\n"
                      "    1     15.2P     31.8a\n");
    EXPECT_EQ(counts(), "   ID Kananaski Banff    \n"
                        "    1         2         3\n");
    EXPECT_EQ(flags(), "   ID Kana Banf\n"
                       "    1    P    a\n");
    EXPECT_EQ(yearly(), "   ID Kananaski Banff    \n");
    EXPECT_EQ(state.statistics.STATION_SUM(1), 0.10f * 25.4f + 0.50f * 25.4f);
    EXPECT_EQ(state.statistics.STA_YR_SUM(2), 0.25f * 25.4f + 25.4f);

    EXPECT_EQ(info(), "\n echo input data:\n"
                      "     2.540     0.000\n"
                      "   -25.400     6.350\n"
                      "    12.700    25.400\n");
    EXPECT_EQ(station_list(), free_form(-115.10f, 50.95f, "KananaskisVi", 1) +
                                  free_form(-115.57f, 51.18f, "Banff       ", 2));
    EXPECT_FALSE(io.is_open(gauge_testing::kUnit));
    EXPECT_FALSE(io.is_open(gauges::kStationListUnit));
    EXPECT_FALSE(state.first_call);
    // The column lists are freed once copied; the count stays.
    const toolkit::TB0ColumnMetaData& c = state.columns.columns;
    EXPECT_FALSE(c.COLNAME.allocated());
    EXPECT_FALSE(c.COLLOCX.allocated());
    EXPECT_FALSE(c.COLLOCY.allocated());
    EXPECT_FALSE(c.ELEVATION.allocated());
    EXPECT_EQ(c.columnCount, 2);
}

TEST_F(GaugeRun, TableWithoutEndHeaderLosesItsFirstDataLine) {
    copy_fixture("no_end_header.tb0");
    read("no_end_header.tb0");
    EXPECT_EQ(nhours, 2);
    EXPECT_EQ(at.RRAIN(1, 1), 3.0f);
    EXPECT_EQ(at.RRAIN(2, 2), 6.0f);
    // No echo without iopt.
    EXPECT_EQ(info(), "");
}

TEST_F(GaugeRun, TableWithoutDataLinesGivesAnEmptyEvent) {
    read_text("empty.tb0", table_header("A B", ":DeltaT 1\n:UnitConversion 1.0\n"));
    EXPECT_EQ(nhours, 0);
    EXPECT_EQ(counts(), "   ID A         B        \n"
                        "    1         0         0\n");
    EXPECT_EQ(flags(), "   ID A    B   \n"
                       "    1    a    a\n");
    EXPECT_EQ(station_list(), "");
}

TEST_F(GaugeRun, ForecastTableFixesTheInterpolationSettings) {
    at.radinfl = 25.0f;
    at.smoothdist = 3.0f;
    read_text("lower.tb0", table_header("A", ":Name cmc_glb_24h\n:DeltaT 1\n:UnitConversion 1\n"));
    EXPECT_EQ(at.radinfl, 25.0f);
    EXPECT_EQ(at.smoothdist, 3.0f);

    console.str("");
    read_text("fc.tb0", table_header("A", ":Name CMC_glb_24h\n:DeltaT 1\n:UnitConversion 1\n"), 2);
    EXPECT_EQ(at.radinfl, 10.0f);
    EXPECT_EQ(at.smoothdist, 1.0f);
    const std::string notice =
        free_form() + free_form("NEW <<<<<") + free_form("radius of influence set to ", 10.0f) +
        free_form("for CMC_glb data") + free_form("This value is kept for the rest of this run") +
        free_form("as it is assumed this is a forecast") + free_form() +
        free_form("ng of precip stations found =", 1);
    EXPECT_EQ(console.str().substr(0, notice.size()), notice);

    // A later table without a name keeps the forecast's, and the settings stay.
    at.radinfl = 30.0f;
    read_text("next.tb0", table_header("A", ":DeltaT 1\n:UnitConversion 1\n"), 3);
    EXPECT_EQ(at.radinfl, 10.0f);
}

// Values beyond the largest float cannot be read at all (see the stops below); those that the
// factor makes too large are missing.
TEST_F(GaugeRun, ValuesTooLargeForARealAreMissing) {
    read_text("big.tb0", table_header("A B C", ":DeltaT 1\n:UnitConversion 25.4\n") +
                             "3.4e38 2.0e38 1.0\n-3.4028235e38 0.5 2\n");
    EXPECT_EQ(at.RRAIN(1, 1), -1.0f);
    EXPECT_EQ(at.RRAIN(2, 1), -1.0f); // finite as read, infinite once converted
    EXPECT_EQ(at.RRAIN(3, 1), 25.4f);
    EXPECT_EQ(at.RRAIN(1, 2), -1.0f);
    EXPECT_EQ(at.RRAIN(2, 2), 0.5f * 25.4f);
    EXPECT_EQ(flags(), "   ID A    B    C   \n"
                       "    1    N    P    a\n");
}

TEST_F(GaugeRun, ElevationsCountOnlyAfterTheUnitsLine) {
    const std::string head = ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n"
                             ":ColumnName A B\n:ColumnLocationX 1 2\n:ColumnLocationY 3 4\n";
    read_text("before.tb0", head + ":Elevation 10 20\n:ColumnUnits mm mm\n"
                                   ":EndColumnMetaData\n:EndHeader\n1 2\n");
    EXPECT_EQ(at.STA_ELV(1), -999.0f);
    EXPECT_EQ(at.STA_ELV(2), -999.0f);

    read_text("after.tb0",
              head + ":ColumnUnits mm mm\n:Elevation 10 20\n:EndColumnMetaData\n:EndHeader\n1 2\n",
              2);
    EXPECT_EQ(at.STA_ELV(1), 10.0f);
    EXPECT_EQ(at.STA_ELV(2), 20.0f);

    // No elevation list at all: unknown, not the previous table's.
    read_text("none.tb0", head + ":EndColumnMetaData\n:EndHeader\n1 2\n", 3);
    EXPECT_EQ(at.STA_ELV(1), -999.0f);
    EXPECT_EQ(at.STA_ELV(2), -999.0f);
}

// The count follows the last column line; a list nothing reads (units) may hold another count.
TEST_F(GaugeRun, StationCountFollowsTheLastColumnLine) {
    read_text("count.tb0", ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n"
                           ":ColumnUnits mm mm mm\n:ColumnName A B\n:ColumnLocationX 1 2\n"
                           ":ColumnLocationY 3 4\n:Elevation 5 6\n:EndColumnMetaData\n"
                           ":EndHeader\n1 2\n");
    EXPECT_EQ(ng, 2);
    EXPECT_EQ(at.GNAME(2), "B           ");
    EXPECT_EQ(at.STA_ELV(2), 6.0f);
}

// The names line holds one entry per station as a list of numbers does: commas after the names,
// as a spreadsheet writes them, a comma joining the keyword, quoted names (one holding a blank)
// and a slash after the last name give every station its own name, and the headings of the
// station files label every column with it.
TEST_F(GaugeRun, EveryStationTakesItsOwnEntryAsItsName) {
    const std::string columns =
        ":ColumnLocationX 1 2 3 4\n:ColumnLocationY 5 6 7 8\n:EndColumnMetaData\n:EndHeader\n";
    const std::string head = ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n";
    const char* const lines[] = {
        ":ColumnName Ashgrove, 'Bow River', \"Cedarvale\",Dunmore,",
        ":ColumnName,Ashgrove,'Bow River',Cedarvale,Dunmore",
        ":ColumnName Ashgrove 'Bow River' 1*Cedarvale Dunmore / names",
    };
    int event = 1;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        read_text("names.tb0", head + line + "\n" + columns + "1 2 3 4\n", event++);
        ASSERT_EQ(ng, 4);
        const char* const names[] = {"Ashgrove    ", "Bow River   ", "Cedarvale   ",
                                     "Dunmore     "};
        for (std::int32_t i = 1; i <= ng; ++i)
            EXPECT_EQ(at.GNAME(i), names[i - 1]) << i;
        EXPECT_EQ(at.XSTA(4), 4.0f);
    }
    EXPECT_EQ(counts(), "   ID Ashgrove  Bow River Cedarvale Dunmore  \n"
                        "    1         1         1         1         1\n"
                        "    2         1         1         1         1\n"
                        "    3         1         1         1         1\n");
    EXPECT_EQ(flags(), "   ID Ashg Bow  Ceda Dunm\n"
                       "    1    a    a    a    a\n"
                       "    2    a    a    a    a\n"
                       "    3    a    a    a    a\n");
}

// A repeat count on the last column line counts its copies: as many stations as it says, which
// the other lists must hold, checked before anything is sized for them.
TEST_F(GaugeRun, ARepeatCountOnTheLastColumnLineCountsItsCopies) {
    const std::string head = ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n"
                             ":ColumnName A B C\n:ColumnLocationX 1 2 3\n";
    read_text("three.tb0",
              head + ":ColumnLocationY 3*4.5\n:EndColumnMetaData\n:EndHeader\n1 2 3\n");
    EXPECT_EQ(ng, 3);
    EXPECT_EQ(at.YSTA(3), 4.5f);

    at.RRAIN.deallocate();
    // 20000 data lines of a slash each can announce the values of any number of stations.
    std::string data;
    for (int k = 0; k < 20000; ++k)
        data += "/\n";
    EXPECT_THROW(
        read_text("many.tb0",
                  head + ":ColumnLocationY 32768*4.5\n:EndColumnMetaData\n:EndHeader\n" + data, 2),
        rt::Stop);
    EXPECT_NE(console.str().find(free_form("ERROR: in ", "many.tb0, line 7,", " the list ",
                                           ":columnlocationy", " holds", 32768, " entries for", 3,
                                           " stations")),
              std::string::npos)
        << console.str();
    EXPECT_FALSE(at.RRAIN.allocated());
}

// A repeat count beyond any table's lists counts the most columns a table can have, whose values
// the data lines cannot hold either: the stop names the line of that count, as the other lists
// agree on another, before the data lines are looked at, and nothing is sized for the stations.
TEST_F(GaugeRun, ARepeatCountBeyondTheListsStopsOnTheListsBeforeTheData) {
    EXPECT_THROW(read_text("elevations.tb0",
                           ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n"
                           ":ColumnName A B C\n:ColumnLocationX 1 2 3\n:ColumnLocationY 4 5 6\n"
                           ":Elevation 99999999*230.0\n:EndColumnMetaData\n:EndHeader\n1 2 3\n"
                           "4 5 6\n"),
                 rt::Stop);
    EXPECT_TRUE(console.str().ends_with(free_form("ERROR: in ", "elevations.tb0, line 8,",
                                                  " the list ", ":elevation", " holds", 32768,
                                                  " entries for", 3, " stations") +
                                        " Stopped in read_rag_ef\n"))
        << console.str();
    EXPECT_FALSE(at.XSTA.allocated());
    EXPECT_FALSE(at.STA_ELV.allocated());
    EXPECT_FALSE(at.RRAIN.allocated());
}

// A slash ends every column line alike, names, units, coordinates and elevations: what follows it
// is a note, and the entries before it are the line's, held to one per station as ever.
TEST_F(GaugeRun, ASlashEndsEveryColumnLineAlike) {
    read_text("notes.tb0", ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n"
                           ":ColumnName A B / two gauges\n:ColumnUnits mm mm / per hour\n"
                           ":ColumnLocationX 506000.0 502760.0 / UTM metres\n"
                           ":ColumnLocationY 4804800.0,4810200.0,/ 1,5\n"
                           ":Elevation 2*230.0 / m\n:EndColumnMetaData\n:EndHeader\n1 2\n");
    EXPECT_EQ(ng, 2);
    EXPECT_EQ(at.GNAME(2), rt::fixed("B", 12));
    EXPECT_EQ(at.XSTA(2), 502760.0f);
    EXPECT_EQ(at.YSTA(2), 4810200.0f);
    EXPECT_EQ(at.STA_ELV(2), 230.0f);
    EXPECT_EQ(at.RRAIN(2, 1), 2.0f);
}

struct StopCase {
    const char* label;
    const char* file; // written into the working folder; nullptr: no file
    std::string content;
    std::string stop;
    std::string console_tail; // the lines just before the stop text
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.label;
}

const std::string kHeaderOfTwo = table_header("A B", ":DeltaT 1\n:UnitConversion 1.0\n");

// A two-station table whose column metadata are `columns`, refused for the list `keyword` of
// `entries` entries on the table's line `line` (0: the table gives no such list).
StopCase column_list_case(const char* label, const char* file, const std::string& columns,
                          const char* keyword, std::int32_t entries, std::int32_t line) {
    const std::string place =
        line == 0 ? std::string(file) : std::string(file) + ", line " + std::to_string(line) + ",";
    return {label, file,
            ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n" + columns +
                ":EndColumnMetaData\n:EndHeader\n1 2\n",
            " Stopped in read_rag_ef",
            free_form("ERROR: in ", place, " the list ", keyword, " holds", entries, " entries for",
                      2, " stations")};
}

// The line that names data line `line` of a two-station table: its number among the data lines
// and in the file, the table and the text.
std::string data_line(const char* file, std::int32_t line, const std::string& shown) {
    const auto header_lines = std::count(kHeaderOfTwo.begin(), kHeaderOfTwo.end(), '\n');
    return "Data line " + std::to_string(line) + " (line " + std::to_string(header_lines + line) +
           ") of " + file + ":" + (shown.empty() ? "" : " ") + shown + "\n";
}

std::int32_t header_lines(const std::string& header) {
    return static_cast<std::int32_t>(std::count(header.begin(), header.end(), '\n'));
}

// A table whose line `line`, `length` characters long, holds text beyond the 32768 a table's line
// holds that the reader would take.
StopCase long_line_case(const char* label, const char* file, const std::string& content,
                        std::int32_t line, std::size_t length) {
    return {label, file, content,
            "Error reading " + std::string(file) + ", line " + std::to_string(line) +
                ": the line is " + std::to_string(length) +
                " characters long, more than the 32768 a line of a station table may hold",
            ""};
}

// A two-station table whose data line `line` (of `data`) holds `values` values as the read sees
// them, refused with the lines that name the count, the table and the line.
StopCase value_count_case(const char* label, const char* file, const std::string& data,
                          std::int32_t values, std::int32_t line, const std::string& shown) {
    return {label, file, kHeaderOfTwo + data, "Program aborted in read_rag @ 276",
            free_form("Error:") + free_form("No of columns of data ", values) +
                free_form("not equal to the no columns in the header", 2) +
                free_form("in data line ", line) + data_line(file, line, shown)};
}

// A two-station table whose data line `line` (of `data`) holds `word`, a number written with a
// decimal comma, refused naming the table's line, the data line and the number.
StopCase decimal_comma_case(const char* label, const char* file, const std::string& data,
                            std::int32_t line, const std::string& word) {
    const auto header_lines = std::count(kHeaderOfTwo.begin(), kHeaderOfTwo.end(), '\n');
    return {label, file, kHeaderOfTwo + data,
            "Error reading " + std::string(file) + ", line " + std::to_string(header_lines + line) +
                ": the value \"" + word + "\" of data line " + std::to_string(line) +
                " is written with a decimal comma or a thousands separator; numbers in this file "
                "take a decimal point and no thousands separator",
            ""};
}

std::vector<StopCase> stop_cases() {
    return {
        {"missing file", nullptr, "", " Program STOPPED in read_rag_ef @65",
         free_form("ERROR: the data file ", rt::fixed("absent.tb0", 256)) +
             free_form("is NOT found") + "Error opening absent.tb0: No such file or directory\n"},
        {"end of file in the header", "cut.tb0", ":FileType tb0 ASCII\n:DeltaT 1\n",
         " Stopped in read_rag_ef", "ERROR: Premature EndOfFile encountered\n"},
        {"no unit conversion", "noconv.tb0", table_header("A", ":DeltaT 1\n") + "1\n",
         "Program aborted in read_rag_ef @ 144",
         "UnitConversion = 0 in noconv.tb0\n" +
             free_form("No Good. Check rag.tb0 file for spelling or value") + free_form()},
        {"unit conversion 0.0", "zeroconv.tb0",
         table_header("A", ":DeltaT 1\n:UnitConversion 0.0\n") + "1\n",
         "Program aborted in read_rag_ef @ 144",
         "UnitConversion = 0 in zeroconv.tb0\n" +
             free_form("No Good. Check rag.tb0 file for spelling or value") + free_form()},
        // A factor below 0 would make rain of the missing values (-1) and missing values of rain.
        {"unit conversion below 0", "negconv.tb0",
         table_header("A", ":DeltaT 1\n:UnitConversion -25.4\n") + "1\n",
         "Program aborted in read_rag_ef @ 144",
         "UnitConversion = -25.4 in negconv.tb0\n" +
             free_form("No Good. A conversion factor below 0.0 makes rain of missing values") +
             free_form()},
        {"no deltat", "nodeltat.tb0", table_header("A", ":UnitConversion 1\n") + "1\n",
         "Program aborted in read_rag_ef: DeltaT below 1",
         free_form("ERROR: :DeltaT must be 1 or more in ", "nodeltat.tb0", 0)},
        {"negative deltat", "negative.tb0",
         table_header("A", ":DeltaT -3\n:UnitConversion 1\n") + "1\n",
         "Program aborted in read_rag_ef: DeltaT below 1",
         free_form("ERROR: :DeltaT must be 1 or more in ", "negative.tb0", -3)},
        {"hours beyond counting", "huge.tb0",
         table_header("A", ":DeltaT 2000000000\n:UnitConversion 1\n") + "1\n2\n",
         "Program aborted in read_rag_ef: too many hours of data",
         free_form("ERROR: more hours of data than can be counted in ", "huge.tb0") +
             free_form("DeltaT=", 2000000000, " data lines=", 2)},
        {"step longer than a year", "year.tb0",
         table_header("A", ":DeltaT 8785\n:UnitConversion 1\n") + "1\n",
         "Program aborted in read_rag_ef: DeltaT beyond a year",
         free_form("ERROR: :DeltaT must be", 8784, " hours (a year) or less in ", "year.tb0",
                   8785)},
        // Refused before the value table is sized: 3 lines of 2 values need 11 characters.
        {"values beyond the file", "few.tb0", kHeaderOfTwo + "1\n2\n3\n",
         "Error reading few.tb0: 3 data lines of 2 stations are more values than the 6 "
         "characters after the header can hold",
         ""},
        // A repeat count gives as many values as it says.
        value_count_case("too many repeated values", "repeats.tb0", "1 2\n3*1\n", 3, 2, "3*1"),
        value_count_case("too many values", "wide.tb0", "1 2\n1 2 3\n", 3, 2, "1 2 3"),
        value_count_case("blank line among the data", "blank.tb0", "1 2\n\n3 4\n", 0, 2, ""),
        {"unreadable value", "letter.tb0", kHeaderOfTwo + "1 2\n3 4\n5 6x\n",
         "Program aborted in read_rag_ef @ 368",
         free_form("In read_rag_ef") + free_form(" NEW format precip file") +
             free_form("          ") + free_form(" problems reading the precip at hour ", 3) +
             free_form(" and column", 2, "  ng=", 2) +
             free_form("Weird hidden characters in the file will             do this") +
             free_form("last values read:") + "     1.000     2.000\n" + "     3.000     4.000\n" +
             "     5.000    -1.000\n" + data_line("letter.tb0", 3, "5 6x") + free_form()},
        // The line's text is cut to 200 characters.
        {"long line", "long.tb0", kHeaderOfTwo + "1 2\n3 4" + std::string(300, ' ') + "5\n",
         "Program aborted in read_rag @ 276",
         free_form("in data line ", 2) + data_line("long.tb0", 2, "3 4")},
        // Beyond the largest float a value is refused like a letter.
        {"value beyond the largest float", "huge_value.tb0", kHeaderOfTwo + "1 2\n1e39 4\n",
         "Program aborted in read_rag_ef @ 368",
         free_form("last values read:") + "     1.000     2.000\n" + "    -1.000    -1.000\n" +
             data_line("huge_value.tb0", 2, "1e39 4") + free_form()},
        {"negative value beyond the largest float", "low_value.tb0",
         kHeaderOfTwo + "1 2\n3 -3.5e38\n", "Program aborted in read_rag_ef @ 368",
         free_form(" and column", 2, "  ng=", 2) +
             free_form("Weird hidden characters in the file will             do this") +
             free_form("last values read:") + "     1.000     2.000\n" + "     3.000    -1.000\n" +
             data_line("low_value.tb0", 2, "3 -3.5e38") + free_form()},
        // A decimal comma would split a value in two; a line of too few values can hide it.
        decimal_comma_case("decimal commas", "commas.tb0", "1.5 2.5\n1,5 2,5\n", 2, "1,5"),
        decimal_comma_case("one decimal comma", "comma.tb0", "1,3 2\n", 1, "1,3"),
        decimal_comma_case("decimal comma the count hides", "hidden.tb0", "1 2\n3 4\n5,0\n", 3,
                           "5,0"),
        // Commas that separate: after a value, before a blank or a sign, beside a point.
        value_count_case("separating commas", "separators.tb0", "1.0,2.0\n1, 2\n3,-1.0,4.5\n", 3, 3,
                         "3,-1.0,4.5"),
        // A slash leaves the stations after it without a value, but cannot make room for more.
        value_count_case("too many values before a slash", "slash.tb0", "1 2 3 /\n", 3, 1,
                         "1 2 3 /"),
        {"decimal commas in a location list", "xcommas.tb0",
         ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n:ColumnName A B\n"
         ":ColumnLocationX 506000,0 502760.0\n:ColumnLocationY 1 2\n:EndColumnMetaData\n"
         ":EndHeader\n1 2\n",
         "Error reading xcommas.tb0, line 6: the value \"506000,0\" of :columnlocationx is written "
         "with a decimal comma or a thousands separator; numbers in this file take a decimal "
         "point and no thousands separator",
         ""},
        column_list_case("long elevation list", "elevations.tb0",
                         ":Elevation 100 200 300\n:ColumnName A B\n:ColumnLocationX 1 2\n"
                         ":ColumnLocationY 1 2\n",
                         ":elevation", 3, 5),
        // A slash ends a line of numbers as it ends one of names: one before every station has
        // its value leaves the list short. Written last, the line is the one that disagrees.
        column_list_case("location left out by a slash", "yslash.tb0",
                         ":ColumnName A B\n:ColumnLocationX 1 2\n:ColumnLocationY 1 / 2\n",
                         ":columnlocationy", 1, 7),
        column_list_case("location left out by a slash, not last", "xslash.tb0",
                         ":ColumnName A B\n:ColumnLocationX 1 / 2\n:ColumnLocationY 1 2\n",
                         ":columnlocationx", 1, 6),
        column_list_case("elevation left out by a slash", "eslash.tb0",
                         ":ColumnName A B\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n"
                         ":Elevation 100 / 200\n",
                         ":elevation", 1, 8),
        column_list_case("short name list", "short.tb0",
                         ":ColumnName A\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n",
                         ":columnname", 1, 5),
        column_list_case("no location list", "noy.tb0", ":ColumnName A B\n:ColumnLocationX 1 2\n",
                         ":columnlocationy", 0, 0),
        // A list of names holds one entry per station, as a list of numbers does: one more or one
        // fewer would pair names and locations of different stations. A null value before the
        // first name, or between two, is an entry; a slash ends the list.
        column_list_case("more names than stations", "more.tb0",
                         ":ColumnName A B C\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n",
                         ":columnname", 3, 5),
        // Written last, a line gives the count of stations. When the other lists agree on another
        // count, it is the list that disagrees, whatever its keyword; when they do not, the stop
        // names the first list that disagrees with it, and the last line too.
        column_list_case("names written last, with a null value before the first", "last.tb0",
                         ":ColumnLocationX 1 2\n:ColumnLocationY 1 2\n:ColumnName , A B\n",
                         ":columnname", 3, 7),
        column_list_case("units written last", "units.tb0",
                         ":ColumnName A B\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n"
                         ":ColumnUnits mm mm mm\n",
                         ":columnunits", 3, 8),
        column_list_case("class counts written last", "classes.tb0",
                         ":ColumnName A B\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n"
                         ":ColumClassCount 1 1 1\n",
                         ":columclasscount", 3, 8),
        // The units line gives the elevations when no elevation line follows it.
        column_list_case("short units without an elevation line", "nolevel.tb0",
                         ":ColumnUnits mm\n:ColumnName A B\n:ColumnLocationX 1 2\n"
                         ":ColumnLocationY 1 2\n",
                         ":columnunits", 1, 5),
        {"lists of three counts, names written last", "three.tb0",
         ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n"
         ":ColumnLocationX 1 2\n:ColumnLocationY 1\n:ColumnName A B C\n"
         ":EndColumnMetaData\n:EndHeader\n1 2\n",
         " Stopped in read_rag_ef",
         free_form("ERROR: in ", "three.tb0, line 5,", " the list ", ":columnlocationx", " holds",
                   2, " entries for", 3, " stations") +
             free_form("the count of stations is that of the last column line, ", ":columnname",
                       ", on line", 7)},
        column_list_case("null value before the first name", "lead.tb0",
                         ":ColumnName , A B\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n",
                         ":columnname", 3, 5),
        column_list_case("null value after the keyword's comma", "joined.tb0",
                         ":ColumnName,,A,B\n:ColumnLocationX,1.0,2.0\n:ColumnLocationY,1.0,2.0\n",
                         ":columnname", 3, 5),
        column_list_case("null value between two names", "between.tb0",
                         ":ColumnName A,,B\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n",
                         ":columnname", 3, 5),
        column_list_case("null value after the last name", "after.tb0",
                         ":ColumnName A, B,,\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n",
                         ":columnname", 3, 5),
        column_list_case("repeat count beyond the stations", "repeat.tb0",
                         ":ColumnName 3*A\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n",
                         ":columnname", 3, 5),
        column_list_case("slash between two names", "slash.tb0",
                         "#\n:ColumnName A / B\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n",
                         ":columnname", 1, 6),
        // What follows a slash is no entry, also beyond a table's 32768 characters.
        column_list_case("names beyond a slash beyond the line's end", "beyond.tb0",
                         ":ColumnName A /" + std::string(32770, ' ') +
                             "B\n:ColumnLocationX 1 2\n:ColumnLocationY 1 2\n",
                         ":columnname", 1, 5),
        // A line longer than a table's lines stops where the part cut off holds a value, or the
        // end of one.
        long_line_case("value cut at the line's end", "cut.tb0",
                       kHeaderOfTwo + "1 2\n" + std::string(32766, ' ') + "1.15\n",
                       header_lines(kHeaderOfTwo) + 2, 32770),
        long_line_case("value after the line's values beyond", "extra.tb0",
                       kHeaderOfTwo + "1 2" + std::string(32800, ' ') + "3\n",
                       header_lines(kHeaderOfTwo) + 1, 32804),
        long_line_case("slash ending fewer values beyond", "fewer.tb0",
                       kHeaderOfTwo + "1" + std::string(32800, ' ') + "/\n",
                       header_lines(kHeaderOfTwo) + 1, 32802),
        long_line_case("data line indented beyond", "indented.tb0",
                       kHeaderOfTwo + std::string(32800, ' ') + "1 2\n",
                       header_lines(kHeaderOfTwo) + 1, 32803),
        // A quoted text left open runs on into the blanks beyond: its rest is cut off.
        long_line_case("open quote running into blanks beyond", "quote.tb0",
                       kHeaderOfTwo + "1 'a" + std::string(40000, ' ') + "\n",
                       header_lines(kHeaderOfTwo) + 1, 40004),
        long_line_case("location list cut after a comma", "xcut.tb0",
                       ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1\n:ColumnMetaData\n"
                       ":ColumnName A B\n:ColumnLocationX 1" +
                           std::string(32748, ' ') +
                           "2,50\n:ColumnLocationY 1 2\n"
                           ":EndColumnMetaData\n:EndHeader\n1 2\n",
                       6, 32770),
        column_list_case("short elevation list", "elev.tb0",
                         ":Elevation 100\n:ColumnName A B\n:ColumnLocationX 1 2\n"
                         ":ColumnLocationY 1 2\n",
                         ":elevation", 1, 5),
    };
}

class StationTableStops : public GaugeRun, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StationTableStops, StopWithItsLines) {
    const StopCase& c = GetParam();
    std::string name = "absent.tb0";
    if (c.file != nullptr) {
        name = c.file;
        testing_support::write_file(name, c.content);
    }
    at.id = 1;
    rt::assign(at.FLN(gauge_testing::kSlot), name);
    try {
        gauges::READ_RAG_EF(io, at, state, gauge_testing::kUnit, gauge_testing::kSlot, nhours, conv,
                            ng);
        FAIL() << "the run did not stop";
    } catch (const rt::Stop& s) {
        EXPECT_EQ(s.text, c.stop);
        EXPECT_EQ(s.status, 1);
    }
    const std::string expected = c.console_tail + c.stop + "\n";
    const std::string shown = console.str();
    ASSERT_GE(shown.size(), expected.size()) << shown;
    EXPECT_EQ(shown.substr(shown.size() - expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, StationTableStops, ::testing::ValuesIn(stop_cases()),
                         testing_support::PrintedCaseName());

// Text beyond the 32768 characters a table's line holds that no read takes runs as before: blanks
// after a data line's values, text after the slash that ends them, a long comment in the header,
// a header line's words after the one its keyword reads, and a line of a keyword no reader knows.
// A line of 32768 is whole.
TEST_F(GaugeRun, TextBeyondALinesLengthThatNoReadTakesIsPassedOver) {
    const std::string far(40000, ' ');
    // A column keyword the reader does not know has no value it reads.
    std::string header = kHeaderOfTwo;
    std::string types;
    for (int k = 0; k < 7000; ++k)
        types += " float";
    header.insert(header.find(":ColumnName"), ":ColumnType" + types + "\n");
    read_text("long.tb0", "# " + std::string(40000, 'c') + "\n:Name rain" + far + "gauges\n" +
                              header + "1 2" + far + "\n3 4 / " + far + "note\n" + "5" +
                              std::string(32766, ' ') + "6\n7 8" + far + "/ checked\n");
    EXPECT_EQ(nhours, 4);
    EXPECT_EQ(at.RRAIN(2, 4), 8.0f); // a slash after the values may lie beyond
    EXPECT_EQ(at.RRAIN(2, 1), 2.0f);
    EXPECT_EQ(at.RRAIN(2, 2), 4.0f);
    EXPECT_EQ(at.RRAIN(2, 3), 6.0f); // a line of exactly 32768 characters holds its last value
    EXPECT_EQ(rt::trimmed(state.header.tb0.name), "rain");
}

// Blanks and tabs after a data line's values, however many, are no text: the line reads as the
// part before them.
TEST_F(GaugeRun, BlanksAndTabsBeyondALinesLengthArePassedOver) {
    std::string far(40000, ' ');
    for (std::size_t k = 0; k < far.size(); k += 997)
        far[k] = '\t';
    read_text("tabs.tb0",
              kHeaderOfTwo + "1 2" + far + "\n3" + std::string(32766, ' ') + "4" + far + "\n");
    EXPECT_EQ(nhours, 2);
    EXPECT_EQ(at.RRAIN(1, 1), 1.0f);
    EXPECT_EQ(at.RRAIN(2, 1), 2.0f);
    EXPECT_EQ(at.RRAIN(1, 2), 3.0f);
    EXPECT_EQ(at.RRAIN(2, 2), 4.0f);
}

// A table written by a program that puts runs of equal values as repeat counts (12*0.0) reads
// to the values of the same table written out in full; its data lines count r*c as r values,
// also where the header's counts are held to what the file can hold.
TEST_F(GaugeRun, RepeatCountsReadAsTheValuesWrittenOut) {
    const std::string header =
        table_header("A B C D E F G H I J K L", ":DeltaT 1\n:UnitConversion 1.0\n");
    const auto values_of_event = [&](const std::string& name, const std::string& data,
                                     std::int32_t id) {
        read_text(name, header + data, id);
        std::vector<float> values;
        for (std::int32_t h = 1; h <= nhours; ++h)
            for (std::int32_t i = 1; i <= ng; ++i)
                values.push_back(at.RRAIN(i, h));
        return values;
    };
    const std::vector<float> repeated =
        values_of_event("repeated.tb0", "2.5 11*0.0\n12*0\n3*-1 9*1.25\n", 1);
    const std::vector<float> written_out =
        values_of_event("written_out.tb0",
                        "2.5 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0 0 0\n"
                        "-1 -1 -1 1.25 1.25 1.25 1.25 1.25 1.25 1.25 1.25 1.25\n",
                        2);
    ASSERT_EQ(repeated.size(), 36u);
    EXPECT_EQ(repeated, written_out);
    EXPECT_EQ(repeated[0], 2.5f);
    EXPECT_EQ(repeated[24], -1.0f);
    EXPECT_EQ(repeated[35], 1.25f);
}

// A value a data line leaves out (a null value, or one after a slash) is missing, never the
// value an earlier table left in the reused value table.
TEST_F(GaugeRun, ValuesLeftOutAreMissingNotLeftOver) {
    read_text("first.tb0", kHeaderOfTwo + "7 8\n9 10\n", 1);
    // What follows a slash is no value, a decimal comma there neither.
    read_text("second.tb0", kHeaderOfTwo + "1.5 1*\n/ 2,5\n", 2);
    EXPECT_EQ(at.RRAIN(1, 1), 1.5f);
    EXPECT_EQ(at.RRAIN(2, 1), -1.0f);
    EXPECT_EQ(at.RRAIN(1, 2), -1.0f);
    EXPECT_EQ(at.RRAIN(2, 2), -1.0f);
}

// A value beyond the largest real once converted is missing, and counted on the console.
TEST_F(GaugeRun, ValuesBeyondRangeOnceConvertedAreCounted) {
    read_text("wide.tb0",
              table_header("A B", ":DeltaT 1\n:UnitConversion 25.4\n") + "2e37 1\n3e37 -2e37\n");
    EXPECT_EQ(at.RRAIN(1, 1), -1.0f);
    EXPECT_EQ(at.RRAIN(2, 1), 25.4f);
    EXPECT_EQ(at.RRAIN(1, 2), -1.0f);
    EXPECT_EQ(at.RRAIN(2, 2), -1.0f);
    EXPECT_NE(console.str().find("WARNING: values of wide.tb0 beyond the largest real once "
                                 "multiplied by its UnitConversion 25.4, taken as missing: 3\n"),
              std::string::npos)
        << console.str();
}

TEST_F(GaugeRun, StationListThatCannotBeOpenedStops) {
    std::filesystem::create_directory("met-stations_with_data.xyz");
    testing_support::write_file("t.tb0",
                                table_header("A", ":DeltaT 1\n:UnitConversion 1\n") + "1\n");
    std::string stop;
    try {
        read("t.tb0");
    } catch (const rt::Stop& s) {
        stop = s.text;
    }
    EXPECT_EQ(stop, "program aborted in read_rag @ 170");
    EXPECT_EQ(console.str(), free_form("Error opening met-stations_with_data.xyz") +
                                 "Error opening met-stations_with_data.xyz: Is a directory\n" +
                                 "program aborted in read_rag @ 170\n");
}

} // namespace
