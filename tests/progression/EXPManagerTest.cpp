/*
 * Follows experience points through the manager and the settings store. AddXP adds to CurrentXP,
 * and a total above LevelUpXP raises the level by one and carries the rest over. On a first run
 * the manager saves its scene values when it starts; later runs load the saved ones instead. The
 * store and the static instance outlive a single manager, so the fixture clears both around each
 * test, and a test that needs a second working manager has to reset the instance itself.
 */
#include "progression/EXPManager.h"

#include <gtest/gtest.h>

#include "platform/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/io/SettingsStore.h"
#include "state/SavedKeys.h"

namespace {

// Default scene data for a manager. Tests override single values by name with designated
// initializers, which have to follow the order of declaration.
struct SceneValues {
    int maxLevelCap = 30;
    int currentLevel = 1;
    int currentXP = 0;
    int levelUpXP = 10;
    int baseXP = 10;
};

class EXPManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        cab::Register<EXPManager>();
        cab::SettingsStore::DeleteAll();
        EXPManager::instance.Reset();
    }
    void TearDown() override {
        EXPManager::instance.Reset();
        cab::SettingsStore::DeleteAll();
    }

    // A manager object with the scene data's values, started (first tick).
    // A Ref, since a duplicate is gone by the time this returns.
    cab::Ref<EXPManager> MakeRef(const SceneValues& v = {}) {
        cab::SceneObject* o = world.CreateObject("XP");
        o->tag = "Manager";
        o->SetActive(false);  // scene data is set before Awake, as a scene load does
        EXPManager* m = o->AddComponent<EXPManager>();
        m->MaxLevelCap = v.maxLevelCap;
        m->CurrentLevel = v.currentLevel;
        m->CurrentXP = v.currentXP;
        m->LevelUpXP = v.levelUpXP;
        m->baseXP = v.baseXP;
        // Taken before activation, because a duplicate destroys its object while starting and a
        // raw pointer would then dangle.
        cab::Ref<EXPManager> ref(m);
        o->SetActive(true);
        world.Tick();
        return ref;
    }
    // For tests whose manager survives its start; they use the pointer without a null check, so
    // duplicates go through MakeRef.
    EXPManager* Make(const SceneValues& v = {}) { return MakeRef(v).Get(); }

    // The fallback of -99 makes a missing key fail a comparison, where 0 could pass for a stored
    // value.
    static int Stored(std::string_view key) { return cab::SettingsStore::GetInt(key, -99); }

    cab::World world;
};

TEST_F(EXPManagerTest, ReachingTheThresholdIsNotALevelUpPassingItIs) {
    EXPManager* m = Make({.currentXP = 9, .levelUpXP = 10, .baseXP = 25});
    // 9 + 1 = 10 only equals the threshold. The next point makes 11, which passes it: level 2, 11
    // - 10 = 1 left over, and baseXP 25 as the new threshold.
    m->AddXP(1);
    EXPECT_EQ(m->CurrentLevel, 1);
    EXPECT_EQ(m->CurrentXP, 10);
    m->AddXP(1);
    EXPECT_EQ(m->CurrentLevel, 2);
    EXPECT_EQ(m->CurrentXP, 1);
    EXPECT_EQ(m->LevelUpXP, 25);
    // Every AddXP reaches the store at once.
    EXPECT_EQ(Stored(SavedKeys::XPManager_CurrentLevel), 2);
    EXPECT_EQ(Stored(SavedKeys::XPManager_CurrentXP), 1);
    EXPECT_EQ(Stored(SavedKeys::XPManager_LevelUpXP), 25);
}

TEST_F(EXPManagerTest, OneLevelUpPerCallTheRemainderWaitsForTheNextCall) {
    EXPManager* m = Make({.levelUpXP = 5, .baseXP = 5});
    // 12 passes 5 once and leaves 7. Adding 0 checks again: 7 passes 5 and leaves 2, and the third
    // call finds 2 below the threshold.
    m->AddXP(12);
    EXPECT_EQ(m->CurrentLevel, 2);
    EXPECT_EQ(m->CurrentXP, 7);
    m->AddXP(0);
    EXPECT_EQ(m->CurrentLevel, 3);
    EXPECT_EQ(m->CurrentXP, 2);
    m->AddXP(0);
    EXPECT_EQ(m->CurrentLevel, 3);
}

