// The flight's rewarded-video offers on the real gameplay scene, with the local ad service: the
// video-unlock button of a locked galley item, the extra-time offer when the flight clock runs out
// and the three-star offer of the completion panel. The service reports every reward twice (a
// second time a second later), and the game pays each video once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"
#include "galley/InventoryManager.h"
#include "galley/InventorySlot.h"
#include "galley/Rewarded_Handler.h"
#include "platform/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "service/FlightTimeManager.h"
#include "services/AdsManagerWrapper.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

namespace {

namespace fs = std::filesystem;
using cab::app::GameHost;

// Test time is counted in ticks, 60 to the second, so half a second is 30 ticks.
constexpr int kTicksPerSecond = 60;
constexpr int kLockedItem = 6;       // needs crew level 2 and coins: locked in a new game
constexpr int kOtherLockedItem = 7;  // crew level 3

// Runs the whole game host for each test in a temporary data folder of its own. Tests act through
// scene paths and button clicks, advance time with Tick(), and then read the scene, the saved
// settings, the log or the analytics journal.
class RewardedOffers : public ::testing::Test {
protected:
    // A rate of 1.0 means each video request is filled. The last test calls Start() again with 0.0
    // to get none.
    void SetUp() override { Start(1.0); }
    void TearDown() override {
        // The host is shut down while its data folder is still in place; only then is the override
        // lifted and the folder removed.
        host.reset();
        cab::DataFolder::SetOverride(std::nullopt);
        std::error_code ec;
        // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
        // break the teardown.
        fs::remove_all(dataDir, ec);
    }

