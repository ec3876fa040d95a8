#pragma once
// The completion panel's stars: filled from the panic value when the panel opens, with a video
// offer that raises a lower rating to three stars.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class SceneObject;
}

class StarsAnimation : public cab::Component {
public:
    std::vector<cab::Ref<cab::SceneObject>> stars;
    int starval = 0;
    static inline cab::Ref<StarsAnimation> Instance;
    cab::Ref<cab::SceneObject> Star_VideoPanel;

    void Awake() override;
    void OnEnable() override;

    void Reward3Stars();

    // The sprite resource of a filled star.
    static constexpr const char* kFilledStar = "Sprites/filledstar";
    // Puts the filled sprite on the images of stars[0..last], skipping missing ones.
    void FillStars(int last);

    CAB_COMPONENT(StarsAnimation, cab::Component);
};
