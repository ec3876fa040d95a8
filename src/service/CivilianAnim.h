#pragma once
// Picks the animation a cabin figure plays through its animator's integer parameter "Index".
#include "platform/scene/Component.h"

class CivilianAnim : public cab::Component {
public:
    int Index = 0;

    void Start() override;
    void SetAnimation(int index);

    CAB_COMPONENT(CivilianAnim, cab::Component);
};