    // A new game in its own data folder whose rewarded videos fill with `fillRate`, last 2 s and
    // are reported twice; the ad facade initialised, then the flight of level 1.
    void Start(double fillRate) {
        // Start() can run twice in one test, so an earlier host has to end before the folder and
        // the settings change under it.
        host.reset();
        std::string tmpl = (fs::temp_directory_path() / "cabinora-offers-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why it needs the writable
        // buffer. Afterwards tmpl holds the real path.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dataDir = tmpl;
        cab::DataFolder::SetOverride(dataDir);
        // Comes after the override, so that the store opens in the new folder and starts without
        // saved values.
        cab::SettingsStore::Reopen();
        // Written before the host exists, so the services find it when they start. The temporary
        // stream closes at the end of the statement, which leaves the file complete on disk.
        std::ofstream(dataDir / "services.json")
            << R"({"seed": 3, "mediation": {"init_delay": 0.2, "reward": {"repeat_rate": 1.0},
                   "ads": {"rewarded": {"fill_rate": )"
            << fillRate << R"(, "latency": 0.2, "duration": 2}}}})";
        ConstantClass::ResetToInitial();
        cab::Time::Reset();
        cab::app::HostOptions options;
        options.manualClock = true;
        host = std::make_unique<GameHost>(options);
        std::string error;
        ASSERT_TRUE(host->LoadScene("Boot", &error)) << error;
        // One tick brings up the Boot scene's objects, among them the ad facade that the next
        // lines need.
        Tick(1);
        ASSERT_NE(AdsManagerWrapper::Instance.Get(), nullptr);
        AdsManagerWrapper::Instance->initialize(true);
        // Levels count from 0 here, while the analytics journal calls this same flight "1".
        ConstantClass::LevelNumber = 0;
        ASSERT_TRUE(host->LoadScene("GamePlay", &error)) << error;
        Tick(kTicksPerSecond);  // the facade is up, a video is loaded, the galley list is built
    }

    void Tick(int n) {
        for (int i = 0; i < n; ++i) {
            host->Tick();
            // Waits for the services' pending work after every tick, so results don't depend on
            // thread timing. A failed assertion here leaves only Tick(), not the calling test.
            ASSERT_TRUE(cab::services::Services::Instance().WaitIdle());
        }
    }
    // Plays the video on screen to its end and the two reward reports (1 s apart) with it.
    void WatchToTheEnd() {
        ASSERT_TRUE(cab::services::Services::Instance().GetAdMediation().CurrentlyShown());
        // The video takes 2 s and the repeated report comes 1 s later, so 4 s cover both with a
        // second to spare.
        Tick(4 * kTicksPerSecond);
        ASSERT_FALSE(cab::services::Services::Instance().GetAdMediation().CurrentlyShown());
    }

    cab::SceneObject* Object(const std::string& path) {
        cab::SceneObject* o = host->world().Find(path);
        // A wrong path is recorded as a failure with its name, and null is still returned.
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool Click(const std::string& path) {
        cab::SceneObject* o = Object(path);
        cab::Button* b = o ? o->GetComponent<cab::Button>() : nullptr;
        // Gives false for a missing object, a missing button, a hidden object or a click the
        // button refuses, so a test can assert on the one result.
        return b && o->activeInHierarchy() && b->Click();
    }
    cab::SceneObject* GalleySlot(int id) {
        for (cab::Transform* c : Object("HUD/Galley/Items/Content")->transform().children())
            if (auto* s = c->gameObject().GetComponent<InventorySlot>(); s && s->ID == id)
                return &c->gameObject();
        return nullptr;
    }
    // Returns the live record by reference, so a later read sees what a reward changed. An id
    // outside the list throws.
    const Item& Record(int id) { return InventoryManager::_instance->itemsList->itemList.at(id); }
    int QueuedUnits() { return Object("HUD/Galley/Queue")->transform().childCount(); }
    void RunClockOut() {
        // 0.01 s is less than one tick of 1/60 s (about 0.017 s), so the clock runs out within the
        // two ticks that follow.
        FlightTimeManager::Instance->timer.timer = 0.01f;
        Tick(2);
    }
    // The level text of every rewarded video asked for, as the game-analytics journal has it.
    std::vector<std::string> RewardedAdLevels() {
        std::vector<std::string> levels;
        std::ifstream in(dataDir / "analytics" / "gameanalytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            // Parsing with exceptions off marks a malformed line as discarded, and the loop skips
            // it. If the journal doesn't exist, the result is simply empty.
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("event", "") != "design" || j.value("name", "") != "RewardedAd")
                continue;
            for (const auto& p : j.value("parameters", nlohmann::json::array()))
                if (p.value("name", "") == "Level") levels.push_back(p.value("value", ""));
        }
        return levels;
    }
    std::string OfferText() {
        return Object("Overlay/VideoPanel/Card/Offer")->GetComponent<cab::Text>()->text;
    }

    fs::path dataDir;
    std::unique_ptr<GameHost> host;
};

TEST_F(RewardedOffers, AVideoUnlocksALockedGalleyItemOnceAndItsSlotQueuesOneUnitPerTap) {
    cab::SceneObject* slot = GalleySlot(kLockedItem);
    cab::SceneObject* other = GalleySlot(kOtherLockedItem);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(Record(kLockedItem).isAvailable || Record(kLockedItem).isPurchased);
    // Child 3 of a slot is the unlock overlay, which has its own button, and child 2 is the lock
    // picture.
    cab::SceneObject* overlay = &slot->transform().GetChild(3)->gameObject();
    ASSERT_TRUE(overlay->activeSelf()) << "a locked slot shows its video-unlock overlay";
    EXPECT_FALSE(slot->GetComponent<cab::Button>()->IsInteractable());
    // Shown and hidden again and again (the list scrolls, panels come and go): still one request
    // per tap.
    for (int i = 0; i < 3; ++i) {
        overlay->SetActive(false);
        overlay->SetActive(true);
    }
    // The overlay was shown three more times, and a listener added on each showing would have
    // raised this count and sent several requests per tap.
    EXPECT_EQ(overlay->GetComponent<cab::Button>()->onClick.RuntimeListenerCount(), 1u);
    Tick(2 * kTicksPerSecond);  // game analytics is up, so the video's event carries its level

    // Capturing starts before the tap, so both reward reports fall inside it.
    cab::LogCapture log;
    ASSERT_TRUE(overlay->GetComponent<cab::Button>()->Click());
    auto shown = cab::services::Services::Instance().GetAdMediation().CurrentlyShown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->placement, "ItemsUnlock");
    // The handler has to remember which slot asked, because the reward arrives long after the tap.
    EXPECT_EQ(Rewarded_Handler::Instance->ItemValue(), kLockedItem);
    WatchToTheEnd();
    EXPECT_EQ(RewardedAdLevels(), (std::vector<std::string>{"1"})) << "the first flight is level \"1\"";

    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Item Unlock Scnerio..").size(), 1u) << "two reports, one reward";
    EXPECT_TRUE(Record(kLockedItem).isAvailable);
    EXPECT_TRUE(Record(kLockedItem).isPurchased);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::ItemPurchased(kLockedItem), 0), 1)
        << "kept for later runs";
    EXPECT_FALSE(slot->transform().GetChild(2)->gameObject().activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    // The count of watched videos also ignores the repeated report.
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::RewardedAdCount, 0), 1);
    // Only its own slot: another locked item keeps its lock and overlays.
    EXPECT_FALSE(other->GetComponent<cab::Button>()->IsInteractable());
    EXPECT_TRUE(other->transform().GetChild(2)->gameObject().activeSelf());
    EXPECT_TRUE(other->transform().GetChild(3)->gameObject().activeSelf());
    EXPECT_FALSE(Record(kOtherLockedItem).isAvailable || Record(kOtherLockedItem).isPurchased);

    const int before = QueuedUnits();
    ASSERT_TRUE(slot->GetComponent<cab::Button>()->Click());
    Tick(1);
    EXPECT_EQ(QueuedUnits(), before + 1);
    // New units are appended to the queue, so the last child is the one just added.
    auto* queued =
        Object("HUD/Galley/Queue")->transform().children().back()->gameObject().GetComponent<InventorySlot>();
    EXPECT_EQ(queued->TotalItemsinPrepareListFunc(), 1) << "one tap queues one unit";
}

