// One steady-state tick of a cabin-sized world: every object has a small component that moves its
// transform a little and a static BoxCollider; one Rigidbody trigger walks across them all, entering
// and leaving volumes as it goes. The game's budget is a few microseconds a tick for ~400 objects,
// and the tick must not allocate (allocs_per_tick counts global operator new calls).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace {

using namespace cab;

// Sways its object by a couple of centimetres, like a seat-back screen on a bumpy flight.
class Sway final : public Component {
public:
    float step = 0.02f;
    void Update() override {
        transform().localPosition.x += step;
        step = -step;
    }
    CAB_COMPONENT(Sway, Component) { t.Field("step", &Sway::step); }
};

// Walks along the rows of seats and back to the start; counts the volumes it enters.
class Walker final : public Component {
public:
    float speed = 0.05f;
    float length = 0;
    long entered = 0;
    void Update() override {
        Vector3& p = transform().localPosition;
        p.x += speed;
        if (p.x > length) p.x = -1;
    }
    void OnTriggerEnter(Collider&) override { ++entered; }
    CAB_COMPONENT(Walker, Component) { t.Field("speed", &Walker::speed); }
};

constexpr int kRowLength = 40;
constexpr float kSpacing = 1.5f;

void BM_WorldTick(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    world.BeginBatch();
    SceneObject* cabin = world.CreateObject("Cabin");
    for (int i = 0; i < count; ++i) {
        SceneObject* seat = world.CreateObject("Seat", &cabin->transform());
        seat->transform().localPosition = {(i % kRowLength) * kSpacing, 0, (i / kRowLength) * kSpacing};
        seat->AddComponent<Sway>();
        seat->AddComponent<BoxCollider>();
    }
    // The walker goes along the first row; it could as well be any.
    SceneObject* cart = world.CreateObject("Cart");
    cart->AddComponent<Rigidbody>();
    auto* box = cart->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.5f, 0.5f, 0.5f};
    auto* walker = cart->AddComponent<Walker>();
    walker->length = kRowLength * kSpacing;
    world.EndBatch();

    // Warm up over a whole walk, so every list has reached its working size.
    const int walkTicks = static_cast<int>((walker->length + 1) / walker->speed) + 2;
    world.Tick(walkTicks);

    long allocationsBefore = bench_alloc::count.load();
    long enteredBefore = walker->entered;
    for (auto _ : state) world.Tick();
    long allocations = bench_alloc::count.load() - allocationsBefore;

    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["enters_per_tick"] = benchmark::Counter(
        static_cast<double>(walker->entered - enteredBefore), benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_WorldTick)->Arg(400)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
