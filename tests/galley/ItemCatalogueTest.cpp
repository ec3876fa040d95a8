// The authored item catalogue and its pictures: position equals ID, every category present, the
// pictures load, and a fresh install has items it can serve on the first flight.
#include <gtest/gtest.h>

#include <set>

#include "galley/GalleyTypes.h"
#include "galley/InventoryItemIconsList.h"
#include "galley/InventoryItemList.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Resources.h"

namespace {

// Loads both assets through the real loader and checks them against each other, since an ID
// doubles as an index into either list.
TEST(ItemCatalogueTest, CatalogueAndPicturesAreConsistent) {
    RegisterGalleyTypes();
    cab::Resources::InstallAssetLoader();
    auto items = cab::Resources::Load<InventoryItemList>("ItemCatalogue");
    auto icons = cab::Resources::Load<InventoryItemIconsList>("ItemIcons");
    ASSERT_TRUE(items);
    ASSERT_TRUE(icons);
    ASSERT_GE(items->itemList.size(), 12u);
    // Equal lengths let the loop below use one index for both lists.
    ASSERT_EQ(icons->itemList.size(), items->itemList.size());

    std::set<ItemCategory> categories;
    int starters = 0;
    for (size_t k = 0; k < items->itemList.size(); ++k) {
        const Item& item = items->itemList[k];
        SCOPED_TRACE(item.Name);
        EXPECT_EQ(item.ID, static_cast<int>(k));
        EXPECT_EQ(icons->itemList[k].ID, static_cast<int>(k));
        EXPECT_TRUE(icons->itemList[k].Icon);
        EXPECT_TRUE(icons->itemList[k].infoImage);
        EXPECT_FALSE(item.Name.empty());
        EXPECT_GT(item.PrepareTime, 0.0f);
        // Requirements are positions in this same list, so a value equal to its size would already
        // point past the end.
        for (int required : item.requiredItems) EXPECT_LT(required, static_cast<int>(items->itemList.size()));
        categories.insert(item.category);
        // An item can be served at once only with both flags set, and at least three must have
        // them.
        if (item.isAvailable && item.isPurchased) ++starters;
    }
    EXPECT_EQ(categories.size(), 3u);
    EXPECT_GE(starters, 3);
    // The address is compared, so the lookup has to return the list's own record and not a copy;
    // an unknown ID gives null.
    EXPECT_EQ(items->GetItemByID(3), &items->itemList[3]);
    EXPECT_EQ(items->GetItemByID(999), nullptr);
}

}  // namespace
