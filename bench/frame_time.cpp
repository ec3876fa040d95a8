// Frame time of the window at 1280 x 720: drawing alone, and drawing plus the game's tick. The
// scene is the busiest flight of GamePlay (the most passengers), twenty seconds into the flight
// and played on by the autopilot from a fresh data folder of its own; without that content, the
// code-built twelve-row cabin. Needs a display: run under
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_frame_time
// (Mesa's llvmpipe there; LP_NUM_THREADS=2 measures a two-core machine).
#include <benchmark/benchmark.h>

#ifdef CABINORA_HAS_FRONTEND
#include <epoxy/gl.h>
#include <imgui.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/frontend/CabinFixture.h"
#include "app/Autopilot.h"
#include "app/GameHost.h"
#include "frontend/FrameTarget.h"
#include "frontend/Frontend.h"
#include "frontend/GpuCache.h"
#include "frontend/SceneRenderer.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineTypes.h"
#include "platform/io/DataFolder.h"
#include "platform/render/Camera.h"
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
    std::filesystem::path data;

    ~Stage() {  // in the members' own order, then the folder
        pilot.reset();
        fe.reset();
        ownWorld.reset();
        host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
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
    // A data folder of its own, new each run: the player's saved progress (coins, unlocked items,
    // the crew's level) changes how the autopilot plays, and so what is on screen.
    s->data = std::filesystem::temp_directory_path() / ("cabinora-bench-frame-" + std::to_string(getpid()));
    std::filesystem::remove_all(s->data);
    cab::DataFolder::SetOverride(s->data);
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
    // CABINORA_BENCH_SHOT=F.png keeps the measured frame, to compare pictures before and after a change.
    if (const char* shot = std::getenv("CABINORA_BENCH_SHOT"); shot && *shot) {
        std::string why;
        if (!s->fe->SaveScreenshot(shot, why)) failure = "screenshot: " + why;
    }
    stage = std::move(s);
    return stage.get();
}

// The shared stage; nullptr, with the benchmark skipped and why, when there is none.
Stage* StageFor(benchmark::State& state) {
    std::string error;
    Stage* s = MakeStage(error);
    if (!s) state.SkipWithError(error.c_str());
    return s;
}

void Report(benchmark::State& state, Stage& s, const cab::frontend::FrameStats& last) {
    state.SetLabel(s.scene + ", " + s.fe->window().RendererName());
    state.counters["meshes"] = last.drawn;
    state.counters["triangles"] = static_cast<double>(last.triangles);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderOnly(benchmark::State& state) {
    Stage* s = StageFor(state);
    if (!s) return;
    s->fe->SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    cab::frontend::FrameStats last;
    for (auto _ : state) last = s->fe->RenderFrame(false);
    Report(state, *s, last);
}
// The argument is the 3D view's resolution in percent of 1280 x 720 (the HUD is always full size).
BENCHMARK(BM_RenderOnly)
    ->Arg(100)
    ->Arg(75)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The parts of a frame on their own, each finished by the GPU (glFinish) before the clock stops:
// the 3D view, the HUD over a cleared target, and the tick alone.
struct Parts {
    cab::frontend::GpuCache cache;
    cab::frontend::SceneRenderer scene{cache};
    cab::frontend::FontSource fonts;
    std::unique_ptr<cab::frontend::UiRenderer> ui;
    cab::frontend::FrameTarget target;
    std::vector<cab::frontend::UiHit> hits;
    explicit Parts(cab::frontend::Window& w) {
        fonts = [&w](float px, bool bold) { return w.Font(px, bold); };
        ui = std::make_unique<cab::frontend::UiRenderer>(cache, fonts);
    }
};

std::unique_ptr<Parts> parts;

Parts* GetParts(Stage& s) {
    if (!parts) parts = std::make_unique<Parts>(s.fe->window());
    return parts.get();
}

void BM_Scene3D(benchmark::State& state) {
    Stage* s = StageFor(state);
    if (!s) return;
    cab::Camera* cam = cab::Camera::main();
    if (!cam) {
        state.SkipWithError("no camera");
        return;
    }
    Parts* p = GetParts(*s);
    const int w = 1280 * static_cast<int>(state.range(0)) / 100,
              h = 720 * static_cast<int>(state.range(0)) / 100;
    cab::frontend::SceneStats last;
    GLuint query = 0;
    glGenQueries(1, &query);
    GLuint samples = 0;
    for (auto _ : state) {
        p->target.Bind(w, h);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        last = p->scene.Render(s->world(), *cam, w, h);
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
    }
    glDeleteQueries(1, &query);
    // Fragments the rasterizer ran the shader for, hidden ones included (llvmpipe counts whole
    // 4 x 4 blocks): unlike the samples that pass, it shows what hidden and tiny geometry costs.
    if (epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) {
        GLuint shadedQuery = 0, shaded = 0;
        glGenQueries(1, &shadedQuery);
        p->target.Bind(w, h);
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, shadedQuery);
        p->scene.Render(s->world(), *cam, w, h);
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        glGetQueryObjectuiv(shadedQuery, GL_QUERY_RESULT, &shaded);
        glDeleteQueries(1, &shadedQuery);
        state.counters["shaded"] = static_cast<double>(shaded) / (w * h);
    }
    state.counters["overdraw"] = static_cast<double>(samples) / (w * h);
    state.counters["meshes"] = last.drawn;
    state.counters["triangles"] = static_cast<double>(last.triangles);
}
BENCHMARK(BM_Scene3D)
    ->Arg(100)
    ->Arg(50)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What every frame pays before drawing anything: binding and clearing the target.
