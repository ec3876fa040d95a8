/*
 * Keeps the player's level and experience in fields and copies them to the settings store. Start
 * loads the saved values, or writes the scene's on the first run, and only then derives the tier
 * factor, which depends on the loaded level. AddXP is the path for earned points: it adds them,
 * levels up if the threshold is passed, and saves. XPScaleFactor is not stored but worked out
 * again from the level.
 */
#include "progression/EXPManager.h"

#include <string>

#include "foundation/ManagerObject.h"
#include "foundation/XDebug.h"
#include "platform/core/Debug.h"
#include "platform/core/Saturating.h"
#include "platform/io/SettingsStore.h"
#include "progression/Game_Reward.h"

namespace {

// Tier factor by player level; levels of 0 and below keep the current factor.
float TierFactor(int level, float current) {
    // The upper bounds are inclusive: level 10 gives 0.25, level 11 gives 0.35 and level 21 gives
    // 0.45.
    if (level <= 0) return current;
    if (level <= 10) return 0.25f;
    if (level <= 20) return 0.35f;
    return 0.45f;
}

}  // namespace

void EXPManager::Awake() {
    ManagerObject::SetUp(*this, instance, "EXP_MANAGER");
}

void EXPManager::Start() {
    InitXPManager();
    AdjustXPScaleFactor();
}

void EXPManager::InitXPManager() {
    // The init flag tells a first run, which has nothing to read, from a later one whose values
    // should all be there.
    if (cab::SettingsStore::GetInt(kInitKey, 0) != 0) {
        // A key that is missing although the values were written once means a damaged store:
        // reading it as 0 would make every point a level-up, so the scene value stays and is saved.
        std::string missing;
        // Fills one field from one key. A missing key leaves the field alone and adds its name to
        // a comma-separated list, so a single error can report them all.
        auto read = [&missing](const char* key, int& field) {
            if (cab::SettingsStore::HasKey(key))
                field = cab::SettingsStore::GetInt(key, 0);
            else
                missing += std::string(missing.empty() ? "" : ", ") + key;
        };
        // The cap is read along with the level because the check below compares the two.
        read(kMaxLevelCapKey, MaxLevelCap);
        read(kCurrentLevelKey, CurrentLevel);
        read(kCurrentXPKey, CurrentXP);
        read(kLevelUpXPKey, LevelUpXP);
        // The store keeps each value within its own range; together the level stays under the cap.
        if (CurrentLevel > MaxLevelCap) {
            cab::Debug::LogWarning("EXPManager: saved level " + std::to_string(CurrentLevel) +
                                   " is above the cap " + std::to_string(MaxLevelCap) +
                                   "; it reads as the cap");
            // This corrects the field only; the store receives the new value with the next
            // SaveXPManager.
            CurrentLevel = MaxLevelCap;
        }
        if (!missing.empty()) {
            cab::Debug::LogError("EXPManager: saved experience is incomplete (missing " + missing +
                                 "); keeping the scene values for them");
            SaveXPManager();
        }
    } else {
        // The values are written and saved before the flag is set. In the other order, a run that
        // stopped in between would leave a flag that promises values which were never stored.
        SaveXPManager();
        cab::SettingsStore::SetInt(kInitKey, 1);
    }
    cab::SettingsStore::Save();
}

void EXPManager::SaveXPManager() {
    cab::SettingsStore::SetInt(kMaxLevelCapKey, MaxLevelCap);
    cab::SettingsStore::SetInt(kCurrentLevelKey, CurrentLevel);
    cab::SettingsStore::SetInt(kCurrentXPKey, CurrentXP);
    cab::SettingsStore::SetInt(kLevelUpXPKey, LevelUpXP);
    cab::SettingsStore::Save();
}

