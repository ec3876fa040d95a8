/*
 * Holds an amount and the scene objects that display it or belong to the shop; the amount reaches
 * the labels only through SetAmount.
 */
#pragma once
// A shop canvas's amount display and close button.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
// Forward declarations are enough here because the class holds these types only through Ref.
class SceneObject;
class Text;
class Button;
}  // namespace cab

class CurrencyManager : public cab::Component {
public:
    // May hold a fraction: 12.5 is shown as "12.5" and 1500 as "1500".
    float TotalAmount = 0;
    cab::Ref<cab::Text> TotalAmountText;
    cab::Ref<cab::SceneObject> NotEnoughAmount;
    cab::Ref<cab::SceneObject> CurrentActivePanel;
    cab::Ref<cab::SceneObject> ShopCanvas;
    cab::Ref<cab::Text> ShopCanvasAmount;
    // CloseShop hides these one by one, after the canvas.
    std::vector<cab::Ref<cab::SceneObject>> Shops;
    cab::Ref<cab::SceneObject> AnimatedText;
    cab::Ref<cab::Button> CloseButton;

    void Start() override;

    void SetAmount();
    void CloseShop();

    CAB_COMPONENT(CurrencyManager, cab::Component);
};
