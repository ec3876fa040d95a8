/*
 * A light shines along its transform's forward axis, so rotating the object is what aims it.
 */
#include "platform/Light.h"

#include "platform/Transform.h"

namespace cab {

Vector3 Light::direction() const {
    return transform().forward();
}

}  // namespace cab
