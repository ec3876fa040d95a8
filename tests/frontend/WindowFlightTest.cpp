// Flight 1 in the window, played by the autopilot, with a picture at each moment a player must see
// something: the cabin at the start, a passenger calling, the galley with a bar filling, the serve
// button, the completion panel with its stars. Each picture is checked for what must be on it, and
// the serve button is pressed with the mouse through the window, not by the autopilot.
// CABINORA_SHOT_DIR keeps the pictures (the README's come from here).
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "app/GameHost.h"
#include "frontend/Frontend.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"
#include "progression/LevelManager.h"
#include "progression/StarsAnimation.h"
#include "service/CustomerBehavior.h"
#include "state/ConstantClass.h"

namespace cab::testing {
namespace {

namespace fs = std::filesystem;

// A rectangle of the picture, top-left origin, in pixels.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

struct Rgb {
    int r, g, b;
};

Rgb At(const frontend::PixelImage& img, int x, int y) {
    uint32_t p = img.At(x, y);
    return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
}

// The share of the rectangle's pixels that pass `test` (every other pixel, on both axes).
double Share(const frontend::PixelImage& img, PixelRect r, const std::function<bool(Rgb)>& test) {
    int hits = 0, all = 0;
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, img.height); y += 2)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, img.width); x += 2) {
            ++all;
            hits += test(At(img, x, y)) ? 1 : 0;
        }
    return all ? double(hits) / all : 0;
}

bool Close(Rgb a, const Color& c, int tolerance = 24) {
    return std::abs(a.r - int(c.r * 255)) <= tolerance && std::abs(a.g - int(c.g * 255)) <= tolerance &&
           std::abs(a.b - int(c.b * 255)) <= tolerance;
}

// Where a widget is on screen: overlay canvases by their layout, world-space ones (the passengers'
// bubbles) through the main camera.
PixelRect OnScreen(SceneObject* o) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return {};
    Canvas* canvas = nullptr;
    for (Transform* t = &o->transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) canvas = c;
    std::array<Vector3, 4> corners;
    if (!rt->GetWorldCorners(corners)) return {};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vector3 p : corners) {
        if (canvas && canvas->renderMode == RenderMode::WorldSpace) {
            Camera* cam = Camera::main();
            if (!cam) return {};
            p = cam->WorldToScreenPoint(Vector3(frontend::FacingCamera(*canvas, *cam) * Vector4(p, 1)));
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float h = float(Screen::height);
    return {int(minX), int(h - maxY), int(maxX), int(h - minY)};
}

bool Shown(SceneObject* o) {
    return o && o->activeInHierarchy();
}

class WindowFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!frontend::Window::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        if (!fs::exists(app::DefaultContentDir() / "scenes" / "GamePlay.json"))
            GTEST_SKIP() << "the content has no GamePlay scene";
        ConstantClass::ResetToInitial();
        ConstantClass::LevelNumber = 0;
        Time::timeScale = 1;
        Random::Seed(7);
        app::HostOptions ho;
        ho.manualClock = true;
        host = std::make_unique<app::GameHost>(ho);
        std::string error;
        ASSERT_TRUE(host->LoadScene("GamePlay", &error)) << error;
        frontend::FrontendOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.audio = false;
        o.renderScale = 1;
        fe = std::make_unique<frontend::Frontend>(host->world(), o);
        pilot = std::make_unique<app::Autopilot>(host->world(), app::AutopilotSkill::FromLevel(0.8f), 7);
    }
    void TearDown() override {
        pilot.reset();
        fe.reset();
        host.reset();
        Input::Reset();
        Time::timeScale = 1;
    }

    void Tick() {
        fe->PumpEvents();
        fe->BeforeTick();
        pilot->BeforeTick();
        host->Tick();
    }

    frontend::PixelImage Picture(const std::string& name) {
        fe->RenderFrame(false);
        frontend::PixelImage img = fe->Capture();
        if (const char* dir = std::getenv("CABINORA_SHOT_DIR"); dir && *dir) {
            std::string error;
            frontend::WritePng(img, std::string(dir) + "/flight-" + name + ".png", error);
        }
        return img;
    }

    // Ticks until `moment` holds (checked after each tick); false when the flight ended first.
    bool RunUntil(const std::function<bool()>& moment, long maxTicks = 60L * 240) {
        for (long i = 0; i < maxTicks; ++i) {
            Tick();
            if (moment()) return true;
        }
        return false;
    }

    void ClickThroughWindow(PixelRect r) {
        const Uint32 id = SDL_GetWindowID(fe->window().sdl());
        const int x = (r.x0 + r.x1) / 2, y = (r.y0 + r.y1) / 2;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
            fe->PumpEvents();
        }
    }

    SceneObject* Find(const std::string& path) { return host->world().Find(path); }

    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<frontend::Frontend> fe;
    std::unique_ptr<app::Autopilot> pilot;
};

