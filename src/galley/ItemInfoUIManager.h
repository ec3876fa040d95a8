#pragma once
// One item's information panel on the menu's inventory screen, with its purchase button.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace cab {
class Image;
class Text;
class Button;
}  // namespace cab

class ItemInfoUIManager : public cab::Component {
public:
    cab::Ref<cab::Image> ItemImage;
    cab::Ref<cab::Text> Name;
    cab::Ref<cab::Text> FoodType;
    cab::Ref<cab::Image> Clock;
    cab::Ref<cab::Text> PrepareTime;
    cab::Ref<cab::Image> HappinessMultiImg;
    cab::Ref<cab::Text> HappinessMulti;
    cab::Ref<cab::Text> UnlockCost;
    cab::Ref<cab::Image> UnlockImage;
    cab::Ref<cab::Button> PurchaseButton;
    cab::Ref<cab::SceneObject> NotEnoughCoinsPanel;
    int MyIndex = 0;

    void Start() override;
    void OnEnable() override;
    void Unlock();

    CAB_COMPONENT(ItemInfoUIManager, cab::Component);

private:
    // An item already the player's is not for sale: its purchase button says so and takes no press.
    void ShowOwnership();

    int myCost = 0;
    std::string buyCaption_;  // the button's authored caption, shown while the item can be bought
};
