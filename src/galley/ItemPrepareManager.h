#pragma once
// The galley controller of a flight: the item last tapped and the item models on the tray.
#include <optional>
#include <vector>

#include "galley/InventoryItemIconsList.h"
#include "galley/InventoryItemList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class GeneratePrepareListUI;

class ItemPrepareManager : public cab::Component {
public:
    static inline cab::Ref<ItemPrepareManager> instance;
    cab::AssetRef<InventoryItemList> itemsList;
    cab::AssetRef<InventoryItemIconsList> iconsList;
    std::vector<cab::Ref<cab::SceneObject>> itemsToActive;  // one model per item ID
    cab::Ref<GeneratePrepareListUI> UI;

    void Awake() override;
    void Start() override;

    void SetSelectedItem(int ID);
    // The catalogue record of the selected item, or nullptr when none is selected or found.
    Item* GetSelectedItem();
    bool isItemAvailable(int id);
    void EnableObjectInTray(int id);

    CAB_COMPONENT(ItemPrepareManager, cab::Component);

private:
    std::optional<Item> SelectedItem;
};
