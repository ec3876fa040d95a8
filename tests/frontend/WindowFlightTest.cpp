// Flight 1 in the window, played as a player plays it: automation requests press the arrow keys to
// walk (the window turns them into the walk axes), click the galley's items, and the serve button
// is pressed with the mouse through the window. A picture is taken at each moment a player must
// see something (the cabin at the start, a passenger calling, the galley with a bar filling, the
// serve button, the completion panel with its stars) and checked for what must be on it; the
// camera is checked at every tick to stay inside the cabin with the attendant in view.
// CABINORA_SHOT_DIR keeps the pictures (the README's come from here).
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AutomationServer.h"
#include "app/GameHost.h"
#include "frontend/Frontend.h"
#include "frontend/TextLayout.h"
#include "frontend/UiRenderer.h"
#include "frontend/Window.h"
#include "guidance/ConversationScript.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/Game_Reward.h"
#include "progression/LevelManager.h"
#include "progression/ObjectiveManager.h"
#include "progression/StarsAnimation.h"
#include "service/CustomerBehavior.h"
#include "service/ItemToOrder.h"
#include "service/PlayerOrderManagement.h"
#include "state/ConstantClass.h"
#include "state/GameSettings.h"
#include "support/GameWindowTest.h"

namespace cab::testing {
namespace {

namespace fs = std::filesystem;

// A rectangle of the picture, top-left origin, in pixels.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Inside(const PixelRect& o, int slack = 1) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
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

bool Gold(Rgb p) {
    return p.r > 200 && p.g > 150 && p.b < 120;
}

// Where a widget is on screen: overlay canvases by their layout, world-space ones (the passengers'
// bubbles) through the main camera, turned to face it as the window draws them.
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

bool OnTheScreen(PixelRect r) {
    return !r.Empty() && r.x0 >= 0 && r.y0 >= 0 && r.x1 <= Screen::width && r.y1 <= Screen::height;
}

// The part of the screen that the HUD's visible pictures and texts cover, counted in 8-pixel cells.
double HudShare(const std::vector<SceneObject*>& roots) {
    const int cell = 8, cols = Screen::width / cell, rows = Screen::height / cell;
    std::vector<char> covered(size_t(cols) * rows, 0);
    std::function<void(SceneObject*)> mark = [&](SceneObject* o) {
        if (!Shown(o)) return;
        auto* img = o->GetComponent<Image>();
        auto* txt = o->GetComponent<Text>();
        if ((img && img->color.a > 0.05f) || (txt && !txt->text.empty())) {
            PixelRect r = OnScreen(o);
            for (int y = std::max(r.y0 / cell, 0); y < std::min(r.y1 / cell, rows); ++y)
                for (int x = std::max(r.x0 / cell, 0); x < std::min(r.x1 / cell, cols); ++x)
                    covered[size_t(y) * cols + x] = 1;
        }
        for (Transform* t : o->transform().children()) mark(&t->gameObject());
    };
    for (SceneObject* root : roots) mark(root);
    int n = 0;
    for (char c : covered) n += c;
    return double(n) / double(covered.size());
}

class WindowFlightTest : public GameWindowTest {
protected:
    virtual int LevelIndex() const { return 0; }
    void SetUp() override {
        GameWindowTest::SetUp();
        if (IsSkipped()) return;
        shotPrefix = "flight-";
        StartGame("GamePlay", 7, [&] { ConstantClass::LevelNumber = LevelIndex(); });
    }
    void AfterTick() override { CheckCamera(); }
    void StopGame() override {
        GameWindowTest::StopGame();
        // The player's settings a test changed go with it, also when it failed half-way.
        for (const auto& [key, value] : SettingsStore::All())
            if (key.starts_with("Settings")) SettingsStore::DeleteKey(key);
        GameSettings::Apply();
    }

    // The follow camera stays inside the cabin (in front of the galley, between the overhead bins,
    // under the ceiling) and keeps the attendant's head in view. The first fault is kept.
    void CheckCamera() {
        if (!cameraFault.empty()) return;
        Camera* cam = Camera::main();
        SceneObject* attendant = Find("Attendant");
        SceneObject* galley = Find("Cabin/Galley");
        if (!cam || !attendant || !galley) {
            cameraFault = "no camera, attendant or galley";
            return;
        }
        const Vector3 p = cam->transform().position();
        const float galleyFront = galley->transform().position().z + 0.3f;
        if (std::abs(p.x) > 1.0f || p.y > 2.28f || p.y < 1.0f || p.z < galleyFront)
            cameraFault = "camera outside the cabin at " + std::to_string(p.x) + ", " + std::to_string(p.y) +
                          ", " + std::to_string(p.z) + " (tick " + std::to_string(Time::frameCount) + ")";
        const Vector3 head =
            cam->WorldToScreenPoint(attendant->transform().position() + Vector3(0, 1.55f, 0));
        if (head.z <= 0 || head.x < 0 || head.x > Screen::width || head.y < 0 || head.y > Screen::height)
            cameraFault =
                "the attendant's head is out of view (tick " + std::to_string(Time::frameCount) + ")";
    }

    // Holds the arrow keys towards aisle point (x, z) until she stands there, then lets go.
    bool WalkTo(float x, float z) {
        SceneObject* attendant = Find("Attendant");
        for (int i = 0; i < 60 * 10; ++i) {
            const Vector3 at = attendant->transform().position();
            const bool up = z - at.z > 0.04f, down = at.z - z > 0.04f;
            const bool right = x - at.x > 0.04f, left = at.x - x > 0.04f;
            Key("UpArrow", up);
            Key("DownArrow", down);
            Key("RightArrow", right);
            Key("LeftArrow", left);
            Tick();
            if (!up && !down && !right && !left) return true;
        }
        return false;
    }

