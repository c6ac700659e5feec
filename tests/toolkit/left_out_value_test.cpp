// A text value that a null value or a slash leaves out of a header's keyword line, walked by the
// header loop with the table and the grid parsers as the station-table and watershed readers do.
#include "toolkit/left_out_value.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "rt/text.h"
#include "support/temp_dir.h"
#include "toolkit/grid_keywords.h"
#include "toolkit/keyword_header.h"
#include "toolkit/table_header.h"

namespace toolkit {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

TEST(LeadingValue, TellsAValueLeftOutAndTheLinesNextValue) {
    const struct {
        const char* word;
        const char* rest;
        SlashInValue slash;
        bool left_out;
        const char* by;
        const char* further;
    } cases[] = {
        {"CMC_glb_rain", "", SlashInValue::EndsIt, false, "", ""},
        {",CMC_glb_rain", "", SlashInValue::EndsIt, true, ",", "CMC_glb_rain"},
        {",", "CMC_glb_rain x", SlashInValue::EndsIt, true, ",", "CMC_glb_rain"},
        {",,,", "", SlashInValue::EndsIt, true, ",", ""},
        {", ,", "", SlashInValue::EndsIt, true, ",", ""},
        {"/x", "", SlashInValue::EndsIt, true, "/", "x"},
        {"/", "", SlashInValue::EndsIt, true, "/", ""},
        {"/", "y", SlashInValue::EndsIt, true, "/", "y"},
        // Text after a later slash, or a note, is no value of the line.
        {",/", "x", SlashInValue::EndsIt, true, ",", ""},
        {",,,", "/ note", SlashInValue::EndsIt, true, ",", ""},
        {",", "# note", SlashInValue::EndsIt, true, ",", ""},
        {",#note", "", SlashInValue::EndsIt, true, ",", ""},
        {"/", "# note", SlashInValue::EndsIt, true, "/", ""},
        {",", "/ note", SlashInValue::PartOfIt, true, ",", ""},
        {",", "# note", SlashInValue::PartOfIt, true, ",", ""},
        {",'a b'", "", SlashInValue::EndsIt, true, ",", "'a b'"},
        {",", "\"a b\" c", SlashInValue::EndsIt, true, ",", "\"a b\""},
        // A repeat count with nothing to repeat is a null value; one with a value repeats it.
        {"1*", "x", SlashInValue::EndsIt, true, "1*", "x"},
        {"2*,x", "", SlashInValue::EndsIt, true, "2*", "x"},
        {"1*x", "", SlashInValue::EndsIt, false, "", ""},
        {"12", "", SlashInValue::EndsIt, false, "", ""},
        // In a file name a slash separates folders.
        {"/data/x.map", "", SlashInValue::PartOfIt, false, "", ""},
        {",/data/x.map", "", SlashInValue::PartOfIt, true, ",", "/data/x.map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + "|" + c.rest);
        const LeadingValue v = leading_value(c.word, c.rest, c.slash);
        EXPECT_EQ(v.left_out, c.left_out);
        EXPECT_EQ(v.left_out_by, c.by);
        EXPECT_EQ(v.further, c.further);
    }
}

constexpr int kUnit = 35;
constexpr std::string_view kStopText = " Stopped in read_rag_ef";

// One header of a table or a grid: its lines before ":EndHeader", walked with its reader's chain.
struct HeaderRun : ::testing::Test {
    TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    RagParam table;
    ShedParam shed;

    // The stop text, or "" when the header is read through.
    std::string walk(const std::string& file, const std::string& lines, bool grid) {
        INITRAGPARAM(table);
        INITSHEDPARAM(shed);
        rt::assign(table.tb0.name, "Earlier");
        write_file(file, lines + ":EndHeader\n");
        EXPECT_EQ(io.open(kUnit, file, rt::OpenMode::Old), 0);
        HeaderWalk w;
        w.file_name = file;
        w.line_length = kTableLineLength;
        w.stop_text = kStopText;
        w.parser = [&](std::string_view kw, std::int32_t len, std::string& line) {
            return grid ? PARSESHEDPARAM(io, shed, kw, len, line)
                        : PARSERAGPARAM(io, table, kw, len, line);
        };
        try {
            read_keyword_header(io, kUnit, w);
        } catch (const rt::Stop& s) {
            return s.text;
        }
        io.close(kUnit);
        return "";
    }
};

std::string left_out(const char* file, const char* keyword, const char* by, const char* value) {
    const std::string stated = std::string("Error reading ") + file + ", line 2: the value of " +
                               keyword + " is left out by the \"" + by + "\" before \"" + value +
                               "\"; ";
    // What follows a slash is a note, never offered as the value.
    if (std::string_view(by) == "/")
        return stated + "what follows a slash is a note: write the value after the keyword and a "
                        "blank, before the slash";
    return stated + "write the value after the keyword and a blank: " + keyword + " " + value;
}

// A text value left out before the line's value stops naming the file, the line and the keyword,
// wherever the comma or the slash stands; the keyword of every text field of both chains.
TEST_F(HeaderRun, ATextLeftOutBeforeTheLinesValueStops) {
    const struct {
        const char* line;
        bool grid;
        const char* keyword;
        const char* by;
        const char* value;
    } cases[] = {
        {":Name ,CMC_glb_rain", false, ":name", ",", "CMC_glb_rain"},
        {":Name,,CMC_glb_rain", false, ":name", ",", "CMC_glb_rain"},
        {":Name, ,CMC_glb_rain", false, ":name", ",", "CMC_glb_rain"},
        {"\t:Name\t,\tCMC_glb_rain", false, ":name", ",", "CMC_glb_rain"},
        {":Name , CMC_glb_rain", false, ":name", ",", "CMC_glb_rain"},
        {":Name /CMC_glb_rain", false, ":name", "/", "CMC_glb_rain"},
        {":Name / CMC_glb_rain", false, ":name", "/", "CMC_glb_rain"},
        {":Name 1* CMC_glb_rain", false, ":name", "1*", "CMC_glb_rain"},
        {":Name ,'CMC glb'", false, ":name", ",", "'CMC glb'"},
        {":Projection ,UTM", false, ":projection", ",", "UTM"},
        {":Ellipsoid,,NAD83", false, ":ellipsoid", ",", "NAD83"},
        {":Application ,EnSim", false, ":application", ",", "EnSim"},
        {":Projection ,UTM", true, ":projection", ",", "UTM"},
        {":Name ,bow", true, ":name", ",", "bow"},
        {":SurveyDate /2003", true, ":surveydate", "/", "2003"},
        {":SourceFileName ,bow.map", true, ":sourcefilename", ",", "bow.map"},
        {":SourceFileName ,/data/bow.map", true, ":sourcefilename", ",", "/data/bow.map"},
        {":AttributeName 1 ,rank", true, ":attributename 1", ",", "rank"},
        // Nothing in quotes is an empty cell, as a null value is.
        {":Name '' CMC_glb_rain", false, ":name", "''", "CMC_glb_rain"},
        {":Projection,\"\",UTM", true, ":projection", "\"\"", "UTM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const char* file = c.grid ? "bow_shd.r2c" : "rag.tb0";
        EXPECT_EQ(walk(file, std::string("#\n") + c.line + "\n", c.grid),
                  left_out(file, c.keyword, c.by, c.value));
    }
}

// A text value of nothing but commas, or a slash with nothing after it, is no value: the line
// stops as the bare keyword does, with the file and the line.
TEST_F(HeaderRun, ATextLeftOutWithNothingAfterItIsNoValue) {
    for (const char* line : {":Name", ":Name,,,", ":Name ,", ":Name, ,", ":Name,/", ":Name /",
                             ":Name 1*", ":Projection,,", ":AttributeName 1 ,,",
                             // A note, or text after a later slash, is no value of the line.
                             ":Name ,,, / note", ":Name , # note", ":Name '' # note",
                             ":Name \"\"/note", ":Name ,/CMC_glb_rain"}) {
        SCOPED_TRACE(line);
        console.str("");
        EXPECT_EQ(walk("rag.tb0", std::string(line) + "\n", false), kStopText);
        EXPECT_EQ(console.str(), "ERROR parsing rag.tb0\n   in line: " + std::string(line) + "\n" +
                                     std::string(kStopText) + "\n");
    }
}

// A header line, and the text it leaves in a field of the table or the grid.
struct StoredText {
    const char* line;
    bool grid;
    std::function<std::string(const HeaderRun&)> stored;
    const char* expected;
};

// Walks each line, then `after`, through its chain, which must read them through.
void expect_stored(HeaderRun& run, const std::vector<StoredText>& cases, const std::string& after) {
    for (const StoredText& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run.walk("h", std::string(c.line) + "\n" + after, c.grid), "");
        EXPECT_EQ(rt::trimmed(c.stored(run)), c.expected);
    }
}

// Values given plainly, after a comma that joins them to the keyword, quoted, or followed by more
// text, read as before, and the end of the header may carry commas.
TEST_F(HeaderRun, TextsGivenAreReadAsBefore) {
    const std::vector<StoredText> cases = {
        {":Name CMC_glb_rain", false, [](const HeaderRun& r) { return r.table.tb0.name; },
         "CMC_glb_rain"},
        {":Name,CMC_glb_rain", false, [](const HeaderRun& r) { return r.table.tb0.name; },
         "CMC_glb_rain"},
        {":Name,CMC_glb_rain,,,", false, [](const HeaderRun& r) { return r.table.tb0.name; },
         "CMC_glb_rain"},
        {":Name \"CMC_glb rain\"", false, [](const HeaderRun& r) { return r.table.tb0.name; },
         "CMC_glb rain"},
        {":Name 'a,b'", false, [](const HeaderRun& r) { return r.table.tb0.name; }, "a,b"},
        {":Name a/b", false, [](const HeaderRun& r) { return r.table.tb0.name; }, "a"},
        {":Projection,UTM", true, [](const HeaderRun& r) { return r.shed.r2c.coordsys.projection; },
         "UTM"},
    };
    expect_stored(*this, cases, ":EndHeader,,,\n");
}

// A text in quotes, of either kind, is the whole text between them, blanks, commas and slashes
// included, in every text field of both chains; it is never a value left out, and what follows the
// closing quote after a blank is passed over as the words after any value are.
TEST_F(HeaderRun, ATextInQuotesIsTheWholeTextBetweenThem) {
    const auto table_name = [](const HeaderRun& r) { return r.table.tb0.name; };
    const auto projection = [](const HeaderRun& r) { return r.shed.r2c.coordsys.projection; };
    const std::vector<StoredText> cases = {
        {":Name \"/CMC_glb_rain\"", false, table_name, "/CMC_glb_rain"},
        {":Name \",CMC_glb_rain\"", false, table_name, ",CMC_glb_rain"},
        {":Name '/CMC_glb_rain'", false, table_name, "/CMC_glb_rain"},
        {":Name 'Bow River' gauges of 2023", false, table_name, "Bow River"},
        {":Name,\"a, b\",c", false, table_name, "a, b"},
        {":Name \"say \"\"hi\"\"\"", false, table_name, "say \"hi\""},
        {":Name 'it''s'", false, table_name, "it's"},
        // A quote left open with no blank after it reads to the end of the line, as before.
        {":Name \"CMC_glb_rain", false, table_name, "CMC_glb_rain"},
        {":Name 'CMC,glb/rain", false, table_name, "CMC,glb/rain"},
        {":Projection \"UTM\"", true, projection, "UTM"},
        {":Projection \"Lat Long\"", false,
         [](const HeaderRun& r) { return r.table.tb0.coordsys.projection; }, "Lat Long"},
        {":Name \"Bow River\"", true, [](const HeaderRun& r) { return r.shed.r2c.ensim.name; },
         "Bow River"},
        {":SurveyDate \"2003/05/01\"", true,
         [](const HeaderRun& r) { return r.shed.r2c.surveyDate; }, "2003/05/01"},
        {":SourceFileName \"my basin/bow.map\"", true,
         [](const HeaderRun& r) { return r.shed.sourceFileName; }, "my basin/bow.map"},
        {":AttributeName 1 \"Land Use\"", true,
         [](const HeaderRun& r) { return r.shed.r2c.ensim.ATTLIST(1).name; }, "Land Use"},
        {":xCount \"12\"", true,
         [](const HeaderRun& r) { return std::to_string(r.shed.r2c.xCount); }, "12"},
        {":xCount '12'", true, [](const HeaderRun& r) { return std::to_string(r.shed.r2c.xCount); },
         "12"},
        // A slash glued to the closing quote begins a note.
        {":Name \"example_rain\"/note", false, table_name, "example_rain"},
        {":Name 'example_rain'/note", false, table_name, "example_rain"},
        {":Name 'a/b'/c/d", false, table_name, "a/b"},
    };
    expect_stored(*this, cases, "");
}

// A number in quotes, of either kind, is read from the text between them as one written without
// them is, in every number field of both chains.
TEST_F(HeaderRun, ANumberInQuotesOfEitherKindIsReadFromTheTextBetweenThem) {
    struct Number {
        const char* keyword;
        bool grid;
        std::function<double(const HeaderRun&)> stored;
    };
    const auto grid = [](auto field) {
        return [field](const HeaderRun& r) { return static_cast<double>(r.shed.r2c.*field); };
    };
    const auto shed = [](auto field) {
        return [field](const HeaderRun& r) { return static_cast<double>(r.shed.*field); };
    };
    const auto table = [](auto field) {
        return [field](const HeaderRun& r) { return static_cast<double>(r.table.tb0.*field); };
    };
    const Number numbers[] = {
        {":xCount", true, grid(&R2CParam::xCount)},
        {":yCount", true, grid(&R2CParam::yCount)},
        {":xDelta", true, grid(&R2CParam::xDelta)},
        {":yDelta", true, grid(&R2CParam::yDelta)},
        {":xOrigin", true, grid(&R2CParam::xOrigin)},
        {":yOrigin", true, grid(&R2CParam::yOrigin)},
        {":Angle", true, grid(&R2CParam::angle)},
        {":UnitConversion", true, grid(&R2CParam::unitConversion)},
        {":NominalGridSize_AL", true, shed(&ShedParam::nominalGridSize_AL)},
        {":ContourInterval", true, shed(&ShedParam::contourInterval)},
        {":ClassCount", true, shed(&ShedParam::classCount)},
        {":ElevConversion", true, shed(&ShedParam::elevConversion)},
        {":NumRiverClasses", true, shed(&ShedParam::numRiverClasses)},
        {":TotalNumOfGrids", true, shed(&ShedParam::totalNumOfGrids)},
        {":NumGridsInBasin", true, shed(&ShedParam::numGridsInBasin)},
        {":DebugGridNo", true, shed(&ShedParam::debugGridNo)},
        {":Zone", true, [](const HeaderRun& r) { return r.shed.r2c.coordsys.zone; }},
        {":DeltaT", false, table(&TB0Param::deltaT)},
        {":UnitConversion", false, table(&TB0Param::unitConversion)},
        {":Zone", false, [](const HeaderRun& r) { return r.table.tb0.coordsys.zone; }},
    };
    for (const Number& n : numbers) {
        for (const char* value : {" '12'", " \"12\"", " ' 12 '", " '12'/note", " '12' # note",
                                  " '12',13", " '12", ",'12'"}) {
            SCOPED_TRACE(n.keyword + std::string(value));
            EXPECT_EQ(walk("h", n.keyword + std::string(value) + "\n", n.grid), "");
            EXPECT_EQ(n.stored(*this), 12.0);
        }
    }
}

// Nothing in quotes is no number, as a blank value is; a text in quotes is never a value left out,
// so one a read would take for a null value or a slash is no number, nor is text glued to the
// closing quote; a quote left open before a blank leaves the value's end unknown.
TEST_F(HeaderRun, ATextInQuotesThatIsNoNumberStops) {
    for (const char* line :
         {":xCount ''", ":xCount \"  \"", ":xCount '',,,", ":xCount ''/ 12", ":xCount '' # 12"}) {
        SCOPED_TRACE(line);
        console.str("");
        EXPECT_EQ(walk("bow_shd.r2c", std::string(line) + "\n", true), kStopText);
        EXPECT_EQ(console.str(), "ERROR parsing bow_shd.r2c\n   in line: " + std::string(line) +
                                     "\n" + std::string(kStopText) + "\n");
    }
    EXPECT_EQ(walk("bow_shd.r2c", "#\n:xCount '' 12\n", true),
              left_out("bow_shd.r2c", ":xcount", "''", "12"));
    const std::pair<const char*, const char*> unreadable[] = {
        {"','", ","}, {"\"/\"", "/"}, {"'1*'", "1*"}, {"'twelve'", "twelve"}, {"'12'x", "'12'x"},
    };
    for (const auto& [value, shown] : unreadable) {
        SCOPED_TRACE(value);
        EXPECT_EQ(walk("bow_shd.r2c", std::string("#\n:xCount ") + value + "\n", true),
                  std::string("Error reading the text \"") + shown +
                      "\" (line 2 of bow_shd.r2c): item 1 \"" + shown + "\" cannot be read");
    }
    EXPECT_EQ(
        walk("rag.tb0", "#\n:DeltaT \"1 hour\n", false),
        "Error reading rag.tb0, line 2: the value of :deltat opens a quote (\") that the line "
        "does not close; a value in quotes is the whole text up to its closing quote");
}

// The file type word in quotes of either kind is the word between them.
TEST_F(HeaderRun, TheFileTypeInQuotesOfEitherKind) {
    for (const char* quote : {"'", "\""}) {
        const std::string q(quote);
        EXPECT_EQ(walk("rag.tb0", ":FileType " + q + "tb0" + q + "  ASCII  EnSim 1.0\n", false),
                  "");
        EXPECT_EQ(rt::trimmed(table.tb0.ensim.fileType), "tb0");
        EXPECT_EQ(walk("bow_shd.r2c", ":FileType " + q + "r2c" + q + "  ASCII  EnSim 1.0\n", true),
                  "");
        EXPECT_EQ(rt::trimmed(shed.r2c.ensim.fileType), "r2c");
    }
}

// A comma right after an attribute's number separates it from the name as a blank does, as a
// spreadsheet writes the line; a null value after it leaves the name out.
TEST_F(HeaderRun, AnAttributeNumberAndNameMaySitBetweenCommas) {
    for (const char* line :
         {":AttributeName,6,Elev", ":AttributeName 6,Elev", ":AttributeName,6, Elev",
          ":AttributeName 6 Elev", ":AttributeName '6' 'Elev'", ":AttributeName,6,Elev,,,"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(walk("bow_shd.r2c", std::string(line) + "\n", true), "");
        ASSERT_EQ(shed.r2c.ensim.attCount, 1);
        EXPECT_EQ(shed.r2c.ensim.ATTLIST(1).number, 6);
        EXPECT_EQ(rt::trimmed(shed.r2c.ensim.ATTLIST(1).name), "Elev");
        shed.r2c.ensim.attCount = 0;
    }
    EXPECT_EQ(walk("bow_shd.r2c", "#\n:AttributeName,6,,Elev\n", true),
              left_out("bow_shd.r2c", ":attributename 6", ",", "Elev"));
    for (const char* line :
         {":AttributeName,6,", ":AttributeName,,6,Elev", ":AttributeName 6;Elev"}) {
        SCOPED_TRACE(line);
        console.str("");
        EXPECT_EQ(walk("bow_shd.r2c", std::string(line) + "\n", true), kStopText);
        EXPECT_TRUE(
            console.str().ends_with("ERROR parsing bow_shd.r2c\n   in line: " + std::string(line) +
                                    "\n" + std::string(kStopText) + "\n"))
            << console.str();
        shed.r2c.ensim.attCount = 0;
    }
}

// Nothing but blanks between the quotes is no value, as a blank value is. A quote left open before
// a blank, or text glued to the closing quote, leaves the value's end unknown: the run stops.
TEST_F(HeaderRun, AnEmptyOpenOrGluedQuotedTextStops) {
    for (const char* line : {":Name \"\"", ":Name '   '", ":Name,'',,,", ":AttributeName 1 \"\""}) {
        SCOPED_TRACE(line);
        console.str("");
        EXPECT_EQ(walk("rag.tb0", std::string(line) + "\n", false), kStopText);
        EXPECT_EQ(console.str(), "ERROR parsing rag.tb0\n   in line: " + std::string(line) + "\n" +
                                     std::string(kStopText) + "\n");
    }
    EXPECT_EQ(walk("rag.tb0", "#\n:Name \"CMC glb_rain\n", false),
              "Error reading rag.tb0, line 2: the value of :name opens a quote (\") that the line "
              "does not close; a value in quotes is the whole text up to its closing quote");
    EXPECT_EQ(walk("bow_shd.r2c", "#\n:AttributeName 1 'Land use\n", true),
              "Error reading bow_shd.r2c, line 2: the value of :attributename 1 opens a quote (') "
              "that the line does not close; a value in quotes is the whole text up to its closing "
              "quote");
    EXPECT_EQ(walk("rag.tb0", "#\n:Name \"CMC\"glb\n", false),
              "Error reading the text \"\"CMC\"glb\" (line 2 of rag.tb0): item 1 \"\"CMC\"glb\" "
              "cannot be read");
}

// The texts that only describe a file may be paths: one that begins with a slash is no value left
// out, in a table and in a grid header alike.
TEST_F(HeaderRun, ADescriptiveTextMayBeginWithASlash) {
    for (const char* line : {":WrittenBy /opt/pluvex/bin/make_basin", ":Application /usr/bin/x y",
                             ":CreationDate /2023-09-01"})
        for (const bool grid : {false, true}) {
            SCOPED_TRACE(line);
            EXPECT_EQ(walk("h", std::string(line) + "\n:EndHeader\n", grid), "");
        }
}

} // namespace
} // namespace toolkit
