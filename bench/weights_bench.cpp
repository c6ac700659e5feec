// The weighting and the step distribution on a generated 500 x 500 grid with 200 seeded gauges,
// beside the plain dense loops (a dense W, gauges innermost), at the default radius of influence
// (every gauge relevant everywhere) and at 25 cells; and the weighting of thousands of gauges on
// the example's small grid, with the pass over every pair of gauges that a new event makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "../tests/interp/dense_reference.h"
#include "interp/distribution.h"
#include "interp/nearest_distances.h"
#include "interp/weights.h"
#include "rt/io.h"
#include "toolkit/log_units.h"

namespace {

constexpr std::int32_t kRows = 500, kCols = 500, kGauges = 200;
constexpr std::int32_t kDefaultRadius = 1'000'000;

// A run's state on a grid of `rows` x `cols` squares of 1 km, every one in the basin, with room
// for `ng` gauges over `hours` hours; the information log and the console go nowhere.
struct GridRun {
    GridRun(std::int32_t rows, std::int32_t cols, std::int32_t ng, std::int32_t hours) {
        io.open(toolkit::kInfoLog, "/dev/null", rt::OpenMode::Replace);
        at.xcount = cols;
        at.ycount = rows;
        at.al = 1000.0f;
        at.S.allocate(rows, cols);
        at.S.fill(1);
        at.P.allocate(rows, cols);
        at.XSTA.allocate(ng);
        at.YSTA.allocate(ng);
        at.RRAIN.allocate(ng, hours);
        interp::allocate_weights(state, rows, cols, ng);
        // The fixture makes the run's first call, its trace cut at once, so that the timed calls
        // are later ones.
        state.trace_limit = 0;
    }

    std::ostream null_console{nullptr};
    std::istringstream keyboard;
    rt::Io io{null_console, keyboard};
    toolkit::AreaTalveros at;
    interp::WeightState state;
};

class Basin : public GridRun {
  public:
    explicit Basin(std::int32_t radius) : GridRun(kRows, kCols, kGauges, 1) {
        at.radinfl = static_cast<float>(radius);
        std::mt19937 rng(20261214);
        std::uniform_real_distribution<float> x(0.0f, static_cast<float>(kCols));
        std::uniform_real_distribution<float> y(0.0f, static_cast<float>(kRows));
        std::uniform_real_distribution<float> amount(0.0f, 30.0f);
        for (std::int32_t n = 1; n <= kGauges; ++n) {
            at.XSTA(n) = x(rng);
            at.YSTA(n) = y(rng);
            at.RRAIN(n, 1) = amount(rng);
        }
        weigh();
    }

    void weigh() { interp::WEIGHT(io, at, state, 1, kGauges, kCols, kRows, 0.0f); }
    void distribute() {
        at.P.fill(0.0f);
        interp::DISTR(io, at, state, 1, kCols, kRows, kGauges);
    }
};

// The fixture made from `key`, made once and kept for every benchmark that asks for it: its
// weights are costly to set up.
template <class Fixture> Fixture& made_once(std::int32_t key) {
    static std::map<std::int32_t, std::unique_ptr<Fixture>> made;
    auto& f = made[key];
    if (!f)
        f = std::make_unique<Fixture>(key);
    return *f;
}

Basin& basin(std::int32_t radius) {
    return made_once<Basin>(radius);
}

dense_reference::DenseWeights& dense() {
    static dense_reference::DenseWeights d;
    if (!d.W.allocated())
        d.allocate(kRows, kCols, kGauges);
    return d;
}

void dense_weigh(Basin& b) {
    dense_reference::weight(dense(), b.at, 1, kGauges, kCols, kRows, 0.0f);
}

void report_memory(benchmark::State& st, const Basin& b) {
    st.counters["effective_radius"] = b.state.radius;
    st.counters["weights_MB"] = static_cast<double>(b.state.W.memory_bytes()) / 1.0e6;
    st.counters["dense_W_MB"] = static_cast<double>(dense().W.size() * sizeof(float)) / 1.0e6;
}

void BM_WeightCompact(benchmark::State& st) {
    Basin& b = basin(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        b.weigh();
        benchmark::ClobberMemory();
    }
    report_memory(st, b);
}

void BM_WeightDense(benchmark::State& st) {
    Basin& b = basin(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        dense_weigh(b);
        benchmark::ClobberMemory();
    }
}

void BM_DistrCompact(benchmark::State& st) {
    Basin& b = basin(static_cast<std::int32_t>(st.range(0)));
    b.weigh();
    for (auto _ : st) {
        b.distribute();
        benchmark::ClobberMemory();
    }
    report_memory(st, b);
}

void BM_DistrDense(benchmark::State& st) {
    Basin& b = basin(static_cast<std::int32_t>(st.range(0)));
    dense_weigh(b);
    for (auto _ : st) {
        b.at.P.fill(0.0f);
        dense_reference::distr(dense(), b.at, 1, kCols, kRows, kGauges);
        benchmark::ClobberMemory();
    }
}

// The run's first call: allocations, the weights and the trace up to its cut on a null log.
void BM_WeightFirstCall(benchmark::State& st) {
    Basin& b = basin(static_cast<std::int32_t>(st.range(0)));
    for (auto _ : st) {
        interp::WeightState fresh;
        interp::allocate_weights(fresh, kRows, kCols, kGauges);
        interp::WEIGHT(b.io, b.at, fresh, 1, kGauges, kCols, kRows, 0.0f);
        benchmark::DoNotOptimize(fresh.radius);
    }
}

// The example's grid of 15 x 12 cells with `ng` gauges on a lattice over it, as a station file
// of many gauges brings them: every seventh gauge misses at hour 2, so that calls for hours 1
// and 2 in turn each weigh a new set of reporting gauges at the same places.
class ManyGauges : public GridRun {
  public:
    static constexpr std::int32_t kRows = 15, kCols = 12;

