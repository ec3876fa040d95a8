#include "progression/Game_Reward.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Saturating.h"
#include "platform/io/SettingsStore.h"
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
    ConstantClass::TotalAmountCoins = cab::SettingsStore::GetInt(SavedKeys::Coins, 0);
    SetData();
}

void Game_Reward::Start() {
    DisplayExp();
}

void Game_Reward::GiveReward(float Time) {
    // Exactly 25 s left pays the smaller amount.
    ConstantClass::TotalAmountCoins = cab::SaturatingAdd(
        ConstantClass::TotalAmountCoins, Time > kMaxRewardAbove ? RewardMaxAmount : RewardMinAmount);
    cab::SettingsStore::SetInt(SavedKeys::Coins, ConstantClass::TotalAmountCoins);
    SetData();
}

void Game_Reward::IncreaseExp() {
    if (EXPManager* exp = EXPManager::instance.Get())
        exp->AddXP(1);
    else
        cab::Debug::LogError("Game_Reward: no EXPManager, the experience point of this serve is lost");
    DisplayExp();
}

void Game_Reward::SetData() {
    int coins = cab::SettingsStore::GetInt(SavedKeys::Coins, 0);
    Show(InGameRewardCount, coins);
    Show(GameOverRewardCount, coins);
}

void Game_Reward::DisplayExp() {
    int levelUp = cab::SettingsStore::GetInt(SavedKeys::XPManager_LevelUpXP, 0);
    int level = cab::SettingsStore::GetInt(SavedKeys::XPManager_CurrentLevel, 0);
    int xp = cab::SettingsStore::GetInt(SavedKeys::XPManager_CurrentXP, 0);
    Show(MaxLevelCap, levelUp);
    Show(GOMaxLevelCap, levelUp);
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
    t.Method("GiveReward", &Game_Reward::GiveReward);
    t.Method("IncreaseExp", &Game_Reward::IncreaseExp);
    t.Method("SetData", &Game_Reward::SetData);
    t.Method("DisplayExp", &Game_Reward::DisplayExp);
}
