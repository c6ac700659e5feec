#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/event_record.h"
#include "rt/io.h"
#include "rt/text.h"

namespace {

using config::EventParam;

struct ParserFixture : ::testing::Test {
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    EventParam rec;

    // Parses one keyword line as the reader hands it over: a lower-cased 128-character keyword,
    // its trimmed length and the rest of the line.
    int parse(const std::string& keyword, const std::string& value) {
        std::string kw = rt::fixed(keyword, config::kEventKeywordLength);
        std::string line = rt::fixed(value, config::kEventLineLength);
        return config::PARSEEVENTPARAM(io, rec, kw, static_cast<std::int32_t>(keyword.size()),
                                       line);
    }

    std::string parse_until_stop(const std::string& keyword, const std::string& value) {
        try {
            parse(keyword, value);
        } catch (const rt::Stop& s) {
            return s.text;
        }
        return "";
    }

    std::string slot(int i) const { return std::string(rt::trimmed(rec.INFLN(i))); }
};

// ---- the vocabulary, keyword by keyword ----

struct RealCase {
    const char* keyword;
    float EventParam::*field;
};
const RealCase kReals[] = {
    {":intsoilmoisture", &EventParam::intSoilMoisture},
    {":rainconvfactor", &EventParam::rainConvFactor},
    {":eventprecipscalefactor", &EventParam::eventPrecipScaleFactor},
    {":precipscalefactor", &EventParam::precipScaleFactor},
    {":eventsnowscalefactor", &EventParam::eventSnowScaleFactor},
    {":eventtempscalefactor", &EventParam::eventTempScaleFactor},
    {":snowscalefactor", &EventParam::snowScaleFactor},
    {":hoursraindata", &EventParam::hoursRainData},
    {":hoursflowdata", &EventParam::hoursFlowData},
    {":tempscalefactor", &EventParam::tempScaleFactor},
    {":disaggregate", &EventParam::disaggregate},
};

struct IntegerCase {
    const char* keyword;
    std::int32_t EventParam::*field;
};
const IntegerCase kIntegers[] = {
    {":year", &EventParam::year},
    {":month", &EventParam::month},
    {":day", &EventParam::day},
    {":hour", &EventParam::hour},
    {":deltat_report", &EventParam::deltat_report},
    {":noeventstofollow", &EventParam::noeventstofollow},
    {":spinupevents", &EventParam::spinupevents},
};

struct FlagCase {
    const char* keyword;
    std::string EventParam::*field;
};
#define FLAG_CASE(name) FlagCase(":" #name, &EventParam::name)
const FlagCase kFlags[] = {
    FLAG_CASE(snwflg),       FLAG_CASE(sedflg),    FLAG_CASE(vapflg),   FLAG_CASE(smrflg),
    FLAG_CASE(resinflg),     FLAG_CASE(tbcflg),    FLAG_CASE(resumflg), FLAG_CASE(contflg),
    FLAG_CASE(routeflg),     FLAG_CASE(crseflg),   FLAG_CASE(ensimflg), FLAG_CASE(kenueflg),
    FLAG_CASE(picflg),       FLAG_CASE(wetflg),    FLAG_CASE(modelflg), FLAG_CASE(shdflg),
    FLAG_CASE(trcflg),       FLAG_CASE(hdrflg),    FLAG_CASE(frcflg),   FLAG_CASE(initflg),
    FLAG_CASE(grdflg),       FLAG_CASE(ntrlflg),   FLAG_CASE(nudgeflg), FLAG_CASE(resetflg),
    FLAG_CASE(flowresetflg), FLAG_CASE(lakeflg),   FLAG_CASE(iceflg),   FLAG_CASE(icerivflg),
    FLAG_CASE(icelakeflg),   FLAG_CASE(divertflg), FLAG_CASE(pafflg),   FLAG_CASE(fliflg),
    FLAG_CASE(tb0flg),       FLAG_CASE(xmlflg),    FLAG_CASE(nbsflg),   FLAG_CASE(fewsflg),
    FLAG_CASE(netcdfoutflg), FLAG_CASE(writestr),
};
#undef FLAG_CASE

struct FileCase {
    const char* keyword;
    int slot;
};
const FileCase kFiles[] = {
    {":basinfilename", 1},
    {":parfilename", 2},
    {":pointdatalocations", 3},
    {":pointprecip", 5},
    {":streamflowdatafile", 6},
    {":reservoirreleasefile", 7},
    {":reservoirinflowfile", 8},
    {":radarfile", 9},
    {":griddedrainfile", 10},
    {":rawradarfile", 11},
    {":clutterfile", 12},
    {":griddedmodelfile", 12},
    {":snowcoverdepletioncurve", 13},
    {":pointtemps", 14},
    {":griddedtemperaturefile", 15},
    {":griddednetradiation", 19},
    {":pointnetradiation", 20},
    {":griddedhumidity", 21},
    {":griddedlongwave", 23},
    {":griddedshortwave", 24},
    {":griddedatmpressure", 25},
    {":pointhumidity", 26},
    {":pointlongwave", 28},
    {":pointshortwave", 29},
    {":pointatmpressure", 30},
    {":griddedrunoff", 31},
    {":griddedrecharge", 32},
    {":griddedleakage", 33},
    {":griddedsnowfile", 34},
    {":snowcoursefile", 35},
    {":griddedinitsnowweq", 36},
    {":griddedinitsoilmoisture", 37},
    {":griddedinitlzs", 38},
    {":pointsoilmoisture", 39},
    {":waterqualitydatafile", 40},
    {":channelparfile", 41},
    {":pointsnow", 44},
    {":pointdrain", 45},
    {":pointdsnow", 46},
    {":griddedsnow", 47},
    {":griddeddrain", 48},
    {":griddeddsnow", 49},
    {":initlakelevel", 50},
    {":griddedevaporation", 51},
    {":diversionflowfile", 52},
    {":observedlakelevel", 53},
    {":observedswe", 54},
    {":flowinit", 55},
    {":pointwindspd", 56},
    {":pointwinddir", 57},
    {":griddedwindspd", 58},
    {":griddedwinddir", 59},
    {":climatenormalsdiff", 60},
    {":griddeddailydifference", 62},
    {":pointhourlyprecip", 63},
    {":pointdailyprecip", 64},
    {":griddedhourlyprecip", 65},
    {":griddeddailyprecip", 68},
};

const char* const kDropped[] = {":griddedwind", ":pointwind"};

TEST(EventVocabulary, HoldsTheWholeKeywordListOnce) {
    std::vector<std::string> all;
    for (const auto& c : kReals)
        all.push_back(c.keyword);
    for (const auto& c : kIntegers)
        all.push_back(c.keyword);
    for (const auto& c : kFlags)
        all.push_back(c.keyword);
    for (const auto& c : kFiles)
        all.push_back(c.keyword);
    for (const char* c : kDropped)
        all.push_back(c);
    EXPECT_EQ(all.size(), 116u);
    for (const std::string& k : all)
        EXPECT_TRUE(config::event_keyword_info(k, static_cast<std::int32_t>(k.size())).known) << k;
}

TEST_F(ParserFixture, EveryRealKeywordFillsItsField) {
    for (const RealCase& c : kReals) {
        EventParam fresh;
        rec = fresh;
        EXPECT_EQ(parse(c.keyword, "2.5 and a comment"), 1) << c.keyword;
        EXPECT_EQ(rec.*(c.field), 2.5f) << c.keyword;
        for (const RealCase& other : kReals)
            if (other.field != c.field) {
                EXPECT_EQ(rec.*(other.field), 0.0f) << c.keyword << " touched " << other.keyword;
            }
    }
}

TEST_F(ParserFixture, EveryIntegerKeywordFillsItsField) {
    for (const IntegerCase& c : kIntegers) {
        EventParam fresh;
        rec = fresh;
        EXPECT_EQ(parse(c.keyword, "2022 start of the spring event"), 1) << c.keyword;
        EXPECT_EQ(rec.*(c.field), 2022) << c.keyword;
        for (const IntegerCase& other : kIntegers)
            if (other.field != c.field) {
                EXPECT_EQ(rec.*(other.field), 0) << c.keyword << " touched " << other.keyword;
            }
    }
}

TEST_F(ParserFixture, EveryFlagKeywordFillsItsFlagWithTheFirstCharacter) {
    for (const FlagCase& c : kFlags) {
        EventParam fresh;
        rec = fresh;
        EXPECT_EQ(parse(c.keyword, "Yes"), 1) << c.keyword;
        EXPECT_EQ(rec.*(c.field), "Y") << c.keyword;
        for (const FlagCase& other : kFlags) {
            if (other.field == c.field)
                continue;
            // ":kenueflg" also fills ensimflg.
            const bool also =
                std::string(c.keyword) == ":kenueflg" && other.field == &EventParam::ensimflg;
            EXPECT_EQ(rec.*(other.field), also ? "Y" : std::string(1, '\0'))
                << c.keyword << " and " << other.keyword;
        }
    }
}

TEST_F(ParserFixture, EveryFileKeywordFillsItsSlotOnly) {
    for (const FileCase& c : kFiles) {
        EventParam fresh;
        rec = fresh;
        EXPECT_EQ(parse(c.keyword, "dir\\name.r2c   # comment"), 1) << c.keyword;
        for (int i = 1; i <= config::kEventFileSlots; ++i) {
            const std::string expected =
                i == c.slot ? rt::fixed("dir\\name.r2c", 60) : std::string(60, ' ');
            EXPECT_EQ(rec.INFLN(i), expected) << c.keyword << " slot " << i;
        }
    }
}

TEST_F(ParserFixture, KeywordsThatFillNothingStillNeedAValue) {
    for (const char* kw : kDropped) {
        const EventParam before = rec;
        EXPECT_EQ(parse(kw, "anything"), 1) << kw;
        EXPECT_EQ(parse(kw, ""), -1) << kw;
        EXPECT_EQ(rec.INFLN(58), before.INFLN(58));
        EXPECT_EQ(rec.INFLN(56), before.INFLN(56));
    }
}

// ---- values ----

TEST_F(ParserFixture, ALineWithoutAValueLeavesTheFieldAndReturnsMinusOne) {
    rec.year = 1999;
    EXPECT_EQ(parse(":year", ""), -1);
    EXPECT_EQ(rec.year, 1999);
    EXPECT_EQ(parse(":snwflg", "   "), -1);
    EXPECT_EQ(rec.snwflg, std::string(1, '\0'));
    EXPECT_EQ(parse(":pointprecip", ""), -1);
    EXPECT_EQ(rec.INFLN(5), std::string(60, ' '));
}

TEST_F(ParserFixture, ValuesAreReadFreeForm) {
    EXPECT_EQ(parse(":hoursraindata", "48"), 1);
    EXPECT_EQ(rec.hoursRainData, 48.0f);
    EXPECT_EQ(parse(":rainconvfactor", "1.5e1"), 1);
    EXPECT_EQ(rec.rainConvFactor, 15.0f);
    EXPECT_EQ(parse(":intsoilmoisture", "0.25"), 1);
    EXPECT_EQ(rec.intSoilMoisture, 0.25f);
    EXPECT_EQ(parse(":snwflg", "'n'"), 1);
    EXPECT_EQ(rec.snwflg, "n");
    EXPECT_EQ(parse(":snwflg", "yes"), 1);
    EXPECT_EQ(rec.snwflg, "y");
}

// A flag or a file name left out by a null value (or a flag by a slash) keeps what it had only
// when the line gives no value at all, and then the line has none, as a line of the keyword
// alone: a spreadsheet's empty cells (",,,") give nothing. When a value follows, the line stops
// the run naming the file, the line and the keyword, as a number left out does.
TEST_F(ParserFixture, AFlagOrFileNameLeftOutBeforeAValueEndsTheRun) {
    rec.snwflg = "y";
    rt::assign(rec.INFLN(5), "raing\\gauges.tb0");
    for (const char* nothing : {",", ",,,", " , , ", "/", ",/", "/ ,"}) {
        EXPECT_EQ(parse(":snwflg", nothing), -1) << nothing;
        EXPECT_EQ(rec.snwflg, "y");
    }
    for (const char* nothing : {",", ",,,", ", ,"}) {
        EXPECT_EQ(parse(":pointprecip", nothing), -1) << nothing;
        EXPECT_EQ(parse(":basinfilename", nothing), -1) << nothing;
        EXPECT_EQ(parse(":griddedwind", nothing), -1) << nothing;
    }
    // A value that is dropped anyway loses nothing by being left out.
    EXPECT_EQ(parse(":griddedwind", ",anything"), -1);
    EXPECT_EQ(slot(5), "raing\\gauges.tb0");

    struct Case {
        const char* keyword;
        const char* value;
        const char* shown; // how the stop names the left-out value and what follows it
    };
    const Case cases[] = {
        {":snwflg", ",y",
         "left out by the \",\" before \"y\"; write the value after the keyword "
         "and a blank: :snwflg y"},
        {":smrflg", ", y", "left out by the \",\" before \"y\""},
        {":smrflg", ",,y,n", "left out by the \",\" before \"y\""},
        {":smrflg", "/y", "left out by the \"/\" before \"y\""},
        {":netcdfoutflg", "/ y", "left out by the \"/\" before \"y\""},
        {":parfilename", ",basin\\x_par.csv", "left out by the \",\" before \"basin\\x_par.csv\""},
        {":pointprecip", ", , raing\\a.tb0", "left out by the \",\" before \"raing\\a.tb0\""},
        // In a file name a slash separates folders: after a null value it begins the name.
        {":griddedrainfile", ",/data/a.r2c", "left out by the \",\" before \"/data/a.r2c\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.value);
        const std::string stop = parse_until_stop(c.keyword, c.value);
        EXPECT_TRUE(stop.starts_with(std::string("Error reading ")) &&
                    stop.find(std::string(": the value of ") + c.keyword + " is " + c.shown) !=
                        std::string::npos)
            << stop;
    }
}

TEST_F(ParserFixture, AnUnreadableValueEndsTheRun) {
    EXPECT_NE(parse_until_stop(":year", "2022.5"), "");
    EXPECT_NE(parse_until_stop(":year", "abc"), "");
    EXPECT_NE(parse_until_stop(":rainconvfactor", "one"), "");
}

// A number that a null value or a slash leaves out before a value ends the run as an unreadable
// one does: kept, it would be the previous event's value, or 0 in the first event file.
TEST_F(ParserFixture, ANumberLeftOutBeforeAValueEndsTheRun) {
    struct Case {
        const char* keyword;
        const char* value;
        const char* left_out_by;
    };
    const Case cases[] = {
        {":deltat_report", ",6", ","},    {":deltat_report", ", 6", ","},
        {":year", "/2022", "/"},          {":rainconvfactor", "3* 1.0", "3*"},
        {":noeventstofollow", ",2", ","}, {":intsoilmoisture", "/ 0.25", "/"},
        {":hoursraindata", ",,,48", ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.value);
        std::string word(c.value);
        word = word.substr(0, word.find(' '));
        EXPECT_EQ(parse_until_stop(c.keyword, c.value), "Error reading the text \"" + word +
                                                            "\": item 1 is left out by \"" +
                                                            c.left_out_by + "\"");
    }
}

// A value left out with nothing after it (a spreadsheet's empty cells) is no value, for a number
// as for a flag or a file name: the line reads as its keyword alone, and the field keeps its value.
TEST_F(ParserFixture, ANumberLeftOutWithNothingAfterItIsNoValue) {
    for (const char* nothing : {",", ",,,", " , , ", "/", ",/", "/ ,", "3*", "2*,"}) {
        SCOPED_TRACE(nothing);
        for (const RealCase& c : kReals) {
            rec.*(c.field) = 2.5f;
            EXPECT_EQ(parse(c.keyword, nothing), -1) << c.keyword;
            EXPECT_EQ(rec.*(c.field), 2.5f) << c.keyword;
        }
        for (const IntegerCase& c : kIntegers) {
            rec.*(c.field) = 6;
            EXPECT_EQ(parse(c.keyword, nothing), -1) << c.keyword;
            EXPECT_EQ(rec.*(c.field), 6) << c.keyword;
        }
    }
}

TEST_F(ParserFixture, KenueflgAlsoSetsEnsimflgAndLaterLinesWin) {
    parse(":ensimflg", "y");
    parse(":kenueflg", "n");
    EXPECT_EQ(rec.kenueflg, "n");
    EXPECT_EQ(rec.ensimflg, "n");
    parse(":ensimflg", "y");
    EXPECT_EQ(rec.ensimflg, "y");
    EXPECT_EQ(rec.kenueflg, "n");
}

TEST_F(ParserFixture, TwoKeywordsShareSlotTwelve) {
    parse(":clutterfile", "a.r2c");
    parse(":griddedmodelfile", "b.r2c");
    EXPECT_EQ(slot(12), "b.r2c");
}

// A name is used whole however long: a slot holds 60 characters, blank-padded, and widens to a
// longer name rather than cut it to a name that exists nowhere.
TEST_F(ParserFixture, FileNamesAreKeptWhole) {
    const std::string path73 =
        "/home/hydrology/projects/lake_basin_2023/basin/" + std::string(22, 'p') + "_par.csv";
    const std::string name60 = std::string(56, 'x') + ".r2c";
    const std::string name4000 = "/" + std::string(3991, 'd') + "/a.tb0";
    struct Case {
        const char* keyword;
        std::string value;
        int slot;
        std::string stored; // the slot's whole text
    };
    const Case cases[] = {
        {":parfilename", path73, 2, path73},
        {":basinfilename", "\"old basin/" + path73 + "\"", 1, "old basin/" + path73},
        {":pointprecip", path73 + " # the gauges", 5, path73},
        {":griddedrainfile", name60, 10, name60},
        {":griddedrainfile", name60 + "x", 10, name60 + "x"},
        {":pointdatalocations", name4000, 3, name4000},
        {":pointhourlyprecip", "'" + path73 + "'", 63, path73},
        // A shorter name after a longer one gives the slot back its 60 characters.
        {":parfilename", "basin\\x_par.csv", 2, rt::fixed("basin\\x_par.csv", 60)},
        // A quoted name is the whole text between its quotes.
        {":pointprecip", "\"raing\\my gauges.tb0\"", 5, rt::fixed("raing\\my gauges.tb0", 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(parse(c.keyword, c.value), 1);
        EXPECT_EQ(rec.INFLN(c.slot), c.stored);
    }
}

// The run's switches are letters; a digit or a sign would read as neither "y" nor "n" and switch
// the flag off in silence. Every flag of the vocabulary follows the same rule.
TEST_F(ParserFixture, AFlagThatDoesNotBeginWithALetterEndsTheRun) {
    for (const FlagCase& c : kFlags) {
        SCOPED_TRACE(c.keyword);
        const std::pair<const char*, const char*> letters[] = {
            {"Y", "Y"}, {"yes", "y"}, {"n", "n"}, {"'n'", "n"}, {"a", "a"}, {"D", "D"}};
        for (const auto& [value, stored] : letters) {
            EXPECT_EQ(parse(c.keyword, value), 1) << value;
            EXPECT_EQ(rec.*(c.field), stored) << value;
        }
        // A value in quotes is shown as the text between them.
        const std::pair<const char*, const char*> others[] = {
            {"1", "1"}, {"0", "0"},    {"-y", "-y"}, {"+", "+"},   {"'1'", "1"},
            {"''", ""}, {"\" \"", ""}, {".y", ".y"}, {"_n", "_n"}, {"*", "*"}};
        for (const auto& [other, shown] : others) {
            const std::string stop = parse_until_stop(c.keyword, other);
            EXPECT_TRUE(stop.starts_with("Error reading ")) << other << ": " << stop;
            EXPECT_TRUE(stop.ends_with(": the value \"" + std::string(shown) + "\" of " +
                                       c.keyword +
                                       " does not begin with a letter; a flag is a letter, "
                                       "such as y or n"))
                << other << ": " << stop;
        }
    }
}

TEST_F(ParserFixture, SlashesInFileNamesSeparateFolders) {
    struct Case {
        const char* keyword;
        const char* value;
        int slot;
        const char* stored;
    };
    const Case cases[] = {
        {":pointprecip", "raing\\gauges.tb0", 5, "raing\\gauges.tb0"},
        {":pointprecip", "raing/gauges.tb0", 5, "raing/gauges.tb0"},
        {":pointprecip", "../raing/gauges.tb0", 5, "../raing/gauges.tb0"},
        {":pointprecip", "/data/raing/gauges.tb0", 5, "/data/raing/gauges.tb0"},
        {":pointprecip", "'raing/gauges.tb0'", 5, "raing/gauges.tb0"},
        {":basinfilename", "basin/lake_shd.r2c", 1, "basin/lake_shd.r2c"},
        {":basinfilename", "basin\\lake_shd.r2c", 1, "basin\\lake_shd.r2c"},
        {":parfilename", "basin/lake_par.csv", 2, "basin/lake_par.csv"},
        // In quotes, the watershed and parameter files' names are whole too.
        {":basinfilename", "\"my basin/lake_shd.r2c\"", 1, "my basin/lake_shd.r2c"},
        {":parfilename", "\"old dir\\lake_par.csv\"", 2, "old dir\\lake_par.csv"},
        // The file-separator control character parts the words like a blank.
        {":basinfilename", "basin\x1clake_shd.r2c", 1, "lake_shd.r2c"},
        {":pointprecip", "raing\x1cgauges.tb0", 5, "raing\x1cgauges.tb0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.keyword, c.value), 1) << c.value;
        EXPECT_EQ(slot(c.slot), c.stored) << c.value;
    }
}

// Nothing but blanks between quotes is no value in every slot, as a line without one.
TEST_F(ParserFixture, AnEmptyQuotedNameHasNoValue) {
    for (const FileCase& c : kFiles) {
        SCOPED_TRACE(c.keyword);
        for (const char* empty : {"\"\"", "''", "\"   \"", "'',,,"}) {
            EXPECT_EQ(parse(c.keyword, empty), -1) << empty;
            EXPECT_EQ(rec.INFLN(c.slot), std::string(60, ' ')) << empty;
        }
    }
    EXPECT_EQ(parse(":parfilename", "\x1c"), -1);
    EXPECT_EQ(rec.INFLN(2), std::string(60, ' '));
}

// A value in quotes, of either kind, is the whole text between them, blanks, commas and slashes
// included (a doubled quote standing for one), in every slot, and it is never a value left out;
// what follows the closing quote after a blank is passed over. Flags read their first letter.
TEST_F(ParserFixture, AQuotedValueIsTheWholeTextBetweenItsQuotes) {
    const std::pair<const char*, const char*> names[] = {
        {"\"old basin\\example_par.csv\"", "old basin\\example_par.csv"},
        {"'gauge files\\20230612_rag.tb0'  # the June storm", "gauge files\\20230612_rag.tb0"},
        {"\"/data/My Documents/a,b.r2c\"", "/data/My Documents/a,b.r2c"},
        {"\",radcl\\a.r2c\"", ",radcl\\a.r2c"},
        {"\"/radcl\\a.r2c\"", "/radcl\\a.r2c"},
        {"'1*'", "1*"},
        {"'O''Brien Creek\\a.tb0'", "O'Brien Creek\\a.tb0"},
        {"\"say \"\"x\"\".r2c\",y", "say \"x\".r2c"},
        // A slash glued to the closing quote begins a note.
        {"\"raing\\a.tb0\"/note", "raing\\a.tb0"},
        {"'raing/a.tb0'/b/c", "raing/a.tb0"},
        // A quote left open with no blank after it reads to the end of the line.
        {"\"raing\\a.tb0", "raing\\a.tb0"},
    };
    for (const FileCase& c : kFiles) {
        for (const auto& [value, stored] : names) {
            SCOPED_TRACE(std::string(c.keyword) + " " + value);
            EXPECT_EQ(parse(c.keyword, value), 1);
            EXPECT_EQ(slot(c.slot), stored);
        }
    }
    for (const FlagCase& c : kFlags) {
        for (const auto& [value, stored] : {std::pair{"\"y\"", "y"}, std::pair{"'No thanks'", "N"},
                                            std::pair{"'y'/note", "y"}, std::pair{"\",y\"", ""}}) {
            SCOPED_TRACE(std::string(c.keyword) + " " + value);
            if (*stored == '\0') {
                EXPECT_NE(parse_until_stop(c.keyword, value).find("does not begin with a letter"),
                          std::string::npos);
                continue;
            }
            EXPECT_EQ(parse(c.keyword, value), 1);
            EXPECT_EQ(rec.*(c.field), stored);
        }
    }
    // A value that is dropped needs only to be there.
    for (const char* dropped : kDropped)
        for (const char* value : {"\"\",x", "\"a b"})
            EXPECT_EQ(parse(dropped, value), 1) << dropped << " " << value;
}

// A quote left open before a blank leaves the name's end unknown, and text glued to the closing
// quote cannot be read: both stop the run. An empty text in quotes before the line's value is an
// empty cell before it, as a null value is.
TEST_F(ParserFixture, AnOpenGluedOrEmptyQuoteBeforeAValueEndsTheRun) {
    EXPECT_EQ(parse_until_stop(":pointprecip", "\"\",raing\\a.tb0"),
              "Error reading unit -1: the value of :pointprecip is left out by the \"\"\"\" before "
              "\"raing\\a.tb0\"; write the value after the keyword and a blank: :pointprecip "
              "raing\\a.tb0");
    EXPECT_NE(
        parse_until_stop(":smrflg", "'  ' y").find("is left out by the \"'  '\" before \"y\""),
        std::string::npos);
    EXPECT_EQ(parse_until_stop(":pointprecip", "\"gauge files\\20230612_rag.tb0"),
              "Error reading unit -1: the value of :pointprecip opens a quote (\") that the line "
              "does not "
              "close; a value in quotes is the whole text up to its closing quote");
    EXPECT_EQ(
        parse_until_stop(":smrflg", "'y es"),
        "Error reading unit -1: the value of :smrflg opens a quote (') that the line does not "
        "close; a value in quotes is the whole text up to its closing quote");
    EXPECT_EQ(parse_until_stop(":parfilename", "\"old basin\"\\example_par.csv"),
              "Error reading the text \"\"old basin\"\\example_par.csv\": item 1 \"\"old "
              "basin\"\\example_par.csv\" cannot be read");
}

// No message shows a byte the line does not hold: a name that cannot be read is shown as written,
// its slashes included, in quotes or not.
TEST_F(ParserFixture, ANameThatCannotBeReadIsShownAsWritten) {
    EXPECT_EQ(parse_until_stop(":pointprecip", "\"raing/a.tb0\"x/y"),
              "Error reading the text \"\"raing/a.tb0\"x\": item 1 \"\"raing/a.tb0\"x\" cannot be "
              "read");
    EXPECT_EQ(parse_until_stop(":pointprecip", "0*raing/a.tb0"),
              "Error reading the text \"0*raing/a.tb0\": item 1 \"0*raing/a.tb0\" cannot be read");
}

// A number in quotes, of either kind, is read from the text between them as one written without
// them is; what follows the closing quote after a blank, a comma or a glued slash is passed over.
TEST_F(ParserFixture, ANumberInQuotesOfEitherKindIsReadFromTheTextBetweenThem) {
    for (const char* value :
         {"'6'", "\"6\"", "' 6 '", "'6'/note", "\"6\"/", "'6' # note", "'6',7", "'6", "'2*6'"}) {
        SCOPED_TRACE(value);
        for (const RealCase& c : kReals) {
            rec.*(c.field) = 2.5f;
            EXPECT_EQ(parse(c.keyword, value), 1) << c.keyword;
            EXPECT_EQ(rec.*(c.field), 6.0f) << c.keyword;
        }
        for (const IntegerCase& c : kIntegers) {
            rec.*(c.field) = 2;
            EXPECT_EQ(parse(c.keyword, value), 1) << c.keyword;
            EXPECT_EQ(rec.*(c.field), 6) << c.keyword;
        }
    }
    EXPECT_EQ(parse(":rainconvfactor", "'0.25'"), 1);
    EXPECT_EQ(rec.rainConvFactor, 0.25f);
}

// Nothing but blanks in quotes is no value, for a number as for a name: the line reads as its
// keyword alone; before the line's value it is an empty cell before it, which stops the run.
TEST_F(ParserFixture, NothingInQuotesIsNoNumber) {
    for (const char* value : {"\"  \"", "''", "'',,,", "''/ 6", "'' / 6", "\"\"  # 6"}) {
        SCOPED_TRACE(value);
        for (const RealCase& c : kReals) {
            rec.*(c.field) = 2.5f;
            EXPECT_EQ(parse(c.keyword, value), -1) << c.keyword;
            EXPECT_EQ(rec.*(c.field), 2.5f) << c.keyword;
        }
        for (const IntegerCase& c : kIntegers) {
            rec.*(c.field) = 2;
            EXPECT_EQ(parse(c.keyword, value), -1) << c.keyword;
            EXPECT_EQ(rec.*(c.field), 2) << c.keyword;
        }
    }
    EXPECT_EQ(parse_until_stop(":deltat_report", "'' 6"),
              "Error reading unit -1: the value of :deltat_report is left out by the \"''\" before "
              "\"6\"; write the value after the keyword and a blank: :deltat_report 6");
}

// A text in quotes is never a value left out: one that a read would take for a null value or a
// slash is no number, and neither is text glued to the closing quote.
TEST_F(ParserFixture, ATextInQuotesThatIsNoNumberEndsTheRun) {
    const std::pair<const char*, const char*> cases[] = {
        {"\",\"", ","},   {"','", ","},     {"\"/\"", "/"},
        {"' / '", "/"},   {"'1*'", "1*"},   {"', 6'", ", 6"},
        {"'six'", "six"}, {"'6'x", "'6'x"}, {"\"6\"x/y", "\"6\"x"},
    };
    for (const auto& [value, shown] : cases) {
        SCOPED_TRACE(value);
        const std::string stop = std::string("Error reading the text \"") + shown +
                                 "\": item 1 \"" + shown + "\" cannot be read";
        EXPECT_EQ(parse_until_stop(":deltat_report", value), stop);
        EXPECT_EQ(parse_until_stop(":rainconvfactor", value), stop);
    }
    EXPECT_EQ(
        parse_until_stop(":rainconvfactor", "'1,5'"),
        "Error reading unit -1: the value \"1,5\" of :rainconvfactor is written with a decimal "
        "comma or a thousands separator; numbers in this file take a decimal point and no "
        "thousands separator");
    EXPECT_EQ(parse_until_stop(":hour", "\"6 x"),
              "Error reading unit -1: the value of :hour opens a quote (\") that the line does not "
              "close; a value in quotes is the whole text up to its closing quote");
}

// What follows a slash after the value left out, or a note, is no value of the line: a line that
// gives none before them reads as its keyword alone, and no stop offers them as the value.
TEST_F(ParserFixture, ANoteOrTextAfterASlashIsNoValueOfTheLine) {
    rec.smrflg = "y";
    rt::assign(rec.INFLN(5), "raing\\gauges.tb0");
    for (const char* value : {",,, / note", ", # note", ",,,# note", "1* / note"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(parse(":smrflg", value), -1);
        EXPECT_EQ(rec.smrflg, "y");
        EXPECT_EQ(parse(":pointprecip", value), -1);
        EXPECT_EQ(slot(5), "raing\\gauges.tb0");
    }
    EXPECT_EQ(parse(":smrflg", ",/y"), -1);
    EXPECT_EQ(rec.smrflg, "y");
    for (const char* value : {"\"\"  # note", "'' # note", "\"\"/note", "'' / note"}) {
        EXPECT_EQ(parse(":pointprecip", value), -1) << value;
        EXPECT_EQ(slot(5), "raing\\gauges.tb0");
        // A flag must begin with a letter, which nothing in quotes does.
        EXPECT_EQ(
            parse_until_stop(":smrflg", value),
            "Error reading unit -1: the value \"\" of :smrflg does not begin with a letter; a "
            "flag is a letter, such as y or n")
            << value;
    }
    // In a file name a slash that stands alone ends the values; one that begins a word begins a
    // name.
    for (const char* value : {"'' /data/a.tb0", ",/data/a.tb0"})
        EXPECT_NE(parse_until_stop(":pointprecip", value).find("before \"/data/a.tb0\""),
                  std::string::npos)
            << value;
}

TEST_F(ParserFixture, KeywordsMatchAsWholeWords) {
    EXPECT_FALSE(config::event_keyword_info(":years", 6).known);
    EXPECT_FALSE(config::event_keyword_info(":yea", 4).known);
    EXPECT_TRUE(config::event_keyword_info(":year", 5).known);
    // Only the first keyLen characters take part.
    EXPECT_TRUE(config::event_keyword_info(":yearXYZ", 5).known);
}

TEST_F(ParserFixture, AnUnknownKeywordWritesTheNoticeAndStops) {
    EXPECT_EQ(parse_until_stop(":initsoilmoisture", "0.25"), "Program aborted in EF_module @ 2763");
    const std::string expected = "\n"
                                 " :initsoilmoisture\n"
                                 " This key word is not recognized\n"
                                 " Please update this program\n"
                                 " to the latest version\n"
                                 "\n"
                                 " If this exec is an older version & you would\n"
                                 " like to use it on a newer event file that has\n"
                                 " keywords that have been added since this exec\n"
                                 " was built, please edit the event files to\n"
                                 " delete these unrecognized lines\n"
                                 " !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n"
                                 "\n"
                                 "Program aborted in EF_module @ 2763\n";
    EXPECT_EQ(console.str(), expected);
}

TEST(EventRecordReset, ResetsDateIntervalAndSpinUpOnly) {
    EventParam rec;
    rec.year = 2020;
    rec.month = 3;
    rec.day = 4;
    rec.hour = 5;
    rec.deltat_report = 6;
    rec.spinupevents = 7;
    rec.noeventstofollow = 8;
    rec.rainConvFactor = 1.5f;
    rec.snwflg = "y";
    config::INITEVENTPARAM(rec);
    EXPECT_EQ(rec.year, 0);
    EXPECT_EQ(rec.month, 0);
    EXPECT_EQ(rec.day, 0);
    EXPECT_EQ(rec.hour, 0);
    EXPECT_EQ(rec.deltat_report, 1);
    EXPECT_EQ(rec.spinupevents, 0);
    EXPECT_EQ(rec.noeventstofollow, 8);
    EXPECT_EQ(rec.rainConvFactor, 1.5f);
    EXPECT_EQ(rec.snwflg, "y");
}

// The start date's four keywords among them: passed over, a start without its value would date
// every frame of the event wrongly.
TEST(EventDispatch, FourteenKeywordsRequireAValueAndOneStartsTheList) {
    const char* const required[] = {
        ":intsoilmoisture",
        ":kenueflg",
        ":netcdfoutflg",
        ":griddedmodelfile",
        ":climatenormalsdiff",
        ":griddeddailydifference",
        ":pointhourlyprecip",
        ":pointdailyprecip",
        ":griddedhourlyprecip",
        ":griddeddailyprecip",
        ":year",
        ":month",
        ":day",
        ":hour",
    };
    for (const char* k : required) {
        const auto info = config::event_keyword_info(k, static_cast<std::int32_t>(strlen(k)));
        EXPECT_EQ(info.dispatch, config::EventDispatch::ValueRequired) << k;
    }
    EXPECT_EQ(config::event_keyword_info(":noeventstofollow", 17).dispatch,
              config::EventDispatch::ListOfEvents);
    int optional = 0;
    auto count = [&](const char* k) {
        if (config::event_keyword_info(k, static_cast<std::int32_t>(strlen(k))).dispatch ==
            config::EventDispatch::ValueOptional)
            ++optional;
    };
    for (const auto& c : kReals)
        count(c.keyword);
    for (const auto& c : kIntegers)
        count(c.keyword);
    for (const auto& c : kFlags)
        count(c.keyword);
    for (const auto& c : kFiles)
        count(c.keyword);
    for (const char* c : kDropped)
        count(c);
    EXPECT_EQ(optional, 101);
}

// ---- names in the file slots ----

TEST(FileSlots, EachSlotKnowsTheKeywordThatNamesItsFile) {
    for (const FileCase& c : kFiles) {
        if (c.slot == 12)
            continue; // two keywords; the first one names the slot
        EXPECT_EQ(config::file_keyword(c.slot), c.keyword) << c.slot;
    }
    EXPECT_EQ(config::file_keyword(12), ":clutterfile");
    for (int slot : {4, 61, 66, 99})
        EXPECT_EQ(config::file_keyword(slot), "") << slot;
}

TEST(FileSlots, ABlankNulOrStandInNameNamesNoFile) {
    struct Case {
        std::string name;
        bool names_a_file;
    };
    const Case cases[] = {
        {rt::fixed("raing\\gauges.tb0", 256), true},
        {rt::fixed("dummy.tb0", 60), true},
        {rt::fixed("dummy", 60), false},
        {rt::fixed("dummy", 256), false},
        {std::string(256, ' '), false},
        {std::string(60, '\0') + std::string(196, ' '), false},
        {std::string("\0 \0", 3), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(config::names_a_file(c.name), c.names_a_file) << rt::trimmed(c.name);
}

// A record that no file has filled holds blank names, as every file name of the run does.
TEST(FileSlots, AFreshRecordHoldsBlankNames) {
    const EventParam rec;
    for (int slot = 1; slot <= config::kEventFileSlots; ++slot)
        EXPECT_EQ(rec.INFLN(slot), std::string(config::kEventFileNameLength, ' ')) << slot;
}

} // namespace
