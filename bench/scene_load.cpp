// Loading a scene headless, as a scene change does it: the old scene goes, the file is read and
// checked, the new scene is built and woken (Awake, OnEnable, the scene-loaded listeners).
//   BM_SceneLoadWarm/L   GamePlay at level L, loaded again and again in one game (a replayed or
//                        restarted flight): what a load costs once the game has read the file.
//   BM_SceneLoadCold/L   the first load of GamePlay in a game just started.
//   BM_MenuLoadWarm      the selection scene, again and again (back from a flight).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameHost.h"
#include "platform/io/DataFolder.h"
#include "state/ConstantClass.h"

namespace {

namespace fs = std::filesystem;
using cab::app::GameHost;

fs::path DataFolder() {
    return fs::temp_directory_path() / ("cabinora-bench-load-" + std::to_string(getpid()));
}

std::unique_ptr<GameHost> FreshGame(int level) {
    fs::remove_all(DataFolder());
    cab::DataFolder::SetOverride(DataFolder());
    ConstantClass::ResetToInitial();
    ConstantClass::LevelNumber = level;
    return std::make_unique<GameHost>(cab::app::HostOptions{{}, true});
}

bool Load(benchmark::State& state, GameHost& host, const char* scene) {
    std::string error;
    if (host.LoadScene(scene, &error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void Warm(benchmark::State& state, const char* scene) {
    auto host = FreshGame(static_cast<int>(state.range(0)));
    if (!Load(state, *host, scene)) return;
    host->Tick();
    for (auto _ : state) {
        if (!Load(state, *host, scene)) break;
        state.PauseTiming();
        host->Tick();  // Starts run as in a real flight, and their cost stays out of the figure
        state.ResumeTiming();
    }
    host.reset();
    fs::remove_all(DataFolder());
}

void BM_SceneLoadWarm(benchmark::State& state) {
    Warm(state, "GamePlay");
}
BENCHMARK(BM_SceneLoadWarm)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_MenuLoadWarm(benchmark::State& state) {
    Warm(state, "SelectionScene");
}
BENCHMARK(BM_MenuLoadWarm)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SceneLoadCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto host = FreshGame(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        if (!Load(state, *host, "GamePlay")) break;
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    fs::remove_all(DataFolder());
}
BENCHMARK(BM_SceneLoadCold)->Arg(9)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
