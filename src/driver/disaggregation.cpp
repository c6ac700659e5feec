#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "driver/frame_output.h"
#include "driver/stages.h"
#include "gridio/write_r2c.h"
#include "rt/io.h"

namespace driver {

namespace {

// Hours of a split step that add to the four six-hour slots; later hours add to none.
constexpr std::int32_t kSlotHours = 24;
constexpr float kNegligible = 1.0e-6f;

// The cells the hourly rules work on: the watershed grid within the precipitation grid. Every
// other cell of an hourly grid is 0.0.
struct RuleExtent {
    std::int32_t rows = 0, cols = 0;
};

RuleExtent rule_extent(const AreaTalveros& at, const DriverState& d) {
    return {std::max(std::min(at.ycount, d.IYR), 0), std::max(std::min(at.xcount, d.IXR), 0)};
}

// One cell's amount for the current hour; `placed` tells whether the rule asks for the frame
// whatever the amount. False when p matches no rule (it is not a number).
struct HourRules {
    float d;       // the disaggregation threshold
    float hours;   // the step length as a real
    bool placed;   // a rule that writes the frame whatever it places has run
    bool positive; // some cell got more than 0.0

    bool apply(float p, float& u, float& out) {
        if (p <= 0.0f) {
            out = 0.0f;
        } else if (p <= d) {
            out = u;
            u = 0.0f;
        } else if (p <= hours) {
            if (u > kNegligible) {
                out = d < u ? d : u;
                u = u - out;
                placed = true;
            } else {
                out = 0.0f;
            }
        } else if (p > hours) {
            out = p / hours;
            placed = true;
        } else {
            return false;
        }
        if (out > 0.0f)
            positive = true;
        return true;
    }
};

// The first cell, in row order, whose step amount is not a number; {0, 0} when there is none.
struct Cell {
    std::int32_t i = 0, j = 0;
};

Cell first_unusable_cell(const AreaTalveros& at, RuleExtent e) {
    bool any = false;
    for (std::int32_t j = 1; j <= e.cols && !any; ++j) {
        const float* p = &at.P(1, j);
        for (std::int32_t i = 0; i < e.rows; ++i)
            any = any || std::isnan(p[i]);
    }
    if (!any)
        return {};
    for (std::int32_t i = 1; i <= e.rows; ++i)
        for (std::int32_t j = 1; j <= e.cols; ++j)
            if (std::isnan(at.P(i, j)))
                return {i, j};
    return {};
}

void write_hour_trace(rt::Io& io, const AreaTalveros& at, const DriverState& d, std::int32_t nhdt) {
    io.put(kTraceUnit, nhdt, at.six_hour_slot, d.OUTARRAY6(1, 1, at.six_hour_slot), at.P(1, 1));
}

// A step amount that is not a number fits no rule: the run cannot go on. The trace line of the
// first hour stands when cell (1, 1) came before it and was a number.
[[noreturn]] void stop_on_unusable_cell(rt::Io& io, AreaTalveros& at, DriverState& d, Cell c,
                                        float threshold) {
    if (c.i != 1 || c.j != 1) {
        HourRules rules{threshold, static_cast<float>(at.deltat), false, false};
        float out = 0.0f;
        rules.apply(at.P(1, 1), d.UNUSED(1, 1), out);
        d.OUTARRAY6(1, 1, at.six_hour_slot) += out;
        write_hour_trace(io, at, d, 1);
    }
    const auto row = static_cast<std::int16_t>(c.i);
    io.put(rt::kConsole, "nhdt,i,j,p(i,j)/", 1, row, c.j, at.P(c.i, c.j));
    io.put(rt::kConsole, "This should never happen!!!");
    end_run_silently(io);
}

void start_split(AreaTalveros& at, DriverState& d) {
    for (std::int32_t j = 1; j <= d.IXR; ++j)
        std::copy_n(&at.P(1, j), d.IYR, &d.UNUSED(1, j));
    at.six_hour_slot = 0;
    d.OUTARRAY6.fill(0.0f);
    // The rules write every cell they cover at every hour; the rest stays 0.0 all the step.
    at.OUTARRAY.fill(0.0f);
}

// Hour nhdt of the step is the clock time of that hour, counted on from the step's first hour.
void stamp_hour(AreaTalveros& at, DriverState& d, std::int32_t nhdt) {
    set_event_frame_date(at, d, d.NH - at.deltat + nhdt - 1);
}

} // namespace

void disaggregate_step(rt::Io& io, AreaTalveros& at, DriverState& d) {
    const RuleExtent e = rule_extent(at, d);
    start_split(at, d);
    const float threshold = at.disaggregate;
    const Cell unusable = first_unusable_cell(at, e);

    for (std::int32_t nhdt = 1; nhdt <= at.deltat; ++nhdt) {
        const bool in_slots = nhdt <= kSlotHours;
        if (in_slots && (nhdt - 1) % 6 == 0)
            at.six_hour_slot = at.six_hour_slot + 1;
        d.frameflg = "n";
        stamp_hour(at, d, nhdt);
        if (unusable.i != 0)
            stop_on_unusable_cell(io, at, d, unusable, threshold);

        HourRules rules{threshold, static_cast<float>(at.deltat), false, false};
        for (std::int32_t j = 1; j <= e.cols; ++j) {
            const float* p = &at.P(1, j);
            float* u = &d.UNUSED(1, j);
            float* out = &at.OUTARRAY(1, j);
            float* slot = in_slots ? &d.OUTARRAY6(1, j, at.six_hour_slot) : nullptr;
            for (std::int32_t i = 0; i < e.rows; ++i) {
                rules.apply(p[i], u[i], out[i]);
                if (slot)
                    slot[i] = slot[i] + out[i];
            }
        }
        if (e.rows > 0 && e.cols > 0)
            write_hour_trace(io, at, d, nhdt);

        if (rules.positive || rules.placed || d.NH == at.deltat)
            d.frameflg = "y";
        if (d.frameflg == "y")
            count_and_write_frame(io, at, d);
    }
}

} // namespace driver
