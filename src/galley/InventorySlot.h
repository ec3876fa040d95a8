#pragma once
// One slot of the galley and inventory lists and of the preparation queue.
#include "galley/InventoryItemList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace cab {
class Image;
class Text;
class Button;
}  // namespace cab

class InventorySlot : public cab::Component {
public:
    int ID = 0;
    cab::Ref<cab::Image> icon;
    cab::Ref<cab::Text> itemCount;
    cab::Ref<cab::Text> itemName;  // optional: the item's name under its icon
    cab::Ref<cab::Image> LockImage;
    cab::Ref<cab::SceneObject> MyPanel;
    cab::AssetRef<InventoryItemList> AllItems;
    cab::Ref<cab::Button> DeleteButton;
    int CurrentPreparingitemsinPrepareList = 0;  // units finished
    cab::Ref<cab::Text> TotalIItemsinPrepareListxt;
    cab::Ref<cab::Text> CurrentPreparingitemsinPrepareListxt;

    // A list slot shows its last child (an overlay) unless the item is available and bought.
    void OnEnable() override;
    void RefreshOverlay();

    void PopulateQueue();
    // Binds `button` (the slot's own) to PopulateQueue unless this slot already did: one tap, one unit.
    void BindQueue(cab::Button& button);
    // The tap on a craftable item of the crafting screen: selects it and lists its requirements.
    void PopulateRequirements();
    void SetTotalItemsToPrepareList(int id);
    void SetCurrentPreparedList();
    int TotalItemsinPrepareListFunc();
    void RemoveTotalItemsToPrepareList(int id);
    // A prepared unit of this slot was served: it leaves the queue and frees its tray slot.
    void UnitServed();

    CAB_COMPONENT(InventorySlot, cab::Component);

private:
    // One unit leaves the queue: counts and labels drop, an emptied slot goes, a tray slot is freed.
    void TakeUnitOut();

    int TotalItemsinPrepareList = 0;  // units queued and not taken back
    int queueBinding_ = -1;           // our PopulateQueue listener on the slot's button
};
