/*
 * Parameterized tests run each of the five fixed-variable netCDF writers (flow, swe, uzs,
 * grid_runoff and cumm_ET) through the same checks. A Member row holds the writer function and a
 * member pointer to its own Write2dState in NetcdfWriters. It also holds the variable name, units,
 * trace name and stop text expected from that writer. FixedWriterTest calls the writer with file
 * slot 11 and reaches its state through the member pointer. The checks cover the variable and time
 * axis written, state kept apart from the generic writer, which time step counts when, a final
 * call without an open file, and failed creation; a last fixture compares the trace lines of flow
 * and swe.
 */
#include <gtest/gtest.h>
#include <netcdf.h>

#include <ostream>
#include <string>
#include <vector>

#include "gridio/write_2d_nc.h"
#include "netcdf_read.h"
#include "support/stop_of.h"
#include "write_2d_test_support.h"

namespace {

using gridio_testing::kEpoch;
using gridio_testing::line;
using gridio_testing::lines_of;
using gridio_testing::NcReader;
using testing_support::stop_of;

using Writer = void (*)(rt::Io&, const toolkit::AreaTalveros&, gridio::NetcdfWriters&, std::int32_t,
                        std::int32_t, std::int32_t, std::int32_t);

struct Member {
    const char* label;
    Writer write;
    // A member pointer, so that one test body can read the state of whichever writer the row
    // names.
    gridio::Write2dState gridio::NetcdfWriters::*state;
    const char* variable;
    const char* units;
    const char* trace_name;
    const char* stop_text;
};

// Makes gtest print the label rather than the row's raw bytes.
void PrintTo(const Member& m, std::ostream* os) {
    *os << m.label;
}

const Member kMembers[] = {
    {"flow", gridio::WRITE_2D_FLOW, &gridio::NetcdfWriters::flow, "flow", "cms", "write_2D_flow",
     "Aborted in write_2D_flow"},
    {"swe", gridio::WRITE_2D_SWE, &gridio::NetcdfWriters::swe, "swe", "mm", "write_2D_swe",
     "Aborted in write_2D_swe"},
    {"uzs", gridio::WRITE_2D_UZS, &gridio::NetcdfWriters::uzs, "uzs:retn", "dimensionless",
     "write_2D_uzs", "Aborted in write_2D_uzs"},
    {"grid_runoff", gridio::WRITE_2D_GRID_RUNOFF, &gridio::NetcdfWriters::grid_runoff,
     "grid_runoff", "cms", "write_2D_grid_runoff", "Aborted in write_2D_grid_runoff"},
    {"cumm_ET", gridio::WRITE_2D_CUMM_ET, &gridio::NetcdfWriters::cumm_et, "cumm_ET", "mm",
     "write_2D_cumm_ET", "Aborted in write_2D_cumm_ET"},
};

struct FixedWriterTest : gridio_testing::Write2dFixture, ::testing::WithParamInterface<Member> {
    void write(std::int32_t k, std::int32_t nrecs, std::int32_t close_flag) {
        // The last argument is the file slot that each test names with set_fln(11, ...).
        GetParam().write(io, at, writers, k, nrecs, close_flag, 11);
    }
    gridio::Write2dState& state() { return writers.*(GetParam().state); }
};

// The label names each instance, e.g. Members/FixedWriterTest.Name/flow.
INSTANTIATE_TEST_SUITE_P(Members, FixedWriterTest, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_P(FixedWriterTest, WritesItsOwnVariableAndAxisTwoStepsAfterTheOrigin) {
    set_fln(11, "fixed.nc");
    for (std::int32_t k = 1; k <= 3; ++k) {
        fill_frame(100.0f * static_cast<float>(k));
        write(k, 0, 0);
    }
    // A final call, with close flag -1, for 3 records, after three data calls.
    write(3, 3, -1);
    NcReader nc("fixed.nc");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.variables()[2].name, GetParam().variable);
    EXPECT_EQ(nc.variables()[2].dims, (std::vector<std::string>{"time", "level", "y", "x"}));
    EXPECT_EQ(nc.units(GetParam().variable), GetParam().units);
    // Times start two steps of 360 after kEpoch, at kEpoch + 720, unlike the generic writer, whose
    // first time is kEpoch itself.
    EXPECT_EQ(nc.floats("time"), (std::vector<float>{kEpoch + 720, kEpoch + 1080, kEpoch + 1440}));
    // Index 2 * 6 + 2 is the third value of the third record of 2 x 3 values; fill_frame(300) puts
    // 313 at row 1, column 3.
    EXPECT_EQ(nc.floats(GetParam().variable)[2 * 6 + 2], 313.0f);
    EXPECT_EQ(lines_of(trace())[0], std::string(" ") + GetParam().trace_name);
    // first_call is set again after the final call, ready for a new file.
    EXPECT_TRUE(state().first_call);
}

TEST_P(FixedWriterTest, KeepsItsOwnFileWhileTheGenericWriterHasOneOpen) {
    set_fln(11, "fixed.nc");
    fill_frame(0.0f);
    pcp(1, 0, 0);
    // The generic writer has precip.nc open while this writer opens fixed.nc; the first_call
    // checks show each keeps its own state.
    write(1, 0, 0);
    write(1, 1, 1);
    EXPECT_FALSE(writers.write_2d.first_call);
    EXPECT_TRUE(state().first_call);
    pcp(2, 0, 0);
    pcp(2, 2, -1);
    NcReader generic("precip.nc");
    EXPECT_EQ(generic.floats("time"), (std::vector<float>{kEpoch, kEpoch + 360}));
    NcReader fixed("fixed.nc");
    EXPECT_EQ(fixed.floats("time"), (std::vector<float>{kEpoch + 720}));
}

TEST_P(FixedWriterTest, StartsFromTheStepAtCreationAndStepsByTheStepAtTheFinalCall) {
    set_fln(11, "fixed.nc");
    // A step of 1 at creation puts the first time at kEpoch + 120. A step of 3 at the final call
    // then adds 180 per record: 300, then 480.
    at.deltat = 1;
    fill_frame(0.0f);
    write(1, 0, 0);
    at.deltat = 3;
    write(1, 3, -1);
    NcReader nc("fixed.nc");
    EXPECT_EQ(nc.floats("time"), (std::vector<float>{kEpoch + 120, kEpoch + 300, kEpoch + 480}));
}

TEST_P(FixedWriterTest, FinalCallWithoutAnOpenFileWritesTheAxisAndNoRecord) {
    set_fln(11, "fixed.nc");
    // No data call opened the file, yet the final call creates it with a time axis for 2 records.
    write(2, 2, -1);
    NcReader nc("fixed.nc");
    EXPECT_EQ(nc.floats("time"), (std::vector<float>{kEpoch + 720, kEpoch + 1080}));
    // Both records exist through the axis alone and hold the library's fill value.
    EXPECT_EQ(nc.floats(GetParam().variable), std::vector<float>(12, NC_FILL_FLOAT));
}

// The file is named with the system's reason; only cumm_ET has hints about the name's extension,
// and only for a name that does not end in .nc.
TEST_P(FixedWriterTest, FailedCreateNamesTheFileAndStopsWithItsOwnText) {
    // Both names lie in a directory that does not exist; only the second lacks the .nc extension.
    for (const std::string name : {"missing/fixed.nc", "missing/fixed.dat"}) {
        SCOPED_TRACE(name);
        console.str("");
        set_fln(11, name);
        EXPECT_EQ(stop_of([&] { write(1, 0, 0); }), GetParam().stop_text);
        std::vector<std::string> expected = {"Error writing " + name +
                                             ": No such file or directory"};
        // The hint lines are compared exactly as the writer prints them.
        if (std::string(GetParam().label) == "cumm_ET" && !name.ends_with(".nc"))
            expected.insert(expected.end(), {" If error = permission denied",
                                             " likely problem is wrong file anme extension",
                                             " in the event file - should be .nc"});
        expected.push_back(GetParam().stop_text);
        EXPECT_EQ(lines_of(console.str()), expected);
    }
}

// Not parameterized: it calls the flow and swe writers side by side.
struct FixedWriterLinesTest : gridio_testing::Write2dFixture {};

TEST_F(FixedWriterLinesTest, FlowAddsFiveLinesPerRecordAndTheOthersDropTheCountLines) {
    set_fln(11, "flow.nc");
    set_fln(12, "swe.nc");
    fill_frame(0.0f);
    gridio::WRITE_2D_FLOW(io, at, writers, 1, 0, 0, 11);
    gridio::WRITE_2D_SWE(io, at, writers, 1, 0, 0, 12);
    const std::string log = trace();
    // Flow's record trace has five more lines than swe's; swe shows "step 1075" in their place.
    const std::string flow_record = line("midpoint val", 11.0f) + line("step 1100", 11.0f) +
                                    line("ncid", writers.flow.file.id()) +
                                    line("temp_varid", writers.flow.temp_varid) +
                                    line("point(1,1) value", 11.0f) + line("start", 1, 1, 1, 1) +
                                    line("count", 3, 2, 1, 1) + line("step 1200", 0);
    const std::string swe_record =
        line("step 1075") + line("step 1100", 11.0f) + line("step 1200", 0);
    EXPECT_NE(log.find(flow_record), std::string::npos) << log;
    EXPECT_NE(log.find(swe_record), std::string::npos) << log;

    gridio::WRITE_2D_SWE(io, at, writers, 1, 1, -1, 12);
    // swe's closing line pads the name to 40 characters: "swe.nc" and 34 spaces.
    EXPECT_EQ(console.str(), line("Info: closed  .nc file   ", "swe.nc" + std::string(34, ' ')));
    gridio::WRITE_2D_FLOW(io, at, writers, 1, 1, -1, 11);
    // Flow's final call prints its counts as the second console line.
    EXPECT_EQ(lines_of(console.str())[1], " 1 1 1 2");
}

} // namespace
