// The small components that request ads from the scene, and the bootstrap of the persistent
// service objects.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "platform/LogCapture.h"
#include "platform/ui/Button.h"
#include "services/BannerDummyBar.h"
#include "services/OnEventAd.h"
#include "services/RectAdHAndler.h"
#include "services/ServiceBootstrap.h"
#include "services/VideoAvailability.h"
#include "services/VideoHandler.h"
#include "services/bannerHidding.h"
#include "services/interdelay.h"

namespace servicestest {
namespace {

using cab::services::BannerPosition;

// The world, services and facade come from ServicesWorld, whose constructor calls Restart, so each
// test begins with empty journals and cleared statics. The tests judge a component by two effects
// outside it: the banner state held by the mediation service, and the show requests written to
// "ads.jsonl".
class PlacementsTest : public ServicesWorld {
protected:
    // An inactive object with the component, so fields are set before it is first shown.
    template <class T>
    T* Hidden(const std::string& name) {
        // Deactivating comes before AddComponent. In the other order the component would join an
        // active object and could act with its default fields, before the test has set them.
        cab::SceneObject* o = world().CreateObject(name);
        o->SetActive(false);
        return o->AddComponent<T>();
    }
    // Returns a copy of the view, so each call reads the state afresh. It is empty until a banner
    // with the MREC unit exists, hence the ASSERT_TRUE(Mrec()) before the first dereference in a
    // test.
    std::optional<cab::services::BannerView> Mrec() {
        for (auto& v : services().GetAdMediation().Banners())
            if (v.adUnitId == kMrec) return v;
        return std::nullopt;
    }
    std::vector<std::string> ShownPlacements(const std::string& formatName) const {
        std::vector<std::string> out;
        // A journal line without a "placement" key comes out as "?", while a request made with an
        // empty placement comes out as "". The tests that expect {""} rely on that difference.
        for (auto& j : Lines("ads.jsonl", "show_requested"))
            if (j.value("format", "") == formatName) out.push_back(j.value("placement", "?"));
        return out;
    }
};

TEST_F(PlacementsTest, OnEventAdShowsTheMrecWhileShownOrRequestsAnInterstitial) {
    ReadyFacade();
    auto* rect = Hidden<OnEventAd>("RectPanel");
    rect->type = AdType::RectBanner;
    rect->gameObject().SetActive(true);
    ASSERT_TRUE(Mrec());
    EXPECT_TRUE(Mrec()->visible);
    EXPECT_EQ(Mrec()->position, BannerPosition::BottomLeft);
    // Deactivation hides the MREC but leaves its view in the service's list, so the next line can
    // still dereference it.
    rect->gameObject().SetActive(false);
    EXPECT_FALSE(Mrec()->visible);

    auto* inter = Hidden<OnEventAd>("InterPanel");
    inter->type = AdType::Int;
    inter->gameObject().SetActive(true);
    // Exactly one entry also proves that the RectBanner panel above asked for no interstitial,
    // neither when shown nor when hidden.
    EXPECT_EQ(ShownPlacements("interstitial"), (std::vector<std::string>{""}));
    inter->gameObject().SetActive(false);  // nothing on deactivation
    EXPECT_EQ(ShownPlacements("interstitial").size(), 1u);
}

TEST_F(PlacementsTest, RectAdHandlerRequestsItsPlacementThenTheMrecBottomRight) {
    ReadyFacade();
    auto* handler = Hidden<RectAdHAndler>("ExitPanel");
    handler->placement = "ExitPanel";
    handler->gameObject().SetActive(true);
    EXPECT_EQ(ShownPlacements("interstitial"), (std::vector<std::string>{"ExitPanel"}));
    ASSERT_TRUE(Mrec());
    EXPECT_TRUE(Mrec()->visible);
    EXPECT_EQ(Mrec()->position, BannerPosition::BottomRight);

    // The hider has no link to the handler that showed the MREC. Both act on the one banner of the
    // mediation service, so activating the hider is enough.
    auto* hider = Hidden<bannerHidding>("Hider");
    hider->gameObject().SetActive(true);
    EXPECT_FALSE(Mrec()->visible);
}

TEST_F(PlacementsTest, InterdelayButtonRequestsAnInterstitialOnClick) {
    ReadyFacade();
    cab::SceneObject* o = world().CreateObject("NextButton");
    auto* button = o->AddComponent<cab::Button>();
    o->AddComponent<interdelay>();
    world().Tick();  // Start adds the listener
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(ShownPlacements("interstitial"), (std::vector<std::string>{""}));

    // The capture opens after the first half, so the single error counted belongs to the object
    // without a Button, logged when the tick runs its Start.
    cab::LogCapture log;
    world().CreateObject("NoButton")->AddComponent<interdelay>();
    world().Tick();
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "interdelay", "no Button").size(), 1u);
}

// ReadyFacade moves the wall clock by 1 s for the initialisation and 1 s for the loads. With a 3 s
// latency the rewarded video is then 1 s into loading, and Step(3.0) takes it past the end.
TEST_F(PlacementsTest, VideoAvailabilityPicksAPanelWhenShownAndDoesNotRefresh) {
    auto settings = TestSettings();
    settings.mediation.Format(AdFormat::Rewarded).loadLatency = 3.0;
    // The services take their settings when they are reset, so a changed latency needs a new run
    // before the facade is made.
    Restart(settings);
    ReadyFacade();  // the rewarded video is still loading
    auto* available = world().CreateObject("Available");
    auto* missing = world().CreateObject("NotAvailable");
    auto* offer = Hidden<VideoAvailability>("Offer");
    offer->Available_Panel = available;
    offer->Not_Avbl_Panel = missing;

    offer->gameObject().SetActive(true);
    EXPECT_FALSE(available->activeSelf());
    EXPECT_TRUE(missing->activeSelf());
    Step(3.0);
    EXPECT_FALSE(available->activeSelf()) << "not refreshed while shown";
    // The panel is chosen on activation, so the offer must be hidden and shown again before the
    // loaded video counts.
    offer->gameObject().SetActive(false);
    offer->gameObject().SetActive(true);
    EXPECT_TRUE(available->activeSelf());
    EXPECT_FALSE(missing->activeSelf());
}

