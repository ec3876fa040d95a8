/*
 * Runs the purchase side of an item's information panel. Start reads the price from the label that
 * ItemInfoManager filled in and connects the button to Unlock. Unlock takes the coins, marks the
 * shared catalogue record as bought, has the purchase stored and refreshes the shop. ShowOwnership
 * keeps the button in step with that record, both when the panel is enabled and right after a
 * purchase.
 */
#include "galley/ItemInfoUIManager.h"

#include <charconv>

#include "galley/GalleySupport.h"
#include "galley/InventoryManager.h"
#include "galley/InventoryShopManager.h"
#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/ConstantClass.h"

void ItemInfoUIManager::Reflect(cab::TypeBuilder<ItemInfoUIManager>& t) {
    t.Field("ItemImage", &ItemInfoUIManager::ItemImage);
    t.Field("Name", &ItemInfoUIManager::Name);
    t.Field("FoodType", &ItemInfoUIManager::FoodType);
    t.Field("Clock", &ItemInfoUIManager::Clock);
    t.Field("PrepareTime", &ItemInfoUIManager::PrepareTime);
    t.Field("HappinessMultiImg", &ItemInfoUIManager::HappinessMultiImg);
    t.Field("HappinessMulti", &ItemInfoUIManager::HappinessMulti);
    t.Field("UnlockCost", &ItemInfoUIManager::UnlockCost);
    t.Field("UnlockImage", &ItemInfoUIManager::UnlockImage);
    t.Field("PurchaseButton", &ItemInfoUIManager::PurchaseButton);
    t.Field("NotEnoughCoinsPanel", &ItemInfoUIManager::NotEnoughCoinsPanel);
    t.Field("MyIndex", &ItemInfoUIManager::MyIndex);
    t.Method("Unlock", &ItemInfoUIManager::Unlock);
}

void ItemInfoUIManager::Start() {
    std::string text = UnlockCost ? UnlockCost->text : std::string();
    auto r = std::from_chars(text.data(), text.data() + text.size(), myCost);
    // The whole label must be a number: "250" gives 250, while "250 coins" stops early and is
    // refused. A missing label counts as empty text and is refused too.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        cab::Debug::LogError("ItemInfoUIManager: the price label \"" + text + "\" is not a number; item " +
                             std::to_string(MyIndex) + " cannot be bought");
        // The -1 must stay paired with the myCost >= 0 test in Unlock; without that test any
        // balance would cover it and the purchase would add a coin.
        myCost = -1;
    }
    if (cab::Button* button = PurchaseButton.Get()) {
        cab::Ref<ItemInfoUIManager> self(this);
        button->onClick.AddListener([self] {
            if (ItemInfoUIManager* p = self.Get()) p->Unlock();
        });
    }
}

void ItemInfoUIManager::OnEnable() {
    ShowOwnership();
}

void ItemInfoUIManager::ShowOwnership() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    cab::Button* button = PurchaseButton.Get();
    if (!button || !manager || !manager->itemsList || MyIndex < 0 ||
        MyIndex >= static_cast<int>(manager->itemsList->itemList.size()))
        return;
    const bool owned = manager->itemsList->itemList[static_cast<size_t>(MyIndex)].isPurchased;
    button->interactable = !owned;
    cab::Transform* child = button->transform().GetChild(0);
    if (cab::Text* caption = child ? child->gameObject().GetComponent<cab::Text>() : nullptr) {
        // The authored caption is saved the first time the item is seen unowned, before "Yours"
        // can replace it. If the item was owned from the start, nothing is saved.
        if (buyCaption_.empty() && !owned) buyCaption_ = caption->text;
        caption->text = owned ? "Yours" : buyCaption_.empty() ? caption->text : buyCaption_;
    }
}

void ItemInfoUIManager::Unlock() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    auto* catalogue = manager && manager->itemsList ? &manager->itemsList->itemList : nullptr;
    if (!catalogue || MyIndex < 0 || MyIndex >= static_cast<int>(catalogue->size())) {
        cab::Debug::LogError("ItemInfoUIManager: item " + std::to_string(MyIndex) +
                             " is outside the item catalogue");
        GalleySupport::PlaySound("ButtonClick");
        return;
    }
    Item& record = (*catalogue)[MyIndex];
    // A balance equal to the price is enough: 250 coins buy an item at 250 and leave 0. myCost
    // keeps its value afterwards, so isPurchased is what stops a second charge.
    if (myCost >= 0 && ConstantClass::TotalAmountCoins >= myCost && !record.isPurchased) {
        ConstantClass::TotalAmountCoins -= myCost;
        if (UnlockCost) UnlockCost->text = "0";
        record.isPurchased = true;
        // With the cost at 0, a later call for this item does not open NotEnoughCoinsPanel below.
        record.UnlockCost = 0;
        // The new balance and the purchase are stored together: never one without the other.
        InventoryManager::StorePurchase(record.ID, ConstantClass::TotalAmountCoins);
        if (InventoryShopManager* shop = InventoryShopManager::Instance.Get()) shop->SetValues();
        GalleySupport::PlaySound("ButtonClick");
        ShowOwnership();
        return;
    }
    if (record.UnlockCost > 0 && NotEnoughCoinsPanel) NotEnoughCoinsPanel->SetActive(true);
    GalleySupport::PlaySound("ButtonClick");
}
