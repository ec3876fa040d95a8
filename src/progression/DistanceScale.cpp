/*
 * Rescales its object before each picture according to the distance to the main camera. Awake
 * saves the object's own scale and Apply multiplies that saved value, not the current one, so
 * factors do not build up from picture to picture. A scale set elsewhere after Awake is therefore
 * overwritten.
 */
#include "progression/DistanceScale.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

void DistanceScale::Awake() {
    ownScale_ = transform().localScale;
}

void DistanceScale::OnWillRenderObject() {
    Apply();
}

float DistanceScale::FactorAt(float distance) const {
    if (!std::isfinite(distance)) return 1.0f;
    // The close range is tested first and wins if the two ranges overlap. With `closeDistance` 1
    // and `minScale` 0.4, a distance of 0.5 gives 0.5 and 0.2 gives 0.4.
    if (closeDistance > 0 && distance < closeDistance) {
        // Below a twentieth the object would all but vanish; above 1 it would grow when near.
        const float bottom = std::isfinite(minScale) ? std::clamp(minScale, 0.05f, 1.0f) : 1.0f;
        return std::clamp(distance / closeDistance, bottom, 1.0f);
    }
    if (!(nearDistance > 0)) return 1.0f;
    // Keeps the upper bound at 1 or more, since std::clamp needs its bounds in order. With the
    // defaults, 4 away gives 1.6 and 10 away is held at 2.
    const float top = std::max(1.0f, maxScale);
    return std::clamp(distance / nearDistance, 1.0f, top);
}

void DistanceScale::Apply() {
    cab::Camera* camera = camera_.Get();
    if (!camera) {
        camera_ = cab::Camera::main();
        camera = camera_.Get();
    }
    if (!camera) return;
    const float d = glm::length(transform().position() - camera->transform().position());
    transform().localScale = ownScale_ * FactorAt(d);
}
