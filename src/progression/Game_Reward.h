#pragma once
// Pays coins per served order (by time left on the passenger's clock) and one experience point,
// and shows the balance and experience in flight and on the result panels.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Text;
}

class Game_Reward : public cab::Component {
public:
    int LevelExp = 10;
    cab::Ref<cab::Text> ExpAmount;
    cab::Ref<cab::Text> ExpLevel;
    cab::Ref<cab::Text> MaxLevelCap;
    cab::Ref<cab::Text> GOExpAmount;
    cab::Ref<cab::Text> GOExpLevel;
    cab::Ref<cab::Text> GOMaxLevelCap;
    cab::Ref<cab::Text> InGameRewardCount;
    cab::Ref<cab::Text> GameOverRewardCount;
    int RewardMaxAmount = 0;
    int RewardMinAmount = 0;
    static inline cab::Ref<Game_Reward> instance;
    // What this flight earned, for the result panel: coins paid, serves paid the larger amount
    // and the smaller one, crew levels gained. Counted from the scene's start.
    int FlightCoins = 0;
    int FlightFastServes = 0;
    int FlightSlowServes = 0;
    int FlightLevelUps = 0;
    cab::Ref<cab::Text> GOFlightCoins;  // "+N coins this flight"
    cab::Ref<cab::Text> GOCoinsWhy;     // how the coins came: fast and slow serves
    cab::Ref<cab::Text> GOLevelUp;      // shown (its object) once the crew levelled up this flight

    void Awake() override;
    void Start() override;

    void GiveReward(float Time);
    void IncreaseExp();
    void SetData();
    void DisplayExp();
    // Writes this flight's earnings into the result panel's labels.
    void DisplayFlightEarnings();

    static constexpr float kMaxRewardAbove = 25.0f;

    CAB_COMPONENT(Game_Reward, cab::Component);
};
