/*
 * Makes the galley's types known to the platform's type registry, with one call per type. Records
 * and components go through Register, while the two catalogue lists, InventoryItemList and
 * InventoryItemIconsList, go through RegisterDataAsset. The registration templates are
 * instantiated here, which is why the header of each registered type is included above the
 * function.
 */
#include "galley/GalleyTypes.h"

#include "galley/BarFiller.h"
#include "galley/CraftingSystem.h"
#include "galley/CraftingSystemUIListGenerator.h"
#include "galley/GeneratePrepareListUI.h"
#include "galley/Inventory.h"
#include "galley/InventoryItemIconsList.h"
#include "galley/InventoryItemList.h"
#include "galley/InventoryManager.h"
#include "galley/InventoryReferences.h"
#include "galley/InventoryShopManager.h"
#include "galley/InventorySlot.h"
#include "galley/InventoryUIListGenerator.h"
#include "galley/Inventory_Icons.h"
#include "galley/Item.h"
#include "galley/ItemInfoManager.h"
#include "galley/ItemInfoUIManager.h"
#include "galley/ItemPrepareManager.h"
#include "galley/MainInventroyManager.h"
#include "galley/Rewarded_Handler.h"
#include "galley/SetButton.h"
#include "galley/TrayManager.h"
#include "galley/TraySlotUI.h"
#include "galley/UIItem.h"
#include "galley/ingametest.h"
#include "platform/render/Sprite.h"
#include "platform/scene/DataAsset.h"

// A new galley type needs both its header above and a line here. Choose the call by kind: a list
// held through AssetRef, as CraftingSystem holds itemsList, is registered as a data asset, and a
// component such as BarFiller with Register.
void RegisterGalleyTypes() {
    cab::Register<Item>();
    cab::Register<UIItem>();
    cab::RegisterDataAsset<InventoryItemList>();
    cab::RegisterDataAsset<InventoryItemIconsList>();
    cab::Register<Inventory>();
    cab::Register<InventoryManager>();
    cab::Register<ItemPrepareManager>();
    cab::Register<GeneratePrepareListUI>();
    cab::Register<InventorySlot>();
    cab::Register<BarFiller>();
    cab::Register<Inventory_Icons>();
    cab::Register<TrayManager>();
    cab::Register<TraySlotUI>();
    cab::Register<InventoryUIListGenerator>();
    cab::Register<InventoryReferences>();
    cab::Register<ingametest>();
    cab::Register<ItemInfoManager>();
    cab::Register<ItemInfoUIManager>();
    cab::Register<InventoryShopManager>();
    cab::Register<MainInventroyManager>();
    cab::Register<Rewarded_Handler>();
    cab::Register<SetButton>();
    cab::Register<CraftingSystem>();
    cab::Register<CraftingSystemUIListGenerator>();
}