    void ClickThroughWindow(PixelRect r) { ClickAt((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2); }

    // Whether a label's text, laid out as the window draws it (wrapped at its width, in the HUD's
    // scale), fits its rectangle; `why` says how it does not.
    bool TextFits(Text* label, std::string& why) {
        PixelRect r = OnScreen(&label->gameObject());
        std::array<Vector3, 4> corners;
        label->gameObject().GetComponent<RectTransform>()->GetWorldCorners(corners);
        const float unitsHigh = label->gameObject().GetComponent<RectTransform>()->rect().height;
        const float pxPerUnit = unitsHigh > 0 ? float(r.y1 - r.y0) / unitsHigh : 1;
        frontend::TextStyle base;
        base.size = float(label->fontSize) * pxPerUnit;
        base.bold = label->fontStyle == FontStyle::Bold;
        auto runs = frontend::ParseRichText(label->text, base, label->richText, pxPerUnit);
        auto measure = [&](std::string_view t, const frontend::TextStyle& st) {
            ImFont* f = fe->window().Font(st.size, st.bold);
            ImVec2 m = f->CalcTextSizeA(st.size, 1e9f, 0, t.data(), t.data() + t.size());
            return Vector2(m.x, st.size * 1.15f);
        };
        const Vector2 box(float(r.x1 - r.x0), float(r.y1 - r.y0));
        frontend::TextBlock block = frontend::LayoutText(runs, box, label->alignment, measure);
        why = "\"" + label->text + "\" needs " + std::to_string(block.size.x) + " x " +
              std::to_string(block.size.y) + " in " + std::to_string(box.x) + " x " + std::to_string(box.y);
        return block.size.x <= box.x + 1 && block.size.y <= box.y + 1;
    }

    std::vector<CustomerBehavior*> Passengers() {
        std::vector<CustomerBehavior*> out;
        for (SceneObject* o : host->world().FindAllWithComponent(ClassOf<CustomerBehavior>(), false))
            out.push_back(o->GetComponent<CustomerBehavior>());
        return out;
    }
    // The row's aisle point of a passenger: its order-taking trigger is over the aisle there.
    static float RowZ(CustomerBehavior* c) { return c->transform().parent()->position().z; }
    static float SideOf(CustomerBehavior* c) { return c->transform().position().x > 0 ? 1.0f : -1.0f; }

    // Past the briefing, an order taken and a unit of it queued in the galley, so the order pad, the
    // galley's strip and its queue show too.
    void TakeAnOrderIntoTheGalley() {
        Tick(30);
        Request({{"cmd", "tap"}, {"x", 640}, {"y", 300}});
        Tick();
        CustomerBehavior* caller = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            for (CustomerBehavior* c : Passengers())
                if (c->CurrentStateID == 1) caller = c;
            return caller != nullptr;
        }));
        ASSERT_TRUE(WalkTo(0, RowZ(caller)));
        ASSERT_TRUE(RunUntil([&] { return caller->CurrentStateID == 2; }, 60));
        const int food = caller->foodToOrder.at(caller->MyCurrentOrderIndex).FoodId;
        Request({{"cmd", "click"}, {"path", "HUD/Galley/Items/Content/ItemSlot#" + std::to_string(food)}});
        Tick(5);
    }

    // What the purser says on this flight.
    std::vector<std::string> ObjectiveManagerLines() {
        auto* objectives = Find("Managers/Flow")->GetComponent<ObjectiveManager>();
        const LevelObjectives* record = objectives ? objectives->CurrentObjectives() : nullptr;
        return record ? record->ConversationText : std::vector<std::string>{};
    }

    int PadRowsOf(int owner) {
        int n = 0;
        if (SceneObject* rows = Find("HUD/OrderPad/Rows"))
            for (Transform* t : rows->transform().children()) {
                auto* item = t->gameObject().GetComponent<ItemToOrder>();
                if (item && item->MyOwner == owner && !t->gameObject().IsBeingDestroyed()) ++n;
            }
        return n;
    }

    // Every label the last picture drew on the screen's canvases: no text smaller than the least
    // that reads, all of it on the screen and inside its own box, and no two labels' texts over
    // each other.
    // With `under`, only the labels below that object count (a panel drawn over the HUD).
    void ExpectReadableLabels(glm::ivec2 size, SceneObject* under = nullptr) {
        const std::string at = " at " + std::to_string(size.x) + " x " + std::to_string(size.y);
        const float ppp = 1;  // GUI points are pixels in these windows (renderScale 1)
        const auto below = [&](const SceneObject* o) {
            if (!under) return true;
            for (const Transform* t = &o->transform(); t; t = t->parent())
                if (&t->gameObject() == under) return true;
            return false;
        };
        std::vector<const frontend::UiRenderer::DrawnText*> labels;
        for (const auto& t : fe->ui().LastTexts())
            if (t.canvas && t.canvas->renderMode != RenderMode::WorldSpace && below(t.label))
                labels.push_back(&t);
        ASSERT_FALSE(labels.empty()) << "no text drawn" << at;
        const auto pixels = [&](const frontend::GuiBox& b) {
            return PixelRect{int(b.min.x * ppp), int(b.min.y * ppp), int(b.max.x * ppp), int(b.max.y * ppp)};
        };
        for (size_t i = 0; i < labels.size(); ++i) {
            const auto& a = *labels[i];
            const std::string name = a.label->name + " \"" + a.label->GetComponent<Text>()->text + "\"";
            EXPECT_GE(a.pixels, frontend::UiRenderer::kMinTextPixels - 0.01f) << name << " too small" << at;
            const PixelRect drawn = pixels(a.box);
            EXPECT_TRUE(drawn.Inside({0, 0, Screen::width, Screen::height}))
                << name << " leaves the screen" << at;
            EXPECT_TRUE(drawn.Inside(OnScreen(const_cast<SceneObject*>(a.label)), 2))
                << name << " runs out of its box" << at;
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(a.box.Overlaps(labels[j]->box, -1))
                    << name << " and " << labels[j]->label->name << " \""
                    << labels[j]->label->GetComponent<Text>()->text << "\" overlap" << at;
        }
    }

