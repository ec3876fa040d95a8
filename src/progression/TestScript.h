#pragma once
// The return path from a flight to the selection scene's mode selection.
#include <string>

#include "platform/scene/Component.h"

class TestScript : public cab::Component {
public:
    void Gameplay(std::string sceneName);

    CAB_COMPONENT(TestScript, cab::Component);
};
