// Whole runs of the built program on copies of the example basin whose event files give their
// values in ways a new user writes them: a parameter file of the kind CSV in capitals is read and
// one of another kind is named on the console, file names of any length are used whole, flags
// count in either case, and a start day or a flag the file does not give as the run needs it stops
// the run, naming the file.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "examples/example_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using examples_testing::event_file;
using examples_testing::expect_normal_ending;
using examples_testing::expect_same_outputs;
using examples_testing::frames_of;
using examples_testing::kDates;
using examples_testing::replace_on_line;
using examples_testing::run_example;

constexpr int kParameterFileLine = 62;
const std::string kParameterFile = ":parfilename             basin\\example_par.csv";

// A basin folder whose own name makes every absolute path in it longer than 60 characters.
const std::string kLongFolder =
    "the_lake_basin_of_the_example_kept_under_a_rather_long_folder_name";

// The absolute name of a file of the basin being changed, with its folders as written.
std::string absolute(const std::string& name) {
    return fs::current_path().string() + "/" + name;
}

void name_parameter_file(const std::string& name) {
    replace_on_line("event/event.evt", kParameterFileLine, kParameterFile, ":parfilename " + name);
}

// A run of the example as it stands, to compare with: in "plain" of the current folder.
class ExampleEventValues : public testing::Test {
  protected:
    void SetUp() override {
        plain_ = run_example("plain");
        expect_normal_ending(plain_);
    }
    testing_support::TempDir dir_;
    testing_support::ChildResult plain_;
};

TEST_F(ExampleEventValues, AParameterFileOfTheKindCsvInCapitalsIsRead) {
    const testing_support::ChildResult run = run_example("capitals", [] {
        fs::copy_file("basin/example_par.csv", "basin/example_par.CSV");
        fs::remove("basin/example_par.csv");
        name_parameter_file("basin\\example_par.CSV");
    });
    expect_normal_ending(run);
    EXPECT_NE(run.console.find(" reading  basin\\example_par.CSV"), std::string::npos);
    EXPECT_EQ(run.console.find("WARNING: event/event.evt"), std::string::npos) << run.console;
    expect_same_outputs("capitals", "plain");
}

// Older event files may name a parameter file of another form: it is not read, and the console
// names the line, since every grid then differs from the example's.
TEST_F(ExampleEventValues, AParameterFileOfAnotherKindIsNamedAndTheRunGoesOnWithTheDefaults) {
    const testing_support::ChildResult run = run_example("other", [] {
        fs::copy_file("basin/example_par.csv", "basin/example_par.txt");
        name_parameter_file("basin\\example_par.txt");
    });
    expect_normal_ending(run);
    EXPECT_NE(run.console.find("\n WARNING: event/event.evt, line 62: the parameter file "
                               "basin\\example_par.txt is not read, as its kind is not csv "
                               "(\".csv\" after its name, in any case); the run goes on with the "
                               "default parameters\n ni= 3\n"),
              std::string::npos)
        << run.console;
    EXPECT_EQ(run.console.find(" reading  "), std::string::npos);
    EXPECT_NE(frames_of("other/radcl/20230612_met.r2c"), frames_of("plain/radcl/20230612_met.r2c"));
}

// Absolute names of more than 60 characters are used whole: every input and every output named
// so gives the example's outputs.
TEST_F(ExampleEventValues, NamesLongerThanSixtyCharactersAreUsedWhole) {
    const testing_support::ChildResult run = run_example(kLongFolder, [] {
        ASSERT_GT(absolute("basin/example_par.csv").size(), 73u);
        name_parameter_file(absolute("basin/example_par.csv"));
        replace_on_line("event/event.evt", 61, "basin\\example_shd.r2c",
                        absolute("basin/example_shd.r2c"));
        replace_on_line("event/event.evt", 63, "radcl\\example.pdl", absolute("radcl/example.pdl"));
        for (const std::string date : kDates) {
            const std::string table = "raing/" + date + "_rag.tb0";
            const std::string grid = "radcl/" + date + "_met.r2c";
            replace_on_line(event_file(date), 64, "raing\\" + date + "_rag.tb0", absolute(table));
            replace_on_line(event_file(date), 65, "radcl\\" + date + "_met.r2c", absolute(grid));
        }
    });
    expect_normal_ending(run);
    EXPECT_NE(run.console.find(" reading  " + absolute(kLongFolder + "/basin/").substr(0, 50)),
              std::string::npos)
        << run.console;
    expect_same_outputs(kLongFolder, "plain");
}

