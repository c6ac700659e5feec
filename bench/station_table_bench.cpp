// A year of hourly values at 200 stations read by the station-table reader, statistics included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "gauges/gauge_state.h"
#include "gauges/station_table.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/area_talveros.h"

namespace {

constexpr int kStations = 200;
constexpr int kHours = 8760;

// Writes a tb0 header naming 200 columns S1 to S200, at x = 1000 i and y = 2000 i, then 8760
// hourly lines of one value per station; a value is -1.0 where hour plus station is a multiple of
// 7 (hour 1, station 6), else 0.25.
void write_year_table(const std::string& name) {
    std::ofstream out(name, std::ios::binary);
    out << ":FileType tb0 ASCII\n:DeltaT 1\n:UnitConversion 1.0\n:ColumnMetaData\n:ColumnName";
    for (int i = 1; i <= kStations; ++i)
        out << " S" << i;
    out << "\n:ColumnLocationX";
    for (int i = 1; i <= kStations; ++i)
        out << ' ' << 1000 * i;
    out << "\n:ColumnLocationY";
    for (int i = 1; i <= kStations; ++i)
        out << ' ' << 2000 * i;
    out << "\n:EndColumnMetaData\n:EndHeader\n";
    std::string line;
    for (int h = 1; h <= kHours; ++h) {
        line.clear();
        for (int i = 1; i <= kStations; ++i)
            line += (h + i) % 7 == 0 ? " -1.0" : " 0.25";
        out << line << '\n';
    }
}

void BM_ReadYearOfHourlyValues(benchmark::State& bench) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / "pluvex-bench-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX of its argument in place, so it gets a writable copy and returns
    // the name of the folder it made.
    std::string tmpl = folder;
    const std::filesystem::path dir = ::mkdtemp(tmpl.data());
    const std::filesystem::path previous = std::filesystem::current_path();
    // The file slot holds the bare name year.tb0, which resolves inside the temporary folder only
    // while it is the current directory.
    std::filesystem::current_path(dir);
    write_year_table("year.tb0");
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io(console, keyboard);
    toolkit::AreaTalveros at;
    at.FLN.allocate(toolkit::kFileSlots);
    rt::assign(at.FLN(5), "year.tb0");
    gauges::StationTableState state;
    std::int32_t nhours = 0, ng = 0;
    float conv = 0.0f;
    for (auto _ : bench) {
        ++at.id;
        gauges::READ_RAG_EF(io, at, state, 35, 5, nhours, conv, ng);
        benchmark::DoNotOptimize(at.RRAIN.data());
    }
    // Files the reads opened are closed before the old directory is restored and the folder with
    // its table is removed.
    io.close_all();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadYearOfHourlyValues)->Unit(benchmark::kMillisecond);

} // namespace
