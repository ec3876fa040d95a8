#pragma once
// On the attendant: the rows of taken orders in the order panel and, per catalogue item, how many
// prepared units are on the tray. The galley adds units; the serve step takes them.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "service/FoodProduct.h"

class PlayerOrderManagement : public cab::Component {
public:
    std::vector<FoodProduct> foodProduct;  // indexed by food id, catalogue order
    std::vector<int> FoodOrderd;
    static inline cab::Ref<PlayerOrderManagement> instance;
    cab::Ref<cab::SceneObject> orderTakingPanelParent;
    cab::Ref<cab::SceneObject> itemTemplate;  // a row: ItemToOrder, a text label, My_Order
    cab::Ref<cab::SceneObject> Tray;
    int itemListCount = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // A taken order: food id, order name, owner's CustomerIndex, seconds left on the owner's clock.
    void AddFoodIndex(int index, const std::string& Name, int CustomerID, float m_time);
    // One unit of food `index` put on (Add) or taken from the tray.
    void UpdatePlayerTrayList(int index, bool Add);
    // Removes the panel rows of one passenger's order (listener of CustomerBehavior::RemoveOrder).
    void RemoveFromOrderPanel(int ownerID, int OrderId);

    // The tray record of `foodId`, or nullptr (logged) when the id is outside the catalogue.
    FoodProduct* Product(int foodId);

    CAB_COMPONENT(PlayerOrderManagement, cab::Component);

private:
    int removeOrderListener_ = 0;
};
