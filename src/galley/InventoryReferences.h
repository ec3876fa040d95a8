/*
 * Holds one scene's own objects, which Start copies into longer-lived managers that cannot keep
 * references to a scene's objects across scene changes.
 */
#pragma once
// Hands the galley's list and queue containers of this scene to the persistent managers.
#include "galley/InventoryItemIconsList.h"
#include "galley/InventoryItemList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class InventoryUIListGenerator;

class InventoryReferences : public cab::Component {
public:
    cab::Ref<cab::SceneObject> ScrollList;
    cab::Ref<cab::SceneObject> SlotTemplate;
    cab::Ref<cab::SceneObject> PrepareQueue;
    // Cloned for each new queue slot; SlotTemplate above goes to the item list instead.
    cab::Ref<cab::SceneObject> SlotQueueTemplate;
    cab::AssetRef<InventoryItemList> itemsList;
    cab::AssetRef<InventoryItemIconsList> iconsList;
    cab::Ref<InventoryUIListGenerator> _inventoryUIListGenerator;

    void Start() override;

    CAB_COMPONENT(InventoryReferences, cab::Component);
};
