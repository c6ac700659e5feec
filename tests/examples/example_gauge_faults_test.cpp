// Whole runs of the built program on copies of the example basin whose station tables are given
// in the two legacy forms of the gauge file. Both forms run normally and give the gridded values
// of the tables; one fault in a gauge file, in the precipitation-grid description or in the event
// file, a factor of 0 or one that is not a finite number, a number left out by a null value or a
// slash or one written with a decimal comma, stops the run with exit status 1 and names the file
// and the place, where a run would otherwise end normally with values changed in silence. Commas
// that separate values and repeat counts read as before; a value written NaN or Inf is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "examples/example_support.h"
#include "gauges/label_list_stop.h"
#include "rt/text.h"
#include "support/child_process.h"
#include "support/free_form.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using examples_testing::event_file;
using examples_testing::expect_normal_ending;
using examples_testing::expect_same_frames;
using examples_testing::expect_same_outputs;
using examples_testing::frames_of;
using examples_testing::kDates;
using examples_testing::replace_on_line;
using examples_testing::run_example;
using Words = std::vector<std::string>;

const char* const kFirstTable = "raing/20230612_rag.tb0";
const char* const kSecondTable = "raing/20230704_rag.tb0";
// Line 41 of the second event's station table, its data line 8.
const std::string kSecondTableLine41 =
    "5.0      -1.0       0.4       1.0       1.4       1.3       1.1";

// ---- the example's station tables in the legacy forms ----

// What a legacy gauge file carries of one station table, every value as the table writes it.
struct StationTable {
    std::string start_date, start_time;
    Words names, x, y;
    std::vector<Words> hours;
};

Words words_of(const std::string& line) {
    std::istringstream items(line);
    return {std::istream_iterator<std::string>(items), std::istream_iterator<std::string>()};
}

StationTable read_station_table(const fs::path& file) {
    std::istringstream in(testing_support::read_file(file));
    StationTable table;
    bool data = false;
    for (std::string line; std::getline(in, line);) {
        const Words words = words_of(line);
        if (words.empty())
            continue;
        if (data) {
            table.hours.push_back(words);
            continue;
        }
        const Words rest(words.begin() + 1, words.end());
        if (words[0] == ":ColumnName")
            table.names = rest;
        else if (words[0] == ":ColumnLocationX")
            table.x = rest;
        else if (words[0] == ":ColumnLocationY")
            table.y = rest;
        else if (words[0] == ":StartTime")
            table.start_date = rest.at(0), table.start_time = rest.at(1).substr(0, 8);
        else if (words[0] == ":EndHeader")
            data = true;
    }
    // A slash would end the free-form text of the label form.
    std::replace(table.start_date.begin(), table.start_date.end(), '/', '-');
    return table;
}

std::string joined(const Words& words) {
    std::string line;
    for (const std::string& word : words)
        line += (line.empty() ? "" : " ") + word;
    return line + "\n";
}

// The label form: its factor is on line 13, its gauge count on line 10.
std::string label_form(const StationTable& t, const Words& x, const Words& y) {
    std::string text = "#\nFileFormat rag\nCoordSys UTM\nDatum GRS80\nZone 17\nStart\n"
                       "StartDate " +
                       t.start_date + "\nStartTime " + t.start_time + "\nGauges\nNoOfGauges " +
                       std::to_string(t.names.size()) + "\nNoOfHours " +
                       std::to_string(t.hours.size()) + "\nDeltaT 1\nUnitConv 1.0\nLocations\n" +
                       joined(t.names) + joined(x) + joined(y) + "Data\nValues\n";
    for (const Words& hour : t.hours)
        text += joined(hour);
    return text;
}

// The fixed-column form places its gauges in whole kilometres on an old-format description.
int kilometres(const std::string& metres) {
    return static_cast<int>(std::lround(std::stod(metres) / 1000.0));
}

// The fixed-column form: its counts and factor on line 2, one line per gauge, a soil moisture
// line, then one line per hour of 8-column values.
std::string fixed_column_form(const StationTable& t) {
    std::string text =
        fmt::format("example storm\n{:5}{:5}{:>5}\n", t.names.size(), t.hours.size(), "1.0");
    for (std::size_t n = 0; n < t.names.size(); ++n)
        text += fmt::format("{:5}{:5} {:12}\n", kilometres(t.y[n]), kilometres(t.x[n]), t.names[n]);
    text += joined(Words(t.names.size(), "0.25"));
    for (const Words& hour : t.hours) {
        for (const std::string& value : hour)
            text += fmt::format("{:>8}", value);
        text += "\n";
    }
    return text;
}

// The example's grid (12 columns from 500 km east, 15 rows from 4800 km north, 1 km cells) as an
// old-format description, as the fixed-column form needs.
const std::string kOldFormatGrid = fmt::format("{:5}{:5}{:5}{:5}{:5}", 1, 4800, 4814, 500, 511) +
                                   std::string(40, ' ') + "  1.0  1.0\n";

// The centres of the kilometre cells that the fixed-column form gives the gauges, in metres.
Words cell_centres(const Words& metres) {
    Words centres;
    for (const std::string& value : metres)
        centres.push_back(std::to_string(kilometres(value) * 1000 + 500) + ".0");
    return centres;
}

// Writes `text` as the legacy gauge file of the event of `date` and names it in the event file.
void use_legacy_gauge_file(const std::string& date, const std::string& text) {
    testing_support::write_file("raing/" + date + ".rag", text);
    std::string event = testing_support::read_file(event_file(date));
    const std::string table_name = "raing\\" + date + "_rag.tb0";
    event.replace(event.find(table_name), table_name.size(), "raing\\" + date + ".rag");
    testing_support::write_file(event_file(date), event);
}

// Writes every event's gauge file in one legacy form and names it in the event file.
enum class Form { Label, CellCentredLabel, FixedColumn };

void use_legacy_gauge_files(Form form) {
    for (const std::string date : kDates) {
        const StationTable table = read_station_table("raing/" + date + "_rag.tb0");
        std::string text;
        if (form == Form::Label)
            text = label_form(table, table.x, table.y);
        else if (form == Form::CellCentredLabel)
            text = label_form(table, cell_centres(table.x), cell_centres(table.y));
        else
            text = fixed_column_form(table);
        use_legacy_gauge_file(date, text);
    }
    if (form != Form::FixedColumn)
        return;
    testing_support::write_file("radcl/example_old.pdl", kOldFormatGrid);
    replace_on_line("event/event.evt", 63, "radcl\\example.pdl", "radcl\\example_old.pdl");
}

// Rewrites every line of each event's station table: `rewrite` gives the line's new text, its line
// end included, from the line and its words.
void rewrite_table_lines(
    const std::function<std::string(const std::string& line, const Words& words)>& rewrite) {
    for (const std::string date : kDates) {
        const fs::path table = "raing/" + date + "_rag.tb0";
        std::istringstream in(testing_support::read_file(table));
        std::string text;
        for (std::string line; std::getline(in, line);)
            text += rewrite(line, words_of(line));
        testing_support::write_file(table, text);
    }
}

// The label form gives no elevations: the station tables without theirs are what it must match.
void take_out_station_elevations() {
    rewrite_table_lines([](const std::string& line, const Words& words) {
        if (!words.empty() && words[0] == ":Elevation")
            return ":Elevation " + joined(Words(words.size() - 1, "0.0"));
        return line + "\n";
    });
}

// ---- runs ----

TEST(ExampleLegacyGauges, TheLabelFormGivesTheFramesOfTheStationTables) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("tables", take_out_station_elevations));
    expect_normal_ending(run_example("label", [] { use_legacy_gauge_files(Form::Label); }));
    expect_same_frames("label", "tables");
}

