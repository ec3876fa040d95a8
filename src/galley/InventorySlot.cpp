/*
 * Runs one item's slot, used both in item lists and in the preparation queue. In a list, a press
 * selects the item for crafting or sends it to the queue. In the queue, the slot counts units
 * wanted and units prepared; a unit taken back by the player and a unit served both end in
 * TakeUnitOut, which lowers the counts, drops an emptied slot from the queue and frees tray space.
 */
#include "galley/InventorySlot.h"

#include "galley/CraftingSystem.h"
#include "galley/CraftingSystemUIListGenerator.h"
#include "galley/GalleySupport.h"
#include "galley/GeneratePrepareListUI.h"
#include "galley/ItemPrepareManager.h"
#include "galley/TrayManager.h"
#include "platform/core/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "service/PlayerOrderManagement.h"

void InventorySlot::Reflect(cab::TypeBuilder<InventorySlot>& t) {
    t.Field("ID", &InventorySlot::ID);
    t.Field("icon", &InventorySlot::icon);
    t.Field("itemCount", &InventorySlot::itemCount);
    t.Field("itemName", &InventorySlot::itemName);
    t.Field("LockImage", &InventorySlot::LockImage);
    t.Field("MyPanel", &InventorySlot::MyPanel);
    t.Field("AllItems", &InventorySlot::AllItems);
    t.Field("DeleteButton", &InventorySlot::DeleteButton);
    t.Field("CurrentPreparingitemsinPrepareList", &InventorySlot::CurrentPreparingitemsinPrepareList);
    t.Field("TotalIItemsinPrepareListxt", &InventorySlot::TotalIItemsinPrepareListxt);
    t.Field("CurrentPreparingitemsinPrepareListxt", &InventorySlot::CurrentPreparingitemsinPrepareListxt);
    t.Method("PopulateQueue", &InventorySlot::PopulateQueue);
    t.Method("PopulateRequirements", &InventorySlot::PopulateRequirements);
    t.Method("SetTotalItemsToPrepareList", &InventorySlot::SetTotalItemsToPrepareList);
    t.Method("SetCurrentPreparedList", &InventorySlot::SetCurrentPreparedList);
    t.Method("TotalItemsinPrepareListFunc", &InventorySlot::TotalItemsinPrepareListFunc);
    t.Method("RemoveTotalItemsToPrepareList", &InventorySlot::RemoveTotalItemsToPrepareList);
}

void InventorySlot::OnEnable() {
    RefreshOverlay();
}

void InventorySlot::RefreshOverlay() {
    // Slots without a catalogue (queue slots) have no overlay rule.
    if (!AllItems) return;
    cab::Transform& self = transform();
    // The overlay is found by position: it has to stay the last child, or another part of the slot
    // is switched on and off in its place.
    cab::Transform* last = self.GetChild(self.childCount() - 1);
    if (!last) return;
    const auto& items = AllItems->itemList;
    // Both flags are needed, and an ID outside the catalogue counts as locked, so the overlay
    // stays visible.
    bool unlocked =
        ID >= 0 && ID < static_cast<int>(items.size()) && items[ID].isAvailable && items[ID].isPurchased;
    last->gameObject().SetActive(!unlocked);
}

void InventorySlot::PopulateQueue() {
    ItemPrepareManager* manager = ItemPrepareManager::instance.Get();
    if (!manager) {
        cab::Debug::LogError("InventorySlot: no ItemPrepareManager in the scene; nothing queued");
        return;
    }
    manager->SetSelectedItem(ID);
    if (GeneratePrepareListUI* queue = manager->UI.Get()) queue->AddItemInPrepareQueue(ID);
}

void InventorySlot::BindQueue(cab::Button& button) {
    // A binding of 0 or more means a listener is already in place; a second one would queue two
    // units for one press.
    if (queueBinding_ >= 0) return;
    cab::Ref<InventorySlot> self(this);
    queueBinding_ = button.onClick.AddListener([self] {
        if (InventorySlot* s = self.Get()) s->PopulateQueue();
    });
}

