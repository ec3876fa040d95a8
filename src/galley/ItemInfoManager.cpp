/*
 * Makes one hidden information panel per call and links it to the inventory slot created last.
 * SetValuesParent stores the item ID, then SetValues checks it against the catalogue, clones the
 * template, fills its labels and picture and adds a tap listener to the slot. The list generator
 * must append the slot to Testlist before it calls in, since that is the only way the slot is
 * found.
 */
#include "galley/ItemInfoManager.h"

#include <charconv>

#include "galley/InventoryManager.h"
#include "galley/InventorySlot.h"
#include "galley/InventoryUIListGenerator.h"
#include "galley/ItemInfoUIManager.h"
#include "platform/core/Debug.h"
#include "platform/core/TypeDesc.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void ItemInfoManager::Reflect(cab::TypeBuilder<ItemInfoManager>& t) {
    t.Field("infoTemplate", &ItemInfoManager::infoTemplate);
    t.Field("infoParent", &ItemInfoManager::infoParent);
    t.Method("SetValuesParent", &ItemInfoManager::SetValuesParent);
    t.Method("SetValues", &ItemInfoManager::SetValues);
}

namespace {
// A float in its shortest text that reads back to the same value ("1.5", "9").
std::string FloatText(float v) {
    // The shortest form of a float fits easily in 32 characters, so the error code is not checked.
    // to_chars writes no terminator, hence the length taken from r.ptr.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

void ItemInfoManager::Awake() {
    instance = this;
}

void ItemInfoManager::SetValuesParent(int id) {
    MyID = id;
    SetValues();
}

void ItemInfoManager::SetValues() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    const auto* catalogue = manager && manager->itemsList ? &manager->itemsList->itemList : nullptr;
    if (!catalogue || MyID < 0 || MyID >= static_cast<int>(catalogue->size())) {
        cab::Debug::LogError("ItemInfoManager: item " + std::to_string(MyID) +
                             " is outside the item catalogue; no information panel");
        return;
    }
    if (!infoTemplate || !infoParent) {
        cab::Debug::LogError("ItemInfoManager: no panel template or container; no information panel");
        return;
    }
    const Item& record = (*catalogue)[MyID];
    cab::SceneObject* panel = cab::Instantiate(*infoTemplate, &infoParent->transform());
    panel->transform().localScale = {1, 1, 1};
    panel->transform().localPosition = {0, 0, 0};
    ItemInfoUIManager* info = panel->GetComponent<ItemInfoUIManager>();
    tempPanel = info;
    if (!info) {
        cab::Debug::LogError("ItemInfoManager: the panel template has no ItemInfoUIManager");
        cab::Destroy(panel);
        return;
    }
    if (info->Name) info->Name->text = record.Name;
    if (cab::Image* image = info->ItemImage.Get()) {
        const auto* pictures = manager->iconsList ? &manager->iconsList->itemList : nullptr;
        // The picture list has its own length: if it is shorter than the catalogue, the template's
        // sprite stays. MyID was already checked for being negative.
        if (pictures && MyID < static_cast<int>(pictures->size()))
            image->sprite = (*pictures)[MyID].infoImage;
        if (auto* rect = image->gameObject().GetComponent<cab::RectTransform>()) rect->sizeDelta = {250, 390};
    }
    // The type description yields the category's registered name, such as "Beverages", rather than
    // its number.
    if (info->FoodType)
        info->FoodType->text = cab::TypeOf<ItemCategory>().ToJson(&record.category).get<std::string>();
    // More than display: ItemInfoUIManager::Start parses this label back into the price it
    // charges, so it must stay a bare whole number.
    if (info->UnlockCost) info->UnlockCost->text = std::to_string(record.UnlockCost);
    if (info->HappinessMulti) info->HappinessMulti->text = FloatText(record.HappinessMultiplier);
    if (info->PrepareTime) info->PrepareTime->text = FloatText(record.PrepareTime);
    // ItemInfoUIManager uses MyIndex as a catalogue position, so a record's ID has to equal its
    // place in the list.
    info->MyIndex = record.ID;
    panel->SetActive(false);

    // The slot just created shows this panel when tapped.
    InventoryUIListGenerator* list = InventoryUIListGenerator::Instance.Get();
    InventorySlot* slot = list && !list->Testlist.empty() ? list->Testlist.back().Get() : nullptr;
    if (!slot) return;
    slot->MyPanel = panel;
    if (cab::Button* button = slot->GetComponent<cab::Button>()) {
        cab::Ref<cab::SceneObject> target(panel);
        // The listener holds a reference instead of a raw pointer and looks up the list generator
        // at tap time.
        button->onClick.AddListener([target] {
            if (InventoryUIListGenerator* l = InventoryUIListGenerator::Instance.Get())
                l->DisplayFeaturesPanel(target.Get());
        });
    }
}
