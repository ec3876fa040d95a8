#pragma once
// The player's experience: level, points towards the next level and the points it needs. A
// persistent manager object; every change made through AddXP is stored at once.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class EXPManager : public cab::Component {
public:
    static inline cab::Ref<EXPManager> instance;
    int MaxLevelCap = 100;
    int CurrentLevel = 1;
    int CurrentXP = 0;
    int LevelUpXP = 1000;
    int baseXP = 1000;
    float XPScaleFactor = 0.25f;

    void Awake() override;
    void Start() override;

    void InitXPManager();
    void SaveXPManager();
    void ResetXPManager();
    void AddXP(int amount);
    void SetNextLevelUpXP();
    void LevelUP();
    void AdjustXPScaleFactor();
    void SetLevel(int levelNumber);
    // The points within the level that bring the next one, from the stored values: the level comes
    // when the points pass LevelUpXP, so at one more than it. Every screen that shows the target
    // shows this.
    static int StoredPointsForNextLevel();

    static constexpr const char* kMaxLevelCapKey = "XPManager_MaxLevelCap";
    static constexpr const char* kCurrentLevelKey = "XPManager_CurrentLevel";
    static constexpr const char* kCurrentXPKey = "XPManager_CurrentXP";
    static constexpr const char* kLevelUpXPKey = "XPManager_LevelUpXP";
    static constexpr const char* kInitKey = "isXPManagerInit";

    CAB_COMPONENT(EXPManager, cab::Component);
};
