#pragma once
// Shows its mark while a saved key holds its value: the chosen airline's card carries the
// "chosen" mark, whichever way the choice was made or restored.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class SceneObject;
}

class SavedValueMark : public cab::Component {
public:
    std::string key;
    int value = 0;
    cab::Ref<cab::SceneObject> mark;

    void LateUpdate() override;

    CAB_COMPONENT(SavedValueMark, cab::Component);
};
