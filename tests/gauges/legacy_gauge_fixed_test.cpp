// The fixed-column form of the legacy gauge file, and the station arrays across events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gauges/legacy_gauge_run.h"
#include "rt/text.h"

namespace {

using legacy_testing::LegacyRun;
using legacy_testing::old_lat_long_description;
using legacy_testing::old_metric_description;
using legacy_testing::shown_name;
using Lines = std::vector<std::string>;
using Values = std::vector<float>;

// Lines of `lines` that begin with `start`.
Lines starting_with(const Lines& lines, const std::string& start) {
    Lines found;
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0)
            found.push_back(line);
    return found;
}

// The echoes of station lines: (5X,4I5,1X,A12) or (5X,2I5,1X,A12).
Lines station_echoes(const Lines& lines) {
    Lines found;
    for (const std::string& line : starting_with(lines, "     "))
        if (line.size() == 38 || line.size() == 28)
            found.push_back(line);
    return found;
}

TEST_F(LegacyRun, MetricFixedColumnFormPlacesGaugesInGridCells) {
    old_metric_description(at);
    fixture("fixed_metric.rag");
    read();
    EXPECT_EQ(ng, 3);
    EXPECT_EQ(nhours, 4);
    EXPECT_EQ(conv, 1.0f);
    EXPECT_EQ(fileformat, ".rag      ");
    EXPECT_EQ(at.deltat, 1);
    EXPECT_EQ(at.startdate, "unknown   ");
    EXPECT_EQ(at.starttime, "unknown   ");
    EXPECT_EQ(at.COORDSYS1, toolkit::text(10));
    EXPECT_EQ(state.newfmtflg, "n");
    EXPECT_TRUE(gauges::gauges_in_grid_cells(state));
    EXPECT_EQ(at.GNAME(3), "GAUGE_THREE ");
    EXPECT_EQ(at.SNG(2), 5010);
    EXPECT_EQ(at.EWG(2), 320);
    // A gauge on the south-west bound lies at 0.5, one cell further at 1.5.
    EXPECT_EQ((Values{at.YSTA(1), at.YSTA(2), at.YSTA(3)}), (Values{1.0f, 5.5f, 0.5f}));
    EXPECT_EQ((Values{at.XSTA(1), at.XSTA(2), at.XSTA(3)}), (Values{1.0f, 10.5f, 0.5f}));
    EXPECT_EQ((Values{at.SMCRAG(1), at.SMCRAG(2), at.SMCRAG(3)}), (Values{0.25f, 0.30f, 0.35f}));
    EXPECT_EQ(hour_values(1), (Values{2.0f, 4.0f, -2.0f}));
    EXPECT_EQ(hour_values(2), (Values{1.0f, 0.0f, 6.0f}));
    EXPECT_EQ(hour_values(3), (Values{8.0f, 5.0f, 0.0f}));
    EXPECT_EQ(hour_values(4), (Values{-2.0f, 2.0f, 4.0f}));
    EXPECT_FALSE(at.STA_ELV.allocated());
    EXPECT_EQ(at.iall, 1);

    const std::string name = shown_name("fixed_metric.rag");
    EXPECT_EQ(info_lines(), (Lines{" Opened  " + name + "  in rdrag",
                                   "",
                                   "Metric test storm             ignored - in rdrag",
                                   "  old format file found",
                                   "    3    4 2.00",
                                   "      5001  301 GAUGE_ONE   ",
                                   "      5010  320 GAUGE_TWO   ",
                                   "      5000  300 GAUGE_THREE ",
                                   " ***.rag      ***",
                                   " newfmtflg=n",
                                   "",
                                   "  gname   GAUGE_ONE GAUGE_TWO GAUGE_THRE",
                                   "  ysta          1.00      5.50      0.50",
                                   "  xsta          1.00     10.50      0.50",
                                   "",
                                   " Initial soil moisture at precip station:",
                                   " 0.25 0.3 0.35",
                                   "",
                                   "",
                                   " Echo precip data:",
                                   "         1     1.000     2.000    -1.000",
                                   "         2     0.500     0.000     3.000",
                                   "         3     4.000     2.500     0.000",
                                   "         4    -1.000     1.000     2.000",
                                   " hours of data entered = 4",
                                   " Closed unit 35. Filename =  " + name,
                                   ""}));
    EXPECT_EQ(console_lines(),
              (Lines{"  looking for utm coordinates", " 4 1", " hours of data entered = 4",
                     " Closed unit 35. Filename =  " + name, ""}));
    // The list holds the positions as read (x easting, y northing), not the grid cells.
    EXPECT_EQ(gauge_list(), (Lines{" 301 5001 GAUGE_ONE   ", " 320 5010 GAUGE_TWO   ",
                                   " 300 5000 GAUGE_THREE "}));
}