TEST_F(PlacementsTest, VideoHandlerNamesThePlacementByRewardKind) {
    struct Case {
        int value;
        const char* scenePlacement;
        const char* placement;
    };
    // Values 1 and 2 replace the scene's placement with a fixed name. Value 3 stands for the other
    // kinds here and leaves "Offer" as the scene set it.
    for (auto c :
         {Case{1, "Offer", "LevelUp"}, Case{2, "Offer", "AirlineReward"}, Case{3, "Offer", "Offer"}}) {
        SCOPED_TRACE(c.value);
        // A new run for each case empties the journal and clears VideoHandler::Instance, so the
        // list of shown placements holds this case's request alone.
        Restart();
        ReadyFacade();
        auto* panel = world().CreateObject("VideoPanel");
        auto* handler = Make<VideoHandler>("VideoHandler");
        EXPECT_EQ(VideoHandler::Instance.Get(), handler);
        handler->video_Panel = panel;
        handler->placement = c.scenePlacement;
        handler->SetValue(c.value);
        handler->WatchVideo();
        EXPECT_EQ(handler->placement, c.placement);
        EXPECT_EQ(ShownPlacements("rewarded"), (std::vector<std::string>{c.placement}));

        cab::LogCapture log;
        Step(15.0);
        // Step already ends with one tick, which takes up the report. The payment comes one tick
        // later.
        world().Tick();
        // Paid in the tick after the report: the panel goes for the two known rewards.
        EXPECT_EQ(panel->activeSelf(), c.value != 1 && c.value != 2);
    }
}

TEST_F(PlacementsTest, ARewardForAVideoHandlerThatIsGoneIsDropped) {
    ReadyFacade();
    auto* handler = Make<VideoHandler>("VideoHandler");
    handler->SetValue(1);
    handler->WatchVideo();
    cab::Destroy(&handler->gameObject());
    // Completes the destruction before the clock moves, so the handler is already gone when the
    // video ends.
    world().Tick();
    Step(15.0);
    TickSeconds(0.5);  // no crash, nothing to pay
    EXPECT_FALSE(VideoHandler::Instance);
}

TEST_F(PlacementsTest, WithoutAFacadeThePlacementsReportAndDoNothing) {
    cab::LogCapture log;
    auto* rect = Hidden<OnEventAd>("RectPanel");
    rect->gameObject().SetActive(true);
    rect->gameObject().SetActive(false);
    auto* handler = Hidden<RectAdHAndler>("Handler");
    handler->gameObject().SetActive(true);
    handler->gameObject().SetActive(false);  // quietly: the scene may be going down
    auto* offer = Hidden<VideoAvailability>("Offer");
    offer->gameObject().SetActive(true);
    // The count covers all three components together, so it would rise above 4 if the quiet
    // deactivation of the RectAdHAndler began to log.
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "no AdsManagerWrapper").size(), 4u);
}

TEST_F(PlacementsTest, BannerDummyBarKeepsItsObjectAcrossSceneLoads) {
    auto* bar = Make<BannerDummyBar>("Bar");
    cab::Ref<cab::SceneObject> kept(&bar->gameObject());
    // The control: a plain object whose Ref must turn false, which proves that the unload really
    // destroys what is not kept.
    cab::Ref<cab::SceneObject> other(world().CreateObject("Other"));
    world().Tick();
    world().UnloadSceneObjects();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(other);
}

// ---- bootstrap ---------------------------------------------------------------------------------

TEST_F(PlacementsTest, EnsureServiceObjectsCreatesTheMissingPersistentObjectsOnce) {
    // A scene that brought its own FbAnalytics, not yet started (it has published itself already).
    auto* own = Make<FbAnalytics>("SceneAnalytics");
    ASSERT_EQ(FbAnalytics::_ins.Get(), own);
    EnsureServiceObjects();
    // The second call comes before any tick, so it must recognise objects whose Start has not run
    // yet. The counts of 1 below would show a duplicate.
    EnsureServiceObjects();
    world().Tick();
    EXPECT_EQ(FbAnalytics::_ins.Get(), own);
    EXPECT_EQ(world().FindAllWithComponent(cab::ClassOf<FbAnalytics>(), true).size(), 1u);
    EXPECT_EQ(world().FindAllWithComponent(cab::ClassOf<AdsManagerWrapper>(), true).size(), 1u);
    EXPECT_EQ(world().FindAllWithComponent(cab::ClassOf<RemoteValues>(), true).size(), 1u);
    ASSERT_TRUE(AdsManagerWrapper::Instance);
    ASSERT_TRUE(RemoteValues::Instance);

    // They outlive the scene, and the start-up runs as from the first scene.
    world().UnloadSceneObjects();
    EXPECT_TRUE(AdsManagerWrapper::Instance);
    EXPECT_TRUE(RemoteValues::Instance);
    // 0.3 s is the dependency check delay of TestSettings. The check began in the tick above, and
    // its result leads to the initialised RemoteValues.
    Step(0.3);
    EXPECT_TRUE(RemoteValues::Instance->is_initialized);
    // Game time only: 2.0 s is 120 ticks with the wall clock standing, which the facade needs to
    // start game analytics.
    TickSeconds(2.0);
    EXPECT_TRUE(services().GetGameAnalytics().IsInitialized());
}

}  // namespace
}  // namespace servicestest
