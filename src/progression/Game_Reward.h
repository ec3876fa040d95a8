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

    void Awake() override;
    void Start() override;

    void GiveReward(float Time);
    void IncreaseExp();
    void SetData();
    void DisplayExp();

    static constexpr float kMaxRewardAbove = 25.0f;

    CAB_COMPONENT(Game_Reward, cab::Component);
};
