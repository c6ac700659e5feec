// The gauge lists after the precipitation-grid description's header: both lists in both
// gauge-line forms, their conversion to grid units, their failures and the station arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "interp/grid_description.h"
#include "interp/grid_test_support.h"
#include "rt/text.h"
#include "support/case_names.h"

namespace {

using interp_testing::GridRun;
using interp_testing::interp_data;
using interp_testing::shown_name;
using Lines = std::vector<std::string>;

// Stop text for a failed read in mode 1, the temperature list. Every mode-1 case in the table
// below ends with it.
constexpr const char* kTemperatureStop = "Program aborted in inpgrd @ 331";
// Stop text for a failed read in mode 0. It is raised even when the failure lies in the
// temperature list that mode 0 must pass over.
constexpr const char* kSnowStop = "Program aborted in inpgrd @ 392";

// One gauge as the station arrays should hold it. Lat-long lines become minutes as degrees times
// 60 plus minutes: "-75 15" gives -4500 + 15 = -4485.
struct Gauge {
    std::int32_t sng, ewg;
    const char* name;
    float ysta, xsta;
};

class GaugeListTest : public GridRun {
  protected:
    // The station arrays are indexed from 1, so the k-th expected gauge is compared at index k +
    // 1. Names are compared blank-padded to 12 characters.
    void expect_gauges(const std::vector<Gauge>& gauges) {
        for (std::size_t k = 0; k < gauges.size(); ++k) {
            const auto i = static_cast<std::int64_t>(k + 1);
            const Gauge& g = gauges[k];
            EXPECT_EQ(at.SNG(i), g.sng) << g.name;
            EXPECT_EQ(at.EWG(i), g.ewg) << g.name;
            EXPECT_EQ(at.GNAME(i), rt::fixed(g.name, 12));
            EXPECT_EQ(at.YSTA(i), g.ysta) << g.name;
            EXPECT_EQ(at.XSTA(i), g.xsta) << g.name;
        }
    }
    // Every station array, names included, must have exactly the list's length.
    void expect_extents(std::size_t n) {
        EXPECT_EQ(at.SMCRAG.extent(1), n);
        EXPECT_EQ(at.XSTA.extent(1), n);
        EXPECT_EQ(at.YSTA.extent(1), n);
        EXPECT_EQ(at.SNG.extent(1), n);
        EXPECT_EQ(at.SNGMIN.extent(1), n);
        EXPECT_EQ(at.EWG.extent(1), n);
        EXPECT_EQ(at.EWGMIN.extent(1), n);
        EXPECT_EQ(at.GNAME.extent(1), n);
    }
    // The closing lines of the lists on the console.
    void expect_closed() {
        // The reader closes the description unit once the lists are read. The last three console
        // lines are the close message, with the name cut to 50 characters, and the empty piece
        // that follows the final newline.
        EXPECT_FALSE(io.is_open(interp::kGridDescriptionUnit));
        const Lines console = console_lines();
        EXPECT_EQ(Lines(console.end() - 3, console.end()),
                  (Lines{" closed unit 33", " file name:  " + shown_name(50), ""}));
    }
};

// The old lat-long header of latlong_lists.pdl: south 45 0, west -76 0, spacings 10.0.
std::string lat_long_header() {
    // Only the header line is kept, so that each case can append its own lists behind it.
    return interp_testing::split_lines(interp_data("latlong_lists.pdl"))[0] + "\n";
}

TEST_F(GaugeListTest, LatLongTemperatureListInMinutesAndGridUnits) {
    at.iopt = 1;
    fixture("latlong_lists.pdl");
    // Mode 1 leaves the temperature count in ng.
    EXPECT_EQ(read(1), 4);
    // The grid's south and west corners in minutes: 45 * 60 = 2700 and -76 * 60 = -4560.
    EXPECT_EQ(at.iymin_pdl, 2700);
    EXPECT_EQ(at.jxmin_pdl, -4560);
    EXPECT_EQ(ixr, 13);
    EXPECT_EQ(iyr, 7);
    // Grid units are the offset from the corner over the 10-minute spacing, less half a cell.
    // TempOne gives (2730 - 2700) / 10 - 0.5 = 2.5 and (-4485 + 4560) / 10 - 0.5 = 7.0. TempThree,
    // on the corner itself, gives -0.5.
    expect_gauges({{2730, -4485, "TempOne", 2.5f, 7.0f},
                   {2760, -4440, "TempTwo", 5.5f, 11.5f},
                   {2700, -4560, "TempThree", -0.5f, -0.5f},
                   {2710, -4450, "TempFour", 0.5f, 10.5f}});
    // SNGMIN and EWGMIN keep the minutes field of the line as written.
    EXPECT_EQ(at.SNGMIN(1), 30);
    EXPECT_EQ(at.EWGMIN(1), 15);
    expect_extents(4);
    // iall counts how often the station arrays were created. A fresh run ends with 1.
    EXPECT_EQ(at.iall, 1);
    expect_closed();

    // The log echoes each line as read, then prints a table of index, minutes, name and grid
    // units, then the close message.
    const Lines info = info_lines();
    const Lines expected = {
        " no of temperature gages = 4",
        "        45   30  -75   15 TempOne     ",
        "        46    0  -74    0 TempTwo     ",
        "        45    0  -76    0 TempThree   ",
        "        45   10  -75   50 TempFour    ",
        "         1      2730     -4485 TempOne           2.50      7.00",
        "         2      2760     -4440 TempTwo           5.50     11.50",
        "         3      2700     -4560 TempThree        -0.50     -0.50",
        "         4      2710     -4450 TempFour          0.50     10.50",
        " closed unit 33, file name:  " + shown_name(30),
        "",
        " -----------------------------------------------",
        "",
    };
    // Ensures the log is long enough, so the tail slice below cannot start before begin().
    ASSERT_GE(info.size(), expected.size());
    EXPECT_EQ(Lines(info.end() - static_cast<std::ptrdiff_t>(expected.size()), info.end()),
              expected);
}

TEST_F(GaugeListTest, SnowCourseListIsReadBehindTheTemperatureList) {
    at.iopt = 1;
    fixture("latlong_lists.pdl");
    // Mode 0 passes over the four temperature lines and returns the snow count.
    EXPECT_EQ(read(0), 2);
    expect_gauges({{2730, -4485, "SnowOne", 2.5f, 7.0f}, {2750, -4410, "SnowTwo", 4.5f, 14.5f}});
    expect_extents(2);
    expect_closed();
    const Lines info = info_lines();
    // The snow list's echo must appear as one contiguous run: the banner, the echoed temperature
    // count, the snow count line and the first snow line.
    const Lines expected = {
        "  ",         "  reading the snow course location file: " + shown_name(30),
        "",           "    4",
        "    2    7", "        45   30  -75   15 SnowOne     ",
    };
    auto at_start = std::search(info.begin(), info.end(), expected.begin(), expected.end());
    EXPECT_NE(at_start, info.end());
}

TEST_F(GaugeListTest, MetricListsAfterANewFormatHeaderAreCoordinatesOverTheSpacing) {
    at.iopt = 1;
    fixture("metric_lists.pdl");
    EXPECT_EQ(read(1), 2);
    const Lines echo = {"       100   50 MetOne      ",
                        "         1       100        50 MetOne          200.00     25.00"};
    const Lines info = info_lines();
    EXPECT_NE(std::search(info.begin(), info.end(), echo.begin(), echo.begin() + 1), info.end());
    EXPECT_NE(std::search(info.begin(), info.end(), echo.begin() + 1, echo.end()), info.end());
    // The metric header gives spacings of 0.5 north and 2.0 east. Coordinates are divided by them
    // with no half-cell shift: 100 / 0.5 = 200 and 50 / 2 = 25.
    EXPECT_EQ(at.grdn, 0.5f);
    EXPECT_EQ(at.grde, 2.0f);
    expect_gauges({{100, 50, "MetOne", 200.0f, 25.0f}, {-20, 7, "MetTwo", -40.0f, 3.5f}});
    expect_closed();

    // The same file is read again in mode 0, reusing arrays sized for two gauges.
    fixture("metric_lists.pdl");
    EXPECT_EQ(read(0), 1);
    expect_gauges({{30, 60, "SnowMet", 60.0f, 30.0f}});
    EXPECT_EQ(at.iall, 1) << "the arrays of the first list are big enough";
    // The arrays are not shrunk to the one snow gauge.
    EXPECT_EQ(at.XSTA.extent(1), 2u);
}

// One run over a lat-long header followed by the case's lists. mode is passed to the reader as ng.
struct ListCase {
    const char* what;
    std::int32_t mode;
    std::string lists; // what follows the lat-long header
    const char* stop;  // "" when the run goes on
};

// Lets gtest show a case by its description alone.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.what;
}

