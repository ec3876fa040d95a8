#pragma once
// Shows a level's saved stars on its button of the selection screen.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Image;
}

class CheckStars : public cab::Component {
public:
    std::vector<cab::Ref<cab::Image>> AllStars;
    int LevelID = 0;
    int value = 0;

    void OnEnable() override;

    CAB_COMPONENT(CheckStars, cab::Component);
};