TEST_F(LegacyRun, LatLongStationLinesTurnIntoMinutesOfArc) {
    old_lat_long_description(at);
    fixture("fixed_latlong.rag");
    read();
    EXPECT_EQ(at.SNG(1), 2970);
    EXPECT_EQ(at.EWG(1), -6131);
    EXPECT_EQ(at.SNGMIN(1), 30);
    EXPECT_EQ(at.EWGMIN(1), 49);
    EXPECT_EQ(at.YSTA(1), 1.5f);
    EXPECT_EQ(at.XSTA(1), 64.0f / 30.0f);
    EXPECT_EQ(at.YSTA(2), 0.5f);
    EXPECT_EQ(at.XSTA(2), 0.5f);
    EXPECT_EQ((Values{at.SMCRAG(1), at.SMCRAG(2)}), (Values{0.30f, 0.40f}));
    // A value of -1 scaled by 25.4 still means no data.
    EXPECT_EQ(hour_values(1), (Values{2.0f * 25.4f, -25.4f}));
    EXPECT_EQ(hour_values(2), (Values{0.0f, 25.4f}));
    const Lines info = info_lines();
    EXPECT_EQ(station_echoes(info), (Lines{"        49   30 -103   49 REGINA      ",
                                           "        49    0 -103    0 CORNER      "}));
    EXPECT_EQ(console_lines().at(0), "  looking for lat-long coordinates");
    EXPECT_EQ(station_echoes(console_lines()), Lines{});
    EXPECT_EQ(gauge_list(), (Lines{" -6131 2970 REGINA      ", " -6180 2940 CORNER      "}));
}

// Station lines of northing, easting and name fail the lat-long layout; the failing last line
// starts a second pass in the short layout, whose values stand as read.
TEST_F(LegacyRun, ShortLatLongLayoutIsReadAgain) {
    old_lat_long_description(at);
    fixture("fixed_latlong_short.rag");
    read();
    EXPECT_EQ(at.SNG(1), 2970);
    EXPECT_EQ(at.EWG(1), -6131);
    EXPECT_EQ(at.GNAME(2), "CORNER      ");
    EXPECT_EQ(at.YSTA(1), 1.5f);
    EXPECT_EQ(at.XSTA(2), 0.5f);
    EXPECT_EQ(hour_values(1), (Values{1.0f, 2.0f}));
    const Lines echo = {"      2970-6131 REGINA      ", "      2940-6180 CORNER      "};
    EXPECT_EQ(station_echoes(console_lines()), echo);
    EXPECT_EQ(station_echoes(info_lines()), echo);
}

// A failing line before a good last one starts no retry in the short layout: it stops the run,
// since the gauge would stand where the broken line left it.
TEST_F(LegacyRun, FailingMiddleLatLongLineStopsNamingIt) {
    old_lat_long_description(at);
    fixture("fixed_latlong_bad_middle.rag");
    EXPECT_EQ(stop_of(), "Error reading " + std::string("fixed_latlong_bad_middle.rag") +
                             ", line 4: item 2 cannot be read");
    EXPECT_EQ(station_echoes(info_lines()).size(), 2u);
    EXPECT_EQ(station_echoes(console_lines()), Lines{});
}

TEST_F(LegacyRun, MissingSoilMoistureLineMeetsTheEndOfTheFile) {
    old_metric_description(at);
    fixture("fixed_no_soil.rag");
    EXPECT_EQ(stop_of(), " program aborted in rdrag @zxc");
    EXPECT_EQ((Values{at.SMCRAG(1), at.SMCRAG(2)}), (Values{1.0f, 2.0f}));
    EXPECT_EQ(hour_values(1), (Values{3.0f, 4.0f}));
    const Lines console = console_lines();
    ASSERT_GE(console.size(), 6u);
    EXPECT_EQ(Lines(console.end() - 6, console.end()),
              (Lines{"  end of file reached in raing/yymmdd.rag",
                     "  probable cause: missing init soil moisture", "  for first data line", "",
                     " program aborted in rdrag @zxc",
                     "The read stopped at the end of fixed_no_soil.rag, after line 6"}));
}

