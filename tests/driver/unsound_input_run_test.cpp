// Whole runs of the built program on the test basins with one unsound input each: every such run
// stops with exit status 1 and console lines that name the file and what is wrong in it, and a
// byte-order mark before any input file changes nothing the run writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"

namespace {

namespace fs = std::filesystem;
using driver_testing::BasinRun;
using driver_testing::run_files;

// The bytes each ByteOrderMark case puts before an input file's text.
const std::string kBom = "\xEF\xBB\xBF";

// Replaces the one occurrence of `from` in a file of the basin.
void replace(BasinRun& basin, const std::string& file, const std::string& from,
             const std::string& to) {
    std::string text = basin.file(file);
    const std::size_t at = text.find(from);
    // A failed ASSERT here returns from this helper only; the test is marked failed, but its
    // caller still runs the basin.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    // The search restarts one past the first hit, so a second occurrence, which would make the
    // edit ambiguous, fails the test.
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from << " twice in " << file;
    // to may be of any length; the whole text is written back.
    text.replace(at, from.size(), to);
    basin.write(file, text);
}

// The whole-run basin with its fixed-column legacy gauge file on the old-format description.
void legacy_gauges(BasinRun& basin) {
    // With no further events, the run covers the first event file's own event only.
    basin.set_event_value("event/event.evt", ":noeventstofollow", "0");
    basin.set_event_value("event/event.evt", ":pointdatalocations", "basin\\tiny_old.pdl");
    basin.set_event_value("event/event.evt", ":pointprecip", "raing\\20200227_fixed.rag");
}

// Used where the fault sits in the first event's station table, so the run reads no later event.
void first_event_only(BasinRun& basin) {
    basin.set_event_value("event/event.evt", ":noeventstofollow", "0");
}

// Cell elevations that replace the watershed file's (creek basin: 4 columns, 3 rows).
const std::string kElevations = ":FileType r2c  ASCII  EnSim 1.0\n"
                                "#\n"
                                ":Projection         UTM\n"
                                ":Zone               17\n"
                                ":Ellipsoid          GRS80\n"
                                ":xOrigin            500000.0\n"
                                ":yOrigin            4800000.0\n"
                                ":AttributeName 1 elevation\n"
                                ":xCount             4\n"
                                ":yCount             3\n"
                                ":xDelta             1000.0\n"
                                ":yDelta             1000.0\n"
                                ":endHeader\n"
                                "  310.0  320.0  330.0  340.0\n"
                                "  350.0  360.0  370.0  380.0\n"
                                "  390.0  400.0  410.0  420.0\n";

// The set-up of every basin-fixture mark case, so the elevation grid is present in each of those
// runs and the elevation_grid case has a file to mark.
void creek_with_elevations(BasinRun& basin) {
    basin.write("basin/elv_max.r2c", kElevations);
}

// ---- faults that stop the run ----

struct FaultCase {
    const char* what;
    // The test basin BasinRun starts from: basin for the creek files, whole_run for the two-event
    // basin.
    const char* fixture;
    // Edits the basin before the run; each lambda changes one value or line, or removes a folder.
    std::function<void(BasinRun&)> fault;
    std::vector<std::string> console; // in this order
};

class UnsoundInput : public testing::TestWithParam<FaultCase> {};

TEST_P(UnsoundInput, StopsNamingTheFileAndTheFault) {
    const FaultCase& c = GetParam();
    // true keeps the debug folder; the no_debug_folder case removes it inside its fault.
    BasinRun basin(true, c.fixture);
    c.fault(basin);
    const auto result = basin.run();
    EXPECT_EQ(result.status, 1) << result.console;
    // A run that prints its error and then goes on to finish normally would fail here.
    EXPECT_EQ(result.console.find("Normal Ending"), std::string::npos) << result.console;
    ASSERT_TRUE(driver_testing::contains_in_order(result.console, c.console))
        << testing::PrintToString(c.console) << "\n"
        << result.console;
}

// Values beyond float range, 1e39 and -1e39, are reported as items that cannot be read; the line
// numbers in the expected text are those of the edited lines in the fixture files.
const FaultCase kFaults[] = {
    {"parameter_beyond_float",
     "basin",
     [](BasinRun& b) { replace(b, "basin/creek_par.csv", ":rlapse,0.0002,", ":rlapse,1e39,"); },
     {"Error reading basin\\creek_par.csv line 25: item 2 \"1e39\" cannot be read\n"}},
    {"parameter_unreadable_before_a_good_line",
     "basin",
     [](BasinRun& b) {
         // The letter O in place of the exponent's zero spoils item 3; the error names the
         // section, and the run aborts in the parser at 356 only after that report.
         replace(b, "basin/creek_par.csv", ":flz,1.0E-05,2.0E-05,", ":flz,1.0E-05,2.0E-O5,");
     },
     {"Error reading basin\\creek_par.csv line 47: item 3 \"2.0E-O5\" cannot be read\n",
      " error in :RoutingParameters\n", "hit enter to abort the program\n",
      "Program aborted in read_par_parser @ 356\n"}},
    {"api_limit_unreadable",
     "basin",
     [](BasinRun& b) { replace(b, "basin/creek_par.csv", ":a5low,0.900,", ":a5low, xyz,"); },
     {" EndAPILimitsLine - line ",
      "Error reading basin\\creek_par.csv line 143: item 2 \"xyz\" cannot be read\n"}},
    {"grid_origin_beyond_float",
     "basin",
     [](BasinRun& b) {
         replace(b, "basin/creek.pdl", "xOrigin              500000.0",
                 "xOrigin              1e39");
     },
     {" Problems reading line 9 in file: basin\\creek.pdl", "Program aborted in inpgrd @ 1356\n"}},
    {"station_location_beyond_float",
     "basin",
     [](BasinRun& b) {
         replace(b, "raing/20200101_rag.tb0", "500500.0   503500.0", "500500.0   -1e39");
     },
     {"item 2 \"-1e39\" cannot be read\n"}},
    {"station_value_beyond_float",
     "whole_run",
     [](BasinRun& b) {
         first_event_only(b);
         // The message gives the data line and the file line, 2 and 30, and echoes the line as
         // read.
         replace(b, "raing/20200227_rag.tb0", "     0.0    -1.0     0.0     0.0",
                 "     0.0    -1.0     1e39     0.0");
     },
     {" problems reading the precip at hour",
      "Data line 2 (line 30) of raing\\20200227_rag.tb0:      0.0    -1.0     1e39     0.0\n",
      "Program aborted in read_rag_ef @ 368\n"}},
    {"station_line_short",
     "whole_run",
     [](BasinRun& b) {
         first_event_only(b);
         // Dropping the last column leaves three values where the table has four gauge columns,
         // and the line is caught as short.
         replace(b, "raing/20200227_rag.tb0", "     2.0    -1.0    -1.0     4.0",
                 "     2.0    -1.0    -1.0");
     },
     {" in data line",
      "Data line 3 (line 31) of raing\\20200227_rag.tb0:      2.0    -1.0    -1.0\n",
      "Program aborted in read_rag @ 276\n"}},
    {"station_table_factor_below_0",
     "whole_run",
     [](BasinRun& b) {
         first_event_only(b);
         // A negative factor in the station table's header stops the reader at 144.
         replace(b, "raing/20200227_rag.tb0", ":UnitConversion          1.0",
                 ":UnitConversion          -1.0");
     },
     {"UnitConversion = -1 in raing\\20200227_rag.tb0\n",
      "Program aborted in read_rag_ef @ 144\n"}},
    {"station_table_factor_0",
     "whole_run",
     [](BasinRun& b) {
         first_event_only(b);
         // A zero factor stops at the same point, with an extra hint to check the file.
         replace(b, "raing/20200227_rag.tb0", ":UnitConversion          1.0",
                 ":UnitConversion          0.0");
     },
     {"UnitConversion = 0 in raing\\20200227_rag.tb0\n",
      " No Good. Check rag.tb0 file for spelling or value\n",
      "Program aborted in read_rag_ef @ 144\n"}},
    {"legacy_factor_below_0",
     "whole_run",
     [](BasinRun& b) {
         legacy_gauges(b);
         // -0.5 fills the factor's columns with no blank before it; rdrag still takes it as the
         // factor and refuses a factor of 0.0 or below.
         replace(b, "raing/20200227_fixed.rag", "    2    2  1.0", "    2    2-0.5");
     },
     {"UnitConversion = -0.5 in raing\\20200227_fixed.rag\n",
      "program aborted in rdrag: UnitConversion 0.0 or below\n"}},
    {"events_to_follow_below_0",
     "whole_run",
     [](BasinRun& b) { b.set_event_value("event/event.evt", ":noeventstofollow", "-1"); },
     {"Error in event file event/event.evt: :noeventstofollow -1 is below 0\n"}},
    {"watershed_without_columns",
     "whole_run",
     [](BasinRun& b) {
         // A zero column count is refused as below 1.
         replace(b, "basin/tiny_shd.r2c", ":xCount                  4",
                 ":xCount                  0");
     },
     {"Error in watershed file basin\\tiny_shd.r2c: xCount 0 is below 1\n"}},
    {"no_debug_folder",
     "whole_run",
     [](BasinRun& b) { fs::remove_all(b.basin() / "debug"); },
     {" Please create bsnm\\debug and try again\n",
      "Error opening debug\\pluvex_cumm.txt: No such file or directory\n",
      "Program aborted in pluvex @ 110\n"}},
};

// Each instance is named by its what field; googletest needs these names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(WholeRun, UnsoundInput, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.what);
                         });

