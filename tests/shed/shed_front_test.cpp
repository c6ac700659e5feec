/*
 * Tests shed::run_shed_front, which reads a watershed file's header through unit 31, copies what
 * it finds into the fixture's shared state and returned values, and either leaves the file open
 * after the header or stops the run with a text. Each run writes the file at basin/t_shd.r2c,
 * while file-table slot 1 names it with a backslash. A run also leaves its own state behind, so
 * loops over cases close unit 31, call fresh_run, rename slot 1 and reset the front's state before
 * the next case. The last test covers shed::allocate_line_list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shed/shed_front.h"
#include "shed_test_support.h"

namespace {

using shed::ShedForm;
using shed_testing::free_form;
using shed_testing::ShedFixture;
using shed_testing::stop_text_of;

constexpr const char* kName = "basin\\t_shd.r2c";

// A small header around `extra`, with one data line after it.
std::string header_with(const std::string& extra) {
    // The counts fit the single data line: 2 columns by 1 row gives the two values "1 2".
    // NumGridsInBasin 7 below TotalNumOfGrids 8 keeps the header valid, so a DebugGridNo of 8 is
    // the one stop case built on it.
    return ":FileType r2c ASCII EnSim 1.0\n"
           ":xCount 2\n:yCount 1\n"
           ":TotalNumOfGrids 8\n:NumGridsInBasin 7\n" +
           extra + ":EndHeader\n1 2\n";
}

struct ShedFront : ShedFixture {
    // Carries over from one run to the next, which is why every loop resets it to a default
    // ShedFrontState.
    shed::ShedFrontState state;
    // Replaced by the values each run returns.
    shed::ShedFrontValues kept;

    ShedFront() {
        // The fixture's TempDir has already made a fresh folder the working folder, so this
        // directory is created inside it.
        std::filesystem::create_directory("basin");
        set_fln(1, kName);
    }
    void run(const std::string& text, ShedForm form = ShedForm::GridAttribute) {
        testing_support::write_file("basin/t_shd.r2c", text);
        // Writing the file comes first, so the front opens the text given to this call.
        kept = shed::run_shed_front(io, at, state, 31, 1, form);
    }
};

TEST_F(ShedFront, CopiesTheHeaderIntoTheSharedState) {
    run(header_with(":Projection LatLong\n:Ellipsoid WGS84\n:xOrigin -120.5\n:yOrigin 49.25\n"
                    ":xDelta 0.125\n:yDelta 0.0625\n:NominalGridSize_AL 10000\n"
                    ":ContourInterval 5\n:UnitConversion 2.5\n:ClassCount 0\n"
                    ":NumRiverClasses 4\n:DebugGridNo 7\n"));
    // Text fields come back padded or cut to ten characters.
    EXPECT_EQ(at.COORDSYS1, "LatLong   ");
    EXPECT_EQ(at.datum1, "WGS84     ");
    EXPECT_EQ(at.llflg, "y");
    EXPECT_EQ(at.xcount, 2);
    EXPECT_EQ(at.ycount, 1);
    EXPECT_EQ(at.xorigin, -120.5f);
    EXPECT_EQ(at.yorigin, 49.25f);
    EXPECT_EQ(at.xdelta, 0.125f);
    EXPECT_EQ(at.ydelta, 0.0625f);
    EXPECT_EQ(at.al, 10000.0f);
    EXPECT_EQ(at.classcount, 0);
    EXPECT_EQ(at.nrvr, 4);
    // na and naa take TotalNumOfGrids 8 and NumGridsInBasin 7, and nnprint takes DebugGridNo 7.
    EXPECT_EQ(at.na, 8);
    EXPECT_EQ(at.naa, 7);
    EXPECT_EQ(at.nnprint, 7);
    EXPECT_EQ(kept.cintv, 5.0f);
    EXPECT_EQ(kept.conv, 2.5f);
    EXPECT_EQ(kept.attcount, 0);
    EXPECT_TRUE(io.is_open(31)); // the reader's body goes on with the file
}

struct ProjectionCase {
    const char* lines;
    const char* coordsys;
    const char* datum;
    const char* llflg;
};

TEST_F(ShedFront, ProjectionAndLatLongFlag) {
    // The flag is "y" only when the projection is latlong in any letter case, while the text is
    // kept as written. "latlong1" does not set it. With no projection the fields default to
    // "Cartesian " and "Unknown   ", and 14 characters are cut to their first ten.
    const ProjectionCase cases[] = {
        {":Projection LATLONG\n", "LATLONG   ", "Unknown   ", "y"},
        {":projection latlong\n", "latlong   ", "Unknown   ", "y"},
        {":Projection UTM\n:Ellipsoid NAD83\n", "UTM       ", "NAD83     ", "n"},
        {":Projection latlong1\n", "latlong1  ", "Unknown   ", "n"},
        {"", "Cartesian ", "Unknown   ", "n"},
        {":Projection ABCDEFGHIJKLMN\n:Ellipsoid 0123456789ab\n", "ABCDEFGHIJ", "0123456789", "n"},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.lines);
        run(header_with(c.lines));
        EXPECT_EQ(at.COORDSYS1, c.coordsys);
        EXPECT_EQ(at.datum1, c.datum);
        EXPECT_EQ(at.llflg, c.llflg);
        // Unit 31 stays open after a good run, so it is closed before the next case reopens it.
        io.close(31);
        fresh_run();
        set_fln(1, kName);
        state = shed::ShedFrontState{};
    }
}

TEST_F(ShedFront, GridAttributeFormLoadsTheValueGrids) {
    // A tab before :ENDHEADER and text after it still end the header. Each attribute then reads as
    // a 3 by 2 grid, row after row.
    run(":FileType r2c ASCII\n:AttributeName 1 rank\n:AttributeName 2 elev\n"
        ":xCount 3\n:yCount 2\n:TotalNumOfGrids 6\n\t:ENDHEADER and more\n"
        "1 2 3\n4 5 6\n10 20 30\n40 50 60\n");
    EXPECT_EQ(kept.attcount, 2);
    const toolkit::AttributeList& list = state.header.r2c.ensim.ATTLIST;
    // VAL(4) is the first value of the second row, 4. VAL(6) of attribute 2 is its last value, 60.
    EXPECT_EQ(list(1).VAL(4), 4.0f);
    EXPECT_EQ(list(2).VAL(6), 60.0f);
    // In this form the console holds only the echo of the open, with the file name cut to 50
    // characters.
    EXPECT_EQ(console.str(),
              free_form("opening unitnum", 31) + free_form("filename =", at.FLN(1).substr(0, 50)));
}

TEST_F(ShedFront, RecordPerCellFormEchoesWhatItRead) {
    run(header_with(":ClassCount 2\n:NumRiverClasses 1\n:NominalGridSize_AL 1000\n"
                    ":ContourInterval 10\n:DebugGridNo 3\n"),
        ShedForm::RecordPerCell);
    // ConversionFactor is absent, so conv echoes 1.0. na and naa come from the header_with counts
    // 8 and 7, and nnprint from DebugGridNo 3.
    EXPECT_EQ(console.str(),
              free_form("Reading ", at.FLN(1).substr(0, 50)) + free_form("Found endheader") +
                  free_form("al,cintv,classcount,nrvr,conv") +
                  free_form(1000.0f, 10.0f, 2, 1, 1.0f) + free_form("na,naa,nnprint", 8, 7, 3) +
                  free_form() + free_form("F"));
    // No attribute declared: the line after the header is still the next one to read.
    std::string line(3, ' ');
    ASSERT_EQ(io.read_record(31, line), rt::kReadOk);
    EXPECT_EQ(line, "1 2");
}

struct StopCase {
    const char* label;
    ShedForm form;
    std::string text;
    std::string stop;
    std::vector<std::string> console; // lines the console must hold, in order
};

TEST_F(ShedFront, StopsWithTheirTexts) {
    const std::string file = "Error in watershed file basin\\t_shd.r2c: ";
    // Among the cases, the messages show defaults and order. A header without NumGridsInBasin
    // echoes it as 0. One without xCount is refused as "xCount 0". When both a zero and an
    // over-large count are given, the count below 1 is the one named.
    const std::vector<StopCase> cases = {
        {"debug cell above the basin",
         ShedForm::GridAttribute,
         header_with(":DebugGridNo 8\n"),
         "Program aborted in read_shd_ef @ 244",
         {free_form("debug grid is outside the watershed") + free_form("This can happen if:") +
          free_form("     You chose the wrong number or") +
          free_form("     You are using a subwatershed") +
          free_form("Please edit the shd file so") +
          free_form("DebugGridNumber < NumGridsInBasin") + free_form(8, 7) + free_form()}},
        {"debug cell without basin cells",
         ShedForm::RecordPerCell,
         ":xCount 1\n:yCount 1\n:TotalNumOfGrids 1\n:DebugGridNo 1\n:EndHeader\nx\n",
         "Program aborted in read_shd_ef @ 244",
         {free_form(1, 0)}},
        {"file ends in the header",
         ShedForm::GridAttribute,
         ":FileType r2c ASCII\n:xCount 2\n",
         " Stopped in read_shed_ef",
         {"ERROR: Premature EndOfFile encountered\n"}},
        {"empty file",
         ShedForm::RecordPerCell,
         "",
         " Stopped in read_shed_ef",
         {"ERROR: Premature EndOfFile encountered\n"}},
        {"keyword without value",
         ShedForm::GridAttribute,
         header_with(":xcount\n"),
         " Stopped in read_shed_ef",
         {"ERROR parsing "}},
        {"more basin cells than cells",
         ShedForm::RecordPerCell,
         ":TotalNumOfGrids 8\n:NumGridsInBasin 9\n:EndHeader\nx\n",
         file + "NumGridsInBasin 9 is greater than TotalNumOfGrids 8",
         {}},
        {"more cells than the grid can number",
         ShedForm::GridAttribute,
         ":TotalNumOfGrids 32768\n:EndHeader\nx\n",
         file + "TotalNumOfGrids 32768 is above 32767, the largest cell number",
         {}},
        {"fewer attributes than classes",
         ShedForm::GridAttribute,
         ":AttributeName 1 rank\n:ClassCount 2\n:EndHeader\nx\n",
         file + "1 attributes declared, fewer than ClassCount 2",
         {}},
        {"more grid squares than can be counted",
         ShedForm::GridAttribute,
         ":xCount 65536\n:yCount 65536\n:EndHeader\nx\n",
         file + "xCount 65536 by yCount 65536 is more grid squares than can be counted",
         {}},
        {"negative class count",
         ShedForm::GridAttribute,
         ":ClassCount -1\n:EndHeader\nx\n",
         file + "ClassCount -1 is negative",
         {}},
        // A grid needs a column and a row, in both forms of the file.
        {"no columns",
         ShedForm::GridAttribute,
         ":xCount 0\n:yCount 3\n:EndHeader\nx\n",
         file + "xCount 0 is below 1",
         {}},
        {"rows below 1",
         ShedForm::RecordPerCell,
         ":xCount 3\n:yCount -2\n:TotalNumOfGrids 1\n:EndHeader\nx\n",
         file + "yCount -2 is below 1",
         {}},
        {"no grid counts",
         ShedForm::RecordPerCell,
         ":TotalNumOfGrids 1\n:NumGridsInBasin 1\n:EndHeader\nx\n",
         file + "xCount 0 is below 1",
         {}},
        // Columns and rows beyond the most a grid may have are refused from the header alone,
        // before a value grid or the cell-number grid is sized, in both forms of the file.
        {"columns beyond the most, a single row",
         ShedForm::RecordPerCell,
         ":xCount 2000000000\n:yCount 1\n:TotalNumOfGrids 1\n:EndHeader\nx\n",
         file + "xCount 2000000000 is above 32767, the most grid columns",
         {}},
        {"one column beyond the most",
         ShedForm::GridAttribute,
         ":AttributeName 1 rank\n:xCount 32768\n:yCount 1\n:EndHeader\n32768*0\n",
         file + "xCount 32768 is above 32767, the most grid columns",
         {}},
        {"one row beyond the most",
         ShedForm::GridAttribute,
         ":AttributeName 1 rank\n:xCount 1\n:yCount 32768\n:EndHeader\n32768*0\n",
         file + "yCount 32768 is above 32767, the most grid rows",
         {}},
        {"a count below 1 is named before one above the most",
         ShedForm::RecordPerCell,
         ":xCount 40000\n:yCount 0\n:TotalNumOfGrids 1\n:EndHeader\nx\n",
         file + "yCount 0 is below 1",
         {}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.label);
        console.str("");
        fresh_run();
        set_fln(1, kName);
        state = shed::ShedFrontState{};
        EXPECT_EQ(stop_text_of([&] { run(c.text, c.form); }), c.stop);
        const std::string out = console.str();
        // Each expected line is searched for after the end of the previous match, so the lines
        // must appear in order. After a miss the position stays put, so later lines are still
        // checked.
        std::size_t at_pos = 0;
        for (const std::string& line : c.console) {
            const std::size_t found = out.find(line, at_pos);
            EXPECT_NE(found, std::string::npos) << line << " in\n" << out;
            at_pos = found == std::string::npos ? at_pos : found + line.size();
        }
        // The stop text is also written as the console's last line.
        EXPECT_TRUE(out.ends_with(c.stop + "\n"));
    }
}

// The most columns and rows a grid may have are taken, each written as one repeat count.
TEST_F(ShedFront, TakesTheMostColumnsAndRows) {
    // Repeat counts fill whole rows. "1 32766*0" gives 1 + 32766 = 32767 values, and "32767*0"
    // gives the second row.
    run(":AttributeName 1 rank\n:xCount 32767\n:yCount 2\n:TotalNumOfGrids 1\n:EndHeader\n"
        "1 32766*0\n32767*0\n");
    EXPECT_EQ(at.xcount, 32767);
    EXPECT_EQ(state.header.r2c.ensim.ATTLIST(1).VAL(1), 1.0f);
    io.close(31);
    fresh_run();
    set_fln(1, kName);
    state = shed::ShedFrontState{};
    // In this form, counts of 32767 by 32767 are accepted with a single data line after the
    // header.
    run(":xCount 32767\n:yCount 32767\n:TotalNumOfGrids 1\n:EndHeader\nx\n",
        ShedForm::RecordPerCell);
    EXPECT_EQ(at.xcount, 32767);
    EXPECT_EQ(at.ycount, 32767);
}

TEST_F(ShedFront, RecordPerCellFormTakesFewerAttributesThanClasses) {
    // The GridAttribute form refuses this with "fewer attributes than ClassCount"; the
    // RecordPerCell form takes a class count without attributes.
    run(":xCount 1\n:yCount 1\n:ClassCount 2\n:TotalNumOfGrids 1\n:EndHeader\nx\n",
        ShedForm::RecordPerCell);
    EXPECT_EQ(at.classcount, 2);
}

TEST_F(ShedFront, ParseErrorNamesTheWholeTableEntryAndLine) {
    EXPECT_EQ(stop_text_of([&] { run(header_with("  :YCount   \n")); }),
              " Stopped in read_shed_ef");
    // The message names the file by its trimmed name. The line is echoed from its keyword on, so
    // ":YCount" appears without its leading blanks.
    EXPECT_NE(console.str().find("ERROR parsing " + std::string(rt::trimmed(at.FLN(1))) + "\n"),
              std::string::npos);
    EXPECT_NE(console.str().find("   in line: :YCount"), std::string::npos);
}

TEST_F(ShedFront, MissingFile) {
    set_fln(1, "basin\\none_shd.r2c");
    // Only the console's tail is checked here, since the stop ends the console output.
    EXPECT_EQ(stop_text_of([&] { run(""); }), "Program aborted in read_shd_ef @ 1301");
    // The GridAttribute form prints a fixed starred name whatever the file, and then the system's
    // error for the real name.
    const std::string tail = free_form() + free_form("Fatal error") +
                             free_form("basin\\******_shd.r2c file not found") +
                             free_form("not found. Please check the event\\event.evt file") +
                             free_form("for correct keyword and/or file name") +
                             "Error opening basin\\none_shd.r2c: No such file or directory\n" +
                             free_form() + "Program aborted in read_shd_ef @ 1301\n";
    EXPECT_TRUE(console.str().ends_with(tail)) << console.str();

    console.str("");
    fresh_run();
    set_fln(1, "basin\\none_shd.r2c");
    state = shed::ShedFrontState{};
    EXPECT_EQ(stop_text_of([&] { run("", ShedForm::RecordPerCell); }),
              "Program aborted in read_shd_ef @ 1301");
    // The RecordPerCell form prints the name's first 50 characters instead, and nothing comes
    // before the blank line.
    EXPECT_EQ(console.str(), free_form() + free_form("Fatal error") +
                                 free_form("File not found ", at.FLN(1).substr(0, 50)) +
                                 free_form("not found. Please check the event\\event.evt file") +
                                 free_form("for correct keyword and/or file name") +
                                 "Error opening basin\\none_shd.r2c: No such file or directory\n" +
                                 free_form() + "Program aborted in read_shd_ef @ 1301\n");
}

TEST_F(ShedFront, LineListIsAllocatedOncePerRunInTheFirstEvent) {
    // The list has 100 entries of 80 blanks, indexed from 1, so entry 100 is the last one.
    shed::allocate_line_list(io, at, state);
    ASSERT_TRUE(at.shed_lines.allocated());
    EXPECT_EQ(at.shed_lines.size(), 100u);
    EXPECT_EQ(at.shed_lines(100), std::string(80, ' '));
    shed::allocate_line_list(io, at, state); // done already: nothing happens

    toolkit::AreaTalveros later;
    shed::ShedFrontState fresh;
    later.id = 2;
    // With id 2, even a fresh state allocates nothing; fresh_run sets id 1 for the run the fixture
    // starts.
    shed::allocate_line_list(io, later, fresh);
    EXPECT_FALSE(later.shed_lines.allocated());
}

} // namespace
