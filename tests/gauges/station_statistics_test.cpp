// Events one after the other: arrays reused or created anew, the statistics files, the data flags
// by column, the twelve-event and long-event sums, and the station list.
#include <gtest/gtest.h>

#include <string>

#include "gauge_test_support.h"
#include "gauges/station_statistics.h"

namespace {

using gauge_testing::free_form;
using gauge_testing::GaugeRun;
using gauge_testing::table_header;

const std::string kHourly = ":DeltaT 1\n:UnitConversion 1.0\n";

TEST_F(GaugeRun, LaterEventsWithFewerThenMoreStations) {
    read_text("e1.tb0", table_header("A B C", kHourly) + "1 -1 2\n1 -1 -1\n", 1);
    EXPECT_EQ(station_list(), free_form(1.0f, 11.0f, "A           ", 1));

    // Fewer stations and hours: every array is reused as it is.
    const float* values = at.RRAIN.data();
    read_text("e2.tb0", table_header("D E", kHourly) + "5 5\n", 2);
    EXPECT_EQ(ng, 2);
    EXPECT_EQ(nhours, 1);
    EXPECT_EQ(at.RRAIN.data(), values);
    EXPECT_EQ(at.RRAIN.extent(1), 3u);
    EXPECT_EQ(at.RRAIN.extent(2), 2u);
    EXPECT_EQ(at.RRAIN(3, 1), 2.0f); // older contents beyond this table's stations
    EXPECT_EQ(at.GNAME.size(), 3u);
    EXPECT_EQ(at.GNAME(3), "C           ");
    // The flag stays with the column: the list now names this table's first station.
    EXPECT_EQ(station_list(), free_form(1.0f, 11.0f, "D           ", 1));

    // More stations: created anew; flags and yearly sums gathered so far are kept.
    read_text("e3.tb0", table_header("F G H I", kHourly) + "-1 1 1 1\n-1 1 1 1\n1 1 -1 1\n", 3);
    EXPECT_EQ(at.RRAIN.extent(1), 4u);
    EXPECT_EQ(at.RRAIN.extent(2), 3u);
    EXPECT_EQ(at.XSTA.size(), 4u);
    EXPECT_EQ(at.SNG.size(), 4u);
    EXPECT_EQ(state.statistics.DATAFLAG.size(), 4u);
    const float year_sums[] = {2.0f + 5.0f + 1.0f, -1.0f + 5.0f + 3.0f, 2.0f + 2.0f, 3.0f};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(state.statistics.STA_YR_SUM(i), year_sums[i - 1]) << i;
    EXPECT_EQ(station_list(), free_form(1.0f, 11.0f, "F           ", 1) +
                                  free_form(2.0f, 12.0f, "G           ", 2) +
                                  free_form(3.0f, 13.0f, "H           ", 3) +
                                  free_form(4.0f, 14.0f, "I           ", 4));

    // Headings once, from the first event; then one row per event.
    EXPECT_EQ(sums(), "   ID A         B         C        \n"
                      " p = partial  n = no data this event\n"
                      " Please see pluvex_recl.txt\n"
                      " for the # entrees each event\n"
                      "    1      2.0a     -1.0N      2.0P\n"
                      "    2      5.0a      5.0a\n"
                      "    3      1.0P      3.0a      2.0P      3.0a\n");
    EXPECT_EQ(counts(), "   ID A         B         C        \n"
                        "    1         2         0         1\n"
                        "    2         1         1\n"
                        "    3         1         3         2         3\n");
    EXPECT_EQ(flags(), "   ID A    B    C   \n"
                       "    1    a    N    P\n"
                       "    2    a    a\n"
                       "    3    P    a    P    a\n");
    EXPECT_EQ(yearly(), "   ID A         B         C        \n");
}

TEST_F(GaugeRun, ValueTableTheLegacyReaderShrankIsCreatedAnew) {
    const std::string table = table_header("A B", kHourly) + "1 2\n3 4\n";
    read_text("t.tb0", table, 1);
    at.RRAIN.allocate(1, 1);
    at.XSTA.allocate(1);
    at.GNAME.deallocate();
    read_text("t.tb0", table, 2);
    EXPECT_EQ(at.RRAIN.extent(1), 2u);
    EXPECT_EQ(at.RRAIN.extent(2), 2u);
    EXPECT_EQ(at.RRAIN(2, 2), 4.0f);
    EXPECT_EQ(at.XSTA.size(), 2u);
    EXPECT_EQ(at.GNAME(2), "B           ");
}

TEST_F(GaugeRun, TableWithoutItsOwnColumnListsIsRefused) {
    read_text("e1.tb0", table_header("A B", kHourly) + "1 2\n", 1);
    testing_support::write_file("e2.tb0", ":FileType tb0 ASCII\n" + kHourly +
                                              ":ColumnMetaData\n:ColumnUnits mm mm\n"
                                              ":EndColumnMetaData\n:EndHeader\n1 2\n");
    at.id = 2;
    rt::assign(at.FLN(gauge_testing::kSlot), "e2.tb0");
    EXPECT_THROW(gauges::READ_RAG_EF(io, at, state, gauge_testing::kUnit, gauge_testing::kSlot,
                                     nhours, conv, ng),
                 rt::Stop);
    // The units line, the last column line, gives the count of stations, and the elevations
    // it sets are its own: no other list holds that count.
    EXPECT_NE(console.str().find(free_form("ERROR: in ", "e2.tb0", " the list ", ":columnname",
                                           " holds", 0, " entries for", 2, " stations") +
                                 free_form("the count of stations is that of the last column "
                                           "line, ",
                                           ":columnunits", ", on line", 5) +
                                 " Stopped in read_rag_ef\n"),
              std::string::npos)
        << console.str();
}

// A station with values at 1000, 359 and 360 of 1000 hours: an event of exactly 1000 hours is
// a long one.
TEST_F(GaugeRun, LongEventWritesItsOwnSums) {
    std::string data;
    for (int h = 1; h <= 1000; ++h)
        data += std::string("0.5 ") + (h <= 359 ? "1" : "-1") + (h <= 360 ? " 1\n" : " -1\n");
    read_text("long.tb0", table_header("A B C", kHourly) + data);
    EXPECT_EQ(nhours, 1000);
    EXPECT_EQ(sums().substr(sums().rfind('\n', sums().size() - 2) + 1),
              "    1    500.0a    359.0P    360.0P\n");
    EXPECT_EQ(yearly(), "   ID A         B         C        \n"
                        "    1     500.0      -1.0     360.0\n");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(state.statistics.STA_YR_SUM(i), 0.0f);
    // Event 12 of fewer hours than 1000 writes the sums of the short events only.
    read_text("short.tb0", table_header("A B C", kHourly) + "1 2 3\n", 12);
    EXPECT_EQ(yearly(), "   ID A         B         C        \n"
                        "    1     500.0      -1.0     360.0\n"
                        "    1       1.0       2.0       3.0\n");
}

// Station B has no value in events 3, 7 and 15.
TEST_F(GaugeRun, EveryTwelfthShortEventWritesTheYearlySums) {
    for (int id = 1; id <= 24; ++id) {
        const bool dry = id == 3 || id == 7 || id == 15;
        read_text("m.tb0", table_header("A B", kHourly) + "1 " + (dry ? "-1" : "1") + "\n2 -1\n",
                  id);
        if (id == 11) {
            EXPECT_EQ(yearly(), "   ID A         B        \n");
        }
    }
    EXPECT_EQ(yearly(), "   ID A         B        \n"
                        "    1      36.0       8.0\n"
                        "    2      36.0      10.0\n");
    EXPECT_EQ(state.statistics.STA_YR_SUM(1), 0.0f);
    // B never had more than one value in an event.
    EXPECT_EQ(station_list(), free_form(1.0f, 11.0f, "A           ", 1));
}

TEST_F(GaugeRun, RowsShowTheFirst200StationsAndTheSumsAll) {
    std::string names, values;
    for (int i = 1; i <= 201; ++i) {
        names += " S" + std::to_string(i);
        values += i == 201 ? " 7" : " 1";
    }
    read_text("wide.tb0", table_header(names, kHourly) + values + "\n", 1);
    const std::string heading = counts().substr(0, counts().find('\n'));
    EXPECT_EQ(heading.size(), 5u + 200u * 10u);
    EXPECT_EQ(heading.substr(heading.size() - 10), " S200     ");
    const std::string flag_row = flags().substr(flags().find('\n') + 1);
    EXPECT_EQ(flag_row.size(), 5u + 200u * 5u + 1u);
    read_text("wide.tb0", table_header(names, kHourly) + values + "\n", 12);
    const std::string last = yearly().substr(yearly().find('\n') + 1);
    EXPECT_EQ(last.size(), 5u + 201u * 10u + 1u);
    EXPECT_EQ(last.substr(last.size() - 11), "      14.0\n");
}

std::string repeated(int count, const std::string& field) {
    std::string text;
    for (int k = 0; k < count; ++k)
        text += field;
    return text;
}

// A row of unit 54 holds its number and 9999 sums on its first line; more sums go on in lines
// of at most 9999 sums alone. Every station has 1.0 in one hour, the last one 7.0.
TEST_F(GaugeRun, SumsOfMoreStationsThanALineHoldsGoOnInLinesOfSumsAlone) {
    const std::string one = "       1.0", seven = "       7.0", none = "      -1.0";
    struct Case {
        std::int32_t stations, id, hours;
        std::string row;
    };
    const Case cases[] = {
        {9999, 12, 1, "    1" + repeated(9998, one) + seven + "\n"},
        {10000, 24, 1, "    2" + repeated(9999, one) + "\n" + seven + "\n"},
        {20000, 36, 1,
         "    3" + repeated(9999, one) + "\n" + repeated(9999, one) + "\n" + one + seven + "\n"},
        // An event of 1000 hours writes its own row; no station has the 360 values it needs.
        {10000, 37, 1000, "   37" + repeated(9999, none) + "\n" + none + "\n"},
    };
    gauges::StationStatistics& stats = state.statistics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stations);
        at.id = c.id;
        at.deltat = c.hours;
        ASSERT_TRUE(at.RRAIN.allocate(c.stations, c.hours));
        for (std::int32_t n = 1; n <= c.stations; ++n)
            at.RRAIN(n, c.hours) = n < c.stations ? 1.0f : 7.0f;
        ASSERT_TRUE(gauges::allocate_statistics_arrays(stats, c.stations));
        const std::string before = yearly();
        gauges::write_station_statistics(io, at, stats, c.stations, c.hours);
        EXPECT_EQ(yearly(), before + c.row);
    }
}

} // namespace
