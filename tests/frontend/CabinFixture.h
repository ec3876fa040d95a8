/*
 * Builds a ready-made scene in the caller's World and hands back pointers to some of its objects.
 * BuildCabin does the whole job in one batch: Prop places the solid models, while UiRect, Fill and
 * Label combine into interface panels. Positions are local to the object passed as parent. The
 * build uses no random values, so equal row counts give equal layouts.
 */
#pragma once
// A small cabin built in code for the window's tests and benchmark: twelve rows of 3 + 3 seats with
// passengers, galley, bulkhead, the attendant with her tray, a camera over her shoulder, a light,
// an overlay HUD (meter, clock, a serve button and a label) and a world-space bubble over one
// passenger. Every mesh is one of the generated models, named as scene files name them.
#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cab::testing {

// Plain pointers that own nothing: null until BuildCabin fills them, and valid only while the
// objects exist in the World.
struct CabinFixture {
    SceneObject* camera = nullptr;
    SceneObject* attendant = nullptr;
    SceneObject* serveButton = nullptr;
    SceneObject* meterFill = nullptr;
    SceneObject* clock = nullptr;
    SceneObject* bubble = nullptr;
    int rows = 12;
};

// Carries a name and no geometry; the builtin: path is what identifies the model. Each call makes
// a new Mesh, so two props of one model hold different objects.
inline AssetRef<Mesh> NamedMesh(const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->path = "builtin:" + name;
    m->name = name;
    return m;
}

