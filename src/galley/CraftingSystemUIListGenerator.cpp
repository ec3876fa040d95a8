/*
 * Builds the crafting screen's two slot lists and keeps its button and label in step with the
 * selection. Start registers the screen with CraftingSystem, which calls IsCraftable back after a
 * craft. GenerateCraftingList makes a tappable slot for each catalogue item that has requirements,
 * while GenerateRequirementsList shows what the selected item needs. Both clear their container
 * first and clone slots through MakeSlot; the selection itself stays in CraftingSystem.
 */
#include "galley/CraftingSystemUIListGenerator.h"

#include "galley/CraftingSystem.h"
#include "galley/GalleySupport.h"
#include "galley/InventoryManager.h"
#include "galley/InventorySlot.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void CraftingSystemUIListGenerator::Reflect(cab::TypeBuilder<CraftingSystemUIListGenerator>& t) {
    t.Field("ScrollList", &CraftingSystemUIListGenerator::ScrollList);
    t.Field("RequirementsList", &CraftingSystemUIListGenerator::RequirementsList);
    t.Field("SlotTemplate", &CraftingSystemUIListGenerator::SlotTemplate);
    t.Field("CraftButton", &CraftingSystemUIListGenerator::CraftButton);
    t.Field("ResultLabel", &CraftingSystemUIListGenerator::ResultLabel);
    t.Method("GenerateCraftingList", &CraftingSystemUIListGenerator::GenerateCraftingList);
    t.Method("GenerateRequirementsList", &CraftingSystemUIListGenerator::GenerateRequirementsList);
    t.Method("IsCraftable", &CraftingSystemUIListGenerator::IsCraftable);
    t.Method("CraftSelected", &CraftingSystemUIListGenerator::CraftSelected);
}

void CraftingSystemUIListGenerator::Start() {
    if (CraftingSystem* crafting = CraftingSystem::_instance.Get()) crafting->UI = this;
}

void CraftingSystemUIListGenerator::CraftSelected() {
    GalleySupport::PlaySound("ButtonClick");
    CraftingSystem* crafting = CraftingSystem::_instance.Get();
    if (!crafting) {
        cab::Debug::LogError("CraftingSystemUIListGenerator: no CraftingSystem; nothing crafted");
        return;
    }
    const Item* before = crafting->GetSelectedItem();
    // Read into a bool before crafting, because CraftItem sets isPurchased on the live record and
    // a later look through the pointer could no longer tell old from new.
    const bool owned = before && before->isPurchased;
    crafting->CraftItem();
    const Item* after = crafting->GetSelectedItem();
    // Only a change from not owned to owned is announced. A craft that lacked an item leaves
    // isPurchased false, and an item owned beforehand has owned true, so in both cases the label
    // keeps its text.
    if (cab::Text* label = ResultLabel.Get(); label && after && !owned && after->isPurchased)
        label->text = after->Name + " is yours: serve it in flight.";
}

namespace {

void DestroyChildren(cab::SceneObject& parent) {
    for (cab::Transform* child : parent.transform().children()) cab::Destroy(&child->gameObject());
}

}  // namespace

// Callers check SlotTemplate before calling, as it is dereferenced here without a test. A clone
// without an InventorySlot is destroyed again, so no stray object stays in the list.
InventorySlot* CraftingSystemUIListGenerator::MakeSlot(cab::SceneObject& parent, int id) {
    cab::SceneObject* clone = cab::Instantiate(*SlotTemplate, &parent.transform());
    InventorySlot* slot = clone->GetComponent<InventorySlot>();
    if (!slot) {
        cab::Debug::LogError("CraftingSystemUIListGenerator: the slot template has no InventorySlot");
        cab::Destroy(clone);
        return nullptr;
    }
    InventoryManager* manager = InventoryManager::_instance.Get();
    if (slot->icon) {
        if (manager) slot->icon->sprite = manager->GetIcon(id);
        slot->icon->transform().localScale = {0.8f, 0.8f, 0.8f};
    }
    slot->ID = id;
    if (slot->itemCount) slot->itemCount->text.clear();
    clone->transform().localScale = {1.0f, 1.0f, 1.0f};
    clone->SetActive(true);
    return slot;
}

void CraftingSystemUIListGenerator::GenerateCraftingList() {
    cab::SceneObject* list = ScrollList.Get();
    CraftingSystem* crafting = CraftingSystem::_instance.Get();
    if (!list || !SlotTemplate) {
        cab::Debug::LogError(
            "CraftingSystemUIListGenerator: no list container or slot template; no list built");
        return;
    }
    // Clearing comes before the catalogue check, so a missing catalogue leaves an empty list
    // rather than old slots.
    DestroyChildren(*list);
    if (!crafting || !crafting->itemsList) {
        cab::Debug::LogError(
            "CraftingSystemUIListGenerator: no CraftingSystem with a catalogue; no list built");
        return;
    }
    // Ids first: building slots must not walk the catalogue while something changes it.
    std::vector<int> craftable;
    for (const Item& record : crafting->itemsList->itemList)
        if (!record.requiredItems.empty()) craftable.push_back(record.ID);
    for (int id : craftable) {
        InventorySlot* slot = MakeSlot(*list, id);
        // Every slot comes from the same template, so one failure ends the build instead of
        // logging the same error for each id.
        if (!slot) return;
        if (cab::Button* button = slot->gameObject().GetComponent<cab::Button>()) {
            // The handler holds a Ref and looks the slot up at tap time, doing nothing if it is
            // gone.
            cab::Ref<InventorySlot> target(slot);
            button->onClick.AddListener([target] {
                if (InventorySlot* s = target.Get()) s->PopulateRequirements();
            });
        }
    }
}

void CraftingSystemUIListGenerator::GenerateRequirementsList() {
    cab::SceneObject* list = RequirementsList.Get();
    if (!list || !SlotTemplate) {
        cab::Debug::LogError("CraftingSystemUIListGenerator: no requirement container or slot template");
        return;
    }
    DestroyChildren(*list);
    CraftingSystem* crafting = CraftingSystem::_instance.Get();
    const Item* selected = crafting ? crafting->GetSelectedItem() : nullptr;
    // Runs before the early return so that the button is also switched off when nothing is
    // selected.
    IsCraftable();
    if (!selected) return;
    if (cab::Text* label = ResultLabel.Get())
        label->text = selected->Name + (selected->isAvailable && selected->isPurchased
                                            ? ": already yours."
                                            : ": crafted from the items above.");
    // Works from a copy of the ids, so cloning slots does not rely on the catalogue record staying
    // in place. Required ids 3 and 7 give two slots, in that order.
    const std::vector<int> required = selected->requiredItems;
    for (int id : required)
        if (!MakeSlot(*list, id)) return;
}

void CraftingSystemUIListGenerator::IsCraftable() {
    CraftingSystem* crafting = CraftingSystem::_instance.Get();
    const Item* selected = crafting ? crafting->GetSelectedItem() : nullptr;
    const bool owned = selected && selected->isAvailable && selected->isPurchased;
    // The order matters: a non-null selected implies a non-null crafting, which makes the last
    // call valid. HasRequiredItems also logs when something is missing, so it is asked only for an
    // item that has requirements and is not yet owned.
    const bool craftable =
        selected && !selected->requiredItems.empty() && !owned && crafting->HasRequiredItems();
    if (cab::Button* button = CraftButton.Get()) button->interactable = craftable;
}