TEST_F(WindowFlightTest, FlightOneFromBriefingToStars) {
    SceneObject* serve = Find("HUD/ServeButton");
    ASSERT_NE(serve, nullptr);
    const Color serveFace = serve->GetComponent<Image>()->color;

    // The cabin at the start: the 3D view around the briefing, seats, people and walls in many
    // colours, not a cleared or one-coloured picture.
    Tick();
    {
        auto img = Picture("1-start");
        std::map<uint32_t, int> colours;
        for (int y = 170; y < 500; y += 5)
            for (int x = 330; x < 930; x += 5) colours[(img.At(x, y) >> 8) & 0xf8f8f8]++;
        EXPECT_GT(colours.size(), 40u) << "the middle of the picture is nearly flat: no cabin drawn";
    }

    // A passenger calling: the bell over the seat, where the passenger is on screen.
    CustomerBehavior* caller = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (SceneObject* o : host->world().FindAllWithComponent(ClassOf<CustomerBehavior>(), false)) {
            auto* c = o->GetComponent<CustomerBehavior>();
            Image* icon = c->PlaceHolder.Get();
            if (c->CurrentStateID == 1 && icon && Shown(&icon->gameObject()) && icon->sprite &&
                icon->sprite->path.ends_with("Calling")) {
                PixelRect r = OnScreen(&icon->gameObject());
                if (!r.Empty() && r.x0 > 0 && r.x1 < Screen::width && r.y0 > 0 && r.y1 < Screen::height) {
                    caller = c;
                    return true;
                }
            }
        }
        return false;
    })) << "nobody called where the camera sees them";
    {
        auto img = Picture("2-calling");
        PixelRect bell = OnScreen(&caller->PlaceHolder.Get()->gameObject());
        EXPECT_GT(Share(img, bell, [](Rgb p) { return p.r > 200 && p.g > 150 && p.b < 110; }), 0.3)
            << "no yellow bell at " << bell.x0 << "," << bell.y0 << " - " << bell.x1 << "," << bell.y1;
    }

    // The galley: an item's bar part filled, and no serve button yet.
    Image* bar = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        SceneObject* queue = Find("HUD/Galley/Queue");
        if (!queue) return false;
        for (Transform* slot : queue->transform().children()) {
            Transform* t = slot->Find("BarHolder/Bar");
            SceneObject* b = t ? &t->gameObject() : nullptr;
            if (!Shown(b)) continue;
            auto* img = b->GetComponent<Image>();
            if (img->fillAmount() > 0.3f && img->fillAmount() < 0.7f) {
                bar = img;
                return true;
            }
        }
        return false;
    })) << "no preparation bar reached half way";
    {
        auto img = Picture("3-galley");
        PixelRect r = OnScreen(&bar->gameObject());
        const int w = r.x1 - r.x0;
        const Color fill = bar->color;
        PixelRect start{r.x0, r.y0, r.x0 + w / 5, r.y1}, end{r.x1 - w / 5, r.y0, r.x1, r.y1};
        EXPECT_GT(Share(img, start, [&](Rgb p) { return Close(p, fill); }), 0.6) << "the bar's filled part";
        EXPECT_LT(Share(img, end, [&](Rgb p) { return Close(p, fill); }), 0.2) << "the bar's empty part";
        EXPECT_FALSE(Shown(serve));
        EXPECT_LT(Share(img, OnScreen(serve), [&](Rgb p) { return Close(p, serveFace); }), 0.2)
            << "the serve button's face is drawn before anything is on the tray";
    }

    // At the passenger with the item on the tray: the serve button, pressed with the mouse.
    ASSERT_TRUE(RunUntil([&] { return Shown(serve); })) << "the serve button never came up";
    {
        auto img = Picture("4-serve");
        PixelRect r = OnScreen(serve);
        EXPECT_GT(Share(img, r, [&](Rgb p) { return Close(p, serveFace); }), 0.5)
            << "the serve button's face";
        int pressed = 0;
        int listener = serve->GetComponent<Button>()->onClick.AddListener([&] { ++pressed; });
        ClickThroughWindow(r);
        fe->BeforeTick();
        host->Tick();
        EXPECT_EQ(pressed, 1) << "the mouse on the serve button did not press it";
        if (Shown(serve)) serve->GetComponent<Button>()->onClick.RemoveListener(listener);
    }

    // The completion panel, once its stars are in.
    LevelManager* lm = LevelManager::instance.Get();
    ASSERT_NE(lm, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Shown(lm->LevelCompletePanel.Get()); }, 60L * 400))
        << "the flight did not reach the completion panel";
    for (int i = 0; i < 180; ++i) Tick();
    {
        auto img = Picture("5-complete");
        StarsAnimation* stars = StarsAnimation::Instance.Get();
        ASSERT_NE(stars, nullptr);
        int filled = 0, drawnGold = 0;
        for (const auto& ref : stars->stars) {
            SceneObject* star = ref.Get();
            if (!Shown(star)) continue;
            auto* image = star->GetComponent<Image>();
            const bool isFilled =
                image && image->sprite && image->sprite->path == StarsAnimation::kFilledStar;
            filled += isFilled ? 1 : 0;
            const double gold =
                Share(img, OnScreen(star), [](Rgb p) { return p.r > 200 && p.g > 150 && p.b < 120; });
            drawnGold += gold > 0.12 ? 1 : 0;  // a star's points cover a quarter of its square
        }
        EXPECT_EQ(drawnGold, filled) << "stars drawn gold against stars the panel filled";
        EXPECT_GE(filled, 1) << "a calm flight with every order served earned no star";
    }
}

}  // namespace
}  // namespace cab::testing