inline SceneObject* Prop(World& w, const std::string& mesh, Vector3 at, Transform* parent = nullptr,
                         float yaw = 0) {
    SceneObject* o = w.CreateObject(mesh, parent);
    o->transform().localPosition = at;
    if (yaw != 0) o->transform().SetLocalEulerAngles({0, yaw, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = NamedMesh(mesh);
    return o;
}

inline SceneObject* UiRect(World& w, const std::string& name, Transform* parent, Vector2 anchorMin,
                           Vector2 anchorMax, Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    SceneObject* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return o;
}

inline Image* Fill(SceneObject* o, Color c) {
    auto* img = o->AddComponent<Image>();
    img->color = c;
    return img;
}

inline Text* Label(World& w, Transform* parent, const std::string& text, int size, Color c,
                   TextAnchor align = TextAnchor::MiddleCenter) {
    SceneObject* o = UiRect(w, "Text", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    // Keeps the text from catching the pointer, so a press on a label reaches the button under it.
    t->raycastTarget = false;
    return t;
}

inline CabinFixture BuildCabin(World& w, int rows = 12) {
    CabinFixture f;
    f.rows = rows;
    w.BeginBatch();
    SceneObject* cabin = w.CreateObject("Cabin");
    const float pitch = 0.85f;
    // Twelve rows give 12 * 0.85 + 4 = 14.2, so 15 sections one unit apart run from z -2.5 to
    // 11.5, and the far bulkhead stands at 11.2.
    const float length = rows * pitch + 4.0f;
    for (int i = 0; i < static_cast<int>(length) + 1; ++i)
        Prop(w, "Cabin/Section", {0, 0, -2.5f + i}, &cabin->transform());
    Prop(w, "Cabin/Bulkhead", {0, 0, -3.0f + length}, &cabin->transform());
    Prop(w, "Cabin/Galley", {0, 0, -2.6f}, &cabin->transform(), 180);
    Prop(w, "Cabin/Bulkhead", {0, 0, -1.2f}, &cabin->transform());
    for (int r = 0; r < rows; ++r) {
        float z = r * pitch;
        for (float side : {-1.0f, 1.0f}) {
            float x = side * 1.06f;
            Prop(w, "Cabin/SeatRow", {x, 0, z}, &cabin->transform());
            for (int s = 0; s < 3; ++s) {
                // A fixed pattern in place of randomness: row 0, side -1, middle seat gives k = 3
                // and stays empty; the first seat on side 1 gives 1, so Passenger1. k % 6 keeps
                // the model number within 0 to 5.
                int k = r * 7 + s * 3 + (side > 0 ? 1 : 0);
                if (k % 5 == 3) continue;  // some seats stay empty
                Prop(w, "Character/Passenger" + std::to_string(k % 6), {x + (s - 1) * 0.47f, 0, z},
                     &cabin->transform());
            }
        }
    }
    // Not a child of the cabin. The tray and food are children of the attendant, so they move
    // along with her.
    f.attendant = Prop(w, "Character/Attendant", {0, 0, 1.0f});
    f.attendant->tag = "Player";
    Prop(w, "Props/Tray", {0, 1.02f, 0.34f}, &f.attendant->transform());
    Prop(w, "Item/Coffee", {-0.1f, 1.04f, 0.34f}, &f.attendant->transform());
    Prop(w, "Item/Sandwich", {0.09f, 1.04f, 0.34f}, &f.attendant->transform());

    f.camera = w.CreateObject("Main Camera");
    f.camera->tag = "MainCamera";
    // Two units behind the attendant and just in front of the bulkhead at -1.2; moved farther
    // back, it would pass through that bulkhead.
    f.camera->transform().localPosition = {0, 2.05f, -1.0f};
    f.camera->transform().SetLocalEulerAngles({16, 0, 0});
    auto* cam = f.camera->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.05f;
    cam->backgroundColor = {0.1f, 0.12f, 0.16f, 1};

    SceneObject* sun = w.CreateObject("Directional Light");
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.55f;
    light->color = {1.0f, 0.97f, 0.9f, 1};

    // Overlay HUD.
    SceneObject* hud = w.CreateObject("HUD");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>();
    SceneObject* bar = UiRect(w, "MeterBack", &hud->transform(), {0.5f, 1}, {0.5f, 1}, {0, -36}, {420, 30});
    Fill(bar, {0.08f, 0.1f, 0.16f, 0.85f});
    // Stretched over the bar with -8 in each direction, so 420 by 30 becomes 412 by 22, a margin
    // of 4 all round.
    f.meterFill = UiRect(w, "MeterFill", &bar->transform(), {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    auto* meter = Fill(f.meterFill, {0.2f, 0.8f, 0.35f, 1});
    meter->type = ImageType::Filled;
    meter->fillMethod = FillMethod::Horizontal;
    meter->SetFillAmount(0.65f);
    SceneObject* clockBox = UiRect(w, "Clock", &hud->transform(), {1, 1}, {1, 1}, {-110, -36}, {180, 48});
    Fill(clockBox, {0, 0, 0, 0.55f});
    Label(w, &clockBox->transform(), "04 : 30", 30, Color::White());
    f.clock = clockBox;
    f.serveButton = UiRect(w, "ServeButton", &hud->transform(), {1, 0}, {1, 0}, {-150, 90}, {220, 84});
    Fill(f.serveButton, {0.95f, 0.55f, 0.12f, 1});
    f.serveButton->AddComponent<Button>();
    Label(w, &f.serveButton->transform(), "<b>SERVE</b>", 34, Color::White());
    SceneObject* order = UiRect(w, "OrderList", &hud->transform(), {0, 1}, {0, 1}, {150, -120}, {260, 120});
    Fill(order, {1, 1, 1, 0.85f});
    Label(w, &order->transform(), "Orders\n<color=#c03020>Row 3: Coffee</color>\nRow 7: Sandwich", 20,
          {0.1f, 0.1f, 0.15f, 1}, TextAnchor::UpperLeft);

    // A passenger's call bubble, in the world above row 3.
    f.bubble = w.CreateObject("Bubble");
    // Index 3 is the fourth row whatever rows is, so a shorter cabin has no seat under the bubble.
    // The middle seat there on side 1 has k = 25, which is taken.
    f.bubble->transform().localPosition = {1.06f, 1.65f, 3 * pitch};
    // Turns 120 by 90 interface units into 0.48 by 0.36 in the world.
    f.bubble->transform().localScale = {0.004f, 0.004f, 0.004f};
    auto* brt = f.bubble->AddComponent<RectTransform>();
    brt->sizeDelta = {120, 90};
    auto* bc = f.bubble->AddComponent<Canvas>();
    bc->renderMode = RenderMode::WorldSpace;
    Fill(f.bubble, {1, 1, 1, 0.95f});
    Label(w, &f.bubble->transform(), "<b>!</b>", 60, {0.85f, 0.2f, 0.1f, 1});
    // Closes the batch opened at the top; a return added in between would leave it open.
    w.EndBatch();
    return f;
}

}  // namespace cab::testing