    // The HUD's panels (the roots' shown children, the briefing's card, the queue's cards) are on
    // the screen and clear of each other.
    void ExpectHudPanelsApart(const std::vector<SceneObject*>& hud, const std::string& where) {
        std::vector<std::pair<std::string, PixelRect>> panels;
        for (SceneObject* root : hud)
            for (Transform* t : root->transform().children()) {
                SceneObject* o = &t->gameObject();
                if (!Shown(o) || !o->GetComponent<RectTransform>() || o->name == "Card") continue;
                PixelRect r = OnScreen(o);
                if (r.Empty()) continue;
                EXPECT_TRUE(r.Inside({0, 0, Screen::width, Screen::height}))
                    << o->name << " leaves the screen at " << where;
                panels.emplace_back(o->name, r);
            }
        if (SceneObject* card = Find("Levels/Level0/Brief/Card"))
            panels.emplace_back("Brief", OnScreen(card));
        // The cards of the queue stand above the galley, beside the other panels.
        for (Transform* slot : Find("HUD/Galley/Queue")->transform().children())
            panels.emplace_back("a queue card", OnScreen(&slot->gameObject()));
        for (size_t i = 0; i < panels.size(); ++i)
            for (size_t j = i + 1; j < panels.size(); ++j) {
                const PixelRect &a = panels[i].second, &b = panels[j].second;
                const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
                EXPECT_TRUE(apart) << panels[i].first << " and " << panels[j].first << " overlap at "
                                   << where;
            }
    }

    // A key's press or release on the window, as the keyboard sends it.
    void WindowKey(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(fe->window().sdl());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        fe->PumpEvents();
    }

    std::string cameraFault;
};

