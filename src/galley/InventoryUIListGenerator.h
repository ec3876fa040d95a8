#pragma once
// Builds the scrolling list of item slots: in the galley of a flight (tap queues a unit) and on
// the menu's inventory screen (level unlocks, information panels).
#include <vector>

#include "galley/Item.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class InventorySlot;

class InventoryUIListGenerator : public cab::Component {
public:
    cab::Ref<cab::SceneObject> ScrollList;
    cab::Ref<cab::SceneObject> SlotTemplate;
    std::vector<Item> tempInventory;  // the inventory list as of the last build
    std::vector<cab::Ref<InventorySlot>> Testlist;
    static inline cab::Ref<InventoryUIListGenerator> Instance;
    std::vector<int> populatedItems;

    void Awake() override;

    void GenerateInvnetoryList();
    bool HasPopulated(int ID, const std::vector<int>& populatedList);
    void DisplayFeaturesPanel(cab::SceneObject* MyPanel);

    CAB_COMPONENT(InventoryUIListGenerator, cab::Component);

private:
    void RemoveBuiltSlots();

    std::vector<cab::Ref<cab::SceneObject>> built_;  // the slots the last build made
};
