#pragma once
// What Text and Image share: a colour and whether clicks stop on it.
#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace cab {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The RectTransform of this object, nullptr when it has none.
    RectTransform* rectTransform() const;

    CAB_COMPONENT(Graphic, Component) {
        t.Field("color", &Graphic::color);
        t.Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace cab