// The fixed-column form delivers its gauges in grid cells already: at the centres of the
// kilometre cells it names, where the label form's coordinates put them too.
TEST(ExampleLegacyGauges, TheFixedColumnFormGivesTheFramesOfTheLabelForm) {
    testing_support::TempDir dir;
    expect_normal_ending(
        run_example("label", [] { use_legacy_gauge_files(Form::CellCentredLabel); }));
    expect_normal_ending(run_example("fixed", [] { use_legacy_gauge_files(Form::FixedColumn); }));
    expect_same_frames("fixed", "label");
}

// ---- commas that separate and repeat counts ----

// Rewrites the numbers of each event's station table with `separators[k]` between them: its
// data lines, and its lines of coordinates and elevations.
void separate_table_numbers(const std::vector<std::string>& separators) {
    for (std::size_t k = 0; k < std::size(kDates); ++k) {
        const fs::path table = "raing/" + std::string(kDates[k]) + "_rag.tb0";
        std::istringstream in(testing_support::read_file(table));
        std::string text;
        bool data = false;
        for (std::string line; std::getline(in, line);) {
            Words words = words_of(line);
            const bool numbers = data || (!words.empty() && (words[0] == ":ColumnLocationX" ||
                                                             words[0] == ":ColumnLocationY" ||
                                                             words[0] == ":Elevation"));
            data = data || (!words.empty() && words[0] == ":EndHeader");
            if (!numbers || words.empty()) {
                text += line + "\n";
                continue;
            }
            std::string keyword;
            if (!data) {
                keyword = words[0] + " ";
                words.erase(words.begin());
            }
            std::string values;
            for (const std::string& word : words)
                values += (values.empty() ? "" : separators[k]) + word;
            text += keyword + values + "\n";
        }
        testing_support::write_file(table, text);
    }
}

// Files written with ", " or "," between values, or with a comma before each value, give the
// example's outputs: a comma after a value, or beside a decimal point, only separates.
TEST(ExampleSeparators, CommasThatSeparateReadAsBlanksDo) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("blanks"));
    expect_normal_ending(run_example("commas", [] { separate_table_numbers({", ", ",", " ,"}); }));
    expect_same_outputs("commas", "blanks");
}

// Reals written with a decimal point on both sides of a comma are two values wherever numbers
// are read: in a station table's data and column lines, in the legacy label form and in a grid's
// value block, which reads without a warning.
TEST(ExampleSeparators, RealsJoinedByACommaAreTwoValues) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("tables", take_out_station_elevations));
    const testing_support::ChildResult joined = run_example("joined", [] {
        take_out_station_elevations();
        separate_table_numbers({",", ",", ","});
        replace_on_line("basin/example_shd.r2c", 137, "0.0 229.2", "0.0,229.2");
    });
    expect_normal_ending(joined);
    EXPECT_EQ(joined.console.find("WARNING: lines of"), std::string::npos) << joined.console;
    expect_same_outputs("joined", "tables");
    expect_normal_ending(run_example("label", [] {
        use_legacy_gauge_files(Form::Label);
        for (const std::string date : kDates) {
            const fs::path file = "raing/" + date + ".rag";
            std::string text = testing_support::read_file(file);
            // From the line after the gauges' names: coordinates and values.
            const std::size_t names = text.find("Locations\n") + 10;
            const std::size_t numbers = text.find('\n', names) + 1;
            std::replace(text.begin() + static_cast<std::ptrdiff_t>(numbers), text.end(), ' ', ',');
            testing_support::write_file(file, text);
        }
    }));
    expect_same_outputs("label", "tables");
}

// A data line's values joined by "," as a writer of short numbers would: a value without
// decimals (0.0, -1.0) written as a whole number wherever the value before it keeps its point,
// and a run of three or more equal values as a repeat count and its last copy ("6*0,0.0").
// Whole numbers never stand side by side, so no comma joins two of them.
std::string short_numbers_joined(const Words& values) {
    const auto whole = [](const std::string& v) {
        return v.ends_with(".0") ? v.substr(0, v.size() - 2) : v;
    };
    std::string line;
    bool after_point = true;
    for (std::size_t k = 0; k < values.size();) {
        std::size_t run = 1;
        while (k + run < values.size() && values[k + run] == values[k])
            ++run;
        std::string item;
        if (run >= 3) {
            item = std::to_string(run - 1) + "*" + whole(values[k]) + "," + values[k];
            after_point = true;
            k += run;
        } else {
            item = after_point ? whole(values[k]) : values[k];
            after_point = item == values[k];
            ++k;
        }
        line += (line.empty() ? "" : ",") + item;
    }
    return line + "\n";
}

// Rewrites every line after the line `from` begins with: its values as short_numbers_joined
// writes them.
void join_short_numbers_after(const fs::path& file, const std::string& from) {
    std::istringstream in(testing_support::read_file(file));
    std::string text;
    bool data = false;
    for (std::string line; std::getline(in, line);) {
        const Words words = words_of(line);
        text += data && !words.empty() ? short_numbers_joined(words) : line + "\n";
        data = data || (!words.empty() && words[0] == from);
    }
    testing_support::write_file(file, text);
}

// Whole numbers joined to reals by a comma ("4.4,2.2,-1,1.5", "0,0.0,0.3", "6*0,0.0") are two
// values, which no notation writes as one number: station tables and the label form so written
// give the outputs of their lines written with blanks.
TEST(ExampleSeparators, WholeNumbersJoinedToRealsAreTwoValues) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("tables", take_out_station_elevations));
    const testing_support::ChildResult joined = run_example("joined", [] {
        take_out_station_elevations();
        for (const std::string date : kDates)
            join_short_numbers_after("raing/" + date + "_rag.tb0", ":EndHeader");
    });
    expect_normal_ending(joined);
    std::string tables;
    for (const std::string date : kDates)
        tables += testing_support::read_file("joined/raing/" + date + "_rag.tb0");
    for (const char* form : {"\n4.4,2.2,-1,1.5,2.8,1.7,3.1\n", "\n0,0.0,0.3,", "\n6*0,0.0\n"})
        EXPECT_NE(tables.find(form), std::string::npos) << form;
    expect_same_outputs("joined", "tables");
    expect_normal_ending(run_example("label", [] {
        use_legacy_gauge_files(Form::Label);
        for (const std::string date : kDates)
            join_short_numbers_after("raing/" + date + ".rag", "Values");
    }));
    expect_same_outputs("label", "tables");
}

// A keyword joined to its value by a comma, as a spreadsheet writes it, reads as one followed by
// a blank, in the station tables (their column lines too), the watershed file and the event files.
TEST(ExampleSeparators, AKeywordJoinedToItsValueByACommaReadsAsOneBeforeABlank) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("blanks"));
    const testing_support::ChildResult joined = run_example("joined", [] {
        rewrite_table_lines([](const std::string& line, const Words& words) {
            if (words.empty() || (words[0] != ":Elevation" && words[0] != ":ColumnLocationX" &&
                                  words[0] != ":UnitConversion"))
                return line + "\n";
            std::string text;
            for (const std::string& word : words)
                text += word + (&word == &words.back() ? "\n" : ",");
            return text;
        });
        for (const std::string date : kDates)
            replace_on_line(event_file(date), 48, ":rainconvfactor          1.0",
                            ":rainconvfactor,1.0");
        replace_on_line("basin/example_shd.r2c", 42, ":xCount                  12", ":xCount,12");
        replace_on_line("basin/example_shd.r2c", 43, ":yCount                  15", ":yCount, 15");
    });
    expect_normal_ending(joined);
    const std::string table = testing_support::read_file("joined/" + std::string(kSecondTable));
    for (const char* line : {"\n:Elevation,216.0,261.0,230.0,", "\n:UnitConversion,1.0\n",
                             "\n:ColumnLocationX,506000.0,502760.0,"})
        EXPECT_NE(table.find(line), std::string::npos) << line;
    expect_same_outputs("joined", "blanks");
    EXPECT_EQ(joined.console.find("were found"), std::string::npos) << joined.console;
}