void InventorySlot::PopulateRequirements() {
    CraftingSystem* crafting = CraftingSystem::_instance.Get();
    if (!crafting) {
        cab::Debug::LogError("InventorySlot: no CraftingSystem; item " + std::to_string(ID) +
                             " not selected");
        return;
    }
    // The selection is made first so that the requirements list is generated with this item
    // already selected.
    crafting->SetSelectedItem(ID);
    if (CraftingSystemUIListGenerator* screen = crafting->UI.Get()) screen->GenerateRequirementsList();
    GalleySupport::PlaySound("ButtonClick");
}

void InventorySlot::SetTotalItemsToPrepareList(int id) {
    // The queue calls this on every slot it holds, so this test is what limits the new unit to its
    // own item. A total of 2 becomes 3 and shows as "/3".
    if (id != ID) return;
    ++TotalItemsinPrepareList;
    if (TotalIItemsinPrepareListxt)
        TotalIItemsinPrepareListxt->text = "/" + std::to_string(TotalItemsinPrepareList);
}

// Unlike the total, this takes no ID: the caller must already have picked the right slot.
void InventorySlot::SetCurrentPreparedList() {
    ++CurrentPreparingitemsinPrepareList;
    if (CurrentPreparingitemsinPrepareListxt)
        CurrentPreparingitemsinPrepareListxt->text = std::to_string(CurrentPreparingitemsinPrepareList);
}

int InventorySlot::TotalItemsinPrepareListFunc() {
    return TotalItemsinPrepareList;
}

void InventorySlot::RemoveTotalItemsToPrepareList(int id) {
    // A slot whose last unit was already taken back has left the queue (it goes at the end of the frame); a
    // second press must not free another tray slot.
    if (id == ID && TotalItemsinPrepareList > 0) {
        cab::Debug::Log(std::to_string(id) + "ID" + std::to_string(ID));
        TakeUnitOut();
        // Only a unit taken back by hand lowers the tray record here; for a served unit that has
        // already happened.
        if (PlayerOrderManagement* orders = PlayerOrderManagement::instance.Get())
            orders->UpdatePlayerTrayList(id, false);
    }
    GalleySupport::PlaySound("ButtonClick");
}

void InventorySlot::UnitServed() {
    // The served unit was a prepared one; the tray record was already lowered by the serve.
    if (TotalItemsinPrepareList > 0) TakeUnitOut();
}

// Callers must make sure the total is above zero, as it is lowered here without a check.
void InventorySlot::TakeUnitOut() {
    const bool tutorial = GalleySupport::InTutorialScene();
    --TotalItemsinPrepareList;
    if (TotalIItemsinPrepareListxt)
        TotalIItemsinPrepareListxt->text = "/" + std::to_string(TotalItemsinPrepareList);
    if (!tutorial) GalleySupport::RenumberBars();
    // A prepared unit goes first when there is one: with 3 wanted and 2 prepared, 2 and 1 remain.
    // With none prepared, only the total drops.
    if (CurrentPreparingitemsinPrepareList > 0) {
        --CurrentPreparingitemsinPrepareList;
        if (CurrentPreparingitemsinPrepareListxt)
            CurrentPreparingitemsinPrepareListxt->text = std::to_string(CurrentPreparingitemsinPrepareList);
        if (!tutorial) GalleySupport::RenumberBars();
    }
    // The last unit takes the slot with it. The queue unlists it and arranges its destruction, so
    // a later request for the item starts with a new slot.
    if (TotalItemsinPrepareList == 0) {
        ItemPrepareManager* manager = ItemPrepareManager::instance.Get();
        if (GeneratePrepareListUI* queue = manager ? manager->UI.Get() : nullptr)
            queue->RemoveitemFromList(this);
        GalleySupport::RenumberBars();
    }
    // Runs for each unit taken out, not just the last, because each queued unit took its own tray
    // place.
    if (TrayManager* tray = TrayManager::_instance.Get()) tray->FreeSlots();
}
