// The window draws what a player must see and takes input the way a player gives it: SDL events
// pushed into the window's queue go the same way as a real mouse, keyboard or finger.
#include <SDL.h>

#include "CabinFixture.h"
#include "WindowFixture.h"
#include "frontend/Window.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/SdlMouse.h"

namespace cab::testing {
namespace {

// Stands in for the game's level controller: Escape and focus loss press its Pause.
class PauseProbe : public Component {
public:
    static inline int pauses = 0, resumes = 0;
    void Pause() {
        ++pauses;
        Time::timeScale = 0;
    }
    void Resume() {
        ++resumes;
        Time::timeScale = 1;
    }
    CAB_COMPONENT(PauseProbe, Component) {
        t.Method("Pause", &PauseProbe::Pause);
        t.Method("Resume", &PauseProbe::Resume);
    }
};

// Hears the window going to the background (true) and coming back (false).
class ForegroundProbe : public Component {
public:
    static inline std::vector<bool> heard;
    void OnApplicationPause(bool paused) { heard.push_back(paused); }
    CAB_COMPONENT(ForegroundProbe, Component) {
        t.Method("OnApplicationPause", &ForegroundProbe::OnApplicationPause);
    }
};

class WindowTest : public WindowFixture {
protected:
    void SetUp() override {
        Register<PauseProbe>();
        Register<ForegroundProbe>();
        ForegroundProbe::heard.clear();
        PauseProbe::pauses = PauseProbe::resumes = 0;
        WindowFixture::SetUp();
    }

    Uint32 WindowId() { return SDL_GetWindowID(fe->window().sdl()); }

    void Mouse(Uint32 type, int x, int y) {
        cab::testing::PushMouse(WindowId(), type, x, y);
        fe->PumpEvents();
    }

    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        SDL_PushEvent(&e);
        fe->PumpEvents();
    }