// The data lines are counted as they are read, wherever their text begins: a data line indented
// past column 256 counts, and the table's last step is read.
TEST(ExampleSeparators, ADataLineIndentedFarIsCountedAndRead) {
    testing_support::TempDir dir;
    const auto rainy_last_step = [] {
        std::string text = testing_support::read_file(kSecondTable);
        text.erase(text.rfind('\n', text.size() - 2) + 1);
        text += "5.0 5.0 5.0 5.0 5.0 5.0 5.0\n";
        testing_support::write_file(kSecondTable, text);
    };
    const testing_support::ChildResult plain = run_example("plain", rainy_last_step);
    expect_normal_ending(plain);
    const testing_support::ChildResult indented = run_example("indented", [&] {
        rainy_last_step();
        replace_on_line(kSecondTable, 41, kSecondTableLine41,
                        std::string(300, ' ') + kSecondTableLine41);
    });
    expect_normal_ending(indented);
    EXPECT_NE(indented.console.find(" # hours of data= 36\n"), std::string::npos)
        << indented.console;
    expect_same_outputs("indented", "plain");
}

// Text beyond the 32768 characters of a table's line that no read takes runs as before: a long
// comment in the header, and blanks after a data line's values.
TEST(ExampleSeparators, TextBeyondATablesLineThatNoReadTakesRunsAsBefore) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("plain"));
    expect_normal_ending(run_example("long", [] {
        replace_on_line(kSecondTable, 3, "#", "# " + std::string(40000, 'c'));
        replace_on_line(kSecondTable, 41, kSecondTableLine41,
                        kSecondTableLine41 + std::string(40000, ' '));
    }));
    expect_same_outputs("long", "plain");
}

// A repeat count on the last column line counts its copies, in the count of the gauges too.
TEST(ExampleSeparators, ARepeatCountOnAListOfNumbersCountsItsCopies) {
    testing_support::TempDir dir;
    const auto elevations = [](const std::string& two_equal) {
        return [=] {
            for (const std::string date : kDates)
                replace_on_line("raing/" + date + "_rag.tb0", 30, "230.0     242.0", two_equal);
        };
    };
    expect_normal_ending(run_example("written", elevations("230.0     230.0")));
    expect_normal_ending(run_example("repeated", elevations("2*230.0")));
    expect_same_outputs("repeated", "written");
}

// ---- memory ----

// A run that sizes nothing by what its gauge files announce stays within this much memory; one
// that touches a value table by its hours, or sizes the station arrays by a repeat count, does not.
constexpr long kLittleMemoryKb = 200 * 1024;

// A saved finding of the legacy gauge file's fuzz target.
std::string saved_gauge_finding(const std::string& name) {
    return testing_support::read_file(fs::path(PLUVEX_FUZZ_CRASHES) / "legacy_gauge" / name);
}

// The saved finding label_year_steps_of_1000_gauges.rag: 1000 gauges, 20 steps of 8784 hours of
// 1.0 each and the factor 2.0, its gauges moved to the example's first gauge so that the frames
// carry their values.
const char* const kYearStepsX = "506000.0";
const char* const kYearStepsY = "4804800.0";

std::string year_steps_label_file() {
    std::string text = saved_gauge_finding("label_year_steps_of_1000_gauges.rag");
    const auto move = [&](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    };
    move("\n1000*500.0\n", "\n1000*" + std::string(kYearStepsX) + "\n");
    move("\n1000*5400.0\n", "\n1000*" + std::string(kYearStepsY) + "\n");
    return text;
}

// The same gauges and steps as a station table.
std::string year_steps_station_table() {
    std::string text = ":FileType tb0 ASCII\n:UnitConversion 2.0\n:DeltaT 8784\n:ColumnMetaData\n"
                       ":ColumnName";
    for (int n = 0; n < 1000; ++n)
        text += " A";
    text += "\n:ColumnLocationX 1000*" + std::string(kYearStepsX) + "\n:ColumnLocationY 1000*" +
            kYearStepsY + "\n:Elevation 1000*0.0\n:EndColumnMetaData\n:EndHeader\n";
    for (int step = 0; step < 20; ++step)
        text += "1000*1.0\n";
    return text;
}

// 1000 gauges over 20 steps of a year size a value table of 703 MB for the event's 175680 hours.
// The label form, as the station table, fills only the rows of its steps: both run within little
// memory and give the same outputs.
TEST(ExampleLegacyGauges, YearLongStepsTakeMemoryByTheirValuesAlone) {
    testing_support::TempDir dir;
    const testing_support::ChildResult label =
        run_example("label", [] { use_legacy_gauge_file(kDates[0], year_steps_label_file()); });
    expect_normal_ending(label);
    EXPECT_LT(label.max_rss_kb, kLittleMemoryKb);
    const testing_support::ChildResult table = run_example("table", [] {
        testing_support::write_file("raing/" + std::string(kDates[0]) + "_rag.tb0",
                                    year_steps_station_table());
    });
    expect_normal_ending(table);
    EXPECT_LT(table.max_rss_kb, kLittleMemoryKb);
    expect_same_outputs("label", "table");
    // Each step's 1.0 taken by the factor 2.0.
    EXPECT_NE(frames_of("label/radcl/20230612_met.r2c").find("   2.00   2.00"), std::string::npos);
}

// ---- names ----

const char* const kFirstGaugeFile = "raing/20230612.rag";

// The files that label the gauges with their names, in the basin folder `folder`, are those of
// the basin folder `plain` (the legacy gauge file writes one more), and so are the outputs.
void expect_same_names_and_outputs(const fs::path& folder, const fs::path& plain) {
    for (const char* file : {"debug/pluvex_cumm.txt", "debug/pluvex_flag.txt",
                             "debug/pluvex_recl.txt", "debug/pluvex_yrly.txt", "precip_sta.xyz",
                             "met-stations_with_data.xyz", "met_station_coordinates.xyz"}) {
        if (!fs::exists(plain / file))
            continue;
        EXPECT_EQ(testing_support::read_file(folder / file),
                  testing_support::read_file(plain / file))
            << file;
    }
    expect_same_outputs(folder, plain);
}