TEST_F(WindowFlightTest, FlightOneFromBriefingToStarsPlayedWithKeysAndClicks) {
    SceneObject* serve = Find("HUD/ServeButton");
    SceneObject* level = Find("Levels/Level0");
    ASSERT_NE(serve, nullptr);
    ASSERT_NE(level, nullptr);
    const Color serveFace = serve->GetComponent<Image>()->color;
    const std::vector<SceneObject*> hud = {Find("HUD"), Find("Levels/Level0/Brief")};

    // The briefing, tapped away as a player does.
    Tick(30);
    ASSERT_TRUE(Shown(Find("Overlay/ObjectivePanel")));
    std::string why;
    for (const char* path :
         {"Overlay/ObjectivePanel/Card/Objective", "Overlay/ObjectivePanel/Card/SubObjectives"})
        EXPECT_TRUE(TextFits(Find(path)->GetComponent<Text>(), why)) << path << ": " << why;
    Request({{"cmd", "tap"}, {"x", 640}, {"y", 300}});
    Tick();
    ASSERT_FALSE(Shown(Find("Overlay/ObjectivePanel"))) << "the tap did not start the service";

    // The cabin at the start: seats, people and walls in many colours around the middle, the
    // attendant in the lower half, and the HUD keeping to the edges.
    Tick();
    {
        auto img = Picture("1-start");
        std::map<uint32_t, int> colours;
        for (int y = 170; y < 500; y += 5)
            for (int x = 330; x < 930; x += 5) colours[(img.At(x, y) >> 8) & 0xf8f8f8]++;
        EXPECT_GT(colours.size(), 40u) << "the middle of the picture is nearly flat: no cabin drawn";
        EXPECT_LT(HudShare(hud), 0.22) << "the HUD covers too much of the cabin";
        const Vector3 head = Camera::main()->WorldToScreenPoint(Find("Attendant")->transform().position() +
                                                                Vector3(0, 1.55f, 0));
        EXPECT_LT(head.y, Screen::height * 0.6f) << "the attendant is not in the lower part of the view";
        // The livery is on the headrest covers: their texture is loaded and they are drawn.
        SceneObject* coverRow = Find("Cabin/SeatRow01R/Covers");
        auto* covers = coverRow->GetComponent<MeshRenderer>();
        ASSERT_TRUE(covers->material.mainTexture) << "no airline livery on the headrest covers";
        // ... and drawn on them.
        PixelRect r{Screen::width, Screen::height, 0, 0};
        for (float x : {-0.7f, 0.7f})
            for (float y : {0.95f, 1.2f})
                for (float z : {-0.4f, -0.05f}) {
                    Vector3 p = Camera::main()->WorldToScreenPoint(coverRow->transform().position() +
                                                                   Vector3(x, y, z));
                    r.x0 = std::min(r.x0, int(p.x));
                    r.x1 = std::max(r.x1, int(p.x));
                    r.y0 = std::min(r.y0, Screen::height - int(p.y));
                    r.y1 = std::max(r.y1, Screen::height - int(p.y));
                }
        // The same view without the livery: a good part of the covers' pixels change.
        auto livery = covers->material.mainTexture;
        auto setLivery = [&](const AssetRef<Texture>& t) {
            for (SceneObject* o : host->world().FindAllWithComponent(ClassOf<MeshRenderer>(), false))
                if (o->name == "Covers") o->GetComponent<MeshRenderer>()->material.mainTexture = t;
        };
        setLivery(nullptr);
        fe->RenderFrame(false);
        const frontend::PixelImage plain = fe->Capture();
        setLivery(livery);
        int changed = 0, all = 0;
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, img.height); y += 2)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, img.width); x += 2) {
                const Rgb a = At(img, x, y), b = At(plain, x, y);
                ++all;
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90 ? 1 : 0;
            }
        EXPECT_GT(all ? double(changed) / all : 0, 0.15)
            << "the livery does not show on the covers at " << r.x0 << "," << r.y0 << " - " << r.x1 << ","
            << r.y1;
    }

    // A passenger calling where the camera sees them: the bell over the seat, and the clock in its
    // pill above it showing the order's time, not an empty "00 : 00".
    CustomerBehavior* caller = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (CustomerBehavior* c : Passengers()) {
            Image* icon = c->PlaceHolder.Get();
            if (c->CurrentStateID == 1 && icon && Shown(&icon->gameObject()) && icon->sprite &&
                icon->sprite->path.ends_with("Calling") && OnTheScreen(OnScreen(&icon->gameObject()))) {
                caller = c;
                return true;
            }
        }
        return false;
    })) << "nobody called where the camera sees them";
    {
        auto img = Picture("2-calling");
        PixelRect bell = OnScreen(&caller->PlaceHolder.Get()->gameObject());
        EXPECT_GT(Share(img, bell, Gold), 0.3)
            << "no yellow bell at " << bell.x0 << "," << bell.y0 << " - " << bell.x1 << "," << bell.y1;
        Text* clock = caller->TimeDisplaytextImage.Get();
        ASSERT_NE(clock, nullptr);
        EXPECT_TRUE(Shown(&clock->gameObject()));
        EXPECT_NE(clock->text, "00 : 00 ") << "the calling clock shows nothing of the order's time";
        EXPECT_FALSE(clock->text.empty());
        PixelRect pill = OnScreen(caller->Old_Clock.Get());
        EXPECT_GT(Share(img, pill, [](Rgb p) { return p.r < 60 && p.g < 70 && p.b < 90; }), 0.3)
            << "the clock's dark pill is not drawn";
    }

    // Walk to the caller's row with the arrow keys: the order is taken, its bubble shows.
    ASSERT_TRUE(WalkTo(0, RowZ(caller)));
    ASSERT_TRUE(RunUntil([&] { return caller->CurrentStateID == 2; }, 60)) << "the order was not taken";
    const int owner = caller->CustomerIndex;
    const int food = caller->foodToOrder.at(caller->MyCurrentOrderIndex).FoodId;
    EXPECT_EQ(PadRowsOf(owner), 1);

    // The galley: the item clicked, its bar part filled, and no serve button while nothing is on
    // the tray.
    Request({{"cmd", "click"}, {"path", "HUD/Galley/Items/Content/ItemSlot#" + std::to_string(food)}});
    Image* bar = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            SceneObject* queue = Find("HUD/Galley/Queue");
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
        },
        60 * 10))
        << "no preparation bar reached half way";
    {
        auto img = Picture("3-galley");
        PixelRect r = OnScreen(&bar->gameObject());
        const int w = r.x1 - r.x0;
        const Color fill = bar->color;
        PixelRect start{r.x0, r.y0, r.x0 + w / 5, r.y1}, end{r.x1 - w / 5, r.y0, r.x1, r.y1};
        EXPECT_GT(Share(img, start, [&](Rgb p) { return Close(p, fill); }), 0.6) << "the bar's filled part";
        EXPECT_LT(Share(img, end, [&](Rgb p) { return Close(p, fill); }), 0.2) << "the bar's empty part";
        EXPECT_TRUE(r.Inside(OnScreen(&bar->gameObject().transform().parent()->gameObject())))
            << "the bar's fill draws outside its frame";
        EXPECT_FALSE(Shown(serve));
        EXPECT_LT(Share(img, OnScreen(serve), [&](Rgb p) { return Close(p, serveFace); }), 0.2)
            << "the serve button's face is drawn before anything is on the tray";
    }

    // Waiting at the seat: once the item is on the tray the serve button comes up. Step towards
    // the passenger as a player turns to them.
    ASSERT_TRUE(RunUntil([&] { return Shown(serve); }, 60 * 10)) << "the serve button never came up";
    ASSERT_TRUE(WalkTo(0.16f * SideOf(caller), RowZ(caller)));
    ASSERT_TRUE(Shown(serve));
    {
        auto img = Picture("4-serve");
        PixelRect r = OnScreen(serve);
        EXPECT_GT(Share(img, r, [&](Rgb p) { return Close(p, serveFace); }), 0.5)
            << "the serve button's face";
        EXPECT_LT(HudShare(hud), 0.25) << "the HUD covers too much of the cabin";
        // The speech bubble: drawn white, with its words and clock inside it.
        SceneObject* bubble = caller->BubblePopUp.Get();
        ASSERT_TRUE(Shown(bubble));
        PixelRect b = OnScreen(bubble);
        ASSERT_TRUE(OnTheScreen(b)) << "the bubble is out of view at the seat";
        EXPECT_GT(Share(img, b, [](Rgb p) { return p.r > 230 && p.g > 230 && p.b > 230; }), 0.35)
            << "no white bubble";
        EXPECT_TRUE(OnScreen(&caller->OrderDisplayPlaceHolder.Get()->gameObject()).Inside(b));
        EXPECT_TRUE(TextFits(caller->OrderDisplayPlaceHolder.Get(), why)) << "the bubble's words: " << why;
        EXPECT_TRUE(OnScreen(&caller->New_Clock.Get()->gameObject()).Inside(b));
        EXPECT_FALSE(caller->OrderDisplayPlaceHolder.Get()->text.empty());

        int pressed = 0;
        int listener = serve->GetComponent<Button>()->onClick.AddListener([&] { ++pressed; });
        ClickThroughWindow(r);
        Tick();
        EXPECT_EQ(pressed, 1) << "the mouse on the serve button did not press it";
        if (Shown(serve)) serve->GetComponent<Button>()->onClick.RemoveListener(listener);
        EXPECT_EQ(caller->CurrentStateID, 3);
        Tick();
        EXPECT_EQ(PadRowsOf(owner), 0) << "the served order stays on the order pad";
        // The meter moved: its fills draw inside their frames, the frames inside the meter panel.
        for (const char* bar : {"HUD/Meter/SatisfactionBar", "HUD/Meter/PanicBar"}) {
            PixelRect frame = OnScreen(Find(bar));
            EXPECT_TRUE(OnScreen(Find(std::string(bar) + "/Fill")).Inside(frame)) << bar;
            EXPECT_TRUE(frame.Inside(OnScreen(Find("HUD/Meter")))) << bar;
        }
        EXPECT_GT(Find("HUD/Meter/SatisfactionBar/Fill")->GetComponent<Image>()->fillAmount(), 0.0f);
    }

    // The conversation types each of its lines out whole, and each fits its box.
    {
        Text* line = Find("HUD/Conversation/Line")->GetComponent<Text>();
        const auto& said = ObjectiveManagerLines();
        ASSERT_FALSE(said.empty());
        for (const std::string& whole : said) {
            ASSERT_TRUE(RunUntil([&] { return line->text == whole; }, 60 * 20))
                << "never typed out: " << whole;
            EXPECT_TRUE(TextFits(line, why)) << why;
        }
    }

    // The rest of the flight: every call answered the same way, until the completion panel.
    LevelManager* lm = LevelManager::instance.Get();
    ASSERT_NE(lm, nullptr);
    for (int guard = 0; guard < 60 * 400 && !Shown(lm->LevelCompletePanel.Get()); ++guard) {
        CustomerBehavior* next = nullptr;
        for (CustomerBehavior* c : Passengers())
            if (c->CurrentStateID == 1 || c->CurrentStateID == 2) next = c;
        if (!next) {
            Tick();
            continue;
        }
        ASSERT_TRUE(WalkTo(0, RowZ(next)));
        if (!RunUntil([&] { return next->CurrentStateID == 2; }, 30)) continue;
        const int item = next->foodToOrder.at(next->MyCurrentOrderIndex).FoodId;
        Request({{"cmd", "click"}, {"path", "HUD/Galley/Items/Content/ItemSlot#" + std::to_string(item)}});
        if (RunUntil([&] { return Shown(serve) || next->CurrentStateID != 2; }, 60 * 10) && Shown(serve))
            ClickThroughWindow(OnScreen(serve));
        Tick();
    }
    ASSERT_TRUE(Shown(lm->LevelCompletePanel.Get())) << "the flight did not reach the completion panel";
    EXPECT_TRUE(cameraFault.empty()) << cameraFault;

    // The completion panel, once its stars are in.
    Tick(180);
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
            drawnGold += Share(img, OnScreen(star), Gold) > 0.12 ? 1 : 0;  // a star's points cover a quarter
        }
        EXPECT_EQ(drawnGold, filled) << "stars drawn gold against stars the panel filled";
        EXPECT_GE(filled, 1) << "a calm flight with every order served earned no star";
    }
}

