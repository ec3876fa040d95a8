// The tutorial's first steps in the window, played as a player plays them: the opening cut scene's
// Skip and the briefing's Next pressed with the mouse, the arrow keys held to walk to the glowing
// spot, a drag on the right half of the window to look around. Pictures of a cut-scene caption, the
// two-speaker briefing and a tutorial step are taken and checked for what must be on them.
// CABINORA_SHOT_DIR keeps the pictures (the README's come from here).
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/AutomationServer.h"
#include "app/GameHost.h"
#include "frontend/Frontend.h"
#include "frontend/Screenshot.h"
#include "frontend/Window.h"
#include "guidance/ConversationScript.h"
#include "guidance/CutSceneManager.h"
#include "guidance/TUTManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/ConstantClass.h"
#include "support/GameWindowTest.h"

namespace cab::testing {
namespace {

namespace fs = std::filesystem;

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, top-left origin
};

// An overlay widget's rectangle on the screen.
Box OnScreen(SceneObject* o) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    std::array<Vector3, 4> c;
    if (!rt || !rt->GetWorldCorners(c)) return {};
    const float h = float(Screen::height);
    return {int(c[0].x), int(h - c[2].y), int(c[2].x), int(h - c[0].y)};
}

// The share of the box's pixels that pass `test`.
double Share(const frontend::PixelImage& img, Box b, const std::function<bool(int, int, int)>& test) {
    int hits = 0, all = 0;
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, img.height); y += 2)
        for (int x = std::max(b.x0, 0); x < std::min(b.x1, img.width); x += 2) {
            const uint32_t p = img.At(x, y);
            ++all;
            hits += test(int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)) ? 1 : 0;
        }
    return all ? double(hits) / all : 0;
}

bool Light(int r, int g, int b) {
    return r > 200 && g > 190 && b > 160;
}

class WindowTutorialTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        if (IsSkipped()) return;
        shotPrefix = "tutorial-";
        StartGame("TutorialMode", 7, [] { SettingsStore::DeleteAll(); });
    }
    void TearDown() override {
        StopGame();
        SettingsStore::DeleteAll();
    }
    void Click(SceneObject* o) {
        Box b = OnScreen(o);
        ClickAt((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
        Tick();
    }
    TUTManager* Tutorial() { return TUTManager::instance.Get(); }
};

TEST_F(WindowTutorialTest, TheFirstStepsWithTheMouseTheArrowKeysAndADrag) {
    // The opening cut scene: its first caption typed out on the black band.
    auto* cut = Find("CutScene")->GetComponent<CutSceneManager>();
    Text* caption = Find("CutSceneUI/Caption/Text")->GetComponent<Text>();
    ASSERT_TRUE(RunUntil([&] { return caption->text == "Flight CB 101 is boarding."; }, 60 * 4));
    frontend::PixelImage shot = Picture("1-cutscene");
    EXPECT_GT(Share(shot, OnScreen(&caption->gameObject()), Light), 0.02) << "the caption is drawn";
    Click(Find("CutSceneUI/Skip"));
    EXPECT_TRUE(cut->completed);

    // The purser's briefing: her portrait and bubble on the left; Next gives the attendant's answer.
    ASSERT_TRUE(Find("Dialogue/Panel")->activeInHierarchy());
    Tick();
    shot = Picture("2-dialogue");
    EXPECT_GT(Share(shot, OnScreen(Find("Dialogue/Panel/Bubble1")), Light), 0.5)
        << "the first bubble is drawn";
    EXPECT_GT(Share(shot, OnScreen(Find("Dialogue/Panel/Portrait1")),
                    [](int r, int g, int b) { return r > 200 && g > 150 && b > 110 && b < 200; }),
              0.05)
        << "the purser's portrait is drawn";
    for (int line = 1; line < 4; ++line) {
        Click(Find("Dialogue/Panel/Next"));
        EXPECT_EQ(Find("Dialogue/Panel/Bubble2")->activeSelf(), line % 2 == 1) << "line " << line;
    }
    // The tutorial's tip stays away while the purser talks (her portrait stands in its corner).
    EXPECT_FALSE(Find("HUD/Tip")->activeInHierarchy()) << "the tip is drawn behind the purser's portrait";
    Click(Find("Dialogue/Panel/Next"));
    EXPECT_FALSE(Find("Dialogue/Panel")->activeInHierarchy());
    EXPECT_TRUE(Find("HUD/Tip")->activeInHierarchy()) << "no tip after the briefing";

    // Step one: walk to the glowing spot with the arrow keys (up and right together).
    ASSERT_TRUE(RunUntil([&] { return Tutorial() && Find("TutorialUI/MSG")->activeInHierarchy(); }, 60 * 3));
    shot = Picture("3-step");
    EXPECT_GT(Share(shot, OnScreen(Find("TutorialUI/MSG/Text")), Light), 0.01)
        << "the step's message is drawn";
    Key("UpArrow", true);
    Key("RightArrow", true);
    const bool reached = RunUntil([&] { return Tutorial()->CurrentElementIndex() == 1; }, 60 * 4);
    Key("UpArrow", false);
    Key("RightArrow", false);
    ASSERT_TRUE(reached) << "walked onto the spot: step " << Tutorial()->CurrentElementIndex();
    EXPECT_TRUE(Tutorial()->JoyStickDone);

    // Step two: a drag on the right half of the window turns the camera.
    Tick();
    Mouse(SDL_MOUSEBUTTONDOWN, 900, 300);
    Tick();
    for (int k = 1; k <= 30 && Tutorial()->CurrentElementIndex() == 1; ++k) {
        Mouse(SDL_MOUSEMOTION, 900 + 6 * k, 300 + 3 * k);
        Tick();
    }
    Mouse(SDL_MOUSEBUTTONUP, 1080, 390);
    ASSERT_TRUE(RunUntil([&] { return Tutorial()->CurrentElementIndex() == 2; }, 60 * 3));
    EXPECT_TRUE(Tutorial()->TouchDone);
}

}  // namespace
}  // namespace cab::testing
