/*
 * A screen component whose scene references are passed on to the list generator and the queue in
 * Start, while its text fields are refreshed from stored progress by SetValues.
 */
#pragma once
// The menu's inventory screen: the player's level, experience and coins, and the item list.
#include "galley/InventoryItemIconsList.h"
#include "galley/InventoryItemList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace cab {
class Text;
}
class InventoryUIListGenerator;

class InventoryShopManager : public cab::Component {
public:
    cab::Ref<cab::SceneObject> ScrollList;
    cab::Ref<cab::SceneObject> SlotTemplate;
    cab::Ref<cab::SceneObject> PrepareQueue;
    cab::Ref<cab::SceneObject> SlotQueueTemplate;
    cab::AssetRef<InventoryItemList> itemsList;
    cab::AssetRef<InventoryItemIconsList> iconsList;
    cab::Ref<InventoryUIListGenerator> inventoryUIListGenerator;
    cab::Ref<cab::Text> ExpAmount;
    cab::Ref<cab::Text> ExpLevel;
    // Shows the points figure for the next level, not a highest level.
    cab::Ref<cab::Text> MaxLevelCap;
    cab::Ref<cab::Text> coins;
    // Awake sets this without a check, so the screen that woke last is the one found here.
    static inline cab::Ref<InventoryShopManager> Instance;

    void Awake() override;
    void Start() override;
    void SetValues();

    CAB_COMPONENT(InventoryShopManager, cab::Component);
};
