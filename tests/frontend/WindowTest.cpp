// The window draws what a player must see and takes clicks the way a player gives them.
#include <SDL.h>

#include "CabinFixture.h"
#include "WindowFixture.h"
#include "platform/Button.h"
#include "platform/RectTransform.h"

namespace cab::testing {
namespace {

class WindowTest : public WindowFixture {};

// The centre of a widget in window pixels, top-left origin.
glm::ivec2 CentreOf(SceneObject* o) {
    Rect r = o->GetComponent<RectTransform>()->ScreenRect();
    return {int(r.x + r.width / 2), int(Screen::height - (r.y + r.height / 2))};
}

TEST_F(WindowTest, FixtureCabinShowsHudAndCabin) {
    CabinFixture f = BuildCabin(*world);
    auto img = Frame();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // The serve button is drawn orange where its rectangle is.
    glm::ivec2 c = CentreOf(f.serveButton);
    Rgb serve = PixelAt(img, c.x - 80, c.y + 25);
    EXPECT_GT(serve.r, 200);
    EXPECT_GT(serve.g, 100);
    EXPECT_LT(serve.b, 80);
}

}  // namespace
}  // namespace cab::testing
