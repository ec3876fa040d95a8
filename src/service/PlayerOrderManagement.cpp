/*
 * Tracks taken orders and the prepared units on the tray. Taking an order adds a row to the order
 * panel, a line to the on-screen list and an entry in FoodOrderd, while tray changes go to the
 * FoodProduct record of the same food id. A food id is a position in foodProduct, and Product is
 * the bounds check that the order and tray methods pass through first. Rows are removed through
 * the static CustomerBehavior::RemoveOrder event, which is listened to while the component is
 * enabled.
 */
#include "service/PlayerOrderManagement.h"

#include <string>

#include "galley/InventoryManager.h"
#include "galley/ItemPrepareManager.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"
#include "service/CustomerBehavior.h"
#include "service/ItemId.h"
#include "service/ItemToOrder.h"
#include "service/My_Order.h"
#include "service/UiReference.h"

void PlayerOrderManagement::Reflect(cab::TypeBuilder<PlayerOrderManagement>& t) {
    t.Field("foodProduct", &PlayerOrderManagement::foodProduct);
    t.Field("FoodOrderd", &PlayerOrderManagement::FoodOrderd);
    t.Field("orderTakingPanelParent", &PlayerOrderManagement::orderTakingPanelParent);
    t.Field("itemTemplate", &PlayerOrderManagement::itemTemplate);
    t.Field("Tray", &PlayerOrderManagement::Tray);
    t.Field("itemListCount", &PlayerOrderManagement::itemListCount);
}

namespace {
// A clone of a template (kept inactive in the scene) under `parent`, shown, at scale 1.
cab::SceneObject* CloneUnder(cab::SceneObject& templ, cab::SceneObject* parent) {
    cab::SceneObject* clone = cab::Instantiate(templ, parent ? &parent->transform() : nullptr);
    clone->transform().localScale = {1, 1, 1};
    clone->SetActive(true);
    return clone;
}

cab::Text* LabelOf(cab::SceneObject& o) {
    return o.GetComponentInChildren<cab::Text>(true);
}
}  // namespace

// Publishes the instance before the catalogue check, so other code can reach the component even
// when there is no catalogue.
void PlayerOrderManagement::Start() {
    instance = this;
    InventoryManager* inventory = InventoryManager::_instance.Get();
    if (!inventory || !inventory->itemsList) {
        cab::Debug::LogWarning("PlayerOrderManagement: no item catalogue; tray records keep their ids");
        return;
    }
    const auto& catalogue = inventory->itemsList->itemList;
    // Records and catalogue items are paired by position. With unequal lengths the shorter one
    // sets the limit, the remaining records keep their ids, and the mismatch is logged below.
    for (size_t i = 0; i < foodProduct.size() && i < catalogue.size(); ++i)
        foodProduct[i].ProductId = catalogue[i].ID;
    if (foodProduct.size() != catalogue.size())
        cab::Debug::LogError("PlayerOrderManagement: " + std::to_string(foodProduct.size()) +
                             " tray records for " + std::to_string(catalogue.size()) + " catalogue items");
}

void PlayerOrderManagement::OnEnable() {
    // The listener holds a Ref and tests it on each call instead of relying on a raw `this`.
    cab::Ref<PlayerOrderManagement> self(this);
    removeOrderListener_ = CustomerBehavior::RemoveOrder.Add([self](int owner, int food) {
        if (PlayerOrderManagement* p = self.Get()) p->RemoveFromOrderPanel(owner, food);
    });
}

void PlayerOrderManagement::OnDisable() {
    // The event is static and outlives this component, so the listener is removed by the id that
    // Add returned. Without this, each enable would add one more listener.
    CustomerBehavior::RemoveOrder.Remove(removeOrderListener_);
    removeOrderListener_ = 0;
}