TEST_F(RewardedOffers, ExtraTimeIsSixtySecondsOncePerFlightAndTheSecondTimeOutDecides) {
    RunClockOut();
    ASSERT_TRUE(Object("Overlay/VideoPanel")->activeSelf());
    EXPECT_EQ(OfferText(), "Watch Video Ad To Gain Some Extra Time.");
    // The flight stands still while the offer is open, yet the video below still plays to its end
    // at this time scale.
    EXPECT_EQ(cab::Time::timeScale, 0.0f);
    EXPECT_EQ(Rewarded_Handler::Instance->RewardValue, Rewarded_Handler::kExtraTime);

    cab::LogCapture log;
    ASSERT_TRUE(Click("Overlay/VideoPanel/Card/Watch"));
    EXPECT_EQ(cab::services::Services::Instance().GetAdMediation().CurrentlyShown()->placement, "TimeReward");
    WatchToTheEnd();
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Time Scnerio...").size(), 1u);
    EXPECT_FALSE(Object("Overlay/VideoPanel")->activeSelf());
    EXPECT_EQ(cab::Time::timeScale, 1.0f);
    // The clock got 60 s once, and has been running since (the repeated report added nothing).
    EXPECT_GT(FlightTimeManager::Instance->timer.timer, 56.0f);
    // About 2 of the 4 s ticked were video, so roughly 58 s should be left. Paying twice would
    // leave about 118.
    EXPECT_LT(FlightTimeManager::Instance->timer.timer, 60.0f);
    EXPECT_FALSE(ConstantClass::isLevelCompleted || ConstantClass::isLevelFailed)
        << ConstantClass::isLevelCompleted << ConstantClass::isLevelFailed << " "
        << FlightTimeManager::Instance->timer.timer;

    RunClockOut();
    // Either outcome will do here; what matters is that the flight is decided and not offered more
    // time.
    EXPECT_TRUE(ConstantClass::isLevelCompleted || ConstantClass::isLevelFailed) << "no second offer";
}

