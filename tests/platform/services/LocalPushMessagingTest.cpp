/*
 * Tests when a push service hands its token and its messages to listeners. The token's delay
 * starts with the first token listener, and a message that arrives before there is a message
 * listener is kept for it. Each step moves the manual clock, pumps the service and waits until it
 * is idle.
 */
#include "platform/services/LocalPushMessaging.h"

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

class LocalPushMessagingTest : public ServiceFixture {
protected:
    LocalPushMessagingTest() {
        PushSettings s;
        s.tokenDelay = 1.0;
        push_ = std::make_unique<LocalPushMessaging>(s, 3);
    }

    void Step(double seconds) {
        clock_->Advance(seconds);
        push_->Pump();
        ASSERT_TRUE(push_->WaitIdle(kWait));
    }

    std::unique_ptr<LocalPushMessaging> push_;
};

TEST_F(LocalPushMessagingTest, TheTokenComesAfterTheFirstSubscriptionAndReachesLateListenersOnce) {
    Inbox<std::string> first, late;
    // Five times the token delay passes here without effect; the 0.9 s and 0.1 s below are counted
    // from the subscription.
    Step(5.0);
    EXPECT_FALSE(push_->HasToken()) << "the service starts with its first listener";
    push_->AddTokenListener([&](const std::string& t) { first.Push(t); });
    Step(0.9);
    EXPECT_EQ(first.Size(), 0u);
    Step(0.1);
    ASSERT_TRUE(first.WaitFor(1));
    EXPECT_NE(first.Threads()[0], std::this_thread::get_id());
    const std::string token = first.Items()[0];
    EXPECT_GE(token.size(), 32u);

    push_->AddTokenListener([&](const std::string& t) { late.Push(t); });
    // No time passes: a token that already exists is handed over without a new delay, and only to
    // the new listener.
    Step(0.0);
    ASSERT_TRUE(late.WaitFor(1));
    EXPECT_EQ(late.Items()[0], token);
    EXPECT_EQ(first.Size(), 1u);
}

TEST_F(LocalPushMessagingTest, MessagesWaitForTheFirstMessageListener) {
    PushMessage hello;
    hello.from = "/topics/news";
    hello.messageId = "m1";
    hello.title = "Hello";
    push_->InjectMessage(hello);
    Inbox<PushMessage> got;
    const auto id = push_->AddMessageListener([&](const PushMessage& m) { got.Push(m); });
    Step(0.0);
    ASSERT_TRUE(got.WaitFor(1));
    EXPECT_EQ(got.Items()[0].from, "/topics/news");

    push_->RemoveMessageListener(id);
    PushMessage second;
    second.from = "sender-2";
    push_->InjectMessage(second);
    Step(0.0);
    EXPECT_EQ(got.Size(), 1u);
    // Both messages are in the journal although only one was delivered, so receipt is recorded
    // whether or not a listener exists.
    EXPECT_EQ(Lines("push.jsonl", "message_received").size(), 2u);
}

}  // namespace
}  // namespace cab::services::testing
