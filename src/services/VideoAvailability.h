#pragma once
// Shown: one of two panels, by whether a rewarded video is ready now (not refreshed later).
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class VideoAvailability : public cab::Component {
public:
    cab::Ref<cab::SceneObject> Available_Panel;
    cab::Ref<cab::SceneObject> Not_Avbl_Panel;

    void OnEnable() override;

    CAB_COMPONENT(VideoAvailability, cab::Component) {
        t.Field("Available_Panel", &VideoAvailability::Available_Panel);
        t.Field("Not_Avbl_Panel", &VideoAvailability::Not_Avbl_Panel);
    }
};