TEST_F(RewardedOffers, DecliningTheExtraTimeDecidesTheFlightInTheNextFrame) {
    RunClockOut();
    ASSERT_TRUE(Click("Overlay/VideoPanel/Card/NoThanks"));
    Tick(1);
    EXPECT_TRUE(ConstantClass::isLevelCompleted);
    EXPECT_FALSE(Object("Overlay/VideoPanel")->activeSelf());
    // A declined offer must not count as a watched video.
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::RewardedAdCount, 0), 0);
}

TEST_F(RewardedOffers, AVideoClosedEarlyPaysNothingAndLeavesTheOfferOpen) {
    RunClockOut();
    ASSERT_TRUE(Click("Overlay/VideoPanel/Card/Watch"));
    Tick(kTicksPerSecond / 2);
    ASSERT_TRUE(cab::services::Services::Instance().GetAdMediation().CloseShownAd());
    // Together with the first half second this passes the 2 s at which the video would have ended,
    // so a reward paid in spite of the close would show up.
    Tick(2 * kTicksPerSecond);
    EXPECT_TRUE(Object("Overlay/VideoPanel")->activeSelf());
    EXPECT_EQ(FlightTimeManager::Instance->rwrd_value, 0);
    // The offer is still open, so the flight must stay paused.
    EXPECT_EQ(cab::Time::timeScale, 0.0f);
}

TEST_F(RewardedOffers, TheThreeStarVideoRaisesALowerRatingToThree) {
    // This fill leads to two stars in this flight, which leaves one for the video to add.
    Object("HUD/Meter/PanicBar/Fill")->GetComponent<cab::Image>()->SetFillAmount(0.1f);
    RunClockOut();
    ASSERT_TRUE(Click("Overlay/VideoPanel/Card/NoThanks"));
    // The flight is decided in the first frame after declining, and the second lets the completion
    // panel appear.
    Tick(2);
    ASSERT_TRUE(ConstantClass::isLevelCompleted);
    const std::string stars = SavedKeys::LevelStars(0);
    EXPECT_EQ(cab::SettingsStore::GetInt(stars, 0), 2);
    const std::string offer = "Overlay/PanelParent/LevelCompletePanel/StarOffer";
    ASSERT_TRUE(Object(offer)->activeInHierarchy());
    EXPECT_EQ(Rewarded_Handler::Instance->RewardValue, Rewarded_Handler::kThreeStars);

    ASSERT_TRUE(Click(offer + "/Watch"));
    EXPECT_EQ(cab::services::Services::Instance().GetAdMediation().CurrentlyShown()->placement,
              "StarsReward");
    WatchToTheEnd();
    // The saved rating for level index 0 goes from 2 to 3, not just the stars on the panel.
    EXPECT_EQ(cab::SettingsStore::GetInt(stars, 0), 3);
    EXPECT_FALSE(Object(offer)->activeSelf());
}

TEST_F(RewardedOffers, WithNoVideoReadyThereIsNoOfferAndATapDoesNothing) {
    // Replaces the host that SetUp() made, so scene pointers must be looked up only after this
    // call.
    Start(0.0);
    cab::SceneObject* slot = GalleySlot(kLockedItem);
    ASSERT_NE(slot, nullptr);
    // The button accepts the tap and returns true; with no video loaded, nothing is shown and the
    // item stays locked.
    EXPECT_TRUE(slot->transform().GetChild(3)->gameObject().GetComponent<cab::Button>()->Click());
    EXPECT_FALSE(cab::services::Services::Instance().GetAdMediation().CurrentlyShown());
    EXPECT_FALSE(Record(kLockedItem).isPurchased);

    RunClockOut();
    // Without a video the clock runs out with no offer and no pause, and the flight is decided one
    // tick later.
    EXPECT_FALSE(Object("Overlay/VideoPanel")->activeSelf());
    Tick(1);
    EXPECT_TRUE(ConstantClass::isLevelCompleted) << "decided in the frame after the time-out";
}

}  // namespace