// A line for every gauge and for every hour must follow the counts before anything is sized
// for them; the soil moisture line is not counted.
TEST_F(LegacyRun, CountsBeyondTheLinesStopBeforeSizing) {
    old_metric_description(at);
    const std::string stations = " 5001  301 ONE\n 5002  302 TWO\n";
    struct Case {
        std::string counts, announced;
    };
    for (const Case& c : {Case{"99999    1  1.0", "99999 gauges and 1 hours"},
                          Case{"    299999  1.0", "2 gauges and 99999 hours"}}) {
        SCOPED_TRACE(c.counts);
        fresh_logs();
        gauge_file("counts.rag", "title\n" + c.counts + "\n" + stations + "     1.0     2.0\n");
        EXPECT_EQ(stop_of(), "Error reading counts.rag: " + c.announced +
                                 " need more than the 3 lines after the counts");
        EXPECT_FALSE(at.RRAIN.allocated());
    }
    // Two gauges and one hour fit the same three lines: the missing soil moisture line is met
    // at the end of the data.
    gauge_file("counts.rag", "title\n    2    1  1.0\n" + stations + "     1.0     2.0\n");
    EXPECT_EQ(stop_of(), " program aborted in rdrag @zxc");
}

TEST_F(LegacyRun, UnreadableSoilMoistureStops) {
    old_metric_description(at);
    gauge_file("soil.rag", "title\n    1    1  1.0\n 5001  301 ONE\nwet\n     1.0\n");
    EXPECT_EQ(stop_of(), " program aborted in rdrag @zxc");
    const Lines console = console_lines();
    ASSERT_GE(console.size(), 5u);
    EXPECT_EQ(
        Lines(console.end() - 5, console.end()),
        (Lines{"  Problems reading soil moisture line in", " " + shown_name("soil.rag"), "",
               " program aborted in rdrag @zxc", "The read stopped on soil.rag, line 4: wet"}));
}

