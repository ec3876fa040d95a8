#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/ui/ImmediateGui.h"

namespace cab {

// Draws two buttons, a label and two auto-laid-out buttons every pass, as a debug overlay would.
class GuiProbe final : public Component {
public:
    int exports = 0, deletes = 0, stacked = 0, hidden = 0;
    void OnGUI() override {
        if (Gui::Button(Rect(0, 0, 100, 100), "export logfile")) ++exports;
        if (Gui::Button(Rect(0, 100, 100, 100), "Delete")) ++deletes;
        if (Gui::Button(Rect(0, 100, 100, 100), "Under")) ++hidden;  // drawn later at the same place
        Gui::Label(Rect(200, 0, 100, 20), "hello");
    }
    CAB_COMPONENT(GuiProbe, Component) {}
};

class GuiColumn final : public Component {
public:
    int second = 0;
    void OnGUI() override {
        Gui::LayoutButton("first", {100, 100});
        if (Gui::LayoutButton("second", {100, 100})) ++second;
    }
    CAB_COMPONENT(GuiColumn, Component) {}
};

namespace {

using ImmediateGuiTest = EngineFixture;

TEST_F(ImmediateGuiTest, AQueuedClickPressesTheFirstButtonUnderItInTheNextPassOnly) {
    auto* probe = world->CreateObject("Overlay")->AddComponent<GuiProbe>();
    world->Tick();
    Gui::QueueClick(50, 150);      // GUI space: top-left origin, so this is the second button
    EXPECT_EQ(probe->deletes, 0);  // nothing happens before the pass
    world->Tick();
    EXPECT_EQ(probe->deletes, 1);
    EXPECT_EQ(probe->hidden, 0);
    EXPECT_EQ(probe->exports, 0);
    world->Tick();
    EXPECT_EQ(probe->deletes, 1);  // taken once

    Gui::QueueClick(500, 500);  // on no button: dropped, not kept for a later button
    world->Tick();
    world->Tick();
    EXPECT_EQ(probe->exports + probe->deletes + probe->hidden, 1);

    auto buttons = Gui::DrawnButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].text, "export logfile");
    EXPECT_EQ(buttons[1].rect, Rect(0, 100, 100, 100));
    ASSERT_EQ(Gui::Drawn().size(), 4u);
    EXPECT_EQ(Gui::Drawn()[3].kind, GuiItem::Kind::Label);
}

TEST_F(ImmediateGuiTest, InactiveComponentsDrawNothingAndLayoutStacksFromTheTopLeft) {
    auto* probe = world->CreateObject("Overlay")->AddComponent<GuiProbe>();
    auto* column = world->CreateObject("Column")->AddComponent<GuiColumn>();
    world->Tick();
    probe->gameObject().SetActive(false);
    Gui::QueueClick(10, 150);
    world->Tick();
    EXPECT_EQ(column->second, 1);
    EXPECT_EQ(probe->deletes, 0);
    auto buttons = Gui::DrawnButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1].rect, Rect(0, 100, 100, 100));
    EXPECT_TRUE(buttons[1].clicked);
}

}  // namespace
}  // namespace cab
