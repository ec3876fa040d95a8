// The tutorial's opening cut scene of the real content: passengers walk in at the door and down the
// aisle to their seats while it plays, and however it ends (played through or skipped) everyone
// who boards is seated and no one is left standing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/GameHost.h"
#include "platform/core/Time.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/PathWalker.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "state/ConstantClass.h"

namespace {

class BoardingCutSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        cab::SettingsStore::DeleteAll();
        ConstantClass::ResetToInitial();
        ASSERT_NO_FATAL_FAILURE(StartTutorial());
        ASSERT_GE(walkers->transform().childCount(), 2);
        ASSERT_EQ(walkers->transform().childCount(), arrivals->transform().childCount());
    }
    void TearDown() override {
        host.reset();
        cab::SettingsStore::DeleteAll();
        ConstantClass::ResetToInitial();
        cab::Time::timeScale = 1;
    }
    // The tutorial flight on a new host, its walking and its seated passengers found.
    void StartTutorial() {
        host.reset();
        cab::app::HostOptions ho;
        ho.manualClock = true;
        host = std::make_unique<cab::app::GameHost>(ho);
        std::string error;
        ASSERT_TRUE(host->LoadScene("TutorialMode", &error)) << error;
        walkers = host->world().Find("Passengers/Walkers");
        arrivals = host->world().Find("Passengers/Arrivals");
        ASSERT_TRUE(walkers && arrivals);
    }
    void Ticks(int n) {
        for (int k = 0; k < n; ++k) host->Tick();
    }
    bool Shown(const char* path) {
        cab::SceneObject* o = host->world().Find(path);
        return o && o->activeInHierarchy();
    }
    cab::SceneObject& Walker(int k) { return walkers->transform().GetChild(k)->gameObject(); }
    cab::SceneObject& Seated(int k) { return arrivals->transform().GetChild(k)->gameObject(); }
    // Everyone who boards sits in a seat, and no one walks.
    void ExpectAllSeated() {
        EXPECT_FALSE(walkers->activeInHierarchy());
        for (int k = 0; k < arrivals->transform().childCount(); ++k)
            EXPECT_TRUE(Seated(k).activeInHierarchy()) << Seated(k).name;
        EXPECT_TRUE(Shown("Passengers/Boarding1"));
        EXPECT_TRUE(Shown("Passengers/Boarding2"));
    }

    std::unique_ptr<cab::app::GameHost> host;
    cab::SceneObject* walkers = nullptr;
    cab::SceneObject* arrivals = nullptr;
};

TEST_F(BoardingCutSceneTest, PassengersWalkDownTheAisleToTheirSeatsWhileItPlays) {
    Ticks(3);
    ASSERT_TRUE(Shown("CutSceneUI"));
    ASSERT_TRUE(walkers->activeInHierarchy()) << "they come in with the door shot";
    cab::SceneObject& first = Walker(0);
    const float door = first.transform().position().z;
    EXPECT_FALSE(Seated(0).activeSelf());
    Ticks(90);  // 1.5 s
    EXPECT_TRUE(first.activeInHierarchy());
    EXPECT_LT(first.transform().position().z, door - 1.0f) << "walking down the aisle, away from the door";
    EXPECT_LT(std::fabs(first.transform().position().x), 0.3f) << "in the aisle";
    EXPECT_FALSE(Seated(0).activeSelf());
    // On game time: with the cabin stopped nobody moves.
    cab::Time::timeScale = 0;
    const cab::Vector3 held = first.transform().position();
    Ticks(60);
    EXPECT_EQ(first.transform().position(), held);
    cab::Time::timeScale = 1;
    // Each reaches the seat and sits before the cut scene is over.
    for (int k = 0; k < walkers->transform().childCount(); ++k) {
        SCOPED_TRACE(k);
        auto* walk = Walker(k).GetComponent<cab::PathWalker>();
        ASSERT_NE(walk, nullptr);
        for (int t = 0; t < 12 * 60 && !walk->arrived(); ++t) host->Tick();
        EXPECT_TRUE(walk->arrived());
        EXPECT_TRUE(Shown("CutSceneUI")) << "seated while the cut scene still plays";
        EXPECT_FALSE(Walker(k).activeSelf());
        EXPECT_TRUE(Seated(k).activeInHierarchy());
        EXPECT_NEAR(Walker(k).transform().position().x, Seated(k).transform().position().x, 1e-3)
            << "it sits where it stopped";
    }
    Ticks(14 * 60);
    ASSERT_FALSE(Shown("CutSceneUI"));
    ExpectAllSeated();
}

TEST_F(BoardingCutSceneTest, SkippedWhileTheyWalkEveryoneIsSeated) {
    Ticks(60);
    ASSERT_TRUE(Walker(0).activeInHierarchy());
    ASSERT_TRUE(host->world().Find("CutSceneUI/Skip")->GetComponent<cab::Button>()->Click());
    Ticks(2);
    EXPECT_FALSE(Shown("CutSceneUI"));
    ExpectAllSeated();
    Ticks(10 * 60);
    ExpectAllSeated();
}

TEST_F(BoardingCutSceneTest, SeenBeforeItIsPassedOverWithEveryoneSeated) {
    host.reset();
    cab::SettingsStore::SetInt("Cutscene", 1);
    ASSERT_NO_FATAL_FAILURE(StartTutorial());
    Ticks(3);
    EXPECT_FALSE(Shown("CutSceneUI"));
    ExpectAllSeated();
}

}  // namespace