// A short data line reads blanks, that is 0.0; values that are not finite or that a failing
// field did not reach are missing. A field beyond the largest float fails like "abc".
TEST_F(LegacyRun, FixedColumnDataFieldsBlankOrNotFinite) {
    old_metric_description(at);
    gauge_file("fields.rag", "title\n    3    3  1.0\n 5001  301 A\n 5002  302 B\n 5003  303 C\n"
                             "0 0 0\n"
                             "     1.0\n"
                             "     NaN 1.0E+50     2.0\n"
                             "     3.0     abc     4.0\n");
    read();
    EXPECT_EQ(hour_values(1), (Values{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(hour_values(2), (Values{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(hour_values(3), (Values{3.0f, -1.0f, -1.0f}));
    EXPECT_EQ(starting_with(info_lines(), "         2"),
              Lines{"         2    -1.000    -1.000    -1.000"});
    // The blanks are data; the other five are counted on the console.
    EXPECT_NE(console.str().find("WARNING: values of fields.rag that cannot be read, taken as "
                                 "missing: 5\nThe first is on fields.rag, line 8:      NaN "
                                 "1.0E+50     2.0\n"),
              std::string::npos)
        << console.str();
}

// A fixed-column file of three gauges and two hours with the data lines `data`.
std::string fixed_file_of_data(const std::string& data) {
    return "title\n    3    2  1.0\n 5001  301 A\n 5002  302 B\n 5003  303 C\n0 0 0\n" + data;
}

// Data lines whose first field cannot be read as a number, as a spreadsheet writes them with ";"
// or quotes in place of the 8-column fields, lose every value: they stop the run naming the first
// data line and its first field, and show the line.
TEST_F(LegacyRun, FixedColumnDataLinesOfNoNumberStop) {
    old_metric_description(at);
    const std::string none =
        "Error reading nonumber.rag, line 7: no data step keeps a value, as each begins with a "
        "value that cannot be read as a number and so loses the rest of its step";
    struct Case {
        std::string data, stop, line;
    };
    const std::vector<Case> cases = {
        {"1.0;2.0;3.0\n4.0;5.0;6.0\n", none + "; the first is \"1.0;2.0;\"", "1.0;2.0;3.0"},
        {"\"1.0\",\"2.0\",\"3.0\"\n\"4.0\",\"5.0\",\"6.0\"\n",
         none + "; the first is \"\"1.0\",\"2\"", "\"1.0\",\"2.0\",\"3.0\""},
        {"   1.0 ;   2.0 ;   3.0 ;\n   4.0 ;   5.0 ;   6.0 ;\n", none + "; the first is \"1.0 ;\"",
         "   1.0 ;   2.0 ;   3.0 ;"},
        // Numbers after a field of a word: lost with it.
        {"     abc     2.0     3.0\n     abc     5.0     6.0\n", none + "; the first is \"abc\"",
         "     abc     2.0     3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        fresh_logs();
        gauge_file("nonumber.rag", fixed_file_of_data(c.data));
        EXPECT_EQ(stop_of(), c.stop);
        EXPECT_EQ(console_lines().back(), "The line reads: " + c.line);
        EXPECT_EQ(console.str().find("WARNING"), std::string::npos) << console.str();
    }
}

// Missing values written as -1 read as before; so does a file with one line of numbers among
// lines that cannot be read, which the warning counts, and a file of fields that read as no finite
// number (NaN, as some programs write a missing value), which are missing.
TEST_F(LegacyRun, FixedColumnDataLinesOfMissingValuesOrSomeUnreadableRun) {
    old_metric_description(at);
    gauge_file("missing.rag",
               fixed_file_of_data("    -1.0    -1.0    -1.0\n      -1      -1      -1\n"));
    EXPECT_EQ(stop_of(), "");
    EXPECT_EQ(hour_values(1), (Values{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(hour_values(2), (Values{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(console.str().find("WARNING"), std::string::npos) << console.str();

    fresh_logs();
    gauge_file("some.rag", fixed_file_of_data("1.0;2.0;3.0\n     4.0     5.0     6.0\n"));
    EXPECT_EQ(stop_of(), "");
    EXPECT_EQ(hour_values(1), (Values{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(hour_values(2), (Values{4.0f, 5.0f, 6.0f}));
    EXPECT_NE(console.str().find("WARNING: values of some.rag that cannot be read, taken as "
                                 "missing: 3\nThe first is on some.rag, line 7: 1.0;2.0;3.0\n"),
              std::string::npos)
        << console.str();

    fresh_logs();
    gauge_file("nan.rag",
               fixed_file_of_data("     NaN     Inf    -Inf\n     NaN     abc     1.0\n"));
    EXPECT_EQ(stop_of(), "");
    EXPECT_EQ(hour_values(1), (Values{-1.0f, -1.0f, -1.0f}));
    EXPECT_EQ(hour_values(2), (Values{-1.0f, -1.0f, -1.0f}));
    EXPECT_NE(console.str().find("WARNING: values of nan.rag that cannot be read, taken as "
                                 "missing: 6\n"),
              std::string::npos)
        << console.str();
}

// Without an old-format description the legacy bounds are 0: the gauges would land relative to
// 0 km.
TEST_F(LegacyRun, FixedColumnFormNeedsAnOldFormatDescription) {
    fixture("fixed_metric.rag");
    EXPECT_EQ(stop_of(),
              "program aborted in rdrag: the fixed-column gauge file needs an old-format pdl file");
    EXPECT_EQ(console_lines().at(0),
              " The fixed-column gauge file fixed_metric.rag is placed on the grid of an "
              "old-format precipitation-grid description, but basin\\test.pdl is not one");
    EXPECT_FALSE(at.XSTA.allocated());
}

// Arrays that are absent or too small for the file are allocated anew, whoever sized them last:
// nothing is written past an array.
TEST_F(LegacyRun, LaterEventsWithMoreGaugesOrHoursGetLargerArrays) {
    // A station table of 2 gauges and 5 hours sized these, without SMCRAG and the minutes.
    ASSERT_TRUE(at.XSTA.allocate(2) && at.YSTA.allocate(2) && at.GNAME.allocate(2) &&
                at.SNG.allocate(2) && at.EWG.allocate(2) && at.RRAIN.allocate(2, 5));
    old_metric_description(at);
    fixture("fixed_metric.rag");
    read();
    EXPECT_EQ(at.iall, 1);
    for (const auto extent :
         {at.SMCRAG.extent(1), at.XSTA.extent(1), at.YSTA.extent(1), at.SNG.extent(1),
          at.SNGMIN.extent(1), at.EWG.extent(1), at.EWGMIN.extent(1), at.GNAME.extent(1)})
        EXPECT_EQ(extent, 3u);
    EXPECT_EQ(at.RRAIN.extent(1), 3u);
    EXPECT_EQ(at.RRAIN.extent(2), 4u);

    // More hours, as many gauges: only RRAIN grows, and no pass over the station arrays
    // allocates.
    fixture("label.rag");
    read();
    EXPECT_EQ(at.iall, 1);
    EXPECT_EQ(at.RRAIN.extent(2), 10u);
    EXPECT_EQ(hour_values(9), (Values{4.0f, 8.0f, 12.0f}));

    // Fewer gauges reuse the larger arrays.
    old_metric_description(at);
    fixture("fixed_latlong_short.rag");
    rt::assign(at.llflg, "n");
    read();
    EXPECT_EQ(at.iall, 1);
    EXPECT_EQ(at.XSTA.extent(1), 3u);
    EXPECT_EQ(ng, 2);
}

} // namespace
