#pragma once
// Makes the button on its own object request an interstitial when clicked.
#include "platform/scene/Component.h"

class interdelay : public cab::Component {
public:
    void Start() override;
    void Delay();

    CAB_COMPONENT(interdelay, cab::Component) { t.Method("Delay", &interdelay::Delay); }
};
