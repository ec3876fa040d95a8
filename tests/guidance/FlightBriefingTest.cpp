// The purser's two-speaker briefings of the real content: before the tutorial's first step, and
// before later flights, where the briefing comes before the flight's objectives.
#include <gtest/gtest.h>

#include "app/AutomationServer.h"
#include "app/GameHost.h"
#include "galley/TrayManager.h"
#include "guidance/ConversationScript.h"
#include "platform/core/Time.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "state/ConstantClass.h"

namespace {

// Loads real scenes in a GameHost and looks objects up by their path in the scene. The clock is
// manual, so frames pass when a test calls Tick and not with real time.
class FlightBriefingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store and ConstantClass are shared by the whole process, so they are cleared before
        // the host is built and can read them.
        cab::SettingsStore::DeleteAll();
        ConstantClass::ResetToInitial();
        cab::app::HostOptions ho;
        ho.manualClock = true;
        host = std::make_unique<cab::app::GameHost>(ho);
    }
    void TearDown() override {
        // The host goes first, so that nothing it writes while shutting down can end up in the
        // state reset below.
        host.reset();
        cab::SettingsStore::DeleteAll();
        ConstantClass::ResetToInitial();
        cab::Time::timeScale = 1;
    }
    // A panel under an inactive parent counts as hidden, and so does a path that finds no object.
    bool Shown(const char* path) {
        cab::SceneObject* o = host->world().Find(path);
        return o && o->activeInHierarchy();
    }
    void Press(const char* path) {
        cab::SceneObject* o = host->world().Find(path);
        ASSERT_TRUE(o && o->GetComponent<cab::Button>()->Click()) << path;
    }
    std::string Portrait(const char* path) {
        auto* image = host->world().Find(path)->GetComponent<cab::Image>();
        return image->sprite ? image->sprite->path : "";
    }
    std::unique_ptr<cab::app::GameHost> host;
};

TEST_F(FlightBriefingTest, BriefedFlightsOpenWithThePursersBriefingThenTheirObjectives) {
    // Counted because a level without a briefing takes the `continue` branch: if no level had one,
    // the loop alone would still pass.
    int briefed = 0;
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        // Set before the load, so the scene comes up for this flight.
        ConstantClass::LevelNumber = level;
        std::string error;
        ASSERT_TRUE(host->LoadScene("GamePlay", &error)) << error;
        for (int k = 0; k < 3; ++k) host->Tick();
        if (!Shown("Dialogue/Panel")) {
            EXPECT_TRUE(Shown("Overlay/ObjectivePanel"));
            continue;
        }
        ++briefed;
        EXPECT_FALSE(Shown("Overlay/ObjectivePanel")) << "the objectives wait for the briefing";
        EXPECT_TRUE(Shown("Dialogue/Panel/Portrait1"));
        EXPECT_EQ(Portrait("Dialogue/Panel/Portrait1"), "Sprites/UI/Purser");
        EXPECT_EQ(Portrait("Dialogue/Panel/Portrait2"), "Sprites/UI/Attendant");
        // Moves on to the second speaker first, so that Skip is tried in the middle of a briefing.
        Press("Dialogue/Panel/Next");
        EXPECT_TRUE(Shown("Dialogue/Panel/Bubble2"));
        Press("Dialogue/Panel/Skip");
        EXPECT_FALSE(Shown("Dialogue/Panel"));
        EXPECT_TRUE(Shown("Overlay/ObjectivePanel")) << "skipped: the objectives come back";
    }
    EXPECT_GE(briefed, 2);
}

TEST_F(FlightBriefingTest, TheTutorialOpensWithThePursersBriefingAfterItsCutScene) {
    cab::SettingsStore::SetInt("Cutscene", 1);  // seen: skipped, the briefing follows at once
    std::string error;
    ASSERT_TRUE(host->LoadScene("TutorialMode", &error)) << error;
    for (int k = 0; k < 2; ++k) host->Tick();
    EXPECT_TRUE(Shown("Dialogue/Panel"));
    EXPECT_TRUE(Shown("Dialogue/Panel/Portrait1"));
    EXPECT_FALSE(Shown("Dialogue/Panel/Portrait2")) << "only the speaker of the line is shown";
}

}  // namespace

namespace {

TEST_F(FlightBriefingTest, TheGuidancePanelsTakeTheKeyboard) {
    cab::app::AutomationServer keys(*host);
    // Press and release get a frame of their own, so the game sees the key go down and come up
    // again before the next key arrives.
    auto press = [&](const char* key) {
        EXPECT_TRUE(keys.HandleJson({{"cmd", "key"}, {"key", key}}).value("ok", false));
        host->Tick();
        EXPECT_TRUE(keys.HandleJson({{"cmd", "key"}, {"key", key}, {"down", false}}).value("ok", false));
        host->Tick();
    };
    std::string error;
    // SetUp emptied the store, so unlike in the test above the cut scene really plays and its
    // overlay is there to take the first key.
    ASSERT_TRUE(host->LoadScene("TutorialMode", &error)) << error;
    for (int k = 0; k < 3; ++k) host->Tick();
    ASSERT_TRUE(Shown("CutSceneUI"));
    // The keys follow the open panel: Return ends the cut scene, which opens the dialogue, and
    // Space and Escape then act on that.
    press("Return");  // the cut scene's Skip
    EXPECT_FALSE(Shown("CutSceneUI"));
    ASSERT_TRUE(Shown("Dialogue/Panel"));
    press("Space");  // Next
    EXPECT_TRUE(Shown("Dialogue/Panel/Bubble2"));
    press("Escape");  // Skip
    EXPECT_FALSE(Shown("Dialogue/Panel"));
    // With no guidance panel open the keyboard is the game's: Return presses nothing of the HUD.
    for (int k = 0; k < 120; ++k) host->Tick();
    press("Return");
    EXPECT_EQ(host->world().Find("Managers/Galley")->GetComponent<TrayManager>()->UsedSlotsInTray, 0);
}

}  // namespace
