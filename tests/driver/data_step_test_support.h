// A hand-made event for the data-step stages: a small grid whose cells are all in the watershed,
// gauges with a value per data step, the driver's grids allocated as the event work arrays
// allocate them, and a run of the steps dated by the frame calendar from the event's start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver_state.h"
#include "driver/stages.h"
#include "driver_test_support.h"
#include "interp/weights.h"
#include "rt/io.h"
#include "support/free_form.h"

namespace driver_testing {

// A gauge at a place in grid units, with one value per data step (negative: no data).
struct StepGauge {
    float x = 1.0f, y = 1.0f;
    std::vector<float> steps;
};

// One r2c frame as the writer wrote it: its stamp and its values, row after row.
struct WrittenFrame {
    std::string stamp;
    std::vector<float> values;
};

struct DataSteps : ::testing::Test {
    StageRun run;
    toolkit::AreaTalveros& at = run.at;
    driver::DriverState& d = run.d;

    // rows x cols cells, every one in the watershed; the work arrays as the event allocates them.
    // The event starts 2020-03-01 at 00:00.
    void set_grid(std::int32_t rows, std::int32_t cols, std::int32_t ng) {
        at.year1 = 2020;
        at.mo1 = 3;
        at.day1 = 1;
        at.hour1 = 0;
        at.ycount = rows;
        at.xcount = cols;
        d.IYR = rows;
        d.IXR = cols;
        at.al = 1000.0f;
        at.S.allocate(rows, cols);
        at.S.fill(1);
        allocate_work_arrays(rows, cols, ng);
        d.ELEV_GRID.allocate(rows, cols);
        d.PCLIMATE.allocate(static_cast<std::int64_t>(rows) * cols, 366);
        at.ycount_temp = rows; // the frames cover the grid, as the output header sets them
        at.xcount_temp = cols;
        at.FLTYPE(driver::kOutputSlot) = "r2c";
        d.UN = 40;
        d.FN = driver::kOutputSlot;
        at.smrflg = "n";
        at.netcdfoutflg = "n";
    }

    void allocate_work_arrays(std::int32_t rows, std::int32_t cols, std::int32_t ng) {
        at.P.allocate(rows, cols);
        at.PSUM.allocate(rows, cols);
        at.PMIN.allocate(rows, cols);
        at.OUTARRAY.allocate(rows, cols);
        d.PTOTAL.allocate(rows, cols);
        d.UNUSED.allocate(rows, cols);
        d.OUTARRAY6.allocate(rows, cols, 4);
        ASSERT_TRUE(interp::allocate_weights(d.weights, rows, cols, ng));
    }

    // The event's gauges; a step length of `deltat` hours, as many steps as the longest list.
    void set_gauges(std::int32_t deltat, const std::vector<StepGauge>& gauges) {
        std::size_t steps = 0;
        for (const StepGauge& g : gauges)
            steps = std::max(steps, g.steps.size());
        const auto ng = static_cast<std::int32_t>(gauges.size());
        at.deltat = deltat;
        d.NG = ng;
        d.NHG = static_cast<std::int32_t>(steps) * deltat;
        at.XSTA.allocate(ng);
        at.YSTA.allocate(ng);
        at.RRAIN.allocate(ng, d.NHG);
        at.RRAIN.fill(-1.0f);
        for (std::int32_t n = 1; n <= ng; ++n) {
            const StepGauge& g = gauges[static_cast<std::size_t>(n - 1)];
            at.XSTA(n) = g.x;
            at.YSTA(n) = g.y;
            for (std::size_t s = 0; s < g.steps.size(); ++s)
                at.RRAIN(n, static_cast<std::int32_t>(s + 1) * deltat) = g.steps[s];
        }
    }

    // One pass of the hour loop for the step ending at NH.
    void run_step(std::int32_t NH) {
        d.NH = NH;
        driver::step_date(at, d);
        driver::distribute_step(run.io, at, d);
        if (d.disflg == "y")
            driver::disaggregate_step(run.io, at, d);
        else
            driver::write_step_frame(run.io, at, d);
        driver::write_step_records_and_sums(run.io, at, d);
    }

    // Every data step of the event, FRAME_NO1 and FRAME_NC started as the event starts them.
    void run_event() {
        d.FRAME_NO1 = 0;
        d.FRAME_NC = 0;
        const std::int32_t passes = driver::data_step_count(d.NHG, at.deltat);
        for (std::int32_t pass = 1; pass <= passes; ++pass)
            run_step(pass * at.deltat);
    }

    std::string console() const { return run.console.str(); }
    std::string trace() { return run.file("fort.63"); }

    // The frames the writer wrote on unit 40 (its default file in these tests).
    std::vector<WrittenFrame> frames() {
        std::istringstream in(run.file("fort.40"));
        std::vector<WrittenFrame> out;
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(":Frame", 0) == 0) {
                out.push_back({line.substr(line.find('"')), {}});
            } else if (line.rfind(":EndFrame", 0) != 0 && !out.empty()) {
                std::istringstream values(line);
                float v = 0.0f;
                while (values >> v)
                    out.back().values.push_back(v);
            }
        }
        return out;
    }

    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
};

} // namespace driver_testing
