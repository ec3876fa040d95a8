#pragma once
// Passengers' order pictures, and the renumbering of the queue's progress bars.
#include "galley/InventoryItemIconsList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class Inventory_Icons : public cab::Component {
public:
    static inline cab::Ref<Inventory_Icons> Instance;
    cab::AssetRef<InventoryItemIconsList> Passengers_Icon;  // indexed by food ID
    cab::Ref<cab::SceneObject> ItemBar;                     // the queue container

    void Awake() override;

    // Gives the bar of every queue slot its position among ItemBar's children.
    void clearItems();

    CAB_COMPONENT(Inventory_Icons, cab::Component);
};