// Names with blanks, written in quotes of either kind, name their files whole: the parameter file
// of a folder "old basin" (the one of "basin" would give every grid another radius), the station
// tables of a folder "gauge files", a further event file, and table names that begin with a slash
// or a comma. The run gives the example's outputs.
TEST_F(ExampleEventValues, NamesInQuotesAreTheWholeTextBetweenThem) {
    const testing_support::ChildResult run = run_example("quoted", [] {
        fs::create_directory("old basin");
        fs::copy_file("basin/example_par.csv", "old basin/example_par.csv");
        replace_on_line("basin/example_par.csv", 28, "7.0", "3.0");
        name_parameter_file("\"old basin\\example_par.csv\"");
        fs::create_directory("gauge files");
        for (const std::string date : kDates) {
            fs::rename("raing/" + date + "_rag.tb0", "gauge files/" + date + "_rag.tb0");
            replace_on_line(event_file(date), 64, "raing\\" + date + "_rag.tb0",
                            "'gauge files\\" + date + "_rag.tb0'   # the gauges");
        }
        replace_on_line("gauge files/20230612_rag.tb0", 13, "example_rain", "\"/CMC_glb_rain\"");
        replace_on_line("gauge files/20230704_rag.tb0", 13, "example_rain", "\",CMC_glb_rain\"");
        fs::rename("event/20230704.evt", "event/the July storm.evt");
        replace_on_line("event/event.evt", 69, "event\\20230704.evt",
                        "\"event\\the July storm.evt\"   # 4 July");
    });
    expect_normal_ending(run);
    EXPECT_NE(run.console.find(" reading  old basin\\example_par.csv"), std::string::npos)
        << run.console;
    EXPECT_NE(run.console.find(" Using input file   gauge files\\20230704_rag.tb0"),
              std::string::npos);
    expect_same_outputs("quoted", "plain");
}

// A further event's name is its whole line, however long.
TEST_F(ExampleEventValues, AFurtherEventNamedByANameOfMoreThanThirtyCharactersRuns) {
    const std::string listed = "event\\the_second_event_of_the_example_20230704.evt";
    const testing_support::ChildResult run = run_example("listed", [&] {
        fs::rename("event/20230704.evt", "event/the_second_event_of_the_example_20230704.evt");
        replace_on_line("event/event.evt", 69, "event\\20230704.evt", listed);
    });
    expect_normal_ending(run);
    EXPECT_NE(run.console.find(" event # 2 of 3\n"), std::string::npos);
    expect_same_outputs("listed", "plain");
}

// Values in quotes of either kind read alike, numbers and texts, a slash glued to a closing quote
// begins a note, a note may run on beyond a further event's line limit, blank quotes are no value,
// and a comma after an attribute keyword separates as a blank does: the run gives the example's
// outputs.
TEST_F(ExampleEventValues, QuotesOfEitherKindNotesAndCommasRunAsTheExample) {
    const testing_support::ChildResult run = run_example("quotes", [] {
        replace_on_line(examples_testing::kShed, 2, ":FileType r2c", ":FileType 'r2c'");
        replace_on_line(examples_testing::kShed, 29, ":AttributeName 6 Elev",
                        ":AttributeName,6,Elev");
        replace_on_line(examples_testing::kShed, 42, "12", "'12'");
        for (const std::string date : kDates) {
            replace_on_line("raing/" + date + "_rag.tb0", 2, ":FileType tb0", ":FileType 'tb0'");
            replace_on_line(event_file(date), 64, "raing\\" + date + "_rag.tb0",
                            "\"raing\\" + date + "_rag.tb0\"/note");
            // The example reports every hour, as the keyword alone does.
            replace_on_line(event_file(date), 58, "1", "\"  \"");
        }
        replace_on_line("event/event.evt", 69, "event\\20230704.evt",
                        "\"event\\20230704.evt\"   # " + std::string(5000, 'n'));
    });
    expect_normal_ending(run);
    EXPECT_EQ(run.console, plain_.console);
    expect_same_outputs("quotes", "plain");
}

// ---- flags in either case ----

// Writes every flag of an event file as `spell` writes its letter.
void spell_flags(const fs::path& file, const std::function<std::string(char)>& spell) {
    std::istringstream in(testing_support::read_file(file));
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t end = line.find(' ');
        if (line.starts_with(":") && end != std::string::npos &&
            line.substr(0, end).ends_with("flg"))
            line = line.substr(0, end) + " " + spell(line.back());
        out += line + "\n";
    }
    testing_support::write_file(file, out);
}

std::string capital(char letter) {
    return std::string(1, static_cast<char>(std::toupper(letter)));
}

std::string word(char letter) {
    return letter == 'y' ? "YES" : "No";
}

// Every flag of every event in capitals or as a word runs as the example does: `:nbsflg N` keeps
// the reporting interval, and no flag is switched off or on by its case.
TEST_F(ExampleEventValues, FlagsInCapitalsOrAsWordsRunAsTheExample) {
    const testing_support::ChildResult run = run_example("capitals", [] {
        spell_flags(event_file(kDates[0]), capital);
        spell_flags(event_file(kDates[1]), word);
        spell_flags(event_file(kDates[2]), capital);
    });
    expect_normal_ending(run);
    ASSERT_NE(testing_support::read_file("capitals/event/event.evt").find(":nbsflg N\n"),
              std::string::npos);
    EXPECT_EQ(run.console.find("nbsflg"), std::string::npos) << run.console;
    EXPECT_EQ(run.console, plain_.console);
    expect_same_outputs("capitals", "plain");
}