// The HUD scales with the window: at other sizes and shapes it covers about the same share of the
// screen, stays on it, and its panels keep clear of each other.
TEST_F(WindowFlightTest, TheHudScalesWithTheWindow) {
    ASSERT_NO_FATAL_FAILURE(TakeAnOrderIntoTheGalley());
    const std::vector<SceneObject*> hud = {Find("HUD"), Find("Levels/Level0/Brief")};
    double reference = 0;
    // Wide and tall, large and small, and the player's larger text sizes: the smallest canvases
    // are where panels used to run into each other and text shrank below what can be read.
    struct Case {
        glm::ivec2 size;
        float textScale;
    } cases[] = {{{1280, 720}, 1},     {{1920, 1080}, 1}, {{1024, 768}, 1},     {{900, 500}, 1},
                 {{640, 480}, 1},      {{600, 700}, 1},   {{1280, 720}, 1.25f}, {{1280, 720}, 1.5f},
                 {{1920, 1080}, 1.5f}, {{640, 480}, 1.5f}};
    for (const Case& c : cases) {
        const glm::ivec2 size = c.size;
        Canvas::textScale = c.textScale;
        SDL_SetWindowSize(fe->window().sdl(), size.x, size.y);
        Tick();
        SCOPED_TRACE("text size " + std::to_string(c.textScale));
        Picture("scale-" + std::to_string(size.x) + "x" + std::to_string(size.y) +
                (c.textScale != 1 ? "-text" + std::to_string(int(c.textScale * 100)) : ""));
        ASSERT_EQ(Screen::width, size.x);
        const double share = HudShare(hud);
        if (reference == 0) reference = share;
        // Windows smaller than the HUD's reference keep its text readable, and so the HUD takes
        // more of them, as larger text does; it still leaves most of the cabin in view.
        if (size.x >= 1280 && size.y >= 720 && c.textScale == 1)
            EXPECT_NEAR(share, reference, 0.05) << size.x << " x " << size.y;
        else
            EXPECT_LT(share, 0.6) << size.x << " x " << size.y;
        ExpectReadableLabels(size);
        ExpectHudPanelsApart(hud, std::to_string(size.x) + " x " + std::to_string(size.y));
    }
}

