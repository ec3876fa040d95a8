/*
 * Runs the analytics components against test services and reads the results back from the service
 * journals and the captured log. In most of the analytics tests the components are made first, a
 * world tick starts the dependency check, and a step of time lets its answer arrive. Named events
 * pass through FbAnalytics, which holds them until the check succeeds, while progression events
 * take their own way to game analytics. The components find one another through static instances,
 * and the level number is static too, so the order in which a test creates and sets things
 * matters. The last tests cover screen tracking, which is observed through the log alone.
 */
#include "services/FbAnalytics.h"

#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "platform/LogCapture.h"
#include "progression/LevelManager.h"
#include "services/Analytics_Handler.h"
#include "services/ScreenHandler.h"
#include "services/fblistener.h"

namespace servicestest {
namespace {

using cab::services::DependencyStatus;
using cab::services::testing::Inbox;

class FbAnalyticsTest : public ServicesWorld {
protected:
    // The gameplay scene's start: its events go through FbAnalytics, its progression event
    // straight to game analytics.
    void StartGameplayScene() {
        Make<LevelManager>("LevelManager");
        world().Tick();
        Settle();
    }
    std::vector<nlohmann::json> Progressions() const { return Lines("gameanalytics.jsonl", "progression"); }
};

// Events logged in the first moments of the run wait for the dependency check and go out, in
// order, once it has passed.
TEST_F(FbAnalyticsTest, EarlyEventsWaitForTheDependencyCheckAndGoOutInOrder) {
    // Made before the check can finish, because a passing check goes on to start the remote
    // configuration through this instance.
    Make<RemoteValues>("RemoteValues");
    auto* fb = Make<FbAnalytics>("FbAnalytics");
    world().Tick();  // Start: the check begins
    EXPECT_EQ(FbAnalytics::_ins.Get(), fb);
    // This is the value before any answer as well as the one after a failed check, so the status
    // alone cannot tell waiting from failure.
    EXPECT_EQ(fb->dependencyStatus, DependencyStatus::UnavailableOther);
    fb->LogEvent("MainMenu_Screen_Opened");
    EXPECT_TRUE(SentEventNames().empty()) << "not before the check";

    Step(0.3);
    EXPECT_EQ(fb->dependencyStatus, DependencyStatus::Available);
    EXPECT_TRUE(fb->corvaneInitialized);
    EXPECT_TRUE(RemoteValues::Instance->is_initialized) << "the remote configuration starts with analytics";
    fb->LogEvent("Tutorial_screen_opened");
    EXPECT_EQ(SentEventNames(),
              (std::vector<std::string>{"MainMenu_Screen_Opened", "Tutorial_screen_opened"}));
}

// A flight that starts in the same tick as the analytics component (the component comes later in
// the scene) still has its start event sent: the component is there from its creation on.
TEST_F(FbAnalyticsTest, AFlightStartedBeforeTheAnalyticsFirstTickKeepsItsStartEvent) {
    cab::LogCapture log;
    Make<AdsManagerWrapper>("Ads");
    Make<LevelManager>("LevelManager");
    Make<RemoteValues>("RemoteValues");
    Make<FbAnalytics>("FbAnalytics");
    world().Tick();
    Step(0.3);
    Settle();
    // The level start looks up the analytics instance, and this error would mean that it found
    // none.
    EXPECT_TRUE(log.Find(cab::LogLevel::Error, "no FbAnalytics").empty());
    auto names = SentEventNames();
    // Searched for rather than compared as a whole list, so other events sent at the start do not
    // matter.
    EXPECT_NE(std::find(names.begin(), names.end(), "GamePlay_Level_1_Started"), names.end())
        << ::testing::PrintToString(names);
}

TEST_F(FbAnalyticsTest, AFailedCheckDropsEveryEventWhileProgressionEventsStillGoOut) {
    // The failure is a property of the services, so they are restarted with it before any
    // component is made.
    auto settings = TestSettings();
    settings.eventAnalytics.dependencyCheckFails = true;
    Restart(settings);
    cab::LogCapture log;
    Make<AdsManagerWrapper>("Ads");
    Make<RemoteValues>("RemoteValues");
    auto* fb = Make<FbAnalytics>("FbAnalytics");
    world().Tick();
    Step(0.3);
    TickSeconds(2.0);  // the facade starts game analytics
    // Without game analytics running, the progression event expected below could not go out, and
    // the test would say nothing about the failed check.
    ASSERT_TRUE(services().GetGameAnalytics().IsInitialized());

    // The status looks the same as before the check; it is the error line below that proves the
    // answer has arrived.
    EXPECT_EQ(fb->dependencyStatus, DependencyStatus::UnavailableOther);
    EXPECT_FALSE(fb->corvaneInitialized);
    EXPECT_EQ(
        log.Find(cab::LogLevel::Error, "Could not resolve all Corvane dependencies: UnavailableOther").size(),
        1u);
    EXPECT_FALSE(RemoteValues::Instance->is_initialized) << "remote configuration stays off";
    EXPECT_TRUE(Lines("remoteconfig.jsonl", "fetch_requested").empty());
    EXPECT_TRUE(Lines("push.jsonl", "token_listener_added").empty()) << "no push handlers";

    StartGameplayScene();
    fb->LogEvent("MainMenu_Screen_Opened");
    // A full minute shows that the first event was dropped and not merely held back for later. The
    // event logged after it must not go out either.
    Step(60.0);
    fb->LogEvent("GamePlay_Inventory_opened");

    EXPECT_TRUE(SentEventNames().empty());
    auto progressions = Progressions();
    ASSERT_EQ(progressions.size(), 1u);
    EXPECT_EQ(progressions[0].value("status", ""),
              cab::services::StatusName(cab::services::ProgressionStatus::Start));
    // The level reaches game analytics in two parts, a fixed prefix and the number counted from
    // one, so index 0 gives "Level_" and "1".
    EXPECT_EQ(progressions[0].value("progression1", ""), "Level_");
    EXPECT_EQ(progressions[0].value("progression2", ""), "1");
}

TEST_F(FbAnalyticsTest, LevelIndexZeroIsReportedAsLevelOne) {
    Make<AdsManagerWrapper>("Ads");
    // Analytics is past its check before the level starts, so unlike in the tests above the start
    // event does not have to wait.
    ReadyAnalytics();
    StartGameplayScene();
    auto names = SentEventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "GamePlay_Level_1_Started"), names.end())
        << ::testing::PrintToString(names);
}

