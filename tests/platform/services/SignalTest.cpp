#include "platform/services/Signal.h"

#include <atomic>

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

TEST(ServiceSignal, CallsListenersInOrderAndStopsCallingRemovedOnes) {
    Signal<int> signal;
    std::vector<int> calls;
    auto first = signal.Add([&](int v) { calls.push_back(v * 10 + 1); });
    signal.Add([&](int v) { calls.push_back(v * 10 + 2); });
    signal.Emit(1);
    EXPECT_TRUE(signal.Remove(first));
    EXPECT_FALSE(signal.Remove(first));
    signal.Emit(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 22}));
}

TEST(ServiceSignal, EmitToReachesOneListener) {
    Signal<int> signal;
    std::vector<int> calls;
    signal.Add([&](int v) { calls.push_back(v); });
    auto second = signal.Add([&](int v) { calls.push_back(-v); });
    EXPECT_TRUE(signal.EmitTo(second, 5));
    EXPECT_FALSE(signal.EmitTo(999, 5));
    EXPECT_EQ(calls, std::vector<int>{-5});
}

TEST(ServiceSignal, AListenerMayRemoveItselfAndAddOthers) {
    Signal<> signal;
    int calls = 0;
    ListenerId self = 0;
    self = signal.Add([&] {
        ++calls;
        signal.Remove(self);
        signal.Add([&] { calls += 100; });
    });
    signal.Emit();
    signal.Emit();
    EXPECT_EQ(calls, 101);
}

// The listener's owner is destroyed right after Remove: a call still running on the service's
// thread would then use freed memory. Remove must wait for it.
TEST(ServiceSignal, RemoveWaitsForACallInProgressOnAnotherThread) {
    Signal<> signal;
    std::atomic<bool> removed{false};
    std::atomic<bool> sawRemovedWhileRunning{false};
    Inbox<int> entered;
    Inbox<int> finished;
    const auto id = signal.Add([&] {
        entered.Push(1);
        // Give Remove every chance to return early; it must not.
        finished.WaitFor(1, 200ms);
        sawRemovedWhileRunning = removed.load();
    });
    std::thread emitter([&] { signal.Emit(); });
    ASSERT_TRUE(entered.WaitFor(1));
    std::thread remover([&] {
        signal.Remove(id);
        removed = true;
    });
    remover.join();
    emitter.join();
    EXPECT_FALSE(sawRemovedWhileRunning);
    EXPECT_EQ(signal.Size(), 0u);
}

TEST(ServiceSignal, AThrowingListenerLeavesTheSignalUsable) {
    Signal<> signal;
    auto id = signal.Add([] { throw std::runtime_error("boom"); });
    EXPECT_THROW(signal.Emit(), std::runtime_error);
    std::thread other([&] { EXPECT_TRUE(signal.Remove(id)); });  // must not wait for a dead call
    other.join();
}

}  // namespace
}  // namespace cab::services::testing