    void Click(glm::ivec2 p) {
        Mouse(SDL_MOUSEBUTTONDOWN, p.x, p.y);
        Mouse(SDL_MOUSEBUTTONUP, p.x, p.y);
    }
};

// The centre of a widget in window pixels, top-left origin.
glm::ivec2 CentreOf(SceneObject* o) {
    Rect r = o->GetComponent<RectTransform>()->ScreenRect();
    return {int(r.x + r.width / 2), int(float(Screen::height) - (r.y + r.height / 2))};
}

bool Near(Rgb a, Rgb b, int tolerance = 40) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST_F(WindowTest, TheCabinAndItsHudAreDrawn) {
    CabinFixture f = BuildCabin(*world);
    auto img = Frame();
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // The serve button's face is orange, its label white, the meter fill green to 65 %.
    glm::ivec2 c = CentreOf(f.serveButton);
    EXPECT_TRUE(Near(PixelAt(img, c.x - 90, c.y + 30), {242, 140, 31})) << "serve button";
    Rect bar = f.meterFill->GetComponent<RectTransform>()->ScreenRect();
    int y = int(720 - (bar.y + bar.height / 2));
    EXPECT_TRUE(Near(PixelAt(img, int(bar.x + bar.width * 0.3f), y), {51, 204, 89})) << "meter filled part";
    EXPECT_FALSE(Near(PixelAt(img, int(bar.x + bar.width * 0.9f), y), {51, 204, 89})) << "meter empty part";
    // The red aisle runs down the middle of the picture, below the attendant's feet.
    Rgb aisle = PixelAt(img, 560, 700);
    EXPECT_GT(aisle.r, aisle.g + 60);
    // The passenger's bubble is white, above the seats on the right.
    Vector3 bubble = Camera::main()->WorldToScreenPoint(f.bubble->transform().position());
    EXPECT_TRUE(Near(PixelAt(img, int(bubble.x) - 20, int(720 - bubble.y) - 20), {255, 255, 255}, 20));
}

// A label over a plain panel is drawn as letters when the panel is the first thing of the HUD
// (its fill switch then lands in a command the frame had already, which the HUD's batching once
// missed: the label's glyphs came out untextured, as solid blocks).
TEST_F(WindowTest, ALabelOverAPlainPanelIsDrawnAsLetters) {
    SceneObject* hud = world->CreateObject("HUD");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>();
    SceneObject* panel =
        UiRect(*world, "Panel", &hud->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    Fill(panel, {0.1f, 0.1f, 0.2f, 1});
    Label(*world, &panel->transform(), "Cabinora", 64, {1, 1, 1, 1});
    auto img = Frame();
    // In the middle of the word, letters leave most of their cells dark; blocks would fill them.
    int white = 0, total = 0;
    for (int y = 345; y < 375; ++y)
        for (int x = 540; x < 740; ++x, ++total) white += Near(PixelAt(img, x, y), {255, 255, 255}, 60);
    EXPECT_GT(white, total / 10) << "no letters";
    EXPECT_LT(white, total * 6 / 10) << "the letters are solid blocks";
}

TEST_F(WindowTest, AnEmptySceneClearsToNeutral) {
    auto img = Frame();
    EXPECT_TRUE(Near(PixelAt(img, 640, 360), {31, 33, 41}, 3));
}

TEST_F(WindowTest, HiddenWidgetsAreNeitherDrawnNorClickable) {
    CabinFixture f = BuildCabin(*world);
    int clicks = 0;
    f.serveButton->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    glm::ivec2 c = CentreOf(f.serveButton);
    f.serveButton->SetActive(false);
    auto img = Frame();
    EXPECT_FALSE(Near(PixelAt(img, c.x - 90, c.y + 30), {242, 140, 31})) << "drawn while hidden";
    Click(c);
    EXPECT_EQ(clicks, 0);
    f.serveButton->SetActive(true);
    Frame();
    Click(c);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, MouseClickOnAButtonCallsItsClick) {
    CabinFixture f = BuildCabin(*world);
    int clicks = 0;
    f.serveButton->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();  // clicks land on what was drawn
    Click(CentreOf(f.serveButton));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));  // game code sees the mouse too
    // Pressing the button and letting go beside it is no click.
    glm::ivec2 c = CentreOf(f.serveButton);
    Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    Mouse(SDL_MOUSEBUTTONUP, c.x - 400, c.y);
    EXPECT_EQ(clicks, 1);
    // A button that is not interactable takes no click.
    f.serveButton->GetComponent<Button>()->interactable = false;
    Frame();
    Click(c);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, DragOnTheLeftIsTheJoystickAndOnTheRightTheCameraPad) {
    BuildCabin(*world);
    Frame();
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 500);
    Mouse(SDL_MOUSEMOTION, 300, 400);  // straight up by more than the stick's reach
    fe->BeforeTick();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-3f);
    Mouse(SDL_MOUSEBUTTONUP, 300, 400);
    fe->BeforeTick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

    Mouse(SDL_MOUSEBUTTONDOWN, 900, 400);
    Mouse(SDL_MOUSEMOTION, 940, 400);
    fe->BeforeTick();
    EXPECT_GT(Input::GetAxisRaw("Horizontal2"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    fe->BeforeTick();  // no movement in this tick
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal2"), 0.0f);
    Mouse(SDL_MOUSEBUTTONUP, 940, 400);
}

TEST_F(WindowTest, APressOnTheHudDoesNotMoveTheAttendant) {
    BuildCabin(*world);
    Frame();
    SceneObject* orders = world->Find("HUD/OrderList");
    ASSERT_NE(orders, nullptr);
    glm::ivec2 c = CentreOf(orders);  // a panel on the left half
    Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    Mouse(SDL_MOUSEMOTION, c.x + 60, c.y - 60);
    fe->BeforeTick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    Mouse(SDL_MOUSEBUTTONUP, c.x + 60, c.y - 60);
}

TEST_F(WindowTest, KeysMoveAndEscapePausesTheGame) {
    frontend::FrontendOptions o;
    o.window.hidden = true;
    o.audio = false;
    o.pauseClass = "PauseProbe";
    o.renderScale = 1;
    fe.reset();
    fe = std::make_unique<frontend::Frontend>(*world, o);
    world->CreateObject("Level")->AddComponent<PauseProbe>();

    Key(SDLK_w, true);
    Key(SDLK_LEFT, true);
    fe->BeforeTick();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.7071f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.7071f, 1e-3f);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    Key(SDLK_w, false);
    Key(SDLK_LEFT, false);
    fe->BeforeTick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);

    Key(SDLK_ESCAPE, true);
    EXPECT_EQ(PauseProbe::pauses, 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Key(SDLK_ESCAPE, false);
    Key(SDLK_ESCAPE, true);  // again: resumes what it paused
    EXPECT_EQ(PauseProbe::resumes, 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(WindowTest, LosingFocusPausesAndLetsGoOfEverything) {
    frontend::FrontendOptions o;
    o.window.hidden = true;
    o.audio = false;
    o.pauseClass = "PauseProbe";
    o.renderScale = 1;
    fe.reset();
    fe = std::make_unique<frontend::Frontend>(*world, o);
    world->CreateObject("Level")->AddComponent<PauseProbe>();
    Key(SDLK_d, true);
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 200);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    fe->PumpEvents();
    EXPECT_EQ(PauseProbe::pauses, 1);
    fe->BeforeTick();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A second loss while paused does not pause again.
    SDL_PushEvent(&e);
    fe->PumpEvents();
    EXPECT_EQ(PauseProbe::pauses, 1);
}

// The game hears the window leave and regain the foreground as OnApplicationPause, as on a phone.
TEST_F(WindowTest, LeavingAndRegainingTheForegroundIsToldToTheGame) {
    world->CreateObject("Probe")->AddComponent<ForegroundProbe>();
    SceneObject* hidden = world->CreateObject("Hidden");
    hidden->AddComponent<ForegroundProbe>();
    hidden->SetActive(false);
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = event;
        SDL_PushEvent(&e);
        fe->PumpEvents();
    }
    EXPECT_EQ(ForegroundProbe::heard, (std::vector<bool>{true, false})) << "once each, the inactive one not";
}

TEST_F(WindowTest, TouchesReachTheEngineAndTheWidgets) {
    CabinFixture f = BuildCabin(*world);
    int clicks = 0;
    f.serveButton->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();
    glm::ivec2 c = CentreOf(f.serveButton);
    auto finger = [&](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 4242;
        e.tfinger.x = x / 1280.0f;
        e.tfinger.y = y / 720.0f;
        SDL_PushEvent(&e);
        fe->PumpEvents();
    };
    finger(SDL_FINGERDOWN, float(c.x), float(c.y));
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);  // SDL's large ids become small ones
    EXPECT_NEAR(t.position.x, float(c.x), 1.0f);
    EXPECT_NEAR(t.position.y, 720.0f - float(c.y), 1.0f);  // bottom-left origin
    finger(SDL_FINGERUP, float(c.x), float(c.y));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace cab::testing
