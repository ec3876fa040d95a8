/*
 * Takes a light's direction from its Transform, so rotating the object aims it.
 */
#include "platform/render/Light.h"

#include "platform/scene/Transform.h"

namespace cab {

Vector3 Light::direction() const {
    return transform().forward();
}

}  // namespace cab