// A line of names holds them as a list of numbers does: a comma after each name, as a spreadsheet
// writes a list, quoted names, a comma joining the keyword, a comma after the last name and a
// slash ending the names give every gauge its own name, in the station table and in the label
// form of the legacy gauge file, and the example's outputs.
TEST(ExampleNames, NamesWrittenWithCommasOrQuotesGiveTheExamplesOutputs) {
    testing_support::TempDir dir;
    const std::string plain_names =
        "Ashgrove Birchdale Cedarvale   Dunmore  Elmbrook  Fernhill  Glenrock";
    const struct {
        const char* folder;
        const char* names; // after the keyword and a blank
    } cases[] = {
        {"commas", "Ashgrove, Birchdale, Cedarvale, Dunmore, Elmbrook, Fernhill, Glenrock"},
        {"quoted", "\"Ashgrove\", \"Birchdale\", \"Cedarvale\", \"Dunmore\", \"Elmbrook\", "
                   "\"Fernhill\", \"Glenrock\""},
        {"trailing", "Ashgrove,Birchdale,Cedarvale,Dunmore,Elmbrook,Fernhill,Glenrock,"},
        {"slash", "'Ashgrove' Birchdale Cedarvale Dunmore Elmbrook Fernhill Glenrock / 7 gauges"},
    };
    expect_normal_ending(run_example("table"));
    expect_normal_ending(run_example("label", [] { use_legacy_gauge_files(Form::Label); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        const fs::path table = std::string(c.folder) + "_table";
        expect_normal_ending(run_example(table, [&] {
            replace_on_line(kFirstTable, 27, "             " + plain_names,
                            std::string(" ") + c.names);
        }));
        expect_same_names_and_outputs(table, "table");
        const fs::path label = std::string(c.folder) + "_label";
        expect_normal_ending(run_example(label, [&] {
            use_legacy_gauge_files(Form::Label);
            replace_on_line(kFirstGaugeFile, 15,
                            "Ashgrove Birchdale Cedarvale Dunmore Elmbrook Fernhill Glenrock",
                            c.names);
        }));
        expect_same_names_and_outputs(label, "label");
    }
    expect_normal_ending(run_example("joined", [&] {
        replace_on_line(kFirstTable, 27, ":ColumnName             " + plain_names,
                        ":ColumnName,Ashgrove,Birchdale,Cedarvale,Dunmore,Elmbrook,Fernhill,"
                        "Glenrock");
    }));
    expect_same_names_and_outputs("joined", "table");
    // A unit holds a slash inside its word: seven units written mm/h are seven entries.
    expect_normal_ending(run_example("units", [&] {
        replace_on_line(kFirstTable, 25,
                        ":ColumnUnits                  mm        mm        mm        mm        "
                        "mm        mm        mm",
                        ":ColumnUnits mm/h mm/h mm/h mm/h mm/h mm/h mm/h");
    }));
    expect_same_names_and_outputs("units", "table");
}

// A list runs on over lines as the read takes it, and a slash ends every column line alike:
// names over two lines with a comma at the start of the second, coordinates over two lines, and a
// note after the locations and elevations give the example's outputs.
TEST(ExampleNames, ListsOverLinesOrFollowedByANoteGiveTheExamplesOutputs) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("table"));
    expect_normal_ending(run_example("label", [] { use_legacy_gauge_files(Form::Label); }));
    expect_normal_ending(run_example("names_label", [] {
        use_legacy_gauge_files(Form::Label);
        replace_on_line(kFirstGaugeFile, 15, " Elmbrook", "\n, Elmbrook");
        replace_on_line(kFirstGaugeFile, 17, " 507620.0", ",\n507620.0");
    }));
    expect_same_names_and_outputs("names_label", "label");
    expect_normal_ending(run_example("notes_table", [] {
        replace_on_line(kFirstTable, 28, "510860.0", "510860.0 / UTM metres");
        replace_on_line(kFirstTable, 29, "4808400.0", "4808400.0,/ 1,5");
        replace_on_line(kFirstTable, 30, "250.0", "250.0/m");
    }));
    expect_same_names_and_outputs("notes_table", "table");
}

// ---- values written NaN or Inf ----

// The first event's gauge file in the label form with value `index` (0 for the first) of every
// data step written `word(step)`, steps counted from 0.
std::function<void()> label_steps_with(std::size_t index,
                                       const std::function<std::string(std::size_t)>& word) {
    return [=] {
        use_legacy_gauge_files(Form::Label);
        std::istringstream in(testing_support::read_file(kFirstGaugeFile));
        std::string text;
        bool data = false;
        std::size_t step = 0;
        for (std::string line; std::getline(in, line);) {
            Words words = words_of(line);
            if (data)
                words.at(index) = word(step++);
            text += data ? joined(words) : line + "\n";
            data = data || (!words.empty() && words[0] == "Values");
        }
        testing_support::write_file(kFirstGaugeFile, text);
    };
}

std::function<void()> label_steps_with(std::size_t index, const std::string& word) {
    return label_steps_with(index, [=](std::size_t) { return word; });
}

// NaN, as some programs write a value not measured, is missing alone in the label form, as
// -1.0 there: the fourth gauge's value of every step so written gives the outputs of -1.0, and
// the warning counts them.
TEST(ExampleLegacyGauges, NaNInTheLabelFormIsMissingAloneAsMinusOneIs) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("minus_one", label_steps_with(3, "-1.0")));
    const testing_support::ChildResult nan = run_example("nan", label_steps_with(3, "NaN"));
    expect_normal_ending(nan);
    EXPECT_NE(nan.console.find("WARNING: values of raing\\20230612.rag that cannot be read, taken "
                               "as missing: 48\n"),
              std::string::npos)
        << nan.console;
    expect_same_outputs("nan", "minus_one");
}

// Steps that all begin with NaN or Inf, in any case and signed, keep their other values: the file
// runs and gives the outputs of -1.0 there.
TEST(ExampleLegacyGauges, StepsThatAllBeginWithNaNOrInfRun) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("minus_one", label_steps_with(0, "-1.0")));
    const Words words = {"NaN", "-inf", "Infinity", "nan", "+INF", "-infinity"};
    expect_normal_ending(run_example("words", label_steps_with(0, [=](std::size_t step) {
                                         return words[step % words.size()];
                                     })));
    expect_same_outputs("words", "minus_one");
}

// ---- faults ----

struct GaugeFault {
    const char* what;
    std::function<void()> fault;      // made in the copy of the example
    std::vector<std::string> console; // the last lines, in this order
};

void PrintTo(const GaugeFault& c, std::ostream* out) {
    *out << c.what;
}

class ExampleGaugeFaults : public testing::TestWithParam<GaugeFault> {};

// Nothing large is sized for what a faulty file announces before it stops.
TEST_P(ExampleGaugeFaults, StopNamingTheFileAndThePlace) {
    const GaugeFault& c = GetParam();
    testing_support::TempDir dir;
    const testing_support::ChildResult run = run_example("run", c.fault);
    examples_testing::expect_stop(run, c.console, "run");
    EXPECT_LT(run.max_rss_kb, kLittleMemoryKb);
}

// The first event's gauge file in `form`, with `from` made `to` on line `line`.
std::function<void()> legacy_fault(Form form, int line, const std::string& from,
                                   const std::string& to) {
    return [=] {
        use_legacy_gauge_files(form);
        replace_on_line(kFirstGaugeFile, line, from, to);
    };
}

const std::string kFirstStepHoldsNoNumber =
    "Error reading raing\\20230612.rag, line 20: expected the first data step, a value for each "
    "of its 7 gauges, but it holds no number";
const std::string kZeroFactor = " No Good. A conversion factor of 0.0 makes every value 0.0, "
                                "missing ones too\n";
const std::string kFactorStop = "program aborted in rdrag: UnitConversion 0.0 or below\n";
const std::string kAmbiguousComma =
    " is written with a decimal comma or a thousands separator; numbers in this file take a "
    "decimal point and no thousands separator\n";

// Puts blanks before line `line` of a file so that the last `value` on it begins two columns
// before the end of a station table's 32768: its first two characters are all the line holds.
void pad_to_cut(const fs::path& file, int line, const std::string& value) {
    std::istringstream in(testing_support::read_file(file));
    std::string out;
    for (std::string text; std::getline(in, text);) {
        if (--line == 0)
            text.insert(0, std::string(32766 - text.rfind(value), ' '));
        out += text + "\n";
    }
    testing_support::write_file(file, out);
}

