#pragma once
// A loading panel: loads a scene in the background, shows the progress on its fill image, and
// lets the new scene in once the load is nearly there. Polled once per tick.
#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace cab {
class AsyncOperation;
class Image;
class Transform;
}  // namespace cab

class Loading : public cab::Component {
public:
    std::shared_ptr<cab::AsyncOperation> ao;  // the running background load
    cab::Ref<cab::Image> loadFillImage;
    cab::Ref<cab::Transform> loadingCircle;  // a spinner; nothing turns it

    // The progress from which the new scene may replace the current one.
    static constexpr float kActivationProgress = 0.9f;

    void LoadScene(int buildIndex);
    cab::Routine LoadSceneWithProgress(int buildIndex);

    CAB_COMPONENT(Loading, cab::Component);
};
