// Settings are read every frame by game code: a read must cost about a hash look-up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Debug.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"

namespace {

void BM_GetIntStoredKey(benchmark::State& state) {
    cab::SettingsStore::SetInt("Coins", 1250);
    for (auto _ : state) benchmark::DoNotOptimize(cab::SettingsStore::GetInt("Coins"));
}
BENCHMARK(BM_GetIntStoredKey);

void BM_GetIntMissingKey(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cab::SettingsStore::GetInt("Level9Stars", -1));
}
BENCHMARK(BM_GetIntMissingKey);

// One committed write: what a served order costs.
void BM_SetInt(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) cab::SettingsStore::SetInt("Coins", ++value);
}
BENCHMARK(BM_SetInt);

}  // namespace

int main(int argc, char** argv) {
    // Never the player's own folder.
    std::string tmpl = (std::filesystem::temp_directory_path() / "cabinora-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    cab::DataFolder::SetOverride(std::filesystem::path(tmpl));
    cab::Debug::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cab::SettingsStore::Close();
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return 0;
}
