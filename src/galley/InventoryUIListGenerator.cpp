/*
 * Fills a scroll list from the inventory held by InventoryManager, one slot for each distinct item
 * ID the catalogue knows. A build copies the inventory, removes the slots of the build before it,
 * then clones the template and fills each clone from the catalogue record.
 * ConstantClass::SceneNumber decides the rest: at 0, slots open by crew level and ItemInfoManager
 * is asked for a panel per slot; at other values, available items are bound to the preparation
 * queue. Testlist hands the newest slot to ItemInfoManager, and built_ remembers the clones for
 * the next rebuild.
 */
#include "galley/InventoryUIListGenerator.h"

#include <algorithm>
#include <unordered_set>

#include "galley/GalleySupport.h"
#include "galley/InventoryManager.h"
#include "galley/InventorySlot.h"
#include "galley/ItemInfoManager.h"
#include "galley/ItemPrepareManager.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/EXPManager.h"
#include "state/ConstantClass.h"

void InventoryUIListGenerator::Reflect(cab::TypeBuilder<InventoryUIListGenerator>& t) {
    t.Field("ScrollList", &InventoryUIListGenerator::ScrollList);
    t.Field("SlotTemplate", &InventoryUIListGenerator::SlotTemplate);
    t.Field("tempInventory", &InventoryUIListGenerator::tempInventory);
    t.Field("Testlist", &InventoryUIListGenerator::Testlist);
    t.Field("populatedItems", &InventoryUIListGenerator::populatedItems);
    t.Method("GenerateInvnetoryList", &InventoryUIListGenerator::GenerateInvnetoryList);
    t.Method("DisplayFeaturesPanel", &InventoryUIListGenerator::DisplayFeaturesPanel);
}

void InventoryUIListGenerator::Awake() {
    Instance = this;
}

void InventoryUIListGenerator::GenerateInvnetoryList() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    if (!manager || !manager->Items()) {
        cab::Debug::LogError(
            "InventoryUIListGenerator: no InventoryManager with an inventory; no list built");
        return;
    }
    tempInventory = *manager->Items();
    cab::Debug::Log(std::to_string(tempInventory.size()));

    populatedItems.clear();
    std::unordered_set<int> distinct;
    for (const Item& entry : tempInventory) distinct.insert(entry.ID);
    cab::Debug::Log("Unique Items: " + std::to_string(distinct.size()));

    if (!ScrollList || !SlotTemplate) {
        cab::Debug::LogError("InventoryUIListGenerator: no list container or slot template; no list built");
        return;
    }
    // Runs after the checks above, so a build that cannot go ahead leaves the old slots standing.
    RemoveBuiltSlots();
    auto* catalogue = manager->itemsList ? &manager->itemsList->itemList : nullptr;
    for (const Item& entry : tempInventory) {
        // Repeated entries share one slot: IDs 3, 3, 5 leave 3, 5 in populatedItems. The ID is
        // noted before the range check, so a bad ID that occurs twice is logged once.
        if (HasPopulated(entry.ID, populatedItems)) continue;
        populatedItems.push_back(entry.ID);
        // The ID doubles as the position in the catalogue: with 20 records, 0 to 19 pass and 20 is
        // skipped.
        if (!catalogue || entry.ID < 0 || entry.ID >= static_cast<int>(catalogue->size())) {
            cab::Debug::LogError("InventoryUIListGenerator: inventory item " + std::to_string(entry.ID) +
                                 " is outside the item catalogue; no slot made");
            continue;
        }
        Item& record = (*catalogue)[entry.ID];

        cab::SceneObject* clone = cab::Instantiate(*SlotTemplate, &ScrollList->transform());
        built_.emplace_back(clone);
        InventorySlot* slot = clone->GetComponent<InventorySlot>();
        if (!slot) {
            // The template is the same for every entry, so the build ends here instead of failing
            // again on the next one.
            cab::Debug::LogError("InventoryUIListGenerator: the list-slot template has no InventorySlot");
            cab::Destroy(clone);
            return;
        }
        if (slot->icon) slot->icon->sprite = manager->GetIcon(entry.ID);
        // itemCount shows the level the item needs, not how many the player holds.
        if (slot->itemCount) slot->itemCount->text = std::to_string(record.RequiredXP);
        if (slot->itemName) slot->itemName->text = record.Name;
        slot->ID = entry.ID;
        clone->transform().localScale = {1.2f, 1.2f, 1.2f};
        cab::Button* button = clone->GetComponent<cab::Button>();

        if (ConstantClass::SceneNumber != 0) {
            ItemPrepareManager* prepare = ItemPrepareManager::instance.Get();
            // An item that is unavailable now gets no binding here; Rewarded_Handler::Refresh adds
            // it if a video unlocks the item later.
            if (prepare && prepare->isItemAvailable(entry.ID) && button) slot->BindQueue(*button);
            // A bought item whose level is not reached yet stays locked: it could not be queued,
            // so it must not look as if it could (purchase and availability agree).
            if (record.isPurchased && record.isAvailable) {
                if (slot->LockImage) slot->LockImage->gameObject().SetActive(false);
                if (button) button->interactable = true;
            }
        }
        if (ConstantClass::SceneNumber == 0) {
            EXPManager* experience = EXPManager::instance.Get();
            if (!experience)
                cab::Debug::LogError("InventoryUIListGenerator: no EXPManager; items stay locked");
            // Open from the crew level, or already the player's whatever the level (crafted, or
            // unlocked by a video): such a slot shows no lock and opens its panel.
            const bool owned = record.isAvailable && record.isPurchased;
            // At level 4 an item with RequiredXP 4 opens, while one with 5 stays shut unless
            // owned. Opening by level sets isAvailable in the catalogue record itself, not in the
            // tempInventory copy.
            if (owned || (experience && experience->CurrentLevel >= record.RequiredXP)) {
                record.isAvailable = true;
                if (slot->LockImage) slot->LockImage->gameObject().SetActive(false);
                if (button) button->interactable = true;
            }
            Testlist.emplace_back(slot);
            // The slot must already be the last one in Testlist, because SetValues ties the new
            // panel to Testlist.back().
            if (ItemInfoManager* info = ItemInfoManager::instance.Get()) info->SetValuesParent(slot->ID);
        }
        // The slot comes alive once it knows its item, so its overlay follows that item.
        clone->SetActive(true);
        slot->RefreshOverlay();
    }
}

void InventoryUIListGenerator::RemoveBuiltSlots() {
    // A rebuild (after crafting) replaces this builder's own slots; what the scene data put in the
    // list stays.
    for (const cab::Ref<cab::SceneObject>& old : built_) {
        cab::SceneObject* o = old.Get();
        if (!o) continue;
        // Done before Destroy, while the slot's object can still be compared with o; empty
        // references are swept out on the way.
        std::erase_if(Testlist,
                      [o](const cab::Ref<InventorySlot>& s) { return !s || &s->gameObject() == o; });
        cab::Destroy(o);
    }
    built_.clear();
}

bool InventoryUIListGenerator::HasPopulated(int ID, const std::vector<int>& populatedList) {
    return std::find(populatedList.begin(), populatedList.end(), ID) != populatedList.end();
}

// The click sounds even when there is no panel to show.
void InventoryUIListGenerator::DisplayFeaturesPanel(cab::SceneObject* MyPanel) {
    if (MyPanel) MyPanel->SetActive(true);
    GalleySupport::PlaySound("ButtonClick");
}