// The panels over the flight (the briefing, the result, the rating step, the pause, the failure and
// the purser's dialogue) lay out on small and odd windows and at the largest text size: the panel
// stays on the screen, its parts inside it and clear of each other, and its labels read.
TEST_F(WindowFlightTest, ThePanelsOverTheFlightLayOutOnSmallWindows) {
    Tick(30);
    SceneObject* parent = Find("Overlay/PanelParent");
    SceneObject* dialogue = Find("Dialogue/Panel");
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(dialogue, nullptr);
    auto* talk = Find("Dialogue")->GetComponent<ConversationScript>();
    ASSERT_NE(talk, nullptr);
    struct Panel {
        const char* path;  // what is shown
        const char* box;   // the panel's own rectangle, below `path`
    } panels[] = {
        {"Overlay/ObjectivePanel", "Card"},         {"Overlay/PanelParent/LevelCompletePanel", "Card"},
        {"Overlay/PanelParent/RateUsPanel", ""},    {"Overlay/PanelParent/PausePanel", ""},
        {"Overlay/PanelParent/LevelFailPanel", ""}, {"Dialogue/Panel", ""}};
    const glm::ivec2 sizes[] = {{640, 480}, {900, 500}, {600, 700}, {1280, 720}};
    Canvas::textScale = GameSettings::TextScaleOf(GameSettings::kTextSizes - 1);  // the largest text size
    for (const Panel& p : panels)
        for (const glm::ivec2 size : sizes) {
            const std::string where =
                std::string(p.path) + " at " + std::to_string(size.x) + " x " + std::to_string(size.y);
            SCOPED_TRACE(where);
            if (dialogue->activeSelf()) talk->Skip();  // its end opens the briefing
            dialogue->SetActive(false);
            Find("Overlay/ObjectivePanel")->SetActive(false);
            for (Transform* t : parent->transform().children()) t->gameObject().SetActive(false);
            SceneObject* shown = Find(p.path);
            ASSERT_NE(shown, nullptr);
            if (shown == dialogue) {
                talk->StartTalk(0);
            } else {
                parent->SetActive(shown->transform().parent() == &parent->transform());
                shown->SetActive(true);
            }
            SDL_SetWindowSize(fe->window().sdl(), size.x, size.y);
            Tick(2);
            ASSERT_TRUE(Shown(shown));
            ASSERT_EQ(Screen::width, size.x);
            std::string picture = p.path;
            picture = picture.substr(picture.rfind('/') + 1) + "-" + std::to_string(size.x) + "x" +
                      std::to_string(size.y);
            Picture("panel-" + picture);
            SceneObject* box = *p.box ? Find(std::string(p.path) + "/" + p.box) : shown;
            ASSERT_NE(box, nullptr);
            const PixelRect frame = OnScreen(box);
            EXPECT_TRUE(frame.Inside({0, 0, Screen::width, Screen::height})) << "the panel leaves the screen";
            std::vector<std::pair<std::string, PixelRect>> parts;
            for (Transform* t : box->transform().children()) {
                SceneObject* o = &t->gameObject();
                if (!Shown(o) || !o->GetComponent<RectTransform>()) continue;
                const PixelRect r = OnScreen(o);
                if (r.Empty()) continue;
                EXPECT_TRUE(r.Inside(frame)) << o->name << " runs out of the panel";
                parts.emplace_back(o->name, r);
            }
            for (size_t i = 0; i < parts.size(); ++i)
                for (size_t j = i + 1; j < parts.size(); ++j) {
                    const PixelRect &a = parts[i].second, &b = parts[j].second;
                    EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0)
                        << parts[i].first << " and " << parts[j].first << " overlap";
                }
            ExpectReadableLabels(size, shown);
        }
}

// The player's text size makes the whole HUD larger, its boxes with their text, at once: the panels
// grow by the step's scale, stay on the screen and keep clear of each other.
TEST_F(WindowFlightTest, TheTextSizeGrowsTheHudsBoxesWithoutOverlap) {
    ASSERT_NO_FATAL_FAILURE(TakeAnOrderIntoTheGalley());
    const std::vector<SceneObject*> hud = {Find("HUD"), Find("Levels/Level0/Brief")};
    const std::vector<std::string> boxes = {"HUD/Galley", "HUD/Meter", "HUD/Clock", "HUD/TopLeft"};
    std::map<std::string, int> normalHeight;
    for (int step = 0; step < GameSettings::kTextSizes; ++step) {
        GameSettings::SetTextSize(step);
        Tick();
        Picture("text-size-" + std::to_string(step));
        for (const std::string& path : boxes) {
            const PixelRect r = OnScreen(Find(path));
            if (step == 0) normalHeight[path] = r.y1 - r.y0;
            EXPECT_NEAR(r.y1 - r.y0, normalHeight[path] * GameSettings::TextScaleOf(step), 2.0)
                << path << " at text size " << step;
        }
        ExpectHudPanelsApart(hud, "text size " + GameSettings::TextSizeName(step));
        ExpectReadableLabels({Screen::width, Screen::height});
    }
}

