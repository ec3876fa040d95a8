/*
 * Keeps the on-screen preparation queue in step with the player's tray. A request for an item
 * passes the catalogue and tray checks, gets a slot if none shows that item yet, then takes one
 * tray place and raises the slot's total. Units leave through the slot itself: a delete press or
 * UnitServed lowers its total, and at zero the slot calls RemoveitemFromList. PrepareQueue and
 * SlotTemplate must be set before a new slot can be built.
 */
#include "galley/GeneratePrepareListUI.h"

#include <algorithm>

#include "galley/GalleySupport.h"
#include "galley/InventoryManager.h"
#include "galley/InventorySlot.h"
#include "galley/ItemPrepareManager.h"
#include "galley/TrayManager.h"
#include "galley/TraySlotUI.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/ConstantClass.h"

void GeneratePrepareListUI::Reflect(cab::TypeBuilder<GeneratePrepareListUI>& t) {
    t.Field("PrepareQueue", &GeneratePrepareListUI::PrepareQueue);
    t.Field("SlotTemplate", &GeneratePrepareListUI::SlotTemplate);
    t.Field("tempItemListInQueue", &GeneratePrepareListUI::tempItemListInQueue);
    t.Method("AddItemInPrepareQueue", &GeneratePrepareListUI::AddItemInPrepareQueue);
    t.Method("isCurrentItemAlreadyAvailable", &GeneratePrepareListUI::isCurrentItemAlreadyAvailable);
    t.Method("UpdateExitingitemInPreparationList",
             &GeneratePrepareListUI::UpdateExitingitemInPreparationList);
    t.Method("HasIndex", &GeneratePrepareListUI::HasIndex);
    t.Method("RemoveitemFromList", &GeneratePrepareListUI::RemoveitemFromList);
}

void GeneratePrepareListUI::AddItemInPrepareQueue(int id) {
    if (ConstantClass::SceneNumber == 0) return;  // the menu's inventory screen prepares nothing

    ItemPrepareManager* manager = ItemPrepareManager::instance.Get();
    const auto* catalogue = manager && manager->itemsList ? &manager->itemsList->itemList : nullptr;
    // The id is a position here but is compared with slot IDs further down, so the method depends
    // on position k holding ID k. A missing manager or catalogue ends in the same branch as a bad
    // id.
    if (!catalogue || id < 0 || id >= static_cast<int>(catalogue->size())) {
        cab::Debug::LogError("GeneratePrepareListUI: food id " + std::to_string(id) +
                             " is outside the item catalogue; nothing queued");
        return;
    }
    TrayManager* tray = TrayManager::_instance.Get();
    if (!tray) {
        cab::Debug::LogError("GeneratePrepareListUI: no TrayManager in the scene; nothing queued");
        return;
    }
    if (tray->UsedSlotsInTray >= tray->TotalSlotsInTray) return;  // the tray is full

    // An item queued twice keeps one slot: for ID 3 the first call builds it and the second skips
    // this block, yet both take a tray place and raise the total. The failure returns inside come
    // before the tray count changes, so a failed clone uses up no place.
    if (!isCurrentItemAlreadyAvailable(id)) {
        if (!SlotTemplate || !PrepareQueue) {
            cab::Debug::LogError(
                "GeneratePrepareListUI: no queue container or slot template; nothing queued");
            return;
        }
        cab::SceneObject* clone = cab::Instantiate(*SlotTemplate, &PrepareQueue->transform());
        clone->transform().localScale = {1, 1, 1};
        InventorySlot* slot = clone->GetComponent<InventorySlot>();
        if (!slot) {
            cab::Debug::LogError("GeneratePrepareListUI: the queue-slot template has no InventorySlot");
            cab::Destroy(clone);
            return;
        }
        // The slot must be listed before the closing UpdateExitingitemInPreparationList call,
        // which reaches slots only through this list and gives the new one its unit.
        tempItemListInQueue.emplace_back(slot);
        const Item& record = (*catalogue)[id];
        InventoryManager* inventory = InventoryManager::_instance.Get();
        if (slot->icon) slot->icon->sprite = inventory ? inventory->GetIcon(record.ID) : nullptr;
        slot->ID = record.ID;
        if (slot->itemCount) slot->itemCount->text.clear();
        clone->SetActive(true);
        slot->RefreshOverlay();
        if (!GalleySupport::InTutorialScene()) GalleySupport::RenumberBars();
        if (slot->DeleteButton) {
            // The listener holds a Ref, not a raw pointer, so a press that outlives the slot does
            // nothing.
            cab::Ref<InventorySlot> target(slot);
            int slotId = slot->ID;
            slot->DeleteButton->onClick.AddListener([target, slotId] {
                if (InventorySlot* s = target.Get()) s->RemoveTotalItemsToPrepareList(slotId);
            });
        }
    }

    GalleySupport::PlaySound("AddToCart");
    // The old count decides: going from 0 to 1 enables the player's tray, going from 1 to 2 does
    // not.
    int before = tray->UsedSlotsInTray++;
    if (before == 0) tray->EnablePlayerTray();
    if (tray->UI) tray->UI->DisplayTrayUI();
    UpdateExitingitemInPreparationList(id);
}

bool GeneratePrepareListUI::isCurrentItemAlreadyAvailable(int index) {
    return std::any_of(tempItemListInQueue.begin(), tempItemListInQueue.end(),
                       [index](const cab::Ref<InventorySlot>& s) { return s && s->ID == index; });
}

void GeneratePrepareListUI::UpdateExitingitemInPreparationList(int id) {
    for (auto& slot : tempItemListInQueue)
        if (slot) slot->SetTotalItemsToPrepareList(id);
}

// The 0 for a miss is also a valid position, so callers compare the slot's ID again: with IDs 4
// and 7 queued, a search for 9 gives 0, which is the slot of item 4.
int GeneratePrepareListUI::HasIndex(int index) {
    for (int i = static_cast<int>(tempItemListInQueue.size()) - 1; i >= 0; --i)
        if (tempItemListInQueue[i] && tempItemListInQueue[i]->ID == index) return i;
    return 0;
}

void GeneratePrepareListUI::RemoveitemFromList(InventorySlot* id) {
    if (!id) return;
    // Under the one-slot-per-ID rule this is the given slot itself; never destroy
    // another item's slot.
    InventorySlot* target = SlotAt(HasIndex(id->ID));
    if (target && target->ID == id->ID) {
        if (cab::World::Current().InTick())
            cab::Destroy(&target->gameObject());
        else
            removedBetweenTicks_.emplace_back(&target->gameObject());
    }
    // Leaving the list at once, even when the object is destroyed later, lets the next request for
    // this item build a new slot.
    auto it = std::find(tempItemListInQueue.begin(), tempItemListInQueue.end(), cab::Ref<InventorySlot>(id));
    if (it != tempItemListInQueue.end()) tempItemListInQueue.erase(it);
}

void GeneratePrepareListUI::UnitServed(int id) {
    InventorySlot* slot = SlotAt(HasIndex(id));
    if (slot && slot->ID == id) slot->UnitServed();
}

void GeneratePrepareListUI::Update() {
    if (removedBetweenTicks_.empty()) return;
    for (auto& o : removedBetweenTicks_)
        if (o) cab::Destroy(o.Get());
    removedBetweenTicks_.clear();
}

InventorySlot* GeneratePrepareListUI::SlotAt(int index) const {
    if (index < 0 || index >= static_cast<int>(tempItemListInQueue.size())) return nullptr;
    return tempItemListInQueue[index].Get();
}
