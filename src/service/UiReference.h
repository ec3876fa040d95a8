#pragma once
// The on-screen order list: one line per taken order, in the order taken.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class UiReference : public cab::Component {
public:
    static inline cab::Ref<UiReference> instance;
    cab::Ref<cab::SceneObject> orderText;  // template of one line: a text label and an ItemId
    cab::Ref<cab::SceneObject> orderTextParent;
    // Lines in the order added; served lines leave an empty slot (entries are never shifted).
    std::vector<cab::Ref<cab::SceneObject>> ordersList;

    void Awake() override;

    CAB_COMPONENT(UiReference, cab::Component) {
        t.Field("orderText", &UiReference::orderText);
        t.Field("orderTextParent", &UiReference::orderTextParent);
        t.Field("ordersList", &UiReference::ordersList);
    }
};