// The walking keys and the pause key the player chose work in the window at once; the old ones
// no longer do; the pause key does not resume while the settings panel over the pause is open.
TEST_F(WindowFlightTest, RemappedKeysWalkTheAttendantAndPause) {
    Tick(30);
    Request({{"cmd", "tap"}, {"x", 640}, {"y", 300}});
    Tick();
    SceneObject* attendant = Find("Attendant");
    ASSERT_EQ(GameSettings::Rebind(InputAction::MoveUp, KeyCode::I).outcome, KeyBindings::Outcome::Bound);
    ASSERT_EQ(GameSettings::Rebind(InputAction::Pause, KeyCode::P).outcome, KeyBindings::Outcome::Bound);
    auto walked = [&](SDL_Keycode key) {
        const float before = attendant->transform().position().z;
        WindowKey(key, true);
        Tick(40);
        WindowKey(key, false);
        Tick(10);
        return attendant->transform().position().z - before;
    };
    EXPECT_NEAR(walked(SDLK_w), 0.0f, 0.01f) << "the old key still walks";
    Request({{"cmd", "click"}, {"path", "HUD/ControlsButton"}});
    ASSERT_TRUE(RunUntil([&] { return Shown("HUD/Controls"); }, 120)) << "the controls never showed";
    Tick();
    EXPECT_EQ(Find("HUD/Controls/Hint")->GetComponent<Text>()->text.rfind("Walk: IASD or arrow keys", 0), 0u)
        << "the controls hint names the old keys: " << Find("HUD/Controls/Hint")->GetComponent<Text>()->text;
    EXPECT_GT(walked(SDLK_i), 0.3f) << "the new key does not walk her forward";

    WindowKey(SDLK_ESCAPE, true);
    WindowKey(SDLK_ESCAPE, false);
    Tick();
    EXPECT_EQ(Time::timeScale, 1.0f) << "Escape still pauses";
    WindowKey(SDLK_p, true);
    WindowKey(SDLK_p, false);
    Tick();
    ASSERT_TRUE(Shown(Find("Overlay/PanelParent/PausePanel"))) << "the new pause key does not pause";
    Request({{"cmd", "click"}, {"path", "Overlay/PanelParent/PausePanel/Settings"}});
    Tick();
    WindowKey(SDLK_p, true);
    WindowKey(SDLK_p, false);
    Tick(2);
    EXPECT_EQ(Time::timeScale, 0.0f) << "the pause key resumed under the settings panel";
    EXPECT_TRUE(Shown(Find("Overlay/PanelParent/Settings")));
    Request({{"cmd", "click"}, {"path", "Overlay/PanelParent/Settings/Card/Back"}});
    Tick();
    WindowKey(SDLK_p, true);
    WindowKey(SDLK_p, false);
    Tick();
    EXPECT_EQ(Time::timeScale, 1.0f) << "the pause key does not resume";
}

// A flight of level 2 (the third), played by keys and clicks: the briefing, a marked serve spot, a
// crowded cabin whose bubbles all stay readable, the completion panel with what the flight earned,
// the rating step and the HUD at 640 x 480.
class WindowFlightLevel2Test : public WindowFlightTest {
protected:
    int LevelIndex() const override { return 2; }
};

