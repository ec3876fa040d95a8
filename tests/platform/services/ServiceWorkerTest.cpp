/*
 * Tests a worker that runs posted tasks on its own thread once the wall clock reaches their due
 * time. The tests move the manual clock to make tasks due, usually call Pump() so that the worker
 * looks at it, and collect what ran in an inbox. WaitIdle() is not held up by tasks whose time has
 * not come, so it also serves to show that nothing ran too early.
 */
#include "platform/services/ServiceWorker.h"

#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/services/ServiceJournal.h"

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

class ServiceWorkerTest : public ServiceFixture {
protected:
    ServiceWorker worker_{"test"};
};

TEST_F(ServiceWorkerTest, RunsATaskWhenTheWallClockReachesItOnItsOwnThread) {
    Inbox<int> ran;
    worker_.PostAfter(5.0, [&] { ran.Push(1); });
    clock_->Advance(4.9);
    worker_.Pump();
    // Without this wait a size of 0 would prove little, as the worker might not have looked at the
    // clock yet.
    ASSERT_TRUE(worker_.WaitIdle(kWait));
    EXPECT_EQ(ran.Size(), 0u);

    clock_->Advance(0.1);
    worker_.Pump();
    ASSERT_TRUE(ran.WaitFor(1));
    EXPECT_NE(ran.Threads()[0], std::this_thread::get_id());
}

TEST_F(ServiceWorkerTest, NoticesAClockJumpWithoutBeingPumped) {
    Inbox<int> ran;
    worker_.PostAfter(30.0, [&] { ran.Push(1); });
    clock_->Advance(30.0);
    // The clock jumps 30 s but the wait is limited to 5 s of real time, so the worker has to check
    // the clock by itself within that.
    EXPECT_TRUE(ran.WaitFor(1));
}

TEST_F(ServiceWorkerTest, RunsByDueTimeThenInPostingOrder) {
    Inbox<int> order;
    worker_.PostAfter(3.0, [&] { order.Push(3); });
    worker_.PostAfter(1.0, [&] { order.Push(10); });
    worker_.PostAfter(2.0, [&] { order.Push(2); });
    worker_.PostAfter(1.0, [&] { order.Push(11); });
    worker_.Post([&] { order.Push(0); });
    // One jump makes all the delayed tasks due together, so their order must come from the due
    // times. The two due at 1 s keep their posting order, 10 before 11.
    clock_->Advance(3.0);
    worker_.Pump();
    ASSERT_TRUE(order.WaitFor(5));
    EXPECT_EQ(order.Items(), (std::vector<int>{0, 10, 11, 2, 3}));
}

TEST_F(ServiceWorkerTest, ACancelledTaskNeverRunsAndOnlyPendingTasksCancel) {
    Inbox<int> ran;
    auto dropped = worker_.PostAfter(1.0, [&] { ran.Push(1); });
    auto kept = worker_.PostAfter(1.0, [&] { ran.Push(2); });
    EXPECT_TRUE(worker_.Cancel(dropped));
    EXPECT_FALSE(worker_.Cancel(dropped));
    clock_->Advance(1.0);
    worker_.Pump();
    ASSERT_TRUE(ran.WaitFor(1));
    // Both tasks were due at the same moment; waiting for idle gives the cancelled one time to
    // show up if it were still queued.
    ASSERT_TRUE(worker_.WaitIdle(kWait));
    EXPECT_EQ(ran.Items(), std::vector<int>{2});
    EXPECT_FALSE(worker_.Cancel(kept));
}

TEST_F(ServiceWorkerTest, ATaskThatThrowsIsLoggedWithoutSecretsAndTheWorkerGoesOn) {
    ServiceJournal::AddSecret("worker-secret-91c4e7");
    Inbox<std::string> lines;
    const int listener = Debug::AddListener([&](LogLevel, const std::string& line) { lines.Push(line); });
    Inbox<int> ran;
    worker_.Post([] { throw std::runtime_error("token worker-secret-91c4e7 refused"); });
    worker_.Post([&] { ran.Push(1); });
    // The second task runs after the one that throws, so its arrival shows that the thread
    // survived the exception.
    EXPECT_TRUE(ran.WaitFor(1));
    Debug::RemoveListener(listener);
    std::string logged;
    for (auto& l : lines.Items())
        if (l.find("refused") != std::string::npos) logged = l;
    // Only the secret is replaced by asterisks; the words around it stay readable.
    EXPECT_NE(logged.find("token *** refused"), std::string::npos) << logged;
}

TEST_F(ServiceWorkerTest, StopDropsWhatHasNotStartedAndRefusesNewTasks) {
    // Each task holds a share of the flag, so the flag stays valid for as long as worker_, which
    // outlives the test body, keeps a task.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    worker_.PostAfter(10.0, [ran] { *ran = true; });
    worker_.Stop();
    EXPECT_EQ(worker_.PendingCount(), 0u);
    // An id of 0 means that the task was refused.
    EXPECT_EQ(worker_.Post([ran] { *ran = true; }), 0u);
    clock_->Advance(10.0);
    worker_.Pump();
    EXPECT_FALSE(*ran);
    worker_.Stop();  // again: harmless
}

TEST_F(ServiceWorkerTest, WaitIdleWaitsForTasksPostedByARunningTask) {
    Inbox<int> ran;
    worker_.Post([&] {
        ran.Push(1);
        worker_.Post([&] { ran.Push(2); });
    });
    ASSERT_TRUE(worker_.WaitIdle(kWait));
    // No WaitFor() is needed: the inner task is posted while the outer one still runs, so there is
    // no idle moment between them.
    EXPECT_EQ(ran.Size(), 2u);
}

}  // namespace
}  // namespace cab::services::testing