// The pointer refers into foodProduct and is valid only until that vector is resized.
FoodProduct* PlayerOrderManagement::Product(int foodId) {
    if (foodId < 0 || foodId >= static_cast<int>(foodProduct.size())) {
        cab::Debug::LogError("PlayerOrderManagement: food id " + std::to_string(foodId) +
                             " has no tray record (" + std::to_string(foodProduct.size()) + " items)");
        return nullptr;
    }
    return &foodProduct[foodId];
}

void PlayerOrderManagement::AddFoodIndex(int index, const std::string& Name, int CustomerID, float m_time) {
    FoodProduct* product = Product(index);
    // An unknown id stops here, before a row, a line or an entry has been added.
    if (!product) return;
    if (cab::SceneObject* templ = itemTemplate.Get()) {
        cab::SceneObject* row = CloneUnder(*templ, orderTakingPanelParent.Get());
        // Holds the newest row only: a second order of the same food replaces the reference,
        // although the earlier row stays in the panel.
        product->ItemInList = row;
        // The owner and food id stored on the row are what RemoveFromOrderPanel later matches.
        if (ItemToOrder* item = row->GetComponent<ItemToOrder>()) item->SetValue(CustomerID, index);
        cab::Text* label = LabelOf(*row);
        if (label) label->text = Name;
        if (My_Order* countdown = row->GetComponent<My_Order>()) {
            countdown->time = m_time;
            countdown->time_txt = label;
        }
    } else {
        cab::Debug::LogError("PlayerOrderManagement: no order row template");
    }
    UiReference* list = UiReference::instance.Get();
    // The list line does not depend on the panel row: either can be skipped when its template is
    // not set, and the order is still recorded in FoodOrderd.
    if (cab::SceneObject* lineTemplate = list ? list->orderText.Get() : nullptr) {
        cab::SceneObject* line = CloneUnder(*lineTemplate, list->orderTextParent.Get());
        if (cab::Text* label = LabelOf(*line)) label->text = Name;
        // Lines are appended in the order taken, and the ItemId set next ties each one to its
        // food.
        list->ordersList.push_back(line);
        if (ItemId* id = line->GetComponent<ItemId>()) id->id = index;
    }
    FoodOrderd.push_back(index);
}

void PlayerOrderManagement::UpdatePlayerTrayList(int index, bool Add) {
    FoodProduct* product = Product(index);
    if (!product) return;
    if (Add) {
        product->ProductCount += 1;
        product->HasProduct = true;
        return;
    }
    // Taking a unit from an empty record leaves the count at 0 instead of making it negative.
    if (product->ProductCount != 0) product->ProductCount -= 1;
    // The model on the tray is hidden only when the last unit goes: from 2 to 1 it stays visible,
    // from 1 to 0 it is switched off.
    if (product->ProductCount < 1) {
        product->HasProduct = false;
        ItemPrepareManager* galley = ItemPrepareManager::instance.Get();
        // Product has already ruled out negative ids, so only the upper bound needs checking;
        // itemsToActive is a separate list and may be shorter than foodProduct.
        if (galley && index < static_cast<int>(galley->itemsToActive.size())) {
            if (cab::SceneObject* model = galley->itemsToActive[index].Get()) model->SetActive(false);
        }
    }
}

void PlayerOrderManagement::RemoveFromOrderPanel(int ownerID, int OrderId) {
    cab::SceneObject* panel = orderTakingPanelParent.Get();
    if (!panel) return;
    // Outside a tick a destroy is immediate, so walk a copy of the children.
    std::vector<cab::Ref<cab::SceneObject>> rows;
    for (cab::Transform* child : panel->transform().children()) rows.emplace_back(&child->gameObject());
    for (auto& ref : rows) {
        // Each Ref is resolved again at its turn, because destroying an earlier row may have taken
        // this one with it.
        cab::SceneObject* row = ref.Get();
        ItemToOrder* item = row ? row->GetComponent<ItemToOrder>() : nullptr;
        // Both values must match, since two passengers can have ordered the same food. Every row
        // with the same pair is removed, not just the first.
        if (item && item->ID == OrderId && item->MyOwner == ownerID) cab::Destroy(row);
    }
}