// The console line of a list of the first event's label-form gauge file that does not hold one
// entry per gauge.
std::string label_list_line(const std::string& place, const std::string& list, int entries) {
    return legacy_testing::label_list_stop("raing\\20230612.rag", place, list, entries, 7) + "\n";
}

const std::string kNamesLine = ":ColumnName             Ashgrove";
const std::string kNamesStop = " Stopped in read_rag_ef\n";

const GaugeFault kFaults[] = {
    // A null value before the first name is an entry of its own: eight for seven gauges, which
    // would give each gauge its neighbour's name and lose the last.
    {"station_table_names_null_value_before_the_first",
     [] { replace_on_line("raing/20230822_rag.tb0", 27, kNamesLine, ":ColumnName , Ashgrove"); },
     {" ERROR: in raing\\20230822_rag.tb0, line 27, the list :columnname holds 8 entries for 7 "
      "stations\n",
      kNamesStop}},
    {"station_table_names_null_value_after_the_keywords_comma",
     [] { replace_on_line(kFirstTable, 27, kNamesLine, ":ColumnName,,Ashgrove"); },
     {" ERROR: in raing\\20230612_rag.tb0, line 27, the list :columnname holds 8 entries for 7 "
      "stations\n",
      kNamesStop}},
    {"station_table_names_eight",
     [] { replace_on_line(kSecondTable, 27, "Glenrock", "Glenrock Hillside"); },
     {" ERROR: in raing\\20230704_rag.tb0, line 27, the list :columnname holds 8 entries for 7 "
      "stations\n",
      kNamesStop}},
    {"station_table_names_ended_by_a_slash",
     [] { replace_on_line(kFirstTable, 27, "Dunmore", "Dunmore /"); },
     {" ERROR: in raing\\20230612_rag.tb0, line 27, the list :columnname holds 4 entries for 7 "
      "stations\n",
      kNamesStop}},
    {"label_form_names_null_value_before_the_first",
     legacy_fault(Form::Label, 15, "Ashgrove", ", Ashgrove"),
     {label_list_line("line 15", "names", 8)}},
    {"label_form_names_eight",
     legacy_fault(Form::Label, 15, "Glenrock", "Glenrock Hillside"),
     {label_list_line("line 15", "names", 8)}},
    // Six names would take the first x coordinate for the seventh: the x line, which holds a
    // value for every gauge by itself, is no part of the names.
    {"label_form_names_six",
     legacy_fault(Form::Label, 15, " Glenrock", ""),
     {label_list_line("line 15", "names", 6)}},
    // The x and y lists are held to one entry per gauge as the names are: a value more in front
    // would place every gauge at its neighbour's x, one more at the end would be dropped.
    {"label_form_x_eight_one_in_front",
     legacy_fault(Form::Label, 16, "506000.0", "499000.0 506000.0"),
     {label_list_line("line 16", "x coordinates", 8)}},
    {"label_form_y_eight_one_at_the_end",
     legacy_fault(Form::Label, 17, "4808400.0", "4808400.0 4809000.0"),
     {label_list_line("line 17", "y coordinates", 8)}},
    // Six y coordinates would take the label line after them for the seventh.
    {"label_form_y_six",
     legacy_fault(Form::Label, 17, " 4808400.0", ""),
     {label_list_line("line 17", "y coordinates", 6)}},
    // A units line written last gives the count of stations: eight units disagree with the
    // seven names and locations, and the stop names the units line.
    {"station_table_units_eight_written_last",
     [] { replace_on_line(kFirstTable, 30, ":Elevation", ":ColumnUnits mm"); },
     {" ERROR: in raing\\20230612_rag.tb0, line 30, the list :columnunits holds 8 entries for 7 "
      "stations\n",
      kNamesStop}},
    // Without an elevation line, the units line gives the elevations.
    {"station_table_units_six_without_elevations",
     [] {
         replace_on_line(kFirstTable, 30, ":Elevation", ":ColumnType");
         replace_on_line(kFirstTable, 25, "mm        mm", "mm");
     },
     {" ERROR: in raing\\20230612_rag.tb0, line 25, the list :columnunits holds 6 entries for 7 "
      "stations\n",
      kNamesStop}},
    {"label_form_factor_0",
     legacy_fault(Form::Label, 13, "UnitConv 1.0", "UnitConv 0.0"),
     {"UnitConversion = 0 in raing\\20230612.rag\n", kZeroFactor, "\n", kFactorStop}},
    {"label_form_gauge_count_left_out_by_a_slash",
     legacy_fault(Form::Label, 10, "NoOfGauges 7", "NoOfGauges /"),
     {"Error reading raing\\20230612.rag, line 10: item 2 is left out by \"/\"\n"}},
    {"fixed_column_form_factor_field_blank",
     legacy_fault(Form::FixedColumn, 2, "    7   48  1.0", "    7   48"),
     {"UnitConversion = 0 in raing\\20230612.rag\n", kZeroFactor, "\n", kFactorStop}},
    {"fixed_column_form_factor_not_a_number",
     legacy_fault(Form::FixedColumn, 2, "    7   48  1.0", "    7   48  NaN"),
     {"UnitConversion = nan in raing\\20230612.rag\n",
      " No Good. A conversion factor that is not a finite number makes every value missing\n", "\n",
      "program aborted in rdrag: UnitConversion not a finite number\n"}},
    {"label_form_data_decimal_comma",
     legacy_fault(Form::Label, 27, "1.9", "1,9"),
     {"Error reading raing\\20230612.rag, line 27: the value \"1,9\" of data line 8" +
      kAmbiguousComma}},
    {"label_form_coordinate_left_out_by_a_null_value",
     legacy_fault(Form::Label, 16, "502760.0 509240.0", "502760.0,,509240.0"),
     {"  error reading x coordinate n= 3\n",
      "The read stopped on raing\\20230612.rag, line 16: 506000.0 502760.0,,509240.0 501140.0 "
      "507620.0 504380.0 510860.0\n",
      " program aborted in pluvex @ 178\n"}},
    // The file ends a step early: the read of the last step meets its end.
    {"label_form_a_data_line_short",
     [] {
         use_legacy_gauge_files(Form::Label);
         std::string text = testing_support::read_file(kFirstGaugeFile);
         text.erase(text.rfind('\n', text.size() - 2) + 1);
         testing_support::write_file(kFirstGaugeFile, text);
     },
     {"  end of file reached in raing/yymmdd.rag\n",
      "  probable cause: missing init soil moisture\n", "  for first data line\n", "\n",
      " program aborted in rdrag @zxc\n",
      "The read stopped at the end of raing\\20230612.rag, after line 66\n"}},
    // A spreadsheet's export with ";" between values: every step is one value that is no
    // number, which would otherwise end normally with every value missing. The first step
    // already holds no number.
    {"label_form_data_separated_by_semicolons",
     [] {
         use_legacy_gauge_files(Form::Label);
         std::string text = testing_support::read_file(kFirstGaugeFile);
         const std::size_t data = text.find("Values\n") + 7;
         std::replace(text.begin() + static_cast<std::ptrdiff_t>(data), text.end(), ' ', ';');
         testing_support::write_file(kFirstGaugeFile, text);
     },
     {kFirstStepHoldsNoNumber + ": \"0.0;0.0;0.0;0.0;0.0;0.0;0.0\" cannot be read as one\n",
      "The line reads: 0.0;0.0;0.0;0.0;0.0;0.0;0.0\n"}},
    // Six numbers after a word: each step's numbers are lost with it, the first step's already.
    {"label_form_every_step_begins_with_a_word",
     label_steps_with(0, "abc"),
     {kFirstStepHoldsNoNumber + ": \"abc\" cannot be read as one\n",
      "The line reads: abc 0.0 0.0 0.0 0.0 0.0 0.0\n"}},
    {"grid_description_origin_left_out_by_a_slash",
     [] { replace_on_line("radcl/example.pdl", 7, "500000.000", "/"); },
     {" Problems reading line 9 in file: " + rt::fixed("radcl\\example.pdl", 256) + "\n",
      "The read stopped on radcl\\example.pdl, line 7: :xOrigin                 /\n", "\n",
      "Program aborted in inpgrd @ 1356\n"}},
    {"grid_description_decimal_comma",
     [] { replace_on_line("radcl/example.pdl", 12, "1000.000", "1000,000"); },
     {"Error reading radcl\\example.pdl, line 12: the value \"1000,000\" of :xDelta" +
      kAmbiguousComma}},
    {"event_file_factor_decimal_comma",
     [] { replace_on_line("event/event.evt", 48, "1.0", "1,5"); },
     {"Error reading event/event.evt, line 48: the value \"1,5\" of :rainconvfactor" +
      kAmbiguousComma}},
    // A line of six words for seven gauges: counted as the read sees it, it holds seven values.
    {"station_table_decimal_comma_a_missing_value_hides",
     [] { replace_on_line(kSecondTable, 41, kSecondTableLine41, "5,0 -1.0 0.4 1.0 1.4 1.3"); },
     {"Error reading raing\\20230704_rag.tb0, line 41: the value \"5,0\" of data line 8" +
      kAmbiguousComma}},
    {"station_table_location_decimal_comma_a_missing_value_hides",
     [] {
         replace_on_line(kSecondTable, 28,
                         "506000.0  502760.0  509240.0  501140.0  507620.0  504380.0  510860.0",
                         "506000,0 502760.0 509240.0 501140.0 507620.0 504380.0");
     },
     {"Error reading raing\\20230704_rag.tb0, line 28: the value \"506000,0\" of "
      ":columnlocationx" +
      kAmbiguousComma}},
    {"station_table_factor_decimal_comma",
     [] { replace_on_line(kSecondTable, 21, "1.0", "2,5"); },
     {"Error reading raing\\20230704_rag.tb0, line 21: the value \"2,5\" of :unitconversion" +
      kAmbiguousComma}},
    // Thousands separators, and a point beside a comma on one side only: one number as its
    // writer meant it, which a read would take as two.
    {"grid_description_origin_thousands_separators",
     [] { replace_on_line("radcl/example.pdl", 7, "500000.000", "500,000.000"); },
     {"Error reading radcl\\example.pdl, line 7: the value \"500,000.000\" of :xOrigin" +
      kAmbiguousComma}},
    {"event_file_disaggregation_thousands_separator",
     [] { replace_on_line("event/event.evt", 55, "2.0", "1,000.5"); },
     {"Error reading event/event.evt, line 55: the value \"1,000.5\" of :disaggregate" +
      kAmbiguousComma}},
    {"station_table_factor_point_and_comma",
     [] { replace_on_line(kSecondTable, 21, "1.0", "1.000,5"); },
     {"Error reading raing\\20230704_rag.tb0, line 21: the value \"1.000,5\" of "
      ":unitconversion" +
      kAmbiguousComma}},
    {"station_table_data_thousands_separator_a_missing_value_hides",
     [] { replace_on_line(kSecondTable, 41, kSecondTableLine41, "1,000.5 -1.0 0.4 1.0 1.4 1.3"); },
     {"Error reading raing\\20230704_rag.tb0, line 41: the value \"1,000.5\" of data line 8" +
      kAmbiguousComma}},
    {"label_form_data_point_and_comma",
     legacy_fault(Form::Label, 27, "1.9", "1.000,5"),
     {"Error reading raing\\20230612.rag, line 27: the value \"1.000,5\" of data line 8" +
      kAmbiguousComma}},
    {"station_table_elevation_thousands_separator_a_word_short",
     [] {
         replace_on_line(kSecondTable, 30,
                         "216.0     261.0     230.0     242.0     275.0     205.0     250.0",
                         "1,216.0 261.0 230.0 242.0 275.0 205.0");
     },
     {"Error reading raing\\20230704_rag.tb0, line 30: the value \"1,216.0\" of :elevation" +
      kAmbiguousComma}},
    {"station_table_location_thousands_separator_a_word_short",
     [] {
         replace_on_line(kSecondTable, 29,
                         "4804800.0 4810200.0 4801200.0 4806600.0 4812000.0 4803000.0 4808400.0",
                         "4,804,800.0 4810200.0 4801200.0 4806600.0 4812000.0 4803000.0");
     },
     {"Error reading raing\\20230704_rag.tb0, line 29: the value \"4,804,800.0\" of "
      ":columnlocationy" +
      kAmbiguousComma}},
    {"station_table_short_line",
     [] { replace_on_line(kSecondTable, 41, kSecondTableLine41, "5.0 -1.0 0.4 1.0 1.4 1.3"); },
     {testing_support::free_form("in data line ", 8),
      "Data line 8 (line 41) of raing\\20230704_rag.tb0:                                 5.0 -1.0 "
      "0.4 1.0 1.4 1.3\n",
      "Program aborted in read_rag @ 276\n"}},
    // A repeat count lets the 311 bytes of the saved finding announce 100000000 gauges.
    {"label_form_gauge_count_beyond_a_station_table",
     [] {
         use_legacy_gauge_file(kDates[0],
                               saved_gauge_finding("label_gauge_count_beyond_limit.rag"));
     },
     {"Error reading raing\\20230612.rag: NoOfGauges 100000000 is above 32768, the most gauges a "
      "gauge file can hold\n"}},
    // The repeat count makes 32768 stations, the most a table has, for lists of seven: the
    // elevation line is the one that disagrees.
    {"station_table_elevation_repeat_count_beyond_its_lists",
     [] {
         replace_on_line(kFirstTable, 30,
                         "216.0     261.0     230.0     242.0     275.0     "
                         "205.0     250.0",
                         "99999999*230.0");
     },
     {testing_support::free_form("ERROR: in ", "raing\\20230612_rag.tb0, line 30,", " the list ",
                                 ":elevation", " holds", 32768, " entries for", 7, " stations"),
      " Stopped in read_rag_ef\n"}},
    // Padded in front so that the line's 32768 columns end inside its last value.
    {"station_table_data_line_cut_in_its_last_value",
     [] {
         replace_on_line(kSecondTable, 41, "1.3       1.1", "1.3       1.15");
         pad_to_cut(kSecondTable, 41, "1.15");
     },
     {"Error reading raing\\20230704_rag.tb0, line 41: the line is 32770 characters long, more "
      "than the 32768 a line of a station table may hold\n"}},
    {"station_table_elevation_line_cut_in_its_last_value",
     [] { pad_to_cut(kSecondTable, 30, "250.0"); },
     {"Error reading raing\\20230704_rag.tb0, line 30: the line is 32771 characters long, more "
      "than the 32768 a line of a station table may hold\n"}},
    {"event_file_reporting_step_left_out_by_a_null_value",
     [] {
         replace_on_line("event/event.evt", 58, ":deltat_report           1",
                         ":deltat_report           , 1");
     },
     {"Error reading the text \",\" (line 58 of event/event.evt): item 1 is left out by "
      "\",\"\n"}},
};

