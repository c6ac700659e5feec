// The free-form reads of gauge data lines, which a run with thousands of gauges meets once per
// step: a station table's data line, counted and then read, and a label-form legacy gauge file's
// step, read taking words for values not measured. Values of one decimal, one blank apart, a few
// of them -1.0, as such files are written.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "rt/list_read.h"
#include "rt/records.h"

namespace {

constexpr int kGauges = 3600;

std::string gauge_line() {
    std::string line;
    for (int g = 0; g < kGauges; ++g) {
        if (g > 0)
            line += ' ';
        line += g % 7 == 3 ? std::string("-1.0") : fmt::format("{:.1f}", (g * 37 % 60) / 10.0);
    }
    return line;
}

struct GaugeStep {
    std::vector<float> values = std::vector<float>(kGauges);
    std::vector<rt::ReadTarget> targets;
    GaugeStep() {
        for (float& v : values)
            targets.emplace_back(&v);
    }
};

void BM_StationTableDataLine(benchmark::State& bench) {
    const std::string line = gauge_line();
    GaugeStep step;
    rt::ListReadError error;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(rt::count_line_values(line).values);
        rt::TextSource source(line);
        if (rt::list_read(source, step.targets, &error) != rt::kReadOk) {
            bench.SkipWithError("the line cannot be read");
            return;
        }
        benchmark::DoNotOptimize(step.values.data());
    }
    bench.SetItemsProcessed(bench.iterations() * kGauges);
}
BENCHMARK(BM_StationTableDataLine)->Unit(benchmark::kMicrosecond);

void BM_LabelFormDataStep(benchmark::State& bench) {
    const std::string line = gauge_line();
    GaugeStep step;
    rt::ListReadError error;
    for (auto _ : bench) {
        rt::TextSource source(line);
        if (rt::list_read(source, step.targets, &error, rt::LeftOut::Kept, rt::NonFinite::Read) !=
            rt::kReadOk) {
            bench.SkipWithError("the step cannot be read");
            return;
        }
        benchmark::DoNotOptimize(step.values.data());
    }
    bench.SetItemsProcessed(bench.iterations() * kGauges);
}
BENCHMARK(BM_LabelFormDataStep)->Unit(benchmark::kMicrosecond);

} // namespace
