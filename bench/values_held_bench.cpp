// The count of what the rest of a file can hold, which every guarded reader takes before it
// sizes anything, against the free-form read of the same text: the count must stay a small part
// of the read. The text is a value block of 1000 x 1000 values in the style of a watershed grid.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "block_source.h"
#include "rt/list_read.h"
#include "rt/records.h"

namespace {

constexpr int kColumns = 1000;
constexpr int kRows = 1000;

std::string value_block() {
    std::string text;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            text += (r + c) % 5 == 0 ? "   0.0" : " 212.6";
        text += '\n';
    }
    return text;
}

void BM_ValuesHeld(benchmark::State& bench) {
    const std::string text = value_block();
    for (auto _ : bench)
        benchmark::DoNotOptimize(rt::values_held(text, kColumns));
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ValuesHeld)->Unit(benchmark::kMillisecond);

void BM_ReadValueBlock(benchmark::State& bench) {
    const std::string text = value_block();
    std::vector<float> row(kColumns);
    std::vector<rt::ReadTarget> targets;
    for (float& v : row)
        targets.emplace_back(&v);
    for (auto _ : bench) {
        bench_support::BlockSource source(text);
        for (int r = 0; r < kRows; ++r)
            benchmark::DoNotOptimize(rt::list_read(source, targets));
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadValueBlock)->Unit(benchmark::kMillisecond);

} // namespace
