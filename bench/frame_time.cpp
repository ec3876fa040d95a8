// Frame time of the window at 1280 x 720: drawing alone, and drawing plus the game's tick. The
// scene is the busiest gameplay level when the content has it (GamePlay), else the code-built
// twelve-row cabin. Needs a display: run under
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_frame_time
// (Mesa's llvmpipe there; LP_NUM_THREADS=2 measures a two-core machine).
#include <benchmark/benchmark.h>

#ifdef CABINORA_HAS_FRONTEND
#include <memory>
#include <string>

#include "../tests/frontend/CabinFixture.h"
#include "app/GameHost.h"
#include "frontend/Frontend.h"
#include "frontend/Window.h"
#include "platform/EngineTypes.h"
#include "platform/Time.h"

namespace {

// One scene and one window for every benchmark of the run.
struct Stage {
    std::unique_ptr<cab::app::GameHost> host;
    std::unique_ptr<cab::World> ownWorld;
    std::unique_ptr<cab::frontend::Frontend> fe;
    std::string scene;

    cab::World& world() { return host ? host->world() : *ownWorld; }
    void Tick() {
        fe->BeforeTick();
        if (host)
            host->Tick();
        else
            ownWorld->Tick();
    }
};

std::unique_ptr<Stage> stage;
std::string failure;

Stage* MakeStage(std::string& error) {
    if (stage || !failure.empty()) {
        error = failure;
        return stage.get();
    }
    if (!cab::frontend::Window::DisplayAvailable()) {
        error = failure = "no display: run under xvfb-run";
        return nullptr;
    }
    auto s = std::make_unique<Stage>();
    try {
        cab::app::HostOptions ho;
        ho.manualClock = true;
        s->host = std::make_unique<cab::app::GameHost>(ho);
        std::string why;
        if (s->host->LoadScene("GamePlay", &why))
            s->scene = "GamePlay";
        else
            s->host.reset();
    } catch (const std::exception&) {
        s->host.reset();
    }
    if (!s->host) {
        cab::RegisterEngineTypes();
        s->ownWorld = std::make_unique<cab::World>();
        cab::testing::BuildCabin(*s->ownWorld);
        s->scene = "fixture cabin (12 rows)";
    }
    cab::frontend::FrontendOptions o;
    o.window.vsync = false;
    o.audio = false;
    o.renderScale = 1;
    s->fe = std::make_unique<cab::frontend::Frontend>(s->world(), o);
    for (int i = 0; i < 30; ++i) s->Tick();  // past the first frames' loading
    s->fe->RenderFrame(false);
    stage = std::move(s);
    return stage.get();
}

void Report(benchmark::State& state, Stage& s, const cab::frontend::FrameStats& last) {
    state.SetLabel(s.scene + ", " + s.fe->window().RendererName());
    state.counters["meshes"] = last.drawn;
    state.counters["triangles"] = static_cast<double>(last.triangles);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderOnly(benchmark::State& state) {
    std::string error;
    Stage* s = MakeStage(error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    s->fe->SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    cab::frontend::FrameStats last;
    for (auto _ : state) last = s->fe->RenderFrame(false);
    Report(state, *s, last);
}
// The argument is the 3D view's resolution in percent of 1280 x 720 (the HUD is always full size).
BENCHMARK(BM_RenderOnly)->Arg(100)->Arg(75)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderPlusTick(benchmark::State& state) {
    std::string error;
    Stage* s = MakeStage(error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    s->fe->SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    cab::frontend::FrameStats last;
    for (auto _ : state) {
        s->Tick();
        last = s->fe->RenderFrame(false);
    }
    Report(state, *s, last);
}
BENCHMARK(BM_RenderPlusTick)->Arg(100)->Arg(75)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
#endif

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
#ifdef CABINORA_HAS_FRONTEND
    stage.reset();  // the window and the world go before the engine's own statics
#endif
    benchmark::Shutdown();
    return 0;
}