    explicit ManyGauges(std::int32_t ng) : GridRun(kRows, kCols, ng, 2), ng_(ng) {
        at.radinfl = 7.0f;
        at.smoothdist = 0.3f;
        const auto cols = std::max(1, static_cast<int>(std::sqrt(ng * 1.25)));
        const auto rows = (ng + cols - 1) / cols;
        for (std::int32_t n = 1; n <= ng; ++n) {
            const std::int32_t k = n - 1;
            at.XSTA(n) = static_cast<float>(kCols) * (static_cast<float>(k % cols) + 0.5f) /
                         static_cast<float>(cols);
            at.YSTA(n) = static_cast<float>(kRows) * (static_cast<float>(k / cols) + 0.5f) /
                         static_cast<float>(rows);
            at.RRAIN(n, 1) = static_cast<float>(k % 5);
            at.RRAIN(n, 2) = k % 7 == 3 ? -1.0f : static_cast<float>(k % 3);
        }
        weigh(1);
    }

    void weigh(std::int32_t NH) { interp::WEIGHT(io, at, state, NH, ng_, kCols, kRows, 0.0f); }

  private:
    std::int32_t ng_;
};

ManyGauges& many_gauges(std::int32_t ng) {
    return made_once<ManyGauges>(ng);
}

// A call within an event: the gauges stand where they stood, so the nearest distances are kept.
void BM_WeightManyGauges(benchmark::State& st) {
    ManyGauges& g = many_gauges(static_cast<std::int32_t>(st.range(0)));
    std::int32_t NH = 1;
    for (auto _ : st) {
        NH = 3 - NH;
        g.weigh(NH);
        benchmark::ClobberMemory();
    }
    st.counters["effective_radius"] = g.state.radius;
    st.counters["weights_MB"] = static_cast<double>(g.state.W.memory_bytes()) / 1.0e6;
}

// The pass over every pair of gauges, made once for each event's places.
void BM_NearestDistancesManyGauges(benchmark::State& st) {
    ManyGauges& g = many_gauges(static_cast<std::int32_t>(st.range(0)));
    const auto ng = static_cast<std::size_t>(st.range(0));
    std::vector<float> nearest(ng);
    for (auto _ : st) {
        interp::nearest_distances({&g.at.XSTA(1), ng}, {&g.at.YSTA(1), ng}, nearest);
        benchmark::DoNotOptimize(nearest.data());
    }
}

BENCHMARK(BM_WeightCompact)->Arg(kDefaultRadius)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightDense)->Arg(kDefaultRadius)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistrCompact)->Arg(kDefaultRadius)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistrDense)->Arg(kDefaultRadius)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightFirstCall)->Arg(25)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WeightManyGauges)->Arg(4000)->Arg(32768)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestDistancesManyGauges)->Arg(4000)->Arg(32768)->Unit(benchmark::kMillisecond);

} // namespace
