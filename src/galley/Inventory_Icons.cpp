/*
 * Renumbers the queue's progress bars from the current order of the slots.
 */
#include "galley/Inventory_Icons.h"

#include "galley/BarFiller.h"

void Inventory_Icons::Reflect(cab::TypeBuilder<Inventory_Icons>& t) {
    t.Field("Passengers_Icon", &Inventory_Icons::Passengers_Icon);
    t.Field("ItemBar", &Inventory_Icons::ItemBar);
    t.Method("clearItems", &Inventory_Icons::clearItems);
}

void Inventory_Icons::Awake() {
    Instance = this;
}

void Inventory_Icons::clearItems() {
    cab::SceneObject* bar = ItemBar.Get();
    if (!bar) return;
    const auto& slots = bar->transform().children();
    // The bar sits at child 2, then child 0, of its slot. A slot without one is skipped but still
    // uses up its number, so myIndex stays the slot's position.
    for (size_t k = 0; k < slots.size(); ++k) {
        cab::Transform* holder = slots[k]->GetChild(2);
        cab::Transform* barObject = holder ? holder->GetChild(0) : nullptr;
        if (BarFiller* filler = barObject ? barObject->gameObject().GetComponent<BarFiller>() : nullptr)
            filler->myIndex = static_cast<int>(k);
    }
}