TEST_F(EXPManagerTest, AtTheCapPointsStillWrapAndTheLevelStays) {
    EXPManager* m =
        Make({.maxLevelCap = 5, .currentLevel = 5, .currentXP = 10, .levelUpXP = 10, .baseXP = 40});
    // 10 + 3 = 13 passes 10, so 3 remain and the threshold becomes 40 as in a normal level-up;
    // only the level is held at 5.
    m->AddXP(3);
    EXPECT_EQ(m->CurrentLevel, 5);
    EXPECT_EQ(m->CurrentXP, 3);
    EXPECT_EQ(m->LevelUpXP, 40);
    EXPECT_EQ(Stored(SavedKeys::XPManager_CurrentLevel), 5);
}

TEST_F(EXPManagerTest, TierFactorFollowsTheLevel) {
    struct Case {
        int from;
        float before, after;
    };
    // The factor changes on entering levels 11 and 21, not on reaching 10 or 20. The other two
    // rows move within a tier and keep their factor.
    for (Case c :
         {Case{10, 0.25f, 0.35f}, Case{20, 0.35f, 0.45f}, Case{1, 0.25f, 0.25f}, Case{29, 0.45f, 0.45f}}) {
        // With the previous instance still registered, the new manager would take itself for a
        // duplicate and be destroyed.
        EXPManager::instance.Reset();
        EXPManager* m = Make({.currentLevel = c.from, .currentXP = 10, .levelUpXP = 10});
        // Make has just saved its first-run values; unless they are wiped, the next case would
        // load them instead of its own scene values.
        cab::SettingsStore::DeleteAll();
        EXPECT_FLOAT_EQ(m->XPScaleFactor, c.before) << "at start, level " << c.from;
        m->AddXP(1);
        EXPECT_EQ(m->CurrentLevel, c.from + 1);
        EXPECT_FLOAT_EQ(m->XPScaleFactor, c.after) << "after " << c.from << " -> " << c.from + 1;
    }
    // Level 0 and below keep the factor they have.
    EXPManager* m = EXPManager::instance.Get();
    // 0.9 belongs to no tier, so any change made by the adjustment would show.
    m->XPScaleFactor = 0.9f;
    m->CurrentLevel = 0;
    m->AdjustXPScaleFactor();
    EXPECT_FLOAT_EQ(m->XPScaleFactor, 0.9f);
}

TEST_F(EXPManagerTest, FirstRunWritesTheSceneValuesLaterRunsReadThemBack) {
    EXPManager* first = Make({.maxLevelCap = 50, .currentLevel = 3, .currentXP = 4, .levelUpXP = 12});
    EXPECT_EQ(Stored(SavedKeys::isXPManagerInit), 1);
    EXPECT_EQ(Stored(SavedKeys::XPManager_MaxLevelCap), 50);
    EXPECT_EQ(Stored(SavedKeys::XPManager_CurrentLevel), 3);
    EXPECT_EQ(Stored(SavedKeys::XPManager_CurrentXP), 4);
    EXPECT_EQ(Stored(SavedKeys::XPManager_LevelUpXP), 12);
    // 4 + 5 = 9 stays under 12, so there is no level-up, but the store now holds 9, which the
    // second run has to read back.
    first->AddXP(5);

    // A new run: the scene data holds other values, the store wins.
    world.Destroy(&first->gameObject());
    // Dropping the instance while leaving the store alone imitates a restart of the game.
    EXPManager::instance.Reset();
    EXPManager* second = Make({.maxLevelCap = 1, .currentLevel = 1, .currentXP = 0, .levelUpXP = 1000});
    EXPECT_EQ(second->MaxLevelCap, 50);
    EXPECT_EQ(second->CurrentLevel, 3);
    EXPECT_EQ(second->CurrentXP, 9);
    EXPECT_EQ(second->LevelUpXP, 12);
}

TEST_F(EXPManagerTest, DamagedStoreKeepsTheSceneValuesOfMissingKeysAndSaysSo) {
    // Written once, then two keys lost: they must not read as 0 (a threshold of 0 would level up
    // on every point).
    cab::SettingsStore::SetInt(SavedKeys::isXPManagerInit, 1);
    cab::SettingsStore::SetInt(SavedKeys::XPManager_CurrentLevel, 6);
    cab::SettingsStore::SetInt(SavedKeys::XPManager_CurrentXP, 2);
    cab::LogCapture log;
    EXPManager* m = Make({.maxLevelCap = 40, .currentLevel = 1, .currentXP = 0, .levelUpXP = 10});
    EXPECT_EQ(m->CurrentLevel, 6);
    EXPECT_EQ(m->CurrentXP, 2);
    EXPECT_EQ(m->MaxLevelCap, 40);
    EXPECT_EQ(m->LevelUpXP, 10);
    // Both lost keys appear in a single error entry.
    EXPECT_EQ(log.Find(cab::LogLevel::Error, "missing XPManager_MaxLevelCap, XPManager_LevelUpXP").size(),
              1u);
    EXPECT_EQ(Stored(SavedKeys::XPManager_LevelUpXP), 10) << "written back";
    // 2 + 1 = 3 stays below the threshold of 10 that was kept from the scene data, so the level
    // does not move.
    m->AddXP(1);
    EXPECT_EQ(m->CurrentLevel, 6);
}