class ListOutcomeTest : public GaugeListTest, public ::testing::WithParamInterface<ListCase> {};

// A line of a list that cannot be read puts the list in error, even before good lines; a count
// line that cannot be read stops at once.
TEST_P(ListOutcomeTest, StopsOrGoesOn) {
    const ListCase& c = GetParam();
    // Writes the test's lists behind the first line of the lat-long fixture.
    description(lat_long_header() + c.lists);
    EXPECT_EQ(stop_of(c.mode), c.stop) << c.what;
    // When no stop is expected, the reader must still have closed the description.
    if (std::string(c.stop).empty()) {
        EXPECT_FALSE(io.is_open(interp::kGridDescriptionUnit)) << c.what;
        return;
    }
    const Lines console = console_before_stop();
    // Guards the two indexed reads below.
    ASSERT_GE(console.size(), 2u);
    EXPECT_EQ(console[console.size() - 2], "  Problem reading " + shown_name()) << c.what;
    EXPECT_EQ(console.back(), "  The above line = values found") << c.what;
}

const std::string kGood = "   45   30  -75   15 Good\n";
// "4x" is not a number, so this line cannot be read.
const std::string kBad = "   4x   30  -75   15 Bad\n";

// A count of 0 ends the run normally. A count larger than the lines present, or a bad line
// anywhere in a list, stops the run. In mode 0 the temperature list is read as well, so faults
// there give the mode-0 stop.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListOutcomeTest,
    ::testing::Values(
        ListCase{"bad line before good ones", 1, "    3\n" + kBad + kGood + kGood,
                 kTemperatureStop},
        ListCase{"bad last line", 1, "    2\n" + kGood + kBad, kTemperatureStop},
        ListCase{"missing last line", 1, "    2\n" + kGood, kTemperatureStop},
        ListCase{"count 0", 1, "    0\n", ""},
        ListCase{"unreadable count before good lines", 1, "   x2\n" + kGood + kGood,
                 kTemperatureStop},
        ListCase{"no count line", 1, "", kTemperatureStop},
        ListCase{"snow: bad line before good ones", 0,
                 "    1\n" + kGood + "    2    0\n" + kBad + kGood, kSnowStop},
        ListCase{"snow: bad last line", 0, "    0\n    2    0\n" + kGood + kBad, kSnowStop},
        ListCase{"snow: unreadable temperature count", 0, "   x0\n    1    0\n" + kGood, kSnowStop},
        ListCase{"snow: unreadable snow count", 0, "    0\n   x1    0\n" + kGood, kSnowStop},
        ListCase{"snow: temperature list shorter than its count", 0, "    3\n" + kGood, kSnowStop}),
    testing_support::PrintedCaseName());

