// The free-form reads of gauge data lines, which a run with thousands of gauges meets once per
// step: a station table's data line, counted and then read, and a label-form legacy gauge file's
// step, read taking words for values not measured. Values of one decimal, one blank apart, a few
// of them -1.0, as such files are written; and the label-form step with its values right-aligned
// in columns, as fixed-width writers write them, which puts runs of blanks between them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "rt/list_read.h"
#include "rt/records.h"

namespace {

constexpr int kGauges = 3600;

// The values one blank apart, or right-aligned in `width` columns each.
std::string gauge_line(int width = 0) {
    std::string line;
    for (int g = 0; g < kGauges; ++g) {
        if (g > 0 && width == 0)
            line += ' ';
        const std::string value =
            g % 7 == 3 ? std::string("-1.0") : fmt::format("{:.1f}", (g * 37 % 60) / 10.0);
        line += fmt::format("{:>{}}", value, width);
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

void read_label_form_steps(benchmark::State& bench, const std::string& line) {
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

void BM_LabelFormDataStep(benchmark::State& bench) {
    read_label_form_steps(bench, gauge_line());
}
BENCHMARK(BM_LabelFormDataStep)->Unit(benchmark::kMicrosecond);

// Values right-aligned in 6 and in 10 columns: runs of two or three blanks, and of six or seven.
void BM_AlignedLabelFormDataStep(benchmark::State& bench) {
    read_label_form_steps(bench, gauge_line(static_cast<int>(bench.range(0))));
}
BENCHMARK(BM_AlignedLabelFormDataStep)->Arg(6)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
