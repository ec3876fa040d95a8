/*
 * Writes the amount into two labels and closes the shop canvas. The labels are copies: SetAmount
 * fills them at start, and it has to run again after TotalAmount changes because nothing here
 * watches the field. CloseShop works only on the canvas, its close button and the listed shops,
 * and leaves the amount alone.
 */
#include "progression/CurrencyManager.h"

#include <charconv>
#include <string>

#include "platform/core/Debug.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/PanelActions.h"

namespace {

// Shortest text that reads back as the same float ("1500", "12.5").
std::string NumberText(float value) {
    // Large enough for the shortest form of any float, which even with sign and exponent stays
    // well under 32 characters.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the string is built from the start and end pointers.
    // A failed conversion falls back to the fixed six decimals of to_string.
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

void CurrencyManager::Start() {
    SetAmount();
}

void CurrencyManager::SetAmount() {
    std::string shown = NumberText(TotalAmount);
    if (cab::Text* t = TotalAmountText.Get()) t->text = shown;
    if (cab::Text* t = ShopCanvasAmount.Get()) t->text = shown;
}

void CurrencyManager::CloseShop() {
    PanelActions::PlayButtonClick();
    // Disabling the button stops a second press; nothing in this class enables it again.
    if (cab::Button* close = CloseButton.Get()) close->interactable = false;
    PanelActions::SetActive(ShopCanvas, false);
    cab::Debug::Log("Complete");
    for (auto& entry : Shops) PanelActions::SetActive(entry, false);
}

void CurrencyManager::Reflect(cab::TypeBuilder<CurrencyManager>& t) {
    t.Field("TotalAmount", &CurrencyManager::TotalAmount);
    t.Field("TotalAmountText", &CurrencyManager::TotalAmountText);
    t.Field("NotEnoughAmount", &CurrencyManager::NotEnoughAmount);
    t.Field("CurrentActivePanel", &CurrencyManager::CurrentActivePanel);
    t.Field("ShopCanvas", &CurrencyManager::ShopCanvas);
    t.Field("ShopCanvasAmount", &CurrencyManager::ShopCanvasAmount);
    t.Field("Shops", &CurrencyManager::Shops);
    t.Field("AnimatedText", &CurrencyManager::AnimatedText);
    t.Field("CloseButton", &CurrencyManager::CloseButton);
    t.Method("SetAmount", &CurrencyManager::SetAmount);
    t.Method("CloseShop", &CurrencyManager::CloseShop);
}