TEST_F(WindowFlightLevel2Test, FlightPlayedByKeysAndClicksShowsWhatAPlayerNeeds) {
    SceneObject* serve = Find("HUD/ServeButton");
    ASSERT_NE(serve, nullptr);
    ConstantClass::RateUsCount = 1;  // as after a first completion in this run: this one asks for a rating
    Tick(30);
    fe->RenderFrame(false);  // what the click finds is what the last picture drew
    // The purser's talk before the flight, when it has one, skipped with its button.
    if (Shown(Find("Dialogue/Panel"))) {
        ClickThroughWindow(OnScreen(Find("Dialogue/Panel/Skip")));
        Tick(2);
    }
    ASSERT_TRUE(Shown(Find("Overlay/ObjectivePanel"))) << "no briefing";
    // The briefing: in the middle, this flight's news, the clock running behind it.
    {
        Picture("l2-1-briefing");
        PixelRect card = OnScreen(Find("Overlay/ObjectivePanel/Card"));
        EXPECT_NEAR((card.x0 + card.x1) / 2, Screen::width / 2, 4) << "the briefing is off-centre";
        const std::string news = Find("Overlay/ObjectivePanel/Card/Objective")->GetComponent<Text>()->text;
        EXPECT_NE(news.find("Cookies"), std::string::npos)
            << "the briefing does not say what is new: " << news;
        Text* clock = Find("HUD/Clock/Time")->GetComponent<Text>();
        const std::string before = clock->text;
        Tick(60);
        EXPECT_NE(clock->text, before) << "the flight clock does not tick behind the briefing";
    }
    Key("Space", true);
    Tick();
    Key("Space", false);
    ASSERT_FALSE(Shown(Find("Overlay/ObjectivePanel"))) << "a key did not start the service";

    // A crowded cabin: several calls at once, every bubble and bell on the screen and clear of the others.
    ASSERT_TRUE(RunUntil(
        [&] {
            int busy = 0;
            for (CustomerBehavior* c : Passengers()) busy += c->CurrentStateID == 1 || c->CurrentStateID == 2;
            return busy >= 3;
        },
        60 * 60))
        << "the cabin never got busy";
    {
        Picture("l2-3-crowded");
        const auto& bubbles = fe->ui().LastBubbles();
        int readable = 0;
        for (size_t a = 0; a < bubbles.size(); ++a) {
            if (bubbles[a].alpha < 1) continue;
            ++readable;
            const frontend::GuiBox& box = bubbles[a].box;
            EXPECT_TRUE(box.Inside({{0, 0}, {float(Screen::width), float(Screen::height)}}))
                << "bubble " << a << " is clipped";
            for (size_t b = a + 1; b < bubbles.size(); ++b)
                if (bubbles[b].alpha >= 1) {
                    EXPECT_FALSE(box.Overlaps(bubbles[b].box))
                        << "bubbles " << a << " and " << b << " overlap";
                }
        }
        EXPECT_GE(readable, 3) << "fewer than three bubbles readable in a busy cabin";
    }
    // The same busy flight's HUD in a 640 x 480 window, every label readable; then back.
    SDL_SetWindowSize(fe->window().sdl(), 640, 480);
    Tick();
    Picture("l2-6-hud-640");
    ExpectReadableLabels({640, 480});
    for (const auto& b : fe->ui().LastBubbles()) {
        EXPECT_EQ(b.alpha, 1) << "a bubble faded for want of room at 640 x 480";
        EXPECT_TRUE(b.box.Inside({{0, 0}, {640, 480}})) << "a bubble is clipped at 640 x 480";
    }
    SDL_SetWindowSize(fe->window().sdl(), 1280, 720);
    Tick();

    // Every call answered by keys and clicks; the first serve spot is pictured with its mark.
    LevelManager* lm = LevelManager::instance.Get();
    ASSERT_NE(lm, nullptr);
    bool servedShot = false;
    for (int guard = 0; guard < 60 * 400 && !Shown(lm->LevelCompletePanel.Get()); ++guard) {
        CustomerBehavior* next = nullptr;
        for (CustomerBehavior* c : Passengers())
            if (c->CurrentStateID == 1 || c->CurrentStateID == 2) next = c;
        if (!next) {
            Tick();
            continue;
        }
        ASSERT_TRUE(WalkTo(0, RowZ(next)));
        if (!RunUntil([&] { return next->CurrentStateID == 2; }, 30)) continue;
        const int item = next->foodToOrder.at(next->MyCurrentOrderIndex).FoodId;
        Request({{"cmd", "click"}, {"path", "HUD/Galley/Items/Content/ItemSlot#" + std::to_string(item)}});
        if (RunUntil([&] { return Shown(serve) || next->CurrentStateID != 2; }, 60 * 10) && Shown(serve)) {
            if (!servedShot) {
                auto img = Picture("l2-2-serve-spot");
                SceneObject* mark =
                    next->OrderReceivedTrigger.Get()->transform().Find("ServeMark")
                        ? &next->OrderReceivedTrigger.Get()->transform().Find("ServeMark")->gameObject()
                        : nullptr;
                ASSERT_TRUE(Shown(mark)) << "the seat being served is not marked";
                const Vector3 at = Camera::main()->WorldToScreenPoint(mark->transform().position());
                EXPECT_TRUE(at.z > 0 && at.x > 0 && at.x < Screen::width && at.y > 0 && at.y < Screen::height)
                    << "the serve mark is out of view";
                servedShot = true;
            }
            ClickThroughWindow(OnScreen(serve));
        }
        Tick();
    }
    ASSERT_TRUE(Shown(lm->LevelCompletePanel.Get())) << "the flight did not reach the completion panel";
    EXPECT_TRUE(servedShot);
    EXPECT_TRUE(cameraFault.empty()) << cameraFault;
    Tick(30);
    {
        Picture("l2-4-complete");
        const std::string earned =
            Find("Overlay/PanelParent/LevelCompletePanel/Card/FlightCoins")->GetComponent<Text>()->text;
        auto* reward = Find("Managers/Rewards")->GetComponent<Game_Reward>();
        EXPECT_EQ(earned, "+" + std::to_string(reward->FlightCoins) + " coins this flight");
        EXPECT_GT(reward->FlightCoins, 0);
        EXPECT_FALSE(
            Find("Overlay/PanelParent/LevelCompletePanel/Card/CoinsWhy")->GetComponent<Text>()->text.empty());
        EXPECT_FALSE(Shown(lm->RateUsPanel.Get())) << "the rating prompt covers the result";
    }
    Tick(int(LevelManager::kResultBeforeRating * 60) + 10);
    ASSERT_TRUE(Shown(lm->RateUsPanel.Get())) << "no rating step after the second completion";
    {
        Picture("l2-5-rating");
        EXPECT_FALSE(Shown(lm->LevelCompletePanel.Get())) << "the rating prompt is drawn over the result";
        ClickThroughWindow(OnScreen(Find("Overlay/PanelParent/RateUsPanel/Later")));
        Tick();
        EXPECT_TRUE(Shown(lm->LevelCompletePanel.Get())) << "the result does not come back after the rating";
    }
}

}  // namespace
}  // namespace cab::testing
