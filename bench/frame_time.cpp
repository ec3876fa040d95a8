// Frame time of the window at 1280 x 720: drawing alone, and drawing plus the game's tick. The
// scene is the busiest flight of GamePlay (the most passengers), twenty seconds into the flight
// and played on by the autopilot; without that content, the code-built twelve-row cabin. Needs a display: run
// under
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_frame_time
// (Mesa's llvmpipe there; LP_NUM_THREADS=2 measures a two-core machine).
#include <benchmark/benchmark.h>

#ifdef CABINORA_HAS_FRONTEND
#include <memory>
#include <string>

#include "../tests/frontend/CabinFixture.h"
#include "app/Autopilot.h"
#include "app/GameHost.h"
#include "frontend/Frontend.h"
#include "frontend/Window.h"
#include "platform/EngineTypes.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "state/ConstantClass.h"

namespace {

// One scene and one window for every benchmark of the run. The game's flight is played by the
// autopilot, so that calls, bubbles, bars and the tray are on screen as in a real flight.
struct Stage {
    std::unique_ptr<cab::app::GameHost> host;
    std::unique_ptr<cab::World> ownWorld;
    std::unique_ptr<cab::frontend::Frontend> fe;
    std::unique_ptr<cab::app::Autopilot> pilot;
    std::string scene;

    cab::World& world() { return host ? host->world() : *ownWorld; }
    void Tick() {
        fe->BeforeTick();
        if (pilot) pilot->BeforeTick();
        if (host)
            host->Tick();
        else
            ownWorld->Tick();
    }
};

std::unique_ptr<Stage> stage;
std::string failure;

// The level of GamePlay with the most passengers to serve.
int BusiestLevel(cab::World& world) {
    int best = 0;
    size_t most = 0;
    cab::SceneObject* levels = world.Find("Levels");
    if (!levels) return 0;
    const auto& all = levels->transform().children();
    for (size_t i = 0; i < all.size(); ++i) {
        cab::Transform* passengers = all[i]->Find("Passengers");
        size_t n = passengers ? passengers->children().size() : 0;
        if (n > most) {
            most = n;
            best = static_cast<int>(i);
        }
    }
    return best;
}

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
        cab::Random::Seed(1);  // the same flight, and so the same picture, on every run
        cab::app::HostOptions ho;
        ho.manualClock = true;
        s->host = std::make_unique<cab::app::GameHost>(ho);
        std::string why;
        if (s->host->LoadScene("GamePlay", &why)) {
            ConstantClass::LevelNumber = BusiestLevel(s->host->world());
            if (s->host->LoadScene("GamePlay", &why))
                s->scene = "GamePlay, flight " + std::to_string(ConstantClass::LevelNumber + 1);
            else
                s->host.reset();
        } else {
            s->host.reset();
        }
    } catch (const std::exception&) {
        s->host.reset();
    }
    if (!s->host) {
        cab::RegisterEngineTypes();
        s->ownWorld = std::make_unique<cab::World>();
        cab::testing::BuildCabin(*s->ownWorld);
        s->scene = "fixture cabin (12 rows)";
    } else {
        s->pilot = std::make_unique<cab::app::Autopilot>(s->host->world(),
                                                         cab::app::AutopilotSkill::FromLevel(0.7f), 1);
    }
    cab::frontend::FrontendOptions o;
    o.window.vsync = false;
    o.audio = false;
    o.renderScale = 1;
    s->fe = std::make_unique<cab::frontend::Frontend>(s->world(), o);
    for (int i = 0; i < 60 * 20; ++i) s->Tick();  // into the flight: calls, orders, the galley at work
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