INSTANTIATE_TEST_SUITE_P(WholeRun, ExampleGaugeFaults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<GaugeFault>& info) {
                             return std::string(info.param.what);
                         });

// ---- event files: nothing a run names goes missing, no value comes from elsewhere ----

// Each event file's gridded output named `<date>_met<ending>`.
void name_gridded_outputs(const std::string& ending) {
    for (const std::string date : kDates)
        replace_on_line(event_file(date), 65, "_met.r2c", "_met" + ending);
}

const std::string kOutputKind =
    " as its :griddedrainfile, which the run writes as r2c frames: the name must be of the kind "
    "r2c (\".r2c\" after its name, in any case), or of the kind nc with :netcdfoutflg y in the "
    "first event file\n";
const std::string kOutputKindStop =
    "Pluvex aborted: the gridded output is named for a kind the run does not write\n";
const std::string kLeftOut = "; write the value after the keyword and a blank: ";
// What follows a slash is never offered as the value.
const std::string kSlashLeftOut =
    "; what follows a slash is a note: write the value after the keyword and a blank, before the "
    "slash";

const GaugeFault kEventFaults[] = {
    // The flag forgotten, the netCDF names would end the run normally with nothing written.
    {"gridded_outputs_named_netcdf_outside_a_netcdf_run",
     [] { name_gridded_outputs(".nc"); },
     {" event # 1 of 3\n", " ERROR: event/event.evt names radcl\\20230612_met.nc" + kOutputKind,
      kOutputKindStop}},
    {"second_gridded_output_named_without_a_kind",
     [] { replace_on_line(event_file(kDates[1]), 65, "_met.r2c", "_met"); },
     {" event # 2 of 3\n", " ERROR: event\\20230704.evt names radcl\\20230704_met" + kOutputKind,
      kOutputKindStop}},
    {"parameter_file_left_out_by_a_null_value",
     [] {
         replace_on_line("event/event.evt", 62, ":parfilename             basin",
                         ":parfilename,,basin");
     },
     {"Error reading event/event.evt, line 62: the value of :parfilename is left out by the \",\" "
      "before \"basin\\example_par.csv\"" +
      kLeftOut + ":parfilename basin\\example_par.csv\n"}},
    {"flag_left_out_by_a_null_value_after_a_blank",
     [] { replace_on_line("event/event.evt", 13, ":smrflg                  y", ":smrflg ,y"); },
     {"Error reading event/event.evt, line 13: the value of :smrflg is left out by the \",\" "
      "before \"y\"" +
      kLeftOut + ":smrflg y\n"}},
    {"second_gauge_file_left_out_by_a_null_value",
     [] {
         replace_on_line(event_file(kDates[1]), 64, ":pointprecip             raing",
                         ":pointprecip,,raing");
     },
     {"Error reading event\\20230704.evt, line 64: the value of :pointprecip is left out by the "
      "\",\" before \"raing\\20230704_rag.tb0\"" +
      kLeftOut + ":pointprecip raing\\20230704_rag.tb0\n"}},
    {"start_year_without_a_value",
     [] { replace_on_line("event/event.evt", 5, ":year                    2023", ":year,"); },
     {"ERROR parsing event/event.evt\n", "   in line: :year,\n", " Stopped in read_evt @ 577\n"}},
    {"no_start_year",
     [] { replace_on_line("event/event.evt", 5, ":year                    2023", "#"); },
     {" ERROR:\n", " the event file gives no start year (:year)\n", " event/event.evt\n",
      "Pluvex aborted: event without a start year\n"}},
    {"second_start_hour_without_a_value",
     [] { replace_on_line(event_file(kDates[1]), 8, ":hour                    12", ":hour,"); },
     {"ERROR parsing event\\20230704.evt\n", "   in line: :hour,\n",
      " Stopped in read_evt @ 577\n"}},
    {"count_of_further_events_without_a_value",
     [] {
         replace_on_line("event/event.evt", 67, ":noeventstofollow        2", ":noeventstofollow,");
     },
     {"ERROR parsing event/event.evt\n", "   in line: :noeventstofollow,\n",
      " Stopped in read_evt @ 577\n"}},
};

