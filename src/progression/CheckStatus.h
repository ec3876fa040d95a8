#pragma once
// An indicator that follows the fill amount of the image on its own object: one of three buttons
// is live and animated at a time.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Button;
}

class CheckStatus : public cab::Component {
public:
    cab::Ref<cab::Button> img_1;
    cab::Ref<cab::Button> img_2;
    cab::Ref<cab::Button> defaultimg;

    void Start() override;
    void Update() override;

    CAB_COMPONENT(CheckStatus, cab::Component);
};