TEST_F(FbAnalyticsTest, ButtonsLogTheirTextOrTheLevelPrefixedText) {
    ReadyAnalytics();
    auto* buttons = Make<fblistener>("Buttons");
    // The number is an index counted from zero, and the event name carries one more: 4 gives
    // Level_5 and 9 gives Level_10.
    ConstantClass::LevelNumber = 4;
    buttons->FbString("Settings_Opened");
    buttons->GameplayUIAnalytics("_HintPressed");
    ConstantClass::LevelNumber = 9;
    // The text is appended as it is, with no separator. A button that wants an underscore has to
    // bring its own, as "_HintPressed" does.
    buttons->GameplayUIAnalytics("Retry");
    EXPECT_EQ(SentEventNames(),
              (std::vector<std::string>{"Settings_Opened", "Level_5_HintPressed", "Level_10Retry"}));
}

TEST_F(FbAnalyticsTest, PushHandlersLogTheSenderButNeverTheToken) {
    // Capturing begins before analytics is ready, so everything logged while the push handlers are
    // set up is searched for the token too.
    cab::LogCapture log;
    ReadyAnalytics();
    auto& push = services().GetPushMessaging();
    Inbox<std::string> tokens;
    // A second listener beside the component's own gives the test the token it has to look for.
    push.AddTokenListener([&](const std::string& token) { tokens.Push(token); });
    Step(0.5);
    ASSERT_TRUE(tokens.WaitFor(1));
    push.InjectMessage(
        {.from = "sender-42", .messageId = "m1", .title = "Hi", .body = "Come back", .data = {}});
    services().Pump();
    ASSERT_TRUE(services().WaitIdle(cab::services::testing::kWait));

    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Received a push registration token").size(), 1u);
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Received a new message from: sender-42").size(), 1u);
    const std::string token = tokens.Items()[0];
    // An empty token would be found in every line and a very short one could match by chance, so
    // the search below needs a token of some length.
    ASSERT_GE(token.size(), 8u);
    for (auto& line : log.Lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
}

TEST_F(FbAnalyticsTest, AnalyticsGoneBeforeTheCheckReturnsIsNotCalledBack) {
    auto* fb = Make<FbAnalytics>("FbAnalytics");
    world().Tick();
    // The check is still under way at this point; the next tick carries out the destruction and
    // the static instance reads as empty.
    cab::Destroy(&fb->gameObject());
    world().Tick();
    EXPECT_FALSE(FbAnalytics::_ins);
    cab::LogCapture log;
    Step(0.3);
    TickSeconds(0.5);
    EXPECT_TRUE(Lines("push.jsonl", "token_listener_added").empty());
    // No RemoteValues exists in this test, so a late callback would log that it is missing, as the
    // next test shows. Its absence, together with the missing push listener, proves that no
    // callback ran.
    EXPECT_TRUE(log.Find(cab::LogLevel::Error, "RemoteValues").empty());
}

TEST_F(FbAnalyticsTest, StartedWithoutRemoteValuesReportsItAndStillTurnsAnalyticsOn) {
    cab::LogCapture log;
    auto* fb = Make<FbAnalytics>("FbAnalytics");
    world().Tick();
    Step(0.3);
    EXPECT_TRUE(fb->corvaneInitialized);
    // The missing component costs only the remote configuration: it is reported once, and the
    // initialized flag is set all the same.
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "no RemoteValues").size(), 1u);
}