TEST_F(GaugeListTest, ZeroAndNegativeCountsReadNothingAndAllocateEmptyArrays) {
    // A count of 0 or -1 must read nothing, even with a bad line following it.
    for (const std::int32_t count : {0, -1}) {
        // Resetting the state clears the file table, so the description's slot is filled in again.
        at = toolkit::AreaTalveros{};
        ASSERT_TRUE(at.FLN.allocate(toolkit::kFileSlots));
        rt::assign(at.FLN(interp::kGridDescriptionSlot), interp_testing::kPdlName);
        // "%5d" of any 32-bit count, plus the newline and terminator, fits in 16 bytes.
        char count_line[16];
        std::snprintf(count_line, sizeof count_line, "%5d\n", count);
        description(lat_long_header() + count_line + kBad);
        // ng comes back unchanged, so -1 stays -1.
        EXPECT_EQ(read(1), count);
        // The arrays exist even when empty.
        EXPECT_TRUE(at.XSTA.allocated());
        expect_extents(0);
        EXPECT_EQ(at.iall, 1);
    }
}

TEST_F(GaugeListTest, MetricSnowLineThatCannotBeReadEndsTheRunAtOnce) {
    // Behind a metric header: temperature count 0, snow count 2, then a first snow line with
    // "1x2", which cannot be read.
    description(interp_data("new_utm.pdl") +
                "    0\n    2    0\n  1x2   50 Bad\n   10   20 Good\n");
    const std::string stop = stop_of(0);
    // Here the stop carries "Error reading" rather than the problem lines of the lat-long lists.
    EXPECT_NE(stop.find("Error reading"), std::string::npos) << stop;
    EXPECT_EQ(console_before_stop().back(), " ng= 0")
        << "no list lines before the failed read's stop";
}

TEST_F(GaugeListTest, ArraysTooSmallAreCreatedAnewAndLargeEnoughOnesKept) {
    // Preset as if the arrays had been created once. XSTA is too small for four gauges, while
    // GNAME's six slots are enough.
    at.iall = 1;
    ASSERT_TRUE(at.XSTA.allocate(1));
    ASSERT_TRUE(at.GNAME.allocate(6));
    at.GNAME(5) = rt::fixed("kept", 12);
    fixture("latlong_lists.pdl");
    EXPECT_EQ(read(1), 4);
    // Creating the too-small arrays counts once more: 1 becomes 2.
    EXPECT_EQ(at.iall, 2);
    EXPECT_EQ(at.XSTA.extent(1), 4u);
    // GNAME is neither recreated nor cleared, as the untouched slot 5 shows.
    EXPECT_EQ(at.GNAME.extent(1), 6u);
    EXPECT_EQ(at.GNAME(5), rt::fixed("kept", 12));
    expect_gauges({{2730, -4485, "TempOne", 2.5f, 7.0f}});

    fixture("latlong_lists.pdl");
    EXPECT_EQ(read(0), 2);
    // The two snow gauges fit the arrays now present.
    EXPECT_EQ(at.iall, 2) << "nothing allocated, nothing counted";
}

} // namespace