TEST_F(EXPManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsItsState) {
    EXPManager* first = Make({.currentXP = 3});
    EXPECT_EQ(first->gameObject().name, "[MANAGER]EXP_MANAGER");
    // The manager has to survive this, since the instance is expected to be the same afterwards.
    world.UnloadSceneObjects();  // the next scene
    ASSERT_EQ(EXPManager::instance.Get(), first);
    // The newcomer holds 7 points, so a takeover would show in the first manager's 3.
    cab::Ref<EXPManager> second = MakeRef({.currentXP = 7});
    EXPECT_FALSE(second);
    EXPECT_EQ(EXPManager::instance.Get(), first);
    EXPECT_EQ(first->CurrentXP, 3);
}

TEST_F(EXPManagerTest, ResetStoresTheFixedValuesAndSetLevelClampsWithAMessage) {
    EXPManager* m = Make({.maxLevelCap = 30, .currentLevel = 7, .currentXP = 5});
    cab::LogCapture log;
    // The reset ignores the scene's cap of 30 and level 7 and uses fixed values: cap 100, level 1,
    // no points, threshold 1000.
    m->ResetXPManager();
    EXPECT_EQ(Stored(SavedKeys::XPManager_MaxLevelCap), 100);
    EXPECT_EQ(Stored(SavedKeys::XPManager_CurrentLevel), 1);
    EXPECT_EQ(Stored(SavedKeys::XPManager_CurrentXP), 0);
    EXPECT_EQ(Stored(SavedKeys::XPManager_LevelUpXP), 1000);
    EXPECT_EQ(
        log.Find(cab::LogLevel::Info, "<color=purple>**** RESETTING XP MANAGER ****Resetting XP Manager")
            .size(),
        1u);

    m->CurrentXP = 9;
    // 150 lies above the cap of 100 set by the reset, so the level becomes 100. The 9 points given
    // just before show that SetLevel also clears them.
    m->SetLevel(150);
    EXPECT_EQ(m->CurrentLevel, 100);
    EXPECT_EQ(m->CurrentXP, 0);
    EXPECT_EQ(
        log.Find(cab::LogLevel::Info, "***[MAX LEVEL CAP ERROR]***Setting Level Above then Max Level Cap")
            .size(),
        1u);
    EXPECT_EQ(Stored(SavedKeys::XPManager_CurrentLevel), 1) << "SetLevel does not save";
}

}  // namespace

namespace {

// Saved values come from a file anyone can edit: each is kept within its range when read, and
// sums stop at the largest value instead of turning negative.
TEST_F(EXPManagerTest, AbsurdSavedValuesAreBoundedAndSumsSaturate) {
    SavedKeys::CheckStoredRanges();
    cab::SettingsStore::SetInt(SavedKeys::isXPManagerInit, 1);
    cab::SettingsStore::SetInt(SavedKeys::XPManager_MaxLevelCap, 40);
    cab::SettingsStore::SetInt(SavedKeys::XPManager_CurrentLevel, 1000000);
    cab::SettingsStore::SetInt(SavedKeys::XPManager_CurrentXP, 2147483647);
    cab::SettingsStore::SetInt(SavedKeys::XPManager_LevelUpXP, 2147483647);
    cab::SettingsStore::Reopen();  // read from the file, as the next start does

    cab::LogCapture log;
    EXPManager* m = Make();
    EXPECT_EQ(m->CurrentLevel, 40) << "a level above the cap reads as the cap";
    // A plain int sum would overflow here. The saturated total equals the stored threshold without
    // passing it, so no level-up takes points away.
    m->AddXP(20);
    EXPECT_EQ(m->CurrentXP, 2147483647) << "the sum saturates";
    EXPECT_GE(m->CurrentLevel, 0);
}

}  // namespace
