// People: seated passengers in several outfits (placed at a seat's origin), the same passengers
// standing (on their way to a seat) and the attendant in uniform, standing with her hands forward
// where the tray goes (Props/Tray at 0, 1.02, 0.34).
#include "frontend/MeshBuilder.h"
#include "frontend/ModelFactories.h"

namespace cab::frontend {

namespace {

struct Outfit {
    Vector4 skin, hair, top, legs, shoes;
    bool longHair;
};

const Outfit kOutfits[] = {
    {{0.93f, 0.76f, 0.62f, 1},
     {0.25f, 0.16f, 0.09f, 1},
     {0.85f, 0.30f, 0.22f, 1},
     {0.20f, 0.25f, 0.38f, 1},
     {0.15f, 0.12f, 0.10f, 1},
     false},
    {{0.62f, 0.43f, 0.30f, 1},
     {0.08f, 0.07f, 0.07f, 1},
     {0.22f, 0.62f, 0.45f, 1},
     {0.35f, 0.33f, 0.30f, 1},
     {0.85f, 0.85f, 0.85f, 1},
     true},
    {{0.98f, 0.84f, 0.72f, 1},
     {0.85f, 0.70f, 0.35f, 1},
     {0.95f, 0.78f, 0.20f, 1},
     {0.15f, 0.15f, 0.18f, 1},
     {0.30f, 0.18f, 0.10f, 1},
     true},
    {{0.40f, 0.27f, 0.20f, 1},
     {0.05f, 0.05f, 0.05f, 1},
     {0.30f, 0.42f, 0.80f, 1},
     {0.50f, 0.42f, 0.30f, 1},
     {0.10f, 0.10f, 0.10f, 1},
     false},
    {{0.88f, 0.70f, 0.56f, 1},
     {0.55f, 0.55f, 0.57f, 1},
     {0.55f, 0.30f, 0.60f, 1},
     {0.28f, 0.28f, 0.30f, 1},
     {0.20f, 0.15f, 0.12f, 1},
     false},
    {{0.76f, 0.58f, 0.42f, 1},
     {0.40f, 0.12f, 0.06f, 1},
     {0.90f, 0.90f, 0.88f, 1},
     {0.18f, 0.30f, 0.50f, 1},
     {0.60f, 0.10f, 0.10f, 1},
     true},
};

void Head(MeshBuilder& b, const Vector3& c, const Outfit& o) {
    b.Paint(o.skin);
    b.Sphere(c, {0.095f, 0.115f, 0.105f}, 5, 8);
    b.Paint(o.hair);
    b.Sphere(c + Vector3(0, 0.03f, -0.012f), {0.102f, 0.102f, 0.105f}, 4, 8);
    if (o.longHair) b.TaperedBox(c + Vector3(0, -0.07f, -0.06f), {0.19f, 0.17f, 0.06f}, {1.05f, 1.0f});
    if (b.Far()) return;  // the eyes are less than a pixel there
    b.Paint({0.1f, 0.08f, 0.08f, 1});
    for (float x : {-0.035f, 0.035f}) b.Box(c + Vector3(x, 0.01f, 0.098f), {0.018f, 0.018f, 0.01f});
}

void SeatedPassenger(MeshBuilder& b, const Outfit& o) {
    // Legs: thighs on the cushion, shins down to the floor.
    b.Paint(o.legs);
    b.Box({0, 0.54f, -0.06f}, {0.34f, 0.15f, 0.26f});
    for (float x : {-0.09f, 0.09f}) {
        b.Box({x, 0.55f, 0.14f}, {0.14f, 0.13f, 0.38f});
        b.Limb({x, 0.54f, 0.31f}, {x, 0.07f, 0.38f}, 0.055f, 6);
    }
    b.Paint(o.shoes);
    for (float x : {-0.09f, 0.09f}) b.Box({x, 0.04f, 0.43f}, {0.1f, 0.08f, 0.2f});
    // Torso leaning back with the seat.
    b.PushTranslate({0, 0.6f, -0.12f});
    b.PushRotate(-9.0f, {1, 0, 0});
    b.Paint(o.top);
    b.TaperedBox({0, 0.22f, 0}, {0.34f, 0.46f, 0.21f}, {1.12f, 1.0f});
    b.Limb({-0.2f, 0.42f, 0}, {-0.23f, 0.17f, 0.05f}, 0.05f, 6);
    b.Limb({0.2f, 0.42f, 0}, {0.23f, 0.17f, 0.05f}, 0.05f, 6);
    b.Paint(o.skin);
    b.Cylinder({0, 0.44f, 0}, 0.045f, 0.045f, 0.08f, 7);
    Head(b, {0, 0.62f, 0.01f}, o);
    b.Pop();
    b.Pop();
    // Forearms on the armrests / lap, hands.
    b.Paint(o.top);
    b.Limb({-0.23f, 0.76f, -0.05f}, {-0.17f, 0.66f, 0.2f}, 0.042f, 6);
    b.Limb({0.23f, 0.76f, -0.05f}, {0.17f, 0.66f, 0.2f}, 0.042f, 6);
    b.Paint(o.skin);
    b.Sphere({-0.16f, 0.65f, 0.24f}, {0.04f, 0.035f, 0.05f}, 3, 5);
    b.Sphere({0.16f, 0.65f, 0.24f}, {0.04f, 0.035f, 0.05f}, 3, 5);
}

// Someone standing at the origin, facing +z: legs, hips (a skirt or trousers, in `hips`), a torso,
// arms forward where a tray goes or hanging at the sides, the neck and the head.
void StandingPerson(MeshBuilder& b, const Outfit& o, const Vector4& hips, bool armsForward) {
    b.Paint(o.shoes);
    for (float x : {-0.08f, 0.08f}) b.Box({x, 0.035f, 0.03f}, {0.085f, 0.07f, 0.22f});
    b.Paint(o.legs);
    for (float x : {-0.08f, 0.08f}) b.Limb({x, 0.06f, 0}, {x, 0.62f, 0}, 0.05f, 6);
    b.Paint(hips);
    b.TaperedBox({0, 0.80f, 0}, {0.30f, 0.42f, 0.21f}, {1.08f, 1.05f});
    b.Paint(o.top);
    b.TaperedBox({0, 1.22f, 0}, {0.30f, 0.44f, 0.2f}, {1.2f, 1.0f});
    for (float s : {-1.0f, 1.0f}) {
        if (armsForward) {
            b.Limb({s * 0.19f, 1.40f, 0}, {s * 0.23f, 1.14f, 0.04f}, 0.048f, 6);
            b.Limb({s * 0.23f, 1.14f, 0.04f}, {s * 0.2f, 1.04f, 0.26f}, 0.042f, 6);
        } else {
            b.Limb({s * 0.19f, 1.40f, 0}, {s * 0.24f, 1.12f, -0.01f}, 0.048f, 6);
            b.Limb({s * 0.24f, 1.12f, -0.01f}, {s * 0.25f, 0.88f, 0.04f}, 0.042f, 6);
        }
    }
    b.Paint(o.skin);
    for (float s : {-1.0f, 1.0f}) {
        if (armsForward)
            b.Sphere({s * 0.2f, 1.03f, 0.3f}, {0.035f, 0.03f, 0.05f}, 4, 6);
        else
            b.Sphere({s * 0.25f, 0.84f, 0.05f}, {0.035f, 0.05f, 0.04f}, 4, 6);
    }
    b.Cylinder({0, 1.43f, 0}, 0.045f, 0.042f, 0.08f, 7);
    Head(b, {0, 1.6f, 0.01f}, o);
}

void Attendant(MeshBuilder& b) {
    const Outfit o{{0.95f, 0.80f, 0.68f, 1}, {0.22f, 0.13f, 0.07f, 1}, {0.10f, 0.15f, 0.32f, 1},
                   {0.93f, 0.78f, 0.66f, 1}, {0.08f, 0.08f, 0.1f, 1},  false};
    const Vector4 scarf{0.85f, 0.12f, 0.16f, 1};
    // Pencil skirt and jacket, arms forward, ready for the tray.
    StandingPerson(b, o, o.top, true);
    // Blouse, scarf, buttons.
    b.Paint({0.95f, 0.95f, 0.97f, 1});
    b.TaperedBox({0, 1.36f, 0.095f}, {0.09f, 0.14f, 0.02f}, {1.6f, 1.0f});
    b.Paint(scarf);
    b.TaperedBox({0, 1.42f, 0.085f}, {0.16f, 0.05f, 0.06f}, {1.0f, 1.0f});
    b.Box({0.03f, 1.34f, 0.11f}, {0.04f, 0.09f, 0.01f});
    b.Paint({0.85f, 0.7f, 0.2f, 1});
    for (float y : {1.12f, 1.22f}) b.Box({0, y, 0.102f}, {0.02f, 0.02f, 0.008f});
    // Hair bun and the little uniform hat.
    b.Paint(o.hair);
    b.Sphere({0, 1.6f, -0.12f}, {0.055f, 0.055f, 0.05f}, 5, 8);
    b.Paint(o.top);
    b.PushTranslate({0.02f, 1.7f, 0.0f});
    b.PushRotate(-12.0f, {0, 0, 1});
    b.Cylinder({0, 0, 0}, 0.075f, 0.07f, 0.06f, 10);
    b.Paint(scarf);
    b.Cylinder({0, 0.005f, 0}, 0.077f, 0.077f, 0.018f, 10, false);
    b.Pop();
    b.Pop();
}

// A passenger on the way to a seat: trousers, arms at the sides, with a small bag on the back.
void StandingPassenger(MeshBuilder& b, const Outfit& o) {
    StandingPerson(b, o, o.legs, false);
    b.Paint(o.shoes);
    b.Box({0, 1.2f, -0.14f}, {0.22f, 0.3f, 0.1f});
}

}  // namespace

void AddCharacterModels(std::vector<ModelFactory>& out) {
    for (int i = 0; i < 6; ++i)
        out.push_back(Model("Character/Passenger" + std::to_string(i),
                            [i](MeshBuilder& b) { SeatedPassenger(b, kOutfits[i]); }));
    for (int i = 0; i < 6; ++i)
        out.push_back(Model("Character/Standing" + std::to_string(i),
                            [i](MeshBuilder& b) { StandingPassenger(b, kOutfits[i]); }));
    out.push_back(Model("Character/Attendant", Attendant));
}

}  // namespace cab::frontend