INSTANTIATE_TEST_SUITE_P(WholeRunEvents, ExampleGaugeFaults, testing::ValuesIn(kEventFaults),
                         [](const testing::TestParamInfo<GaugeFault>& info) {
                             return std::string(info.param.what);
                         });

// ---- header texts: a text value left out before the line's value ----

const GaugeFault kHeaderTextFaults[] = {
    // Read as the table's name, the CMC_glb rule would be lost in silence.
    {"table_name_left_out_by_a_null_value",
     [] {
         replace_on_line(kFirstTable, 13, ":Name                    example_rain",
                         ":Name ,CMC_glb_rain");
     },
     {"Error reading raing\\20230612_rag.tb0, line 13: the value of :name is left out by the \",\" "
      "before \"CMC_glb_rain\"" +
      kLeftOut + ":name CMC_glb_rain\n"}},
    {"table_name_of_commas_alone",
     [] { replace_on_line(kFirstTable, 13, ":Name                    example_rain", ":Name,,,"); },
     {"ERROR parsing raing\\20230612_rag.tb0\n", "   in line: :Name,,,\n",
      " Stopped in read_rag_ef\n"}},
    {"second_table_projection_left_out_by_a_slash",
     [] { replace_on_line(kSecondTable, 15, ":Projection              UTM", ":Projection / UTM"); },
     {"Error reading raing\\20230704_rag.tb0, line 15: the value of :projection is left out by the "
      "\"/\" before \"UTM\"" +
      kSlashLeftOut + "\n"}},
    {"watershed_projection_left_out_by_a_null_value",
     [] {
         replace_on_line(examples_testing::kShed, 15, ":Projection              UTM",
                         ":Projection,,UTM");
     },
     {"Error reading basin\\example_shd.r2c, line 15: the value of :projection is left out by the "
      "\",\" before \"UTM\"" +
      kLeftOut + ":projection UTM\n"}},
    {"grid_description_projection_left_out_by_a_null_value",
     [] {
         replace_on_line("radcl/example.pdl", 3, ":Projection              UTM",
                         ":Projection ,,UTM");
     },
     {"Error reading radcl\\example.pdl, line 3: the value of :Projection is left out by the \",\" "
      "before \"UTM\"; write the value after the label and a blank: :Projection UTM\n"}},
    {"label_form_datum_left_out_by_a_null_value",
     legacy_fault(Form::Label, 4, "Datum GRS80", "Datum ,,GRS80"),
     {"Error reading raing\\20230612.rag, line 4: the value of Datum is left out by the \",\" "
      "before "
      "\"GRS80\"; write the value after the label and a blank: Datum GRS80\n"}},
};

INSTANTIATE_TEST_SUITE_P(WholeRunHeaderTexts, ExampleGaugeFaults,
                         testing::ValuesIn(kHeaderTextFaults),
                         [](const testing::TestParamInfo<GaugeFault>& info) {
                             return std::string(info.param.what);
                         });

// The label form's two label lines and its data steps are taken by their place: a line too many
// before the data, or a number where a label line stands, would read every step a line off, the
// frames an hour late and the last step dropped. Texts of the label form and of the grid
// description follow the keyword files' quotes, and a label whose line holds no value after it is
// named, not a later sound line.
const std::string kProjectionLine = ":Projection              UTM";
const std::string kEllipsoidLine = ":Ellipsoid               GRS80";
const std::string kOpenQuote =
    " opens a quote (\") that the line does not close; a value in quotes is the whole text up to "
    "its closing quote\n";