// ---- a byte-order mark before an input file ----

struct MarkCase {
    const char* what;
    const char* fixture;
    // Brings both basins to the same state before one of them gets the mark.
    std::function<void(BasinRun&)> set_up;
    const char* file; // the input that gets the mark
};

class ByteOrderMark : public testing::TestWithParam<MarkCase> {};

TEST_P(ByteOrderMark, ChangesNothingTheRunWrites) {
    const MarkCase& c = GetParam();
    // Two copies of one fixture, differing after set-up only by the mark.
    BasinRun plain(true, c.fixture), marked(true, c.fixture);
    c.set_up(plain);
    c.set_up(marked);
    // The mark goes in after set_up, since set_up may write the very file being marked, as it does
    // for elv_max.r2c.
    marked.write(c.file, kBom + marked.file(c.file));

    const auto plain_result = plain.run();
    // Both runs must succeed; ASSERT keeps the comparison from running on a failed run.
    ASSERT_EQ(plain_result.status, 0) << plain_result.console;
    const auto marked_result = marked.run();
    ASSERT_EQ(marked_result.status, 0) << marked_result.console;
    EXPECT_EQ(marked_result.console, plain_result.console);
    // Every file run_files returns for the two runs must match.
    EXPECT_EQ(run_files(marked, c.file), run_files(plain, c.file));
}

// The legacy inputs use the whole_run fixture, where legacy_gauges switches the event to them; the
// other cases mark each creek input in turn.
const MarkCase kMarks[] = {
    {"event_file", "basin", creek_with_elevations, "event/event.evt"},
    {"watershed_file", "basin", creek_with_elevations, "basin/creek_shd.r2c"},
    {"parameter_file", "basin", creek_with_elevations, "basin/creek_par.csv"},
    {"grid_description", "basin", creek_with_elevations, "basin/creek.pdl"},
    {"station_table", "basin", creek_with_elevations, "raing/20200101_rag.tb0"},
    {"elevation_grid", "basin", creek_with_elevations, "basin/elv_max.r2c"},
    {"legacy_gauge_file", "whole_run", legacy_gauges, "raing/20200227_fixed.rag"},
    {"old_grid_description", "whole_run", legacy_gauges, "basin/tiny_old.pdl"},
};

INSTANTIATE_TEST_SUITE_P(WholeRun, ByteOrderMark, testing::ValuesIn(kMarks),
                         [](const testing::TestParamInfo<MarkCase>& info) {
                             return std::string(info.param.what);
                         });

} // namespace
