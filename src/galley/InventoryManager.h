#pragma once
// The one persistent owner of the item and picture catalogues and of the player's inventory list
// (the Inventory beside it), which it keeps in the save file "InventoryItemsDB".
#include <string>
#include <utility>

#include "galley/IContentIO.h"
#include "galley/InventoryItemIconsList.h"
#include "galley/InventoryItemList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class Inventory;
class InventoryUIListGenerator;

class InventoryManager : public cab::Component, public IContentIO {
public:
    static inline cab::Ref<InventoryManager> _instance;
    cab::Ref<Inventory> inventory;
    cab::AssetRef<InventoryItemList> itemsList;
    cab::AssetRef<InventoryItemIconsList> iconsList;
    cab::Ref<InventoryUIListGenerator> UI;

    static constexpr const char* kFileName = "InventoryItemsDB";
    static constexpr const char* kInitKey = "InventoryInitialized";

    void Awake() override;

    void GiveStartingItems();
    void AddItem(int ID);
    void RemoveItem(int ID);
    bool HasItem(int ID);
    // The catalogue record with this ID, or nullptr (logged). Do not keep it across ticks.
    Item* GetItem(int ID);
    // The item's icon, or none (logged).
    cab::AssetRef<cab::Sprite> GetIcon(int ID);

    // Save and load report failures to the log and stop; a file that cannot be read is moved
    // aside ("InventoryItemsDB.corrupt-<time>") so the next save cannot overwrite it. At start-up a
    // file that is missing or unreadable is replaced by its last good copy when there is one, and
    // otherwise written anew with the starting items.
    void Save() override;
    void Load() override;
    void Clear() override;

    // Keeps a copy of the inventory file as it is now, when it reads whole (at the end of a flight).
    void KeepLastGood();
    // True once after an unreadable inventory file was replaced by its last good copy.
    static bool TakeRestoredNotice() { return std::exchange(restoredFromLastGood_, false); }

    // The inventory list (nullptr when no Inventory is set).
    std::vector<Item>* Items();

    // Purchases and video unlocks are kept in the settings store ("Item" + ID + "Purchased"), so an
    // item paid for stays the player's after a restart; they are applied to the catalogue when the
    // manager starts. A purchase with coins goes with the new balance in one transaction.
    static void StorePurchase(int ID);
    static void StorePurchase(int ID, int coinsAfter);
    static std::string PurchaseKey(int ID);
    void ApplyStoredPurchases();

    CAB_COMPONENT(InventoryManager, cab::Component);

private:
    void DeleteItem(int ID, std::vector<Item>& items);
    void SetInventoryInitState(bool isInitialized);
    bool WriteFile();  // false (logged) when the file could not be written
    bool LoadFile();   // false (logged) when there was no readable file
    // Puts the last good copy in the file's place; `what` says what happened to the file (logged).
    bool RestoreLastGood(std::vector<Item>& items, const std::string& what);
    // A new inventory: the scene-data list followed by the whole catalogue, written at once, so
    // the starting items are given once and not again on every start.
    void StartNewInventory();
    // Entries read from the file that are available and bought (crafted items) unlock their record.
    void ApplyHeldUnlocks();
    static inline bool restoredFromLastGood_ = false;
};
