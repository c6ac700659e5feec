// One 500 x 500 r2c frame of precipitation in the event layout (F6.2), formatted row by row by
// the writer's fast path and by the generic format walker; both must give the same text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "gridio/r2c_row.h"
#include "rt/array.h"

namespace {

constexpr std::int32_t kRows = 500;
constexpr std::int32_t kColumns = 500;
constexpr std::int32_t kEventLayout = 9;

// A step of gridded precipitation: dry cells, light rain and a few heavy cells, some above
// what F6.2 holds.
rt::Array2<float> precipitation_grid() {
    rt::Array2<float> grid;
    grid.allocate(kRows, kColumns);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> amount(0.0f, 1.0f);
    for (std::int32_t j = 1; j <= kColumns; ++j)
        for (std::int32_t i = 1; i <= kRows; ++i) {
            const float u = amount(random);
            grid(i, j) = u < 0.4f ? 0.0f : u < 0.999f ? 60.0f * (u - 0.4f) : 1500.0f * u;
        }
    return grid;
}

const std::string& fast_frame(const rt::Array2<float>& grid, std::string& out) {
    out.clear();
    const gridio::R2CValueLayout layout = gridio::r2c_value_layout(kEventLayout);
    for (std::int32_t i = 1; i <= kRows; ++i)
        gridio::append_r2c_row(out, &grid(i, 1), kRows, kColumns, layout);
    return out;
}

const std::string& generic_frame(const rt::Array2<float>& grid, std::string& out) {
    out.clear();
    const rt::Format format = gridio::r2c_row_format(kEventLayout);
    for (std::int32_t i = 1; i <= kRows; ++i)
        gridio::append_r2c_row_generic(out, &grid(i, 1), kRows, kColumns, format);
    return out;
}

bool same_text(const rt::Array2<float>& grid) {
    std::string a, b;
    return fast_frame(grid, a) == generic_frame(grid, b);
}

void BM_R2CFrameFast(benchmark::State& state) {
    const rt::Array2<float> grid = precipitation_grid();
    if (!same_text(grid)) {
        state.SkipWithError("fast and generic frames differ");
        return;
    }
    std::string out;
    for (auto _ : state)
        benchmark::DoNotOptimize(fast_frame(grid, out).data());
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_R2CFrameFast)->Unit(benchmark::kMillisecond);

void BM_R2CFrameGeneric(benchmark::State& state) {
    const rt::Array2<float> grid = precipitation_grid();
    std::string out;
    for (auto _ : state)
        benchmark::DoNotOptimize(generic_frame(grid, out).data());
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_R2CFrameGeneric)->Unit(benchmark::kMillisecond);

} // namespace
