#pragma once
// The debug flags that manager classes consult (a persistent manager object).
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class DebugManager : public cab::Component {
public:
    static inline cab::Ref<DebugManager> instance;
    bool isManagerDebugMode = false;
    bool isGamePlayDebugMode = false;
    bool isUIDebugMode = false;
    bool isAdsDebugMode = false;

    void Awake() override;

    CAB_COMPONENT(DebugManager, cab::Component);
};