// The first event's wetland flag switches the wetland rules on in either case: the example has no
// wetland class, so both stop on its check.
TEST_F(ExampleEventValues, AWetlandFlagInCapitalsSwitchesTheWetlandRulesOn) {
    const auto wetland = [](const std::string& letter) {
        return [letter] {
            replace_on_line("event/event.evt", 22, ":wetflg                  n",
                            ":wetflg                  " + letter);
        };
    };
    const testing_support::ChildResult lower = run_example("lower", wetland("y"));
    const testing_support::ChildResult upper = run_example("upper", wetland("Y"));
    EXPECT_EQ(lower.status, 1) << lower.console;
    EXPECT_EQ(upper.status, 1);
    EXPECT_EQ(upper.console, lower.console);
}

// ---- start days and flags the event file does not give as the run needs them ----

struct EventFault {
    const char* what;
    std::function<void()> fault;      // made in the copy of the example
    std::vector<std::string> console; // the last lines, in this order
};

void PrintTo(const EventFault& c, std::ostream* out) {
    *out << c.what;
}

class ExampleEventFaults : public testing::TestWithParam<EventFault> {};

TEST_P(ExampleEventFaults, StopNamingTheEventFile) {
    const EventFault& c = GetParam();
    testing_support::TempDir dir;
    examples_testing::expect_stop(run_example("run", c.fault), c.console, "run");
}

const std::string kNoStartDay =
    " the event file gives no start day of at least 1 (:day), found 0\n";
const std::string kNoStartDayStop = "Pluvex aborted: event without a start day\n";
const std::string kUnnamedEvent =
    "Error reading event/event.evt, line 69: the line names no further event file; "
    ":noeventstofollow 2 asks for the name of one on each of lines 69 to 70\n";
const std::string kNoLetter = "does not begin with a letter; a flag is a letter, such as y or n\n";

const EventFault kEventFaults[] = {
    {"no_start_day",
     [] { replace_on_line("event/event.evt", 7, ":day                     12", "#"); },
     {" ERROR:\n", kNoStartDay, " event/event.evt\n", kNoStartDayStop}},
    {"start_day_0",
     [] { replace_on_line("event/event.evt", 7, ":day                     12", ":day 0"); },
     {" ERROR:\n", kNoStartDay, " event/event.evt\n", kNoStartDayStop}},
    {"second_event_without_a_start_day",
     [] { replace_on_line(event_file(kDates[1]), 7, ":day                     4", "#"); },
     {" event # 2 of 3\n", " ERROR:\n", kNoStartDay, " event\\20230704.evt\n", kNoStartDayStop}},
    {"disaggregation_flag_a_digit",
     [] { replace_on_line("event/event.evt", 13, ":smrflg                  y", ":smrflg 1"); },
     {"Error reading event/event.evt, line 13: the value \"1\" of :smrflg " + kNoLetter}},
    {"third_event_flag_a_digit",
     [] { replace_on_line(event_file(kDates[2]), 10, ":snwflg                  n", ":snwflg 0"); },
     {" event # 3 of 3\n",
      "Error reading event\\20230822.evt, line 10: the value \"0\" of :snwflg " + kNoLetter}},
    // A name in quotes is used whole, so a folder that is not there is named as any missing file.
    {"watershed_in_quotes_in_a_missing_folder",
     [] {
         replace_on_line("event/event.evt", 61, "basin\\example_shd.r2c",
                         "\"old basin\\example_shd.r2c\"");
     },
     {" filename =old basin\\example_shd.r2c" + std::string(25, ' ') + "\n", "\n", " Fatal error\n",
      " basin\\******_shd.r2c file not found\n",
      " not found. Please check the event\\event.evt file\n",
      " for correct keyword and/or file name\n",
      "Error opening old basin\\example_shd.r2c: No such file or directory\n", "\n",
      "Program aborted in read_shd_ef @ 1301\n"}},
    // A text in quotes is never a value left out, and a comma is no number.
    {"reporting_interval_a_comma_in_quotes",
     [] { replace_on_line("event/event.evt", 58, "1", "\",\""); },
     {"Error reading the text \",\" (line 58 of event/event.evt): item 1 \",\" cannot be read\n"}},
    {"further_event_named_by_empty_quotes",
     [] { replace_on_line("event/event.evt", 69, "event\\20230704.evt", "\"\""); },
     {" nch= 2 2\n", kUnnamedEvent}},
    {"further_event_line_blank",
     [] { replace_on_line("event/event.evt", 69, "event\\20230704.evt", ""); },
     {" nch= 2 2\n", kUnnamedEvent}},
    {"gauge_file_in_quotes_with_a_quote_left_open",
     [] {
         replace_on_line("event/event.evt", 64, "raing\\20230612_rag.tb0",
                         "\"gauge files\\20230612_rag.tb0");
     },
     {"Error reading event/event.evt, line 64: the value of :pointprecip opens a quote (\") that "
      "the line does not close; a value in quotes is the whole text up to its closing quote\n"}},
};

INSTANTIATE_TEST_SUITE_P(WholeRun, ExampleEventFaults, testing::ValuesIn(kEventFaults),
                         [](const testing::TestParamInfo<EventFault>& info) {
                             return std::string(info.param.what);
                         });

} // namespace