void BM_Clear(benchmark::State& state) {
    Stage* s = StageFor(state);
    if (!s) return;
    Parts* p = GetParts(*s);
    for (auto _ : state) {
        p->target.Bind(1280, 720);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Scaling a smaller 3D view up to the window (the argument: its size in percent).
void BM_Upscale(benchmark::State& state) {
    Stage* s = StageFor(state);
    if (!s) return;
    Parts* p = GetParts(*s);
    cab::frontend::FrameTarget small;
    small.Bind(1280 * static_cast<int>(state.range(0)) / 100, 720 * static_cast<int>(state.range(0)) / 100);
    glClearColor(0.3f, 0.4f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (auto _ : state) {
        if (state.range(1)) {
            small.BlitToWindow(1280, 720);
        } else {
            p->target.Bind(1280, 720);
            small.BlitInto(p->target);
        }
        glFinish();
    }
}
BENCHMARK(BM_Upscale)
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({75, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_Hud(benchmark::State& state) {
    Stage* s = StageFor(state);
    if (!s) return;
    Parts* p = GetParts(*s);
    cab::frontend::GuiSpace space;
    space.screenHeight = 720;
    long vertices = 0, draws = 0, switches = 0;
    for (auto _ : state) {
        p->target.Bind(1280, 720);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s->fe->window().BeginFrame();
        p->ui->Draw(s->world(), ImGui::GetBackgroundDrawList(), space, {}, p->hits);
        s->fe->window().EndFrame();
        glFinish();
        const ImDrawData* d = ImGui::GetDrawData();
        vertices = d->TotalVtxCount;
        draws = switches = 0;
        for (int i = 0; i < d->CmdListsCount; ++i)
            for (const ImDrawCmd& c : d->CmdLists[i]->CmdBuffer) {
                if (c.UserCallback)
                    ++switches;
                else if (c.ElemCount > 0)
                    ++draws;
            }
    }
    // How much of the screen the HUD's fragments cover (layers counted again), and the fragments
    // shaded for it (whole 4 x 4 blocks with llvmpipe).
    const bool stats = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    GLuint query[2] = {0, 0}, samples = 0, shaded = 0;
    glGenQueries(2, query);
    p->target.Bind(1280, 720);
    s->fe->window().BeginFrame();
    p->ui->Draw(s->world(), ImGui::GetBackgroundDrawList(), space, {}, p->hits);
    glBeginQuery(GL_SAMPLES_PASSED, query[0]);
    if (stats) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query[1]);
    s->fe->window().EndFrame();
    glEndQuery(GL_SAMPLES_PASSED);
    if (stats) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    glGetQueryObjectuiv(query[0], GL_QUERY_RESULT, &samples);
    if (stats) glGetQueryObjectuiv(query[1], GL_QUERY_RESULT, &shaded);
    glDeleteQueries(2, query);
    state.counters["covered"] = static_cast<double>(samples) / (1280.0 * 720.0);
    if (stats) state.counters["shaded"] = static_cast<double>(shaded) / (1280.0 * 720.0);
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["switches"] = static_cast<double>(switches);  // program changes between draws
}
BENCHMARK(BM_Hud)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_RenderPlusTick(benchmark::State& state) {
    Stage* s = StageFor(state);
    if (!s) return;
    s->fe->SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    cab::frontend::FrameStats last;
    for (auto _ : state) {
        s->Tick();
        last = s->fe->RenderFrame(false);
    }
    Report(state, *s, last);
}
BENCHMARK(BM_RenderPlusTick)
    ->Arg(100)
    ->Arg(75)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A frame as the player gets it: the tick, the frame, and the picture presented in the window.
// The argument is the 3D view's resolution in percent; 0 lets it adapt as in play (the HUD is
// always full size).
void BM_Window(benchmark::State& state) {
    Stage* s = StageFor(state);
    if (!s) return;
    s->fe->SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    if (state.range(0) == 0)  // a few decisions first, so that the scale has settled
        for (int i = 0; i < 120; ++i) {
            s->Tick();
            s->fe->RenderFrame(true);
        }
    cab::frontend::FrameStats last;
    double scaleSum = 0;
    for (auto _ : state) {
        s->Tick();
        last = s->fe->RenderFrame(true);
        scaleSum += last.renderScale;
    }
    Report(state, *s, last);
    if (state.iterations() > 0) state.counters["scale"] = scaleSum / static_cast<double>(state.iterations());
    s->fe->SetRenderScale(1);
}
BENCHMARK(BM_Window)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FindAll(benchmark::State& state) {
    Stage* s = StageFor(state);
    if (!s) return;
    size_t n = 0;
    for (auto _ : state) n = s->world().FindAllWithComponent(cab::ClassOf<cab::MeshRenderer>(), false).size();
    state.counters["found"] = n;
    state.counters["objects"] = s->world().ObjectCount();
}
BENCHMARK(BM_FindAll)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TickOnly(benchmark::State& state) {
    Stage* s = StageFor(state);
    if (!s) return;
    for (auto _ : state) s->Tick();
}
BENCHMARK(BM_TickOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
#endif

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
#ifdef CABINORA_HAS_FRONTEND
    parts.reset();
    stage.reset();  // the window and the world go before the engine's own statics
#endif
    benchmark::Shutdown();
    return 0;
}
