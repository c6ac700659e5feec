// The free-form read of a watershed file's value block, the largest cost of a large-grid run after
// its frames: 1000 rows of 1000 values, laid out as the watershed files are (each value right-
// aligned to the widest of its attribute, 20 values to a line), read one row at a time with an
// error report, as the attribute reader does. One block for each kind of value such files hold.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "block_source.h"
#include "rt/list_read.h"
#include "rt/records.h"

namespace {

constexpr int kColumns = 1000;
constexpr int kRows = 1000;
constexpr int kPerLine = 20;

// The text of the value of cell `i` in one kind of block.
using CellText = std::string (*)(int i);

std::string zero(int) {
    return "0";
}
// Elevations: 100.0 to 249.9.
std::string one_decimal(int i) {
    return fmt::format("{:.1f}", 100.0 + (i * 37 % 1500) / 10.0);
}
// Slopes: 0.000000 to 0.015625, in steps of 1/4096.
std::string six_decimals(int i) {
    return fmt::format("{:.6f}", (i * 13 % 65) / 4096.0);
}

std::string value_block(CellText cell, int width) {
    std::string text;
    for (int r = 0; r < kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            fmt::format_to(std::back_inserter(text), " {:>{}}", cell(r * kColumns + c), width);
            if (c % kPerLine == 0 || c == kColumns)
                text += '\n';
        }
    return text;
}

// Three decimals, as the generated basins write their real attributes: 0.000 to 1.499.
std::string three_decimals(int i) {
    return fmt::format("{:.3f}", (i * 37 % 1500) / 1000.0);
}

// The same lines with `separator` between their values and no blanks to align them, as some
// tools write them: every comma stands between two digits, and the scan looks at each.
std::string joined_block(CellText cell, const char* separator) {
    std::string text;
    for (int r = 0; r < kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            text += cell(r * kColumns + c);
            text += c % kPerLine == 0 || c == kColumns ? "\n" : separator;
        }
    return text;
}

// Rows outside a basin written with repeat counts: 27 items 37*0 and a last 0.
std::string repeat_count_block() {
    std::string row;
    for (int k = 0; k < kColumns / 37; ++k)
        row += " 37*0";
    row += " 0\n";
    std::string text;
    for (int r = 0; r < kRows; ++r)
        text += row;
    return text;
}

void read_block(benchmark::State& bench, const std::string& text) {
    std::vector<float> row(kColumns);
    std::vector<rt::ReadTarget> targets;
    for (float& v : row)
        targets.emplace_back(&v);
    rt::ListReadError error;
    for (auto _ : bench) {
        bench_support::BlockSource source(text);
        for (int r = 0; r < kRows; ++r)
            if (rt::list_read(source, targets, &error) != rt::kReadOk) {
                bench.SkipWithError("a row of the block cannot be read");
                return;
            }
        benchmark::DoNotOptimize(row.data());
    }
    bench.SetItemsProcessed(bench.iterations() * kRows * kColumns);
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_WatershedBlockRead(benchmark::State& bench, CellText cell, int width) {
    read_block(bench, value_block(cell, width));
}
BENCHMARK_CAPTURE(BM_WatershedBlockRead, zeros, zero, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WatershedBlockRead, one_decimal, one_decimal, 5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WatershedBlockRead, six_decimals, six_decimals, 8)
    ->Unit(benchmark::kMillisecond);

void BM_WatershedBlockReadJoined(benchmark::State& bench, CellText cell, const char* separator) {
    read_block(bench, joined_block(cell, separator));
}
BENCHMARK_CAPTURE(BM_WatershedBlockReadJoined, one_decimal_comma, one_decimal, ",")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WatershedBlockReadJoined, three_decimals_comma, three_decimals, ",")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WatershedBlockReadJoined, one_decimal_comma_blank, one_decimal, ", ")
    ->Unit(benchmark::kMillisecond);

void BM_WatershedBlockReadRepeatCounts(benchmark::State& bench) {
    read_block(bench, repeat_count_block());
}
BENCHMARK(BM_WatershedBlockReadRepeatCounts)->Unit(benchmark::kMillisecond);

} // namespace
