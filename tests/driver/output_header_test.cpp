/*
 * Checks event_output_header. It fills the header fields on the area state, picks an output unit
 * and file slot from the run mode, and rescales the hourly rain. It also clears the per-event sums
 * and writes an r2c header, except for a netCDF kind. HeaderRun builds a second station-table
 * event on a 2 x 3 grid; each test changes a few fields, calls write_header once or twice, and
 * compares fields, the written file and the console. The helpers comments and comment pull out and
 * rebuild the fixed-width comment lines of a header.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "driver/driver_test_support.h"
#include "driver/stages.h"
#include "rt/text.h"

namespace {

using driver_testing::contains;
using driver_testing::contains_in_order;
using driver_testing::StageRun;

// The second station-table event of a run on a 2 x 3 grid, output "out.r2c", two gauges over
// 24 hours, equal conversion factors.
struct HeaderRun : StageRun {
    // The arrays are indexed from 1 with NG = 2 gauges and NHG = 24 hours. radcl is created
    // because the header file is written there.
    HeaderRun() {
        at.filetype = "tb0";
        at.id = 2;
        at.year1 = 2021;
        at.mo1 = 3;
        at.day1 = 1;
        at.hour1 = 18;
        at.xcount = d.IXR = 3;
        at.ycount = d.IYR = 2;
        at.xorigin = -100.0f;
        at.yorigin = 50.0f;
        at.xdelta = at.ydelta = 0.5f;
        rt::assign(at.COORDSYS1, "LatLong");
        rt::assign(at.datum1, "WGS84");
        at.al = 1000.0f;
        at.radinfl = 10.0f;
        at.smoothdist = 1.0f;
        at.rlapse = 0.002f;
        // Longer than 30 characters, so the test can see the source name cut to its first 30:
        // "raing/2021030118_rag.tb0 with ".
        rt::assign(at.FLN(5), "raing/2021030118_rag.tb0 with a name beyond thirty characters");
        rt::assign(at.FLN(10), "radcl/20210301_met.r2c");
        rt::assign(at.FLN(65), "radcl/20210301_hourly.r2c");
        rt::assign(at.FLN(68), "radcl/20210301_daily.r2c");
        // Slot 10 is the default output, and its kind decides whether a header file is written.
        at.FLTYPE(10) = "r2c";
        d.NG = 2;
        d.NHG = 24;
        d.CONV1 = d.CONV = 1.0f;
        EXPECT_TRUE(at.RRAIN.allocate(2, 24));
        EXPECT_TRUE(at.PSUM.allocate(2, 3));
        EXPECT_TRUE(at.PMIN.allocate(2, 3));
        EXPECT_TRUE(d.PTOTAL.allocate(2, 3));
        std::filesystem::create_directory("radcl");
    }

    void write_header() { driver::event_output_header(io, at, d); }
};

// The comment lines of a written header.
std::string comments(const std::string& header) {
    // Keeps only the lines that start with one of the four comment tags, in file order, each
    // ending in a newline.
    std::string lines, line;
    std::istringstream in(header);
    while (std::getline(in, line))
        for (const char* start : {"#precip", "#radius", "#smoothing", "#elv_max"})
            if (line.starts_with(start))
                lines += line + "\n";
    return lines;
}

// A comment line as the header holds it: the text in 40 characters, the value in 16.
std::string comment(const char* text, const std::string& value) {
    // The text is padded or cut to 40 by rt::fixed, then the value is right-aligned in 16. Every
    // value passed here is shorter than 16 characters.
    return rt::fixed(text, 40) + std::string(16 - value.size(), ' ') + value + "\n";
}

TEST(OutputHeader, SetsTheHeaderValuesAndWritesThreeComments) {
    HeaderRun run;
    run.d.elevflg = true;
    run.write_header();
    // Text fields come back padded to fixed widths: 40 for the writer and name, 10 for the
    // coordinate system.
    EXPECT_EQ(run.at.written_by, rt::fixed("pluvex.exe", 40));
    EXPECT_EQ(run.at.header_name, rt::fixed("Precipitation", 40));
    EXPECT_EQ(run.at.source_file_name, "raing/2021030118_rag.tb0 with ");
    EXPECT_EQ(run.at.COORDSYS_TEMP, rt::fixed("LatLong", 10));
    EXPECT_EQ(run.at.xcount_temp, 3);
    EXPECT_EQ(run.at.ycount_temp, 2);
    EXPECT_EQ(run.at.xorigin_temp, -100.0f);
    EXPECT_EQ(run.at.unit_conversion, 1.0f);
    EXPECT_EQ(run.d.UN, 40);
    EXPECT_EQ(run.d.FN, 10);
    // The comment array is released after writing, but the count of comments written is kept.
    EXPECT_FALSE(run.at.HDRCOMMENT.allocated());
    EXPECT_EQ(run.at.hdrcomment_count, 3);

    const std::string header = run.file("radcl/20210301_met.r2c");
    // The radius and smoothing lines fit radinfl × al / 1000 and smoothdist × al / 1000: 10 × 1000
    // / 1000 = 10 and 1 × 1000 / 1000 = 1. With elevflg set, the lapse line shows rlapse.
    EXPECT_EQ(comments(header), comment("#precip lapse rate   1/m", "0.0020000") +
                                    comment("#radius of influence  km", "10.0000000") +
                                    comment("#smoothing distance   km", "1.0000000"));
    EXPECT_TRUE(contains(header, ":UnitConversion"));
    // The file name is padded to 40 and follows "in" with no space.
    EXPECT_EQ(run.console.str(), " writing the header inradcl/20210301_met.r2c                  \n"
                                 " file length =   24hours    # gauges =    2\n");
}

TEST(OutputHeader, ElevationReplacementAddsAFourthCommentAndTheLapseNeedsTheReduction) {
    HeaderRun run;
    run.d.ELV_MAX_FLAG = true;
    run.at.radinfl = 2.5f;
    run.at.al = 500.0f;
    run.write_header();
    EXPECT_EQ(run.at.hdrcomment_count, 4);
    // With al = 500 both distances halve: 2.5 × 500 / 1000 = 1.25 and 1 × 500 / 1000 = 0.5. With
    // elevflg unset, the lapse line shows zero although rlapse is 0.002.
    EXPECT_EQ(comments(run.file("radcl/20210301_met.r2c")),
              comment("#precip lapse rate   1/m", "0.0000000") +
                  comment("#radius of influence  km", "1.2500000") +
                  comment("#smoothing distance   km", "0.5000000") +
                  comment("#elv_max_used", "0.0000000"));
}

// One run mode and output kind, with the unit, file slot and header file expected from them.
struct ModeCase {
    const char* name;
    const char* runmode;
    const char* kind;
    std::int32_t unit, slot;
    const char* written; // file holding the header, "" for none
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputModes : public testing::TestWithParam<ModeCase> {};

TEST_P(OutputModes, ChooseTheUnitAndSlot) {
    const ModeCase& c = GetParam();
    HeaderRun run;
    run.d.runmode = c.runmode;
    run.at.FLTYPE(10) = c.kind;
    run.write_header();
    EXPECT_EQ(run.d.UN, c.unit);
    EXPECT_EQ(run.d.FN, c.slot);
    const std::string written = c.written;
    // The console names a header only when one is written, and radcl stays empty otherwise.
    EXPECT_EQ(contains(run.console.str(), "writing the header in" + written), !written.empty());
    if (!written.empty()) {
        EXPECT_TRUE(contains(run.file(written), ":endHeader"));
    }
    EXPECT_EQ(std::filesystem::is_empty("radcl"), written.empty());
    EXPECT_FALSE(run.at.HDRCOMMENT.allocated());
}

// Here lowercase "dhp" and "ddp" move to units 295 and 298 with slots 65 and 68. Blanks, "nul" and
// capitals keep unit 40 and slot 10. A netCDF kind still sets the unit and slot but writes no
// header.
INSTANTIATE_TEST_SUITE_P(
    Modes, OutputModes,
    testing::Values(ModeCase{"Default", "   ", "r2c", 40, 10, "radcl/20210301_met.r2c"},
                    ModeCase{"Nul", "nul", "r2c", 40, 10, "radcl/20210301_met.r2c"},
                    ModeCase{"Hourly", "dhp", "r2c", 295, 65, "radcl/20210301_hourly.r2c"},
                    ModeCase{"Daily", "ddp", "r2c", 298, 68, "radcl/20210301_daily.r2c"},
                    ModeCase{"CapitalsAreDefault", "DHP", "r2c", 40, 10, "radcl/20210301_met.r2c"},
                    ModeCase{"DailyNetcdf", "ddp", "nc ", 298, 68, ""}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Every call zeroes PSUM and PMIN. The run total PTOTAL keeps its values for event id 2 and is
// zeroed for event id 1.
TEST(OutputHeader, EventSumsRestartWhileTheRunTotalGoesOn) {
    HeaderRun run;
    run.at.PSUM.fill(3.0f);
    run.at.PMIN.fill(4.0f);
    run.d.PTOTAL.fill(5.0f);
    run.write_header();
    for (float v : run.at.PSUM)
        EXPECT_EQ(v, 0.0f);
    for (float v : run.at.PMIN)
        EXPECT_EQ(v, 0.0f);
    for (float v : run.d.PTOTAL)
        EXPECT_EQ(v, 5.0f);
    run.at.id = 1;
    run.write_header();
    for (float v : run.d.PTOTAL)
        EXPECT_EQ(v, 0.0f);
}

struct ConsoleCase {
    const char* name;
    float conv1, conv;
    std::int32_t nhg, ng;
    std::string lines; // the console after the header line
};

void PrintTo(const ConsoleCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputHeaderConsole : public testing::TestWithParam<ConsoleCase> {};

TEST_P(OutputHeaderConsole, ShowsTheConversionCheckAndTheEventSize) {
    const ConsoleCase& c = GetParam();
    HeaderRun run;
    // A netCDF kind keeps the header-file line off the console, leaving only the warning and the
    // size line.
    run.at.FLTYPE(10) = "nc ";
    run.d.CONV1 = c.conv1;
    run.d.CONV = c.conv;
    run.d.NHG = c.nhg;
    run.d.NG = c.ng;
    // Sized to this case's counts, at least 1 by 1 so a zero count still has storage.
    EXPECT_TRUE(run.at.RRAIN.allocate(std::max(c.ng, 1), std::max(c.nhg, 1)));
    run.write_header();
    EXPECT_EQ(run.console.str(), c.lines);
}

const std::string kWarning =
    " WARNING: event and rain file values of conv     do not match. From event";
const std::string kWarningEnd = "     The value from the .RAG file is used\n\n"
                                " In pluvex @ line ~141. Hit enter to continue\n";

// The warning appears when CONV1 and CONV differ and prints both factors. A factor too wide for
// its six places prints as stars, and so does an hour count of 100000 in five places.
INSTANTIATE_TEST_SUITE_P(
    Factors, OutputHeaderConsole,
    testing::Values(ConsoleCase{"EqualFactors", 1.0f, 1.0f, 120, 35,
                                " file length =  120hours    # gauges =   35\n"},
                    ConsoleCase{"FirstEventInInches", 25.4f, 1.0f, 24, 2,
                                kWarning + " 25.40 from raing  1.00" + kWarningEnd +
                                    " file length =   24hours    # gauges =    2\n"},
                    ConsoleCase{"FactorTooWide", 1000.0f, 1.0f, 100000, 2,
                                kWarning + "****** from raing  1.00" + kWarningEnd +
                                    " file length =*****hours    # gauges =    2\n"}),
    [](const testing::TestParamInfo<ConsoleCase>& info) { return std::string(info.param.name); });

// The warning's first line holds both factors and the start of the ".RAG file" text, so the first
// newline falls at 137.
TEST(OutputHeader, WarningLineIs137Characters) {
    HeaderRun run;
    run.at.FLTYPE(10) = "nc ";
    run.d.CONV1 = 25.4f;
    run.write_header();
    const std::string console = run.console.str();
    EXPECT_EQ(console.find('\n'), 137u);
}

TEST(OutputHeader, ConversionScalesEveryHourOnceAndShowsInTheHeader) {
    HeaderRun run;
    run.d.CONV = 0.5f;
    run.at.RRAIN(1, 1) = -1.0f;
    run.at.RRAIN(2, 7) = 3.0f;
    run.write_header();
    EXPECT_EQ(run.at.RRAIN(1, 1), -0.5f);
    EXPECT_EQ(run.at.RRAIN(2, 7), 1.5f);
    EXPECT_EQ(run.d.CONV, 1.0f);
    EXPECT_EQ(run.at.unit_conversion, 0.5f);
    run.write_header();
    EXPECT_EQ(run.at.RRAIN(2, 7), 1.5f);
}

// For a "tb0" file, the sample date and time come from year1, mo1, day1 and hour1, with the time
// padded to 10.
TEST(OutputHeader, SampleTimeOfAStationTableIsTheEventStart) {
    HeaderRun run;
    run.write_header();
    EXPECT_EQ(run.at.startdate, "2021/03/01");
    EXPECT_EQ(run.at.starttime, "18:00:00  ");
}

// For a "rag" file, the stage keeps startdate and starttime and only pads them to 10, so an unset
// pair becomes blanks.
TEST(OutputHeader, SampleTimeOfALegacyFileStandsAndIsNeverUnassigned) {
    HeaderRun run;
    run.at.filetype = "rag";
    run.write_header();
    EXPECT_EQ(run.at.startdate, std::string(10, ' '));
    EXPECT_EQ(run.at.starttime, std::string(10, ' '));

    rt::assign(run.at.startdate, "1999/07/04");
    rt::assign(run.at.starttime, "06:00:00");
    run.write_header();
    EXPECT_EQ(run.at.startdate, "1999/07/04");
    EXPECT_EQ(run.at.starttime, "06:00:00  ");
}

} // namespace
