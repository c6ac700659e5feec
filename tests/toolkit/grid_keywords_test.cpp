/*
 * Tests the grid-file header chains PARSESHEDPARAM, PARSERAINPARAM, PARSETEMPPARAM, PARSEGSMPARAM
 * and PARSESWEPARAM. Each chain tries its own keywords, then passes the line on to the grid
 * keywords and the common header parsers. Each record is reset in the fixture, and every test
 * checks the 1, 0 or -1 result and the field it reaches. Unreadable numbers end the run with
 * rt::Stop.
 */
#include "toolkit/grid_keywords.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "keyword_line.h"
#include "rt/text.h"

namespace toolkit {
namespace {

using testing_support::keyword_line;

struct GridKeywords : ::testing::Test {
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    ShedParam shed;
    RainParam rain;
    TempParam temp;
    GSMParam gsm;
    SWEParam swe;

    GridKeywords() {
        INITSHEDPARAM(shed);
        INITRAINPARAM(rain);
        INITTEMPPARAM(temp);
        INITGSMPARAM(gsm);
        INITSWEPARAM(swe);
    }

    // The line is lower-cased by default, matching what the chains expect from their caller.
    std::int32_t shed_line(std::string_view raw, bool lower_case = true) {
        auto k = keyword_line(raw, lower_case);
        return PARSESHEDPARAM(io, shed, k.keyword, k.keyLen, k.value);
    }
};

// The shed chain reaches every grid keyword and every watershed keyword; each row checks the
// stored value through a reader of the record.
struct StoreCase {
    const char* line;
    // Reads one field of the record and returns it as text, so rows of different types share one
    // comparison.
    std::function<std::string(const ShedParam&)> stored;
    const char* expected;
};

// Stream formatting is used, so "1.25e1" is checked as "12.5" and "2" as "2" rather than
// "2.000000".
std::string num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
std::string txt(const std::string& t) {
    return std::string(rt::trimmed(t));
}

TEST_F(GridKeywords, ShedChainStoresEveryKeyword) {
    // These rows also show the value rules. An unquoted slash ends the survey date at "2003", and
    // a comma ends ":classcount 1, 000" at 1. A second number on ":ycount 80 90" is ignored. The
    // file type, name and attribute rows travel through the whole chain to the common header.
    const StoreCase cases[] = {
        {":XCount 120", [](const ShedParam& s) { return std::to_string(s.r2c.xCount); }, "120"},
        {":ycount 80 90", [](const ShedParam& s) { return std::to_string(s.r2c.yCount); }, "80"},
        {":xdelta 2", [](const ShedParam& s) { return num(s.r2c.xDelta); }, "2"},
        {":ydelta 0.5", [](const ShedParam& s) { return num(s.r2c.yDelta); }, "0.5"},
        {":xorigin -116.5", [](const ShedParam& s) { return num(s.r2c.xOrigin); }, "-116.5"},
        {":yorigin 1.25e1", [](const ShedParam& s) { return num(s.r2c.yOrigin); }, "12.5"},
        {":angle 3", [](const ShedParam& s) { return num(s.r2c.angle); }, "3"},
        {":unitconversion 0.001", [](const ShedParam& s) { return num(s.r2c.unitConversion); },
         "0.001"},
        {":SurveyDate 2003/05/01", [](const ShedParam& s) { return txt(s.r2c.surveyDate); },
         "2003"},
        {":surveydate '2003/05/01'", [](const ShedParam& s) { return txt(s.r2c.surveyDate); },
         "2003/05/01"},
        {":surveytime 12:00", [](const ShedParam& s) { return txt(s.r2c.surveyTime); }, "12:00"},
        {":SourceFileName \"my basin.map\"",
         [](const ShedParam& s) { return txt(s.sourceFileName); }, "my basin.map"},
        {":nominalgridsize_al 1000", [](const ShedParam& s) { return num(s.nominalGridSize_AL); },
         "1000"},
        {":contourinterval 10.5", [](const ShedParam& s) { return num(s.contourInterval); },
         "10.5"},
        {":classcount 1, 000", [](const ShedParam& s) { return std::to_string(s.classCount); },
         "1"},
        {":elevconversion 0.3048", [](const ShedParam& s) { return num(s.elevConversion); },
         "0.3048"},
        {":numriverclasses 3", [](const ShedParam& s) { return std::to_string(s.numRiverClasses); },
         "3"},
        {":totalnumofgrids 511",
         [](const ShedParam& s) { return std::to_string(s.totalNumOfGrids); }, "511"},
        {":numgridsinbasin 500",
         [](const ShedParam& s) { return std::to_string(s.numGridsInBasin); }, "500"},
        {":debuggridno 42", [](const ShedParam& s) { return std::to_string(s.debugGridNo); }, "42"},
        {":Projection UTM", [](const ShedParam& s) { return txt(s.r2c.coordsys.projection); },
         "UTM"},
        {":zone 17", [](const ShedParam& s) { return std::to_string(s.r2c.coordsys.zone); }, "17"},
        {":Name rain", [](const ShedParam& s) { return txt(s.r2c.ensim.name); }, "rain"},
        {":filetype r2c ascii",
         [](const ShedParam& s) { return std::to_string(s.r2c.ensim.dataFormat); }, "0"},
        {":attributename 1 rank",
         [](const ShedParam& s) { return txt(s.r2c.ensim.ATTLIST(1).name); }, "rank"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(shed_line(c.line), 1);
        EXPECT_EQ(c.stored(shed), c.expected);
    }
    EXPECT_EQ(console.str(), "");
}

// A number or a text left out by a null value or a slash, with nothing after it, is a value
// missing, which the reader refuses; the field keeps what it held, for nothing reads it then.
TEST_F(GridKeywords, ValuesLeftOutAreMissing) {
    // The unit conversion is preset to 2 so the refused lines can be seen to leave it alone.
    shed.r2c.unitConversion = 2.0f;
    for (const char* line : {":UnitConversion ,", ":unitconversion /5", ":xorigin ,", ":xcount 2*"})
        EXPECT_EQ(shed_line(line), -1) << line;
    EXPECT_EQ(shed.r2c.unitConversion, 2.0f);
    // The same holds for a text field: commas or a slash alone give -1 and the projection keeps
    // "UTM".
    shed.r2c.coordsys.projection = rt::fixed("UTM", shed.r2c.coordsys.projection.size());
    for (const char* line : {":projection ,", ":projection /", ":projection ,,,"})
        EXPECT_EQ(shed_line(line), -1) << line;
    EXPECT_EQ(rt::trimmed(shed.r2c.coordsys.projection), "UTM");
}

TEST_F(GridKeywords, RefusedAndUnknownKeywords) {
    // A keyword with no value is refused with -1, while extra or missing letters and other chains'
    // keywords give 0.
    const std::pair<const char*, std::int32_t> cases[] = {
        {":xcount", -1},           {":sourcefilename   ", -1}, {":xcounts 5", 0}, {":xcoun 5", 0},
        {":initheatdeficit 2", 0}, {":attributeunits mm", 0},  {":EndHeader", 0}, {":unknown 1", 0},
    };
    for (const auto& [line, result] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(shed_line(line), result);
    }
    EXPECT_EQ(shed_line(":XCount 5", false), 0); // not lower-cased by the caller
    auto k = keyword_line(":xcount 100");
    k.keyLen = 4;
    // With keyLen 4 only ":xco" is compared, so no keyword matches and xCount keeps its reset
    // value of 0.
    EXPECT_EQ(PARSESHEDPARAM(io, shed, k.keyword, k.keyLen, k.value), 0);
    EXPECT_EQ(shed.r2c.xCount, 0);
}

TEST_F(GridKeywords, UnreadableNumbersEndTheRun) {
    // A fraction in an integer field, or letters in either kind of number, throws instead of
    // returning -1.
    for (const char* line : {":xcount 12.5", ":xdelta abc", ":classcount x1"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(shed_line(line), rt::Stop);
    }
}

TEST_F(GridKeywords, RainKeepsNameForItselfOthersGiveItToTheCommonHeader) {
    auto k = keyword_line(":Name rain");
    // The rain chain stores ":Name" in its own name field, leaving the common header's name at
    // "Unknown".
    EXPECT_EQ(PARSERAINPARAM(io, rain, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(rain.name, rt::fixed("rain", 64));
    EXPECT_EQ(rain.r2c.ensim.name, rt::fixed("Unknown", 64));

    k = keyword_line(":Name rain");
    // The soil-moisture chain has no name of its own, so the same keyword reaches its common
    // header.
    EXPECT_EQ(PARSEGSMPARAM(io, gsm, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(gsm.r2c.ensim.name, rt::fixed("rain", 64));

    k = keyword_line(":AttributeUnits mm");
    EXPECT_EQ(PARSERAINPARAM(io, rain, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(rain.attributeUnits, rt::fixed("mm", 32));
    // AttributeUnits without a value is refused inside the rain chain itself.
    k = keyword_line(":AttributeUnits");
    EXPECT_EQ(PARSERAINPARAM(io, rain, k.keyword, k.keyLen, k.value), -1);
    k = keyword_line(":xcount 9");
    EXPECT_EQ(PARSERAINPARAM(io, rain, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(rain.r2c.xCount, 9);
}

TEST_F(GridKeywords, SnowTemperatureAndSoilMoistureChains) {
    auto k = keyword_line(":InitHeatDeficit 1.5");
    // InitHeatDeficit belongs only to the snow chain; the temperature chain returns 0 for it.
    EXPECT_EQ(PARSESWEPARAM(io, swe, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(swe.initHeatDeficit, 1.5f);
    k = keyword_line(":InitHeatDeficit 1.5");
    EXPECT_EQ(PARSETEMPPARAM(io, temp, k.keyword, k.keyLen, k.value), 0);

    k = keyword_line(":ydelta 4");
    EXPECT_EQ(PARSETEMPPARAM(io, temp, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(temp.r2c.yDelta, 4.0f);
    k = keyword_line(":ellipsoid WGS84");
    EXPECT_EQ(PARSEGSMPARAM(io, gsm, k.keyword, k.keyLen, k.value), 1);
    EXPECT_EQ(gsm.r2c.coordsys.ellipsoid, rt::fixed("WGS84", 12));
    // A blank zone is refused with -1 even after passing through the snow chain's own keywords.
    k = keyword_line(":zone");
    EXPECT_EQ(PARSESWEPARAM(io, swe, k.keyword, k.keyLen, k.value), -1);
}

TEST_F(GridKeywords, CommonHeaderRefusalIsNotPassedToTheCoordinateSystem) {
    // The common header prints a mismatch and returns -1, which ends the chain, while the found
    // type stays stored in the record.
    EXPECT_EQ(shed_line(":filetype tb0 ascii"), -1);
    EXPECT_NE(console.str(), "");
    EXPECT_EQ(shed.r2c.ensim.fileType, rt::fixed("tb0", 8));
}

} // namespace
} // namespace toolkit
