#pragma once
// A light for the front end's renderer. Directional lights shine along their Transform's forward.
#include "platform/core/Color.h"
#include "platform/core/MathTypes.h"
#include "platform/core/TypeDesc.h"
#include "platform/scene/Component.h"

namespace cab {

enum class LightType { Directional, Point, Spot };
CAB_ENUM(LightType, Directional, Point, Spot)

class Light final : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;      // point and spot
    float spotAngle = 30;  // degrees

    Vector3 direction() const;

    CAB_COMPONENT(Light, Component) {
        t.Field("type", &Light::type);
        t.Field("color", &Light::color);
        t.Field("intensity", &Light::intensity);
        t.Field("range", &Light::range);
        t.Field("spotAngle", &Light::spotAngle);
    }
};

}  // namespace cab
