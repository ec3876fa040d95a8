// One whole flight headless, played by the autopilot: wall time per flight and the process's peak
// resident memory (VmHWM) after it.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/SimFlight.h"
#include "platform/io/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// Peak resident set of this process in MB, from /proc/self/status.
double PeakRssMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_FlightSim(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("cabinora-bench-sim-" + std::to_string(getpid()));
    std::uint64_t seed = 1;
    double game = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(root);
        cab::DataFolder::SetOverride(root);
        cab::app::FlightSpec plan;
        plan.level = static_cast<int>(state.range(0));
        plan.seed = seed++;
        state.ResumeTiming();
        cab::app::FlightResult r = cab::app::RunFlight(plan);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        game += r.gameSeconds;
    }
    fs::remove_all(root);
    state.counters["game_s_per_flight"] =
        state.iterations() ? game / static_cast<double>(state.iterations()) : 0;
    state.counters["peak_rss_MB"] = PeakRssMB();
}
// The last level's flight clock is the five-minute one.
BENCHMARK(BM_FlightSim)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