void EXPManager::ResetXPManager() {
    XDebug::ManagerLog(
        "Resetting XP Manager, If the Reset is not as per requirement change the base code here",
        "**** RESETTING XP MANAGER ****");
    // Fixed starting values that replace whatever the scene or the store held.
    MaxLevelCap = 100;
    CurrentLevel = 1;
    CurrentXP = 0;
    LevelUpXP = 1000;
    SaveXPManager();
}

void EXPManager::AddXP(int amount) {
    // With a threshold of 1000, 900 points plus 150 make 1050, which levels up and leaves 50.
    // Reaching exactly 1000 does not level up, because the comparison below is strict.
    CurrentXP = cab::SaturatingAdd(CurrentXP, amount);
    // One level-up per call: a remainder above the new threshold levels up on the next call.
    if (CurrentXP > LevelUpXP) {
        // The old threshold has to be subtracted before SetNextLevelUpXP replaces it.
        CurrentXP -= LevelUpXP;
        SetNextLevelUpXP();
        LevelUP();
    }
    SaveXPManager();
}

void EXPManager::SetNextLevelUpXP() {
    // Each threshold after a level-up is the same `baseXP`; it does not grow with the level.
    LevelUpXP = baseXP;
}

void EXPManager::LevelUP() {
    CurrentLevel = cab::SaturatingAdd(CurrentLevel, 1);
    // At the cap the level stays where it is, while the steps below still run.
    if (CurrentLevel > MaxLevelCap) CurrentLevel = MaxLevelCap;
    // The bonus needs a live Game_Reward; without one the level still rises.
    if (Game_Reward* reward = Game_Reward::instance.Get())
        reward->LevelExp = cab::SaturatingAdd(reward->LevelExp, 10);
    AdjustXPScaleFactor();
}

void EXPManager::AdjustXPScaleFactor() {
    // Passes the current factor in so that a level of 0 or below leaves it unchanged.
    XPScaleFactor = TierFactor(CurrentLevel, XPScaleFactor);
}

// Changes only the fields: the store follows with SaveXPManager and the tier factor with
// AdjustXPScaleFactor. Points towards the next level restart at 0, and a level above the cap
// becomes the cap, so 120 with a cap of 100 gives 100.
void EXPManager::SetLevel(int levelNumber) {
    CurrentLevel = levelNumber;
    CurrentXP = 0;
    if (levelNumber > MaxLevelCap) {
        XDebug::ManagerLog("Setting Level Above then Max Level Cap, Setting to MaxLevel",
                           "***[MAX LEVEL CAP ERROR]***");
        CurrentLevel = MaxLevelCap;
    }
}

int EXPManager::StoredPointsForNextLevel() {
    // Adds one because AddXP levels up only above the threshold: a stored 1000 gives 1001. It
    // reads the store, not the fields, and a missing key counts as 0 and gives 1.
    return cab::SaturatingAdd(cab::SettingsStore::GetInt(kLevelUpXPKey, 0), 1);
}

void EXPManager::Reflect(cab::TypeBuilder<EXPManager>& t) {
    t.Field("MaxLevelCap", &EXPManager::MaxLevelCap);
    t.Field("CurrentLevel", &EXPManager::CurrentLevel);
    t.Field("CurrentXP", &EXPManager::CurrentXP);
    t.Field("LevelUpXP", &EXPManager::LevelUpXP);
    t.Field("baseXP", &EXPManager::baseXP);
    t.Field("XPScaleFactor", &EXPManager::XPScaleFactor);
    t.Method("InitXPManager", &EXPManager::InitXPManager);
    t.Method("SaveXPManager", &EXPManager::SaveXPManager);
    t.Method("ResetXPManager", &EXPManager::ResetXPManager);
    t.Method("AddXP", &EXPManager::AddXP);
    t.Method("SetNextLevelUpXP", &EXPManager::SetNextLevelUpXP);
    t.Method("LevelUP", &EXPManager::LevelUP);
    t.Method("AdjustXPScaleFactor", &EXPManager::AdjustXPScaleFactor);
    t.Method("SetLevel", &EXPManager::SetLevel);
}