// ---- screen tracking ---------------------------------------------------------------------------

TEST_F(FbAnalyticsTest, AnalyticTypeRemarksOnlyOnAnEmptyValue) {
    cab::LogCapture log;
    auto* handler = Make<Analytics_Handler>("Analytics");
    EXPECT_EQ(Analytics_Handler::Instance.Get(), handler);
    handler->Analytic_Type("");
    handler->Analytic_Type("Shop_Opened");
    // A single space counts as a value; the remark is for the empty string only.
    handler->Analytic_Type(" ");
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Enter value to split....").size(), 1u);
    // One line in total means that the two calls with a value logged nothing at all.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(FbAnalyticsTest, ScreenHandlerReportsItsValuesAndSurvivesAShortList) {
    Make<Analytics_Handler>("Analytics");
    cab::SceneObject* screen = world().CreateObject("Screen");
    screen->SetActive(false);
    auto* tracker = screen->AddComponent<ScreenHandler>();
    // Activation reports values[0] and deactivation values[1]. The empty string is chosen because
    // it triggers the handler's remark, which makes the report visible in the log.
    tracker->values = {""};  // index 0 only: the scene data forgot the hidden value
    cab::LogCapture log;
    screen->SetActive(true);
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Enter value to split....").size(), 1u);
    screen->SetActive(false);
    // The short list yields an error naming the missing index instead of a read past its end.
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "ScreenHandler", "values[1]").size(), 1u);

    tracker->SendLog("");
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Enter value to split....").size(), 2u);

    // Without a live handler nothing is reported on (de)activation.
    Analytics_Handler::Instance.Reset();
    screen->SetActive(true);
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Enter value to split....").size(), 2u);
}

}  // namespace
}  // namespace servicestest
