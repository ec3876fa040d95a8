// The serving tray and the food and drink that go on it, at real size (a cup is 8 cm across),
// each standing on its origin so it can be parented to a slot on the tray.
#include <cmath>
#include <utility>

#include "frontend/MeshBuilder.h"
#include "frontend/ModelFactories.h"

namespace cab::frontend {

namespace {

const Vector4 kWhite{0.97f, 0.97f, 0.96f, 1};
const Vector4 kBread{0.86f, 0.64f, 0.34f, 1};

// A base 16 mm thick with four rims around it. Lengths are in metres and y = 0 is the underside;
// the rims start at 0.008, inside the base, so no gap shows between them.
void Tray(MeshBuilder& b) {
    b.Paint({0.28f, 0.30f, 0.34f, 1});
    b.Box({0, 0.008f, 0}, {0.44f, 0.016f, 0.32f});
    b.Paint({0.36f, 0.38f, 0.43f, 1});
    b.Box({0, 0.022f, 0.155f}, {0.44f, 0.028f, 0.012f});
    b.Box({0, 0.022f, -0.155f}, {0.44f, 0.028f, 0.012f});
    b.Box({0.215f, 0.022f, 0}, {0.012f, 0.028f, 0.32f});
    b.Box({-0.215f, 0.022f, 0}, {0.012f, 0.028f, 0.32f});
}

// The saucer is 0.008 high and the cup's body starts at that height; the handle is a small box at
// the side. `drink` colours only the disc near the top.
void Cup(MeshBuilder& b, const Vector4& drink) {
    b.Paint(kWhite);
    b.Cylinder({0, 0, 0}, 0.07f, 0.07f, 0.008f, 12);  // saucer
    b.Cylinder({0, 0.008f, 0}, 0.032f, 0.042f, 0.075f, 12);
    b.Box({0.05f, 0.05f, 0}, {0.02f, 0.035f, 0.01f});
    b.Paint(drink);
    b.Cylinder({0, 0.074f, 0}, 0.039f, 0.039f, 0.005f, 12);
}

// The alpha of 0.7 puts the body among the see-through triangles that GpuCache sorts last, while
// label and cap stay solid. The label's radius is 1 mm larger than the body's, so the two surfaces
// do not flicker against each other.
void Bottle(MeshBuilder& b) {
    b.Paint({0.6f, 0.8f, 0.95f, 0.7f});
    b.Cylinder({0, 0, 0}, 0.033f, 0.033f, 0.15f, 10);
    b.Cylinder({0, 0.15f, 0}, 0.033f, 0.014f, 0.04f, 10);
    b.Paint({0.15f, 0.4f, 0.85f, 1});
    b.Cylinder({0, 0.06f, 0}, 0.034f, 0.034f, 0.05f, 10, false);
    b.Cylinder({0, 0.19f, 0}, 0.015f, 0.015f, 0.018f, 8);
}

// The drink is narrower than the glass at each height and ends at 0.089, below the rim at 0.11, so
// it stays inside. Painting it first is not what makes it show through: the upload puts solid
// triangles ahead of see-through ones.
void Glass(MeshBuilder& b, const Vector4& drink) {
    b.Paint(drink);
    b.Cylinder({0, 0.004f, 0}, 0.03f, 0.036f, 0.085f, 10);
    b.Paint({0.85f, 0.92f, 0.95f, 0.45f});
    b.Cylinder({0, 0, 0}, 0.033f, 0.04f, 0.11f, 10);
}

// Three stacked pieces: the narrowing base ends at 0.01, the body at 0.11 and the narrowing top at
// 0.122. The stripe stands half a millimetre outside the body.
void Can(MeshBuilder& b) {
    b.Paint({0.82f, 0.1f, 0.12f, 1});
    b.Cylinder({0, 0.01f, 0}, 0.033f, 0.033f, 0.1f, 12);
    b.Paint({0.8f, 0.8f, 0.82f, 1});
    b.Cylinder({0, 0, 0}, 0.028f, 0.033f, 0.01f, 12);
    b.Cylinder({0, 0.11f, 0}, 0.033f, 0.028f, 0.012f, 12);
    b.Paint({0.95f, 0.95f, 0.95f, 1});
    b.Cylinder({0, 0.045f, 0}, 0.0335f, 0.0335f, 0.02f, 12, false);
}

// The top lies at 0.015, and the foods that call this place themselves by that number, so a change
// of height must be carried into each of them.
void Plate(MeshBuilder& b) {
    b.Paint(kWhite);
    b.Cylinder({0, 0, 0}, 0.08f, 0.11f, 0.015f, 14);
}

// A triangular sandwich cut in two halves, bread - filling - bread.
void Sandwich(MeshBuilder& b) {
    Plate(b);
    // The halves mirror each other in x, and each is moved 12 mm outwards, which leaves 24 mm
    // between the cut faces.
    for (float s : {-1.0f, 1.0f}) {
        b.PushTranslate({s * 0.012f, 0.015f, 0});
        // Builds one layer of the half, from y0 up to y0 + h. Mirroring reverses the order of the
        // corners, so each face is given the direction it should look in.
        auto wedge = [&](float y0, float h, const Vector4& c) {
            b.Paint(c);
            Vector3 a(0, y0, -0.07f), bb(s * 0.08f, y0, 0.05f), d(0, y0, 0.05f);
            Vector3 up(0, h, 0);
            b.TriangleFacing(a + up, bb + up, d + up, {0, 1, 0});
            b.TriangleFacing(a, bb, d, {0, -1, 0});
            b.QuadFacing(a, bb, bb + up, a + up, {s, 0, -0.6f});
            b.QuadFacing(bb, d, d + up, bb + up, {0, 0, 1});
            b.QuadFacing(d, a, a + up, d + up, {-s, 0, 0});
        };
        // Each layer starts where the one before ends: 0, 0.012, 0.024 and 0.032, for 0.044 in
        // all.
        wedge(0, 0.012f, kBread);
        wedge(0.012f, 0.012f, {0.35f, 0.7f, 0.25f, 1});
        wedge(0.024f, 0.008f, {0.95f, 0.8f, 0.35f, 1});
        wedge(0.032f, 0.012f, kBread);
        // Without this the second half would inherit the first one's shift.
        b.Pop();
    }
}

void Burger(MeshBuilder& b) {
    Plate(b);
    b.Paint(kBread);
    b.Cylinder({0, 0.015f, 0}, 0.05f, 0.052f, 0.014f, 12);
    b.Paint({0.35f, 0.18f, 0.08f, 1});
    b.Cylinder({0, 0.029f, 0}, 0.055f, 0.055f, 0.016f, 12);
    b.Paint({0.95f, 0.75f, 0.1f, 1});
    // The square slice reaches about 0.064 from the centre at its corners, past the patty's 0.055
    // and the lettuce's 0.058, so the corners stick out.
    b.Box({0, 0.047f, 0}, {0.09f, 0.003f, 0.09f});
    b.Paint({0.3f, 0.7f, 0.2f, 1});
    b.Cylinder({0, 0.049f, 0}, 0.058f, 0.058f, 0.005f, 10);
    b.Paint(kBread);
    // The centre sits on top of the lettuce at 0.054, so the lower half sinks into the layers and
    // the upper half forms the bun, up to 0.089.
    b.Sphere({0, 0.054f, 0}, {0.054f, 0.035f, 0.054f}, 5, 12);
}

// The container's top is at 0.03, and the three foods start 2 to 3 mm below it, so they rise out
// of it without a gap.
void Meal(MeshBuilder& b) {
    b.Paint(kWhite);
    b.Box({0, 0.015f, 0}, {0.2f, 0.03f, 0.14f});
    b.Paint({0.95f, 0.92f, 0.8f, 1});
    b.Box({-0.045f, 0.031f, 0}, {0.09f, 0.006f, 0.11f});  // rice
    b.Paint({0.6f, 0.3f, 0.12f, 1});
    b.Box({0.05f, 0.034f, 0.025f}, {0.07f, 0.014f, 0.05f});  // stew
    b.Paint({0.25f, 0.6f, 0.2f, 1});
    b.Box({0.05f, 0.032f, -0.035f}, {0.07f, 0.008f, 0.04f});  // greens
}

void Cake(MeshBuilder& b) {
    Plate(b);
    const Vector4 sponge{0.95f, 0.82f, 0.55f, 1}, cream{0.98f, 0.95f, 0.9f, 1}, choc{0.38f, 0.2f, 0.1f, 1};
    Vector3 a(0, 0.015f, -0.05f), c(-0.045f, 0.015f, 0.05f), d(0.045f, 0.015f, 0.05f);
    float y = 0;
    // The first entry spells out std::pair so that the type of the list can be deduced for the
    // others. `y` adds up the heights and ends at 0.056, which puts the cake's top at 0.071.
    for (auto [h, col] : {std::pair{0.02f, sponge}, {0.008f, cream}, {0.02f, sponge}, {0.008f, choc}}) {
        b.Paint(col);
        Vector3 lo(0, y, 0), hi(0, y + h, 0);
        b.TriangleFacing(a + hi, c + hi, d + hi, {0, 1, 0});
        b.QuadFacing(c + lo, d + lo, d + hi, c + hi, {0, 0, 1});
        b.QuadFacing(a + lo, c + lo, c + hi, a + hi, {-1, 0, -0.5f});
        b.QuadFacing(d + lo, a + lo, a + hi, d + hi, {1, 0, -0.5f});
        y += h;
    }
    b.Paint({0.85f, 0.1f, 0.15f, 1});
    // The centre is 10 mm above the cake and the radius is 12 mm, so the ball sinks in by 2 mm.
    b.Sphere({0, 0.015f + y + 0.01f, 0.02f}, {0.012f, 0.012f, 0.012f}, 4, 6);
}

void Bowl(MeshBuilder& b, const Vector4& food, const Vector4& topping) {
    b.Paint({0.92f, 0.9f, 0.85f, 1});
    b.Cylinder({0, 0, 0}, 0.035f, 0.065f, 0.055f, 14);
    b.Paint(food);
    // The food ends at 0.056, 1 mm above the bowl's rim at 0.055, so it is not hidden by the
    // bowl's top.
    b.Cylinder({0, 0.05f, 0}, 0.06f, 0.058f, 0.006f, 14);
    b.Paint(topping);
    for (int i = 0; i < 5; ++i) {
        // Steps of 1.25 radians are close to a fifth of a turn (1.257), so five pieces form an
        // even ring.
        float a = 1.25f * i;
        b.Sphere({0.03f * std::sin(a), 0.058f, 0.03f * std::cos(a)}, {0.012f, 0.008f, 0.012f}, 3, 5);
    }
}

// The slice's point faces +z and its crust -z. It lies 1 mm above the plate, its underside is left
// out, and its top at 0.026 is where the round toppings start.
void Pizza(MeshBuilder& b) {
    Plate(b);
    Vector3 tip(0, 0.016f, 0.06f), l(-0.055f, 0.016f, -0.06f), r(0.055f, 0.016f, -0.06f);
    Vector3 up(0, 0.01f, 0);
    b.Paint({0.95f, 0.7f, 0.25f, 1});
    b.TriangleFacing(tip + up, l + up, r + up, {0, 1, 0});
    b.Paint({0.8f, 0.55f, 0.25f, 1});
    b.QuadFacing(l, r, r + up, l + up, {0, 0, -1});
    b.QuadFacing(tip, l, l + up, tip + up, {-1, 0, 0.5f});
    b.QuadFacing(r, tip, tip + up, r + up, {1, 0, 0.5f});
    b.Box({0, 0.024f, -0.058f}, {0.115f, 0.014f, 0.014f});
    b.Paint({0.8f, 0.15f, 0.1f, 1});
    for (auto p : {Vector2{0, -0.02f}, {-0.02f, -0.04f}, {0.022f, -0.038f}, {0.003f, 0.02f}})
        b.Cylinder({p.x, 0.026f, p.y}, 0.009f, 0.009f, 0.002f, 8);
}

void Cookies(MeshBuilder& b) {
    Plate(b);
    b.Paint({0.78f, 0.52f, 0.26f, 1});
    const Vector2 at[] = {{-0.035f, -0.02f}, {0.035f, -0.015f}, {0.0f, 0.035f}};
    for (int i = 0; i < 3; ++i) b.Cylinder({at[i].x, 0.015f + 0.004f * i, at[i].y}, 0.03f, 0.03f, 0.01f, 10);
    b.Paint({0.3f, 0.16f, 0.08f, 1});
    // The chips rise by the same 0.004 per cookie as the cookies do. Each starts half a millimetre
    // below its cookie's top, 0.0245 against 0.025 for the first, so it looks pressed in.
    for (int i = 0; i < 3; ++i)
        for (float dx : {-0.012f, 0.01f})
            b.Box({at[i].x + dx, 0.026f + 0.004f * i, at[i].y + dx * 0.6f}, {0.008f, 0.003f, 0.008f});
}

// A folded blanket: a soft slab with its folds showing at the front.
void Blanket(MeshBuilder& b) {
    const Vector4 wool{0.72f, 0.18f, 0.24f, 1};
    b.Paint(wool);
    b.TaperedBox({0, 0.025f, 0}, {0.16f, 0.05f, 0.11f}, {0.96f, 0.94f});
    b.Paint({0.55f, 0.12f, 0.17f, 1});
    // The strips are centred on the slab's front edge at z = 0.055, so they are half sunk and half
    // raised.
    for (float y : {0.016f, 0.033f}) b.Box({0, y, 0.055f}, {0.15f, 0.004f, 0.004f});
    b.Paint({0.95f, 0.85f, 0.55f, 1});
    b.Box({0, 0.051f, 0}, {0.16f, 0.002f, 0.012f});  // the airline's stripe
}

// The centre height equals the vertical radius, 0.028, so the pillow rests on y = 0. The band is
// 0.165 long against the pillow's 0.16 and shows past both ends.
void Pillow(MeshBuilder& b) {
    b.Paint({0.93f, 0.95f, 0.99f, 1});
    b.Sphere({0, 0.028f, 0}, {0.08f, 0.028f, 0.055f}, 4, 10);
    b.Paint({0.35f, 0.5f, 0.85f, 1});
    b.Box({0, 0.03f, 0}, {0.165f, 0.012f, 0.008f});
}

void Headphones(MeshBuilder& b) {
    const Vector4 shell{0.2f, 0.21f, 0.25f, 1};
    b.Paint(shell);
    // The cups lie flat, with the ear pads on their upper side at 0.022.
    for (float s : {-1.0f, 1.0f}) b.Cylinder({s * 0.035f, 0, 0}, 0.028f, 0.026f, 0.022f, 10);
    b.Paint({0.1f, 0.1f, 0.12f, 1});
    for (float s : {-1.0f, 1.0f}) b.Cylinder({s * 0.035f, 0.022f, 0}, 0.02f, 0.02f, 0.003f, 10);
    // The band arching over the cups, in a few straight pieces.
    b.Paint(shell);
    Vector3 prev{-0.06f, 0.012f, 0};
    // Six steps of 30 degrees lead from (-0.06, 0.012) over the top at (0, 0.062) to (0.06,
    // 0.012). `prev` starts at the point for i = 0, so the pieces join end to end.
    for (int i = 1; i <= 6; ++i) {
        float a = 3.14159265f * i / 6;
        Vector3 p{-0.06f * std::cos(a), 0.012f + 0.05f * std::sin(a), 0};
        b.Limb(prev, p, 0.006f, 4);
        prev = p;
    }
}

void EyeMask(MeshBuilder& b) {
    b.Paint({0.16f, 0.18f, 0.42f, 1});
    // Each half reaches 0.034 sideways from a centre at 0.028, so the two overlap by 12 mm in the
    // middle and read as one mask.
    for (float s : {-1.0f, 1.0f}) b.Sphere({s * 0.028f, 0.006f, 0}, {0.034f, 0.006f, 0.022f}, 3, 8);
    b.Paint({0.9f, 0.9f, 0.95f, 1});
    b.Limb({-0.06f, 0.004f, 0}, {0.06f, 0.004f, 0}, 0.003f, 4);
}

// A cardboard meal box with its lid tucked in.
void MealBox(MeshBuilder& b) {
    b.Paint({0.78f, 0.6f, 0.38f, 1});
    b.TaperedBox({0, 0.035f, 0}, {0.14f, 0.07f, 0.1f}, {1.06f, 1.06f});
    b.Paint({0.85f, 0.2f, 0.2f, 1});
    // The band starts at 0.0695, just under the box's top at 0.07, so its underside does not share
    // a plane with the lid.
    b.Box({0, 0.071f, 0}, {0.15f, 0.003f, 0.03f});
    b.Paint({0.97f, 0.97f, 0.96f, 1});
    b.Box({0, 0.045f, 0.054f}, {0.05f, 0.025f, 0.002f});
}

// The table in AddItemModels takes functions with a MeshBuilder as their only argument, so this
// wrapper and the ones below fix the colours of the shared shapes.
void Coffee(MeshBuilder& b) {
    Cup(b, {0.28f, 0.15f, 0.07f, 1});
}
void Tea(MeshBuilder& b) {
    Cup(b, {0.7f, 0.4f, 0.12f, 1});
}
void HotChocolate(MeshBuilder& b) {
    Cup(b, {0.45f, 0.26f, 0.16f, 1});
}
void Juice(MeshBuilder& b) {
    Glass(b, {1.0f, 0.6f, 0.1f, 1});
}
void Noodles(MeshBuilder& b) {
    Bowl(b, {0.95f, 0.8f, 0.4f, 1}, {0.3f, 0.65f, 0.25f, 1});
}
void Salad(MeshBuilder& b) {
    Bowl(b, {0.35f, 0.7f, 0.25f, 1}, {0.9f, 0.2f, 0.15f, 1});
}

}  // namespace

// Appends one factory per name and leaves what `out` already holds. Several names may share a
// builder, as Juice, Meal and Noodles do, so changing one of those shapes changes it under both of
// its names.
void AddItemModels(std::vector<ModelFactory>& out) {
    // Short names, and the item catalogue's own names ("OrangeJuice", "Pasta", "ChickenMeal"), so
    // a scene may name every catalogue item's model after the item.
    const std::pair<const char*, void (*)(MeshBuilder&)> models[] = {
        {"Props/Tray", Tray},        {"Item/Coffee", Coffee},
        {"Item/Tea", Tea},           {"Item/HotChocolate", HotChocolate},
        {"Item/Water", Bottle},      {"Item/Juice", Juice},
        {"Item/OrangeJuice", Juice}, {"Item/Soda", Can},
        {"Item/Sandwich", Sandwich}, {"Item/Burger", Burger},
        {"Item/Meal", Meal},         {"Item/ChickenMeal", Meal},
        {"Item/MealBox", MealBox},   {"Item/Cake", Cake},
        {"Item/Cookies", Cookies},   {"Item/Noodles", Noodles},
        {"Item/Pasta", Noodles},     {"Item/Salad", Salad},
        {"Item/Pizza", Pizza},       {"Item/Blanket", Blanket},
        {"Item/Pillow", Pillow},     {"Item/Headphones", Headphones},
        {"Item/EyeMask", EyeMask},
    };
    for (auto [name, make] : models) out.push_back(Model(name, make));
}

}  // namespace cab::frontend
