// One tick of the GamePlay scene in a flight's steady state, played by the autopilot: passengers
// are picked to call by the flight's own order picker, the attendant walks to them, takes their
// orders, has the galley prepare them and serves them. P passengers (10, 40, 160, 640) sit along
// a cabin as long as they need: above the level's own seats the seat rows are laid out again
// behind the last one, each copy one cabin further down the aisle, with the attendant's walls
// moved to match. The autopilot decides between ticks and is not part of the figure: the time and
// the heap allocations are those of World ticks alone.
//
// Counters: us_per_tick (mean of every measured tick), allocs_per_tick (heap allocations of every
// measured tick, per tick), quiet_us_per_tick and quiet_allocs_per_tick (the same over the ticks in
// which no passenger changed state: the steady state between the flight's events),
// events (ticks with such a change) and serves (orders served while measuring).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/Autopilot.h"
#include "app/GameHost.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "progression/LevelManager.h"
#include "progression/ObjectiveManager.h"
#include "service/AttendantMover.h"
#include "service/CustomerBehavior.h"
#include "service/CustomerOrderManager.h"
#include "service/FlightTimeManager.h"
#include "service/PSMeterManagement.h"
#include "state/ConstantClass.h"

namespace {

namespace fs = std::filesystem;
using cab::app::GameHost;

constexpr float kRowPitch = 0.85f;  // metres between two seat rows

template <typename T>
T* Find(cab::World& w) {
    for (cab::SceneObject* o : w.FindAllWithComponent(cab::ClassOf<T>(), false))
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

struct Flight {
    std::unique_ptr<GameHost> host;
    std::unique_ptr<cab::app::Autopilot> pilot;
    std::vector<CustomerBehavior*> passengers;
};

// Lays the level's seats out `copies` times along the aisle, each copy behind the one before, and
// adds the new passengers to the order picker's list with their own passenger numbers.
void LengthenCabin(cab::World& w, int level, int copies) {
    LevelManager* lm = LevelManager::instance.Get();
    if (!lm || level >= static_cast<int>(lm->Levels.size()) || copies <= 1) return;
    cab::SceneObject* lv = lm->Levels[level].Get();
    cab::Transform* list = lv ? lv->transform().GetChild(0) : nullptr;  // "Passengers"
    CustomerOrderManager* orders = Find<CustomerOrderManager>(w);
    if (!list || !orders || level >= static_cast<int>(orders->_customers.size())) return;
    std::vector<cab::SceneObject*> seats;
    float front = 1e9f, back = -1e9f;
    for (cab::Transform* seat : list->children()) {
        seats.push_back(&seat->gameObject());
        front = std::min(front, seat->localPosition.z);
        back = std::max(back, seat->localPosition.z);
    }
    const float length = back - front + kRowPitch;
    int next = static_cast<int>(seats.size());
    for (int c = 1; c < copies; ++c)
        for (cab::SceneObject* seat : seats) {
            cab::SceneObject* copy = cab::Instantiate(*seat, list);
            copy->transform().localPosition.z += length * static_cast<float>(c);
            cab::Transform* first = copy->transform().GetChild(0);
            CustomerBehavior* who = first ? first->gameObject().GetComponent<CustomerBehavior>() : nullptr;
            if (!who) continue;
            who->CustomerIndex = next++;
            orders->_customers[level].Customers.emplace_back(&who->gameObject());
        }
    if (AttendantMover* mover = Find<AttendantMover>(w))
        mover->maxBounds.z += length * static_cast<float>(copies - 1);
}

// A flight of level `level` with its seats laid out `copies` times, ready for the autopilot.
Flight BuildFlight(int level, int copies) {
    Flight f;
    const fs::path data = fs::temp_directory_path() / ("cabinora-bench-tick-" + std::to_string(getpid()));
    fs::remove_all(data);
    cab::DataFolder::SetOverride(data);
    ConstantClass::ResetToInitial();
    cab::Time::timeScale = 1.0f;
    cab::Random::Seed(1);
    f.host = std::make_unique<GameHost>(cab::app::HostOptions{{}, true});
    ConstantClass::LevelNumber = level;
    std::string error;
    if (!f.host->LoadScene("GamePlay", &error)) {
        f.host.reset();
        return f;
    }
    f.host->Tick();
    cab::World& w = f.host->world();
    LengthenCabin(w, level, copies);
    f.host->Tick();
    // The flight goes on for as long as the benchmark runs: the clock does not run out and no count
    // of serves ends it (nor, below, a full panic bar). Orders run out as the level has them.
    if (FlightTimeManager* ft = FlightTimeManager::Instance.Get()) ft->timer.timer = 1e7f;
    if (ObjectiveManager* om = ObjectiveManager::instance.Get())
        for (auto& o : om->_levelObjectives) o.OrderServeCount = INT_MAX;
    for (cab::SceneObject* o : w.FindAllWithComponent(cab::ClassOf<CustomerBehavior>(), false)) {
        f.passengers.push_back(o->GetComponent<CustomerBehavior>());
    }
    f.pilot = std::make_unique<cab::app::Autopilot>(w, cab::app::AutopilotSkill::FromLevel(1.0f), 1);
    return f;
}

// A passenger who has had every order of her list starts it again, so calls keep coming; orders
// that ran out in a cabin too long to walk in time do not fail the flight.
void KeepOrdering(const std::vector<CustomerBehavior*>& passengers) {
    if (PSMeterManagement* meter = PSMeterManagement::instance.Get())
        if (cab::Image* panic = meter->PanicImage.Get(); panic && panic->fillAmount() > 0.8f)
            panic->SetFillAmount(0.5f);
    for (CustomerBehavior* c : passengers)
        if (c->isOrderListCompleted && c->CurrentStateID == 0) {
            c->isOrderListCompleted = false;
            c->MyCurrentOrderIndex = 0;
        }
}

void BM_FlightTick(benchmark::State& state) {
    const int p = static_cast<int>(state.range(0));
    const int level = p <= 10 ? 4 : 9;  // 10 and 40 seats
    const int copies = p <= 40 ? 1 : p / 40;
    Flight f = BuildFlight(level, copies);
    if (!f.host) {
        state.SkipWithError("GamePlay did not load");
        return;
    }
    std::vector<int> states(f.passengers.size());
    auto sample = [&] {
        bool changed = false;
        for (size_t i = 0; i < f.passengers.size(); ++i) {
            const int s = f.passengers[i]->CurrentStateID;
            changed |= s != states[i];
            states[i] = s;
        }
        return changed;
    };
    // Warm-up: 40 s of flight, so calls, orders and serves are under way and pools at their size.
    for (int i = 0; i < 60 * 40; ++i) {
        KeepOrdering(f.passengers);
        f.pilot->BeforeTick();
        f.host->Tick();
    }
    // Service callbacks that came due run on their own threads and are delivered by the next tick:
    // they finish, that tick delivers them, and counting starts after it.
    cab::services::Services::Instance().WaitIdle();
    f.pilot->BeforeTick();
    f.host->Tick();
    sample();
    const int servedBefore =
        ObjectiveManager::instance.Get() ? ObjectiveManager::instance.Get()->ServedOrderCount : 0;
    long allocations = 0, quietAllocations = 0, ticks = 0, events = 0;
    double seconds = 0, quietSeconds = 0;
    for (auto _ : state) {
        KeepOrdering(f.passengers);
        f.pilot->BeforeTick();  // its decisions and presses are not the tick's
        const long before = bench_alloc::count.load();
        const auto start = std::chrono::steady_clock::now();
        f.host->Tick();
        const auto end = std::chrono::steady_clock::now();
        const long made = bench_alloc::count.load() - before;
        const double took = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(took);
        seconds += took;
        allocations += made;
        if (sample())
            ++events;
        else {
            quietAllocations += made;
            quietSeconds += took;
        }
        ++ticks;
    }
    const int served =
        (ObjectiveManager::instance.Get() ? ObjectiveManager::instance.Get()->ServedOrderCount : 0) -
        servedBefore;
    state.counters["passengers"] = static_cast<double>(f.passengers.size());
    state.counters["allocs_per_tick"] = ticks ? static_cast<double>(allocations) / ticks : 0;
    state.counters["quiet_allocs_per_tick"] =
        ticks > events ? static_cast<double>(quietAllocations) / static_cast<double>(ticks - events) : 0;
    state.counters["events"] = static_cast<double>(events);
    state.counters["serves"] = served;
    state.counters["us_per_tick"] = ticks ? seconds * 1e6 / static_cast<double>(ticks) : 0;
    state.counters["quiet_us_per_tick"] =
        ticks > events ? quietSeconds * 1e6 / static_cast<double>(ticks - events) : 0;
    f.pilot.reset();
    f.host.reset();
    cab::Input::Reset();
}
// 100 s of flight per run (6,000 ticks at 60 a second).
BENCHMARK(BM_FlightTick)
    ->Arg(10)
    ->Arg(40)
    ->Arg(160)
    ->Arg(640)
    ->Iterations(6000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