const std::string kNoValue = " is left out: its line holds no value after the label\n";
// The console line of the grid description's failure, with the line number the form gives it.
std::string pdl_problems(int message) {
    return " Problems reading line " + std::to_string(message) +
           " in file: " + rt::fixed("radcl\\example.pdl", 256) + "\n";
}

const GaugeFault kLabelPlaceFaults[] = {
    {"label_form_note_after_the_y_line",
     legacy_fault(Form::Label, 18, "Data", "# a note\nData"),
     {kFirstStepHoldsNoNumber + ": \"Values\" cannot be read as one\n",
      "The line reads: Values\n"}},
    {"label_form_number_after_the_first_label_line",
     legacy_fault(Form::Label, 18, "Data", "Data\n999.0"),
     {"Error reading raing\\20230612.rag, line 19: expected the second label line after the y "
      "coordinates, which begins with a word that is no number, but the line begins with the "
      "number \"999.0\"\n"}},
    {"label_form_note_after_the_second_label_line",
     legacy_fault(Form::Label, 19, "Values", "Values\n# a note"),
     {kFirstStepHoldsNoNumber + ": \"#\" cannot be read as one\n", "The line reads: # a note\n"}},
    {"label_form_datum_in_empty_quotes",
     legacy_fault(Form::Label, 4, "Datum GRS80", "Datum '' GRS80"),
     {"Error reading raing\\20230612.rag, line 4: the value of Datum is left out by the \"''\" "
      "before \"GRS80\"; write the value after the label and a blank: Datum GRS80\n"}},
    {"label_form_coordinate_system_quote_left_open",
     legacy_fault(Form::Label, 3, "CoordSys UTM", "CoordSys \"UTM x"),
     {"Error reading raing\\20230612.rag, line 3: the value of CoordSys" + kOpenQuote}},
    {"label_form_coordinate_system_alone",
     legacy_fault(Form::Label, 3, "CoordSys UTM", "CoordSys"),
     {"Error reading raing\\20230612.rag, line 3: the value of CoordSys" + kNoValue}},
    {"label_form_datum_alone",
     legacy_fault(Form::Label, 4, "Datum GRS80", "Datum"),
     {"Error reading raing\\20230612.rag, line 4: the value of Datum" + kNoValue}},
    {"grid_description_projection_in_empty_quotes",
     [] { replace_on_line("radcl/example.pdl", 3, kProjectionLine, ":Projection '' UTM"); },
     {"Error reading radcl\\example.pdl, line 3: the value of :Projection is left out by the "
      "\"''\" before \"UTM\"; write the value after the label and a blank: :Projection UTM\n"}},
    {"grid_description_projection_quote_left_open",
     [] { replace_on_line("radcl/example.pdl", 3, kProjectionLine, ":Projection \"UTM x"); },
     {"Error reading radcl\\example.pdl, line 3: the value of :Projection" + kOpenQuote}},
    {"grid_description_projection_alone",
     [] { replace_on_line("radcl/example.pdl", 3, kProjectionLine, ":Projection"); },
     {pdl_problems(5),
      "Error reading radcl\\example.pdl, line 3: the value of :Projection" + kNoValue, "\n",
      "Program aborted in inpgrd @ 1356\n"}},
    {"grid_description_ellipsoid_alone",
     [] { replace_on_line("radcl/example.pdl", 4, kEllipsoidLine, ":Ellipsoid"); },
     {pdl_problems(6),
      "Error reading radcl\\example.pdl, line 4: the value of :Ellipsoid" + kNoValue, "\n",
      "Program aborted in inpgrd @ 1356\n"}},
};

INSTANTIATE_TEST_SUITE_P(WholeRunLabelPlaces, ExampleGaugeFaults,
                         testing::ValuesIn(kLabelPlaceFaults),
                         [](const testing::TestParamInfo<GaugeFault>& info) {
                             return std::string(info.param.what);
                         });

// Blank lines around the label lines, texts in quotes of either kind with a note after a slash,
// and a number on the line after its label give the outputs of the values written plainly.
TEST(ExampleLabelPlaces, BlankLinesQuotesAndNotesGiveThePlainOutputs) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("plain", [] { use_legacy_gauge_files(Form::Label); }));
    expect_normal_ending(run_example("written", [] {
        use_legacy_gauge_files(Form::Label);
        // From the last line up, so that each keeps its number.
        replace_on_line(kFirstGaugeFile, 19, "Values", "Values\n");
        replace_on_line(kFirstGaugeFile, 18, "Data", "\nData\n");
        replace_on_line(kFirstGaugeFile, 5, "Zone 17", "Zone\n17");
        replace_on_line(kFirstGaugeFile, 4, "Datum GRS80", "Datum \"GRS80\" / note");
        replace_on_line(kFirstGaugeFile, 3, "CoordSys UTM", "CoordSys 'UTM'/ note");
        replace_on_line("radcl/example.pdl", 3, kProjectionLine, ":Projection 'UTM'/note");
        replace_on_line("radcl/example.pdl", 4, kEllipsoidLine, ":Ellipsoid \"GRS80\" / note");
    }));
    expect_same_outputs("written", "plain");
}

// The name written plainly, or joined to its keyword by a comma, sets the forecast's radius.
TEST(ExampleHeaderTexts, ATableNamedCMCglbSetsTheForecastRadius) {
    testing_support::TempDir dir;
    const std::string lines[] = {":Name CMC_glb_rain", ":Name,CMC_glb_rain",
                                 ":Name \t'CMC_glb_rain'"};
    for (std::size_t k = 0; k < std::size(lines); ++k) {
        const std::string& line = lines[k];
        SCOPED_TRACE(line);
        const testing_support::ChildResult run = run_example("run" + std::to_string(k), [&] {
            replace_on_line(kFirstTable, 13, ":Name                    example_rain", line);
        });
        expect_normal_ending(run);
        EXPECT_NE(run.console.find("\n radius of influence set to 10.0\n"), std::string::npos)
            << run.console;
    }
}

// An output stopped for its name is never announced as created, and its event writes nothing.
TEST(ExampleEventFiles, AnOutputOfAnotherKindIsNeitherCreatedNorAnnounced) {
    testing_support::TempDir dir;
    const testing_support::ChildResult run = run_example("nc", [] { name_gridded_outputs(".nc"); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console.find("Creating"), std::string::npos) << run.console;
    EXPECT_FALSE(fs::exists("nc/radcl/20230612_met.nc"));
}

// An output named r2c in capitals is r2c output; a file name of nothing but commas, as a
// spreadsheet writes an empty cell, is no name, as the keyword alone is.
TEST(ExampleEventFiles, AnOutputNamedInCapitalsAndEmptyNamesRunAsTheExample) {
    testing_support::TempDir dir;
    expect_normal_ending(run_example("plain"));
    const testing_support::ChildResult run = run_example("upper", [] {
        name_gridded_outputs(".R2C");
        for (const std::string date : kDates) {
            std::string text = testing_support::read_file(event_file(date));
            text += ":streamflowdatafile,,,\n:griddedtemperaturefile\n";
            testing_support::write_file(event_file(date), text);
        }
    });
    expect_normal_ending(run);
    for (const std::string date : kDates) {
        SCOPED_TRACE(date);
        const std::string frames = frames_of("upper/radcl/" + date + "_met.R2C");
        EXPECT_EQ(frames, frames_of("plain/radcl/" + date + "_met.r2c"));
        EXPECT_NE(frames.find(":Frame"), std::string::npos);
    }
    for (const char* file : {"debug/pluvex_sum.r2c", "model/climate_pcp.r2c"})
        EXPECT_EQ(frames_of(fs::path("upper") / file), frames_of(fs::path("plain") / file)) << file;
}

} // namespace
