/*
 * Checks the shop's amount labels and what closing it switches off. The fixture wires the
 * component up on an inactive object, so a test can call its methods directly or activate it and
 * see what it does by itself.
 */
#include "progression/CurrencyManager.h"

#include "ProgressionFixture.h"
#include "platform/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

class CurrencyManagerTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        cab::Register<CurrencyManager>();
        cab::SceneObject* o = nullptr;
        shop = Inactive<CurrencyManager>("Currency", o);
        object = o;
        shop->TotalAmountText = Child<cab::Text>("Amount");
        shop->ShopCanvasAmount = Child<cab::Text>("ShopAmount");
        shop->ShopCanvas = Object("ShopCanvas");
        shop->Shops = {Object("ShopA"), Object("ShopB")};
        shop->CloseButton = Child<cab::Button>("Close");
    }
    CurrencyManager* shop = nullptr;
    cab::SceneObject* object = nullptr;
};

TEST_F(CurrencyManagerTest, AmountShowsInTheShortestNumberForm) {
    // The text carries no padding zeros: 1500.0 shows as "1500", not "1500.000000".
    for (auto [amount, shown] :
         {std::pair{1500.0f, "1500"}, std::pair{12.5f, "12.5"}, std::pair{0.0f, "0"}}) {
        shop->TotalAmount = amount;
        shop->SetAmount();
        EXPECT_EQ(shop->TotalAmountText->text, shown);
        EXPECT_EQ(shop->ShopCanvasAmount->text, shown);
    }
    // SetAmount is not called for this value, so the label can change only through the component's
    // own start.
    shop->TotalAmount = 250;
    object->SetActive(true);
    world.Tick();
    EXPECT_EQ(shop->TotalAmountText->text, "250") << "set before the first frame";
}

TEST_F(CurrencyManagerTest, CloseShopHidesEveryShopAndLocksTheButton) {
    object->SetActive(true);
    world.Tick();
    // Capturing begins after the start, so the single "Complete" counted below belongs to
    // CloseShop.
    cab::LogCapture log;
    shop->CloseShop();
    EXPECT_FALSE(shop->CloseButton->interactable);
    EXPECT_FALSE(shop->ShopCanvas->activeSelf());
    for (auto& s : shop->Shops) EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Complete").size(), 1u);
}

}  // namespace
