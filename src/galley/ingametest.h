#pragma once
// Builds the galley list shortly after the flight scene starts, once the references are handed over.
#include "platform/scene/Component.h"

class ingametest : public cab::Component {
public:
    void Start() override;
    void StartMethod();

    CAB_COMPONENT(ingametest, cab::Component);
};
