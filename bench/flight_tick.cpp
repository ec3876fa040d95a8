// One tick of the GamePlay scene in full service: P passengers all calling (P = 10, 40, 160), the
// attendant walking the aisle back and forth through their triggers, up to 12 preparation bars
// filling and the flight clock running. Reports time per tick and heap allocations per tick.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "app/GameHost.h"
#include "galley/BarFiller.h"
#include "galley/InventorySlot.h"
#include "galley/TrayManager.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "progression/LevelManager.h"
#include "progression/ObjectiveManager.h"
#include "service/AttendantMover.h"
#include "service/CustomerBehavior.h"
#include "service/CustomerOrderManager.h"
#include "service/FlightTimeManager.h"
#include "state/ConstantClass.h"

namespace {

namespace fs = std::filesystem;
using cab::app::GameHost;

std::vector<CustomerBehavior*> Passengers(cab::World& w) {
    std::vector<CustomerBehavior*> out;
    for (cab::SceneObject* o : w.FindAllWithComponent(cab::ClassOf<CustomerBehavior>(), false))
        out.push_back(o->GetComponent<CustomerBehavior>());
    return out;
}

// A flight of level `level` with `copies` passengers per seat, everybody calling, 12 bars filling.
std::unique_ptr<GameHost> BuildFlight(int level, int copies, int* passengers) {
    const fs::path data = fs::temp_directory_path() / ("cabinora-bench-tick-" + std::to_string(getpid()));
    fs::remove_all(data);
    cab::DataFolder::SetOverride(data);
    ConstantClass::ResetToInitial();
    auto host = std::make_unique<GameHost>(cab::app::HostOptions{{}, true});
    ConstantClass::LevelNumber = level;
    std::string error;
    if (!host->LoadScene("GamePlay", &error)) return nullptr;
    host->Tick();
    // The objective panel is tapped away; order picking is left off: everybody calls at once.
    cab::Input::FeedPointer(0, true, {640, 360});
    host->Tick();
    cab::Input::FeedPointer(0, false, {640, 360});
    if (LevelManager* lm = LevelManager::instance.Get()) {
        cab::SceneObject* lv =
            level < static_cast<int>(lm->Levels.size()) ? lm->Levels[level].Get() : nullptr;
        cab::Transform* seatsParent = lv ? lv->transform().GetChild(0) : nullptr;  // "Passengers"
        cab::SceneObject* list = seatsParent ? &seatsParent->gameObject() : nullptr;
        if (list) {
            const int seats = list->transform().childCount();
            for (int c = 1; c < copies; ++c)
                for (int i = 0; i < seats; ++i)
                    if (cab::Transform* seat = list->transform().GetChild(i))
                        cab::Instantiate(seat->gameObject(), &list->transform());
        }
    }
    host->Tick();
    // Delayed calls outlive a deactivated object, so the repeating pick is cancelled too (it only
    // drew a busy passenger and logged the draw).
    for (cab::SceneObject* o :
         host->world().FindAllWithComponent(cab::ClassOf<CustomerOrderManager>(), true)) {
        o->SetActive(false);
        o->GetComponent<CustomerOrderManager>()->CancelInvoke();
    }
    auto all = Passengers(host->world());
    for (CustomerBehavior* c : all) {
        c->OrderExpiryTime = 1e7f;
        c->OrderGeneratedFunc(1);
    }
    *passengers = static_cast<int>(all.size());
    if (TrayManager* tray = TrayManager::_instance.Get()) tray->TotalSlotsInTray = 1000;
    int queued = 0;
    for (cab::SceneObject* o : host->world().FindAllWithComponent(cab::ClassOf<InventorySlot>(), false)) {
        if (queued >= 12) break;
        if (cab::Button* b = o->GetComponent<cab::Button>(); b && b->Click()) ++queued;
    }
    host->Tick();
    // The bars fill slowly, so they are still filling through the whole measurement.
    for (cab::SceneObject* o : host->world().FindAllWithComponent(cab::ClassOf<BarFiller>(), false))
        o->GetComponent<BarFiller>()->fillspeed = 1e-9f;
    if (FlightTimeManager* ft = FlightTimeManager::Instance.Get()) ft->timer.timer = 1e7f;
    return host;
}

void BM_FlightTick(benchmark::State& state) {
    const int p = static_cast<int>(state.range(0));
    const int level = p <= 10 ? 4 : 9;
    const int copies = p <= 40 ? 1 : p / 40;
    int passengers = 0;
    auto host = BuildFlight(level, copies, &passengers);
    if (!host) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    AttendantMover* mover = nullptr;
    for (cab::SceneObject* o : host->world().FindAllWithComponent(cab::ClassOf<AttendantMover>(), false))
        mover = o->GetComponent<AttendantMover>();
    float dir = 1;
    auto walk = [&] {
        if (mover) {
            const float z = mover->transform().position().z;
            if (z >= mover->maxBounds.z - 0.1f) dir = -1;
            if (z <= mover->minBounds.z + 0.1f) dir = 1;
        }
        cab::Input::SetAxis("Vertical", dir);
        cab::Input::SetAxis("Horizontal", 0.3f * dir);
    };
    for (int i = 0; i < 600; ++i) {  // warm-up: every trigger crossed once, pools at their size
        walk();
        host->Tick();
    }
    // Service callbacks that came due in the warm-up run on their own threads; they are not the
    // tick's, so they finish before counting starts.
    cab::services::Services::Instance().WaitIdle();
    const long before = bench_alloc::count.load();
    long ticks = 0;
    for (auto _ : state) {
        walk();
        host->Tick();
        ++ticks;
    }
    // Read before the counters are filled in: adding one allocates.
    const long allocations = bench_alloc::count.load() - before;
    state.counters["passengers"] = passengers;
    state.counters["allocs_per_tick"] = ticks ? static_cast<double>(allocations) / ticks : 0;
    state.counters["us_per_tick"] = benchmark::Counter(
        static_cast<double>(ticks) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    host.reset();
    cab::Input::Reset();
}
BENCHMARK(BM_FlightTick)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
