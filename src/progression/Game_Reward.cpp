/*
 * Turns each served order into coins and an experience point, and keeps the labels in step.
 * GiveReward adds to the shared coin total, stores it, and then has the labels rewritten;
 * IncreaseExp hands one point to EXPManager and counts the levels gained. The balance and
 * experience labels are filled from the settings store, so a change has to be stored before it is
 * displayed. The flight's own earnings live in this component's counters and start again with each
 * new scene object.
 */
#include "progression/Game_Reward.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Saturating.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "progression/EXPManager.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

namespace {

void Show(const cab::Ref<cab::Text>& label, int value) {
    if (cab::Text* t = label.Get()) t->text = std::to_string(value);
}

}  // namespace

void Game_Reward::Awake() {
    instance = this;
    // GiveReward adds to this running total and then stores it, so it has to start from the saved
    // balance; otherwise the first reward would overwrite that balance.
    ConstantClass::TotalAmountCoins = cab::SettingsStore::GetInt(SavedKeys::Coins, 0);
    SetData();
}

void Game_Reward::Start() {
    DisplayExp();
    DisplayFlightEarnings();
}

void Game_Reward::GiveReward(float Time) {
    // Exactly 25 s left pays the smaller amount.
    const bool fast = Time > kMaxRewardAbove;
    const int paid = fast ? RewardMaxAmount : RewardMinAmount;
    ConstantClass::TotalAmountCoins = cab::SaturatingAdd(ConstantClass::TotalAmountCoins, paid);
    // Stored before SetData runs, because SetData reads the balance from the store and not from
    // TotalAmountCoins.
    cab::SettingsStore::SetInt(SavedKeys::Coins, ConstantClass::TotalAmountCoins);
    FlightCoins = cab::SaturatingAdd(FlightCoins, paid);
    (fast ? FlightFastServes : FlightSlowServes) += 1;
    SetData();
    DisplayFlightEarnings();
}

void Game_Reward::IncreaseExp() {
    if (EXPManager* exp = EXPManager::instance.Get()) {
        // AddXP may raise the level by itself, so the gain is found by comparing: 3 before and 4
        // after adds 1 to FlightLevelUps, an unchanged level adds nothing.
        const int before = exp->CurrentLevel;
        exp->AddXP(1);
        if (exp->CurrentLevel > before) FlightLevelUps += exp->CurrentLevel - before;
    } else {
        cab::Debug::LogError("Game_Reward: no EXPManager, the experience point of this serve is lost");
    }
    DisplayExp();
    DisplayFlightEarnings();
}

void Game_Reward::DisplayFlightEarnings() {
    if (cab::Text* t = GOFlightCoins.Get())
        t->text = "+" + std::to_string(FlightCoins) + " coins this flight";
    // With three fast serves at 20 and one slow serve at 10 this reads "3 quick serves x 20, 1
    // late x 10 (25 s or less left)". The comma appears only when both kinds occurred, and with no
    // serves the text is empty.
    if (cab::Text* t = GOCoinsWhy.Get()) {
        std::string why;
        if (FlightFastServes > 0)
            why += std::to_string(FlightFastServes) + " quick " +
                   (FlightFastServes == 1 ? "serve" : "serves") + " x " + std::to_string(RewardMaxAmount);
        if (FlightSlowServes > 0)
            why += std::string(why.empty() ? "" : ", ") + std::to_string(FlightSlowServes) + " late x " +
                   std::to_string(RewardMinAmount) + " (25 s or less left)";
        t->text = why;
    }
    if (cab::Text* t = GOLevelUp.Get()) {
        // The text is written even while the object is hidden, so it is already right when the
        // first level gain shows it.
        t->gameObject().SetActive(FlightLevelUps > 0);
        const int level = cab::SettingsStore::GetInt(SavedKeys::XPManager_CurrentLevel, 0);
        t->text = "Crew level up! You are now level " + std::to_string(level);
    }
}

void Game_Reward::SetData() {
    int coins = cab::SettingsStore::GetInt(SavedKeys::Coins, 0);
    Show(InGameRewardCount, coins);
    Show(GameOverRewardCount, coins);
}

void Game_Reward::DisplayExp() {
    int level = cab::SettingsStore::GetInt(SavedKeys::XPManager_CurrentLevel, 0);
    int xp = cab::SettingsStore::GetInt(SavedKeys::XPManager_CurrentXP, 0);
    const int needed = EXPManager::StoredPointsForNextLevel();
    // The labels named MaxLevelCap show the points needed for the next level, not the highest
    // level that can be reached.
    Show(MaxLevelCap, needed);
    Show(GOMaxLevelCap, needed);
    Show(ExpLevel, level);
    Show(GOExpLevel, level);
    Show(ExpAmount, xp);
    Show(GOExpAmount, xp);
}

void Game_Reward::Reflect(cab::TypeBuilder<Game_Reward>& t) {
    t.Field("LevelExp", &Game_Reward::LevelExp);
    t.Field("ExpAmount", &Game_Reward::ExpAmount);
    t.Field("ExpLevel", &Game_Reward::ExpLevel);
    t.Field("MaxLevelCap", &Game_Reward::MaxLevelCap);
    t.Field("GOExpAmount", &Game_Reward::GOExpAmount);
    t.Field("GOExpLevel", &Game_Reward::GOExpLevel);
    t.Field("GOMaxLevelCap", &Game_Reward::GOMaxLevelCap);
    t.Field("InGameRewardCount", &Game_Reward::InGameRewardCount);
    t.Field("GameOverRewardCount", &Game_Reward::GameOverRewardCount);
    t.Field("RewardMaxAmount", &Game_Reward::RewardMaxAmount);
    t.Field("RewardMinAmount", &Game_Reward::RewardMinAmount);
    t.Field("FlightCoins", &Game_Reward::FlightCoins);
    t.Field("FlightFastServes", &Game_Reward::FlightFastServes);
    t.Field("FlightSlowServes", &Game_Reward::FlightSlowServes);
    t.Field("FlightLevelUps", &Game_Reward::FlightLevelUps);
    t.Field("GOFlightCoins", &Game_Reward::GOFlightCoins);
    t.Field("GOCoinsWhy", &Game_Reward::GOCoinsWhy);
    t.Field("GOLevelUp", &Game_Reward::GOLevelUp);
    t.Method("GiveReward", &Game_Reward::GiveReward);
    t.Method("IncreaseExp", &Game_Reward::IncreaseExp);
    t.Method("SetData", &Game_Reward::SetData);
    t.Method("DisplayExp", &Game_Reward::DisplayExp);
}
