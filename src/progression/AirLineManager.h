#pragma once
// The airlines of the mode selection: each is unlocked by a rewarded video, and the chosen one is
// saved; the flight puts its livery on the cabin (ChangeTexture).
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "progression/Airline.h"

class AirLineManager : public cab::Component {
public:
    std::vector<Airline> All_Airlines;
    static inline cab::Ref<AirLineManager> Instance;
    int ID = 0;  // the airline a pending video unlocks

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LockUnlock_Airlines();
    void Starter();
    void WatchVideo(int value);
    void AirLine_Reward();
    void SelectAirLine(int value);

    CAB_COMPONENT(AirLineManager, cab::Component);
};
