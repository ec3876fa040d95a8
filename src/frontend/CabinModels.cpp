// The cabin's fixtures: a one-metre section of fuselage interior, seats, bins, galley, bulkhead and
// trolley. Proportions follow a narrow-body economy cabin (3 + 3 seats, aisle of 0.72 m).
#include <algorithm>
#include <array>

#include "frontend/MeshBuilder.h"
#include "frontend/ModelFactories.h"

namespace cab::frontend {

namespace {

const Vector4 kWallUpper{0.94f, 0.94f, 0.92f, 1};
const Vector4 kWallLower{0.80f, 0.81f, 0.80f, 1};
const Vector4 kReveal{0.86f, 0.87f, 0.88f, 1};
const Vector4 kGlass{0.58f, 0.78f, 0.98f, 1};
const Vector4 kCarpet{0.33f, 0.36f, 0.44f, 1};
const Vector4 kAisle{0.58f, 0.13f, 0.17f, 1};
const Vector4 kBin{0.95f, 0.95f, 0.93f, 1};
const Vector4 kBinUnder{0.84f, 0.85f, 0.86f, 1};
const Vector4 kDark{0.18f, 0.19f, 0.22f, 1};
const Vector4 kSteel{0.64f, 0.66f, 0.70f, 1};
const Vector4 kSteelLight{0.80f, 0.82f, 0.85f, 1};
const Vector4 kFabric{0.13f, 0.22f, 0.46f, 1};
const Vector4 kCover{0.92f, 0.93f, 0.96f, 1};
const Vector4 kFrame{0.34f, 0.35f, 0.39f, 1};
const Vector4 kLamp{1.0f, 0.96f, 0.86f, 1};

constexpr float kFloorHalf = 1.72f;
constexpr float kAisleHalf = 0.36f;

std::vector<Vector2> MirrorX(const std::vector<Vector2>& p) {
    std::vector<Vector2> out(p.rbegin(), p.rend());
    for (auto& v : out) v.x = -v.x;
    return out;
}

// Right-hand side profiles (x > 0), each walked so that its front faces into the cabin.
const std::vector<Vector2> kUpperWall{{1.76f, 1.62f}, {1.86f, 1.30f}};
const std::vector<Vector2> kLowerWall{{1.90f, 0.85f}, {1.88f, 0.45f}, {1.80f, 0.12f}, {kFloorHalf, 0.0f}};
const std::vector<Vector2> kCeiling{{0.0f, 2.30f}, {0.6f, 2.27f}, {1.06f, 2.15f}};
const std::vector<Vector2> kBinFront{{1.06f, 2.15f}, {1.04f, 1.95f}, {1.10f, 1.70f}, {1.16f, 1.62f}};
const std::vector<Vector2> kBinBottom{{1.16f, 1.62f}, {1.76f, 1.62f}};

// A wall panel between profile points `top` and `bottom` (over z -0.5..0.5) with an octagonal
// window recessed into it; `side` is +1 on the right wall, -1 on the left.
void WindowPanel(MeshBuilder& b, Vector2 top, Vector2 bottom, float side) {
    top.x *= side;
    bottom.x *= side;
    Vector3 mid((top.x + bottom.x) * 0.5f, (top.y + bottom.y) * 0.5f, 0);
    Vector3 sAxis = glm::normalize(Vector3(top.x - bottom.x, top.y - bottom.y, 0));
    Vector3 zAxis(0, 0, 1);
    Vector3 inward = glm::normalize(glm::cross(sAxis, zAxis));
    if (inward.x * side > 0) inward = -inward;
    float hs = glm::length(Vector2(top - bottom)) * 0.5f, hz = 0.5f;
    float ws = 0.16f, wz = 0.115f, c = 0.05f, depth = 0.07f;
    auto W = [&](Vector2 sz, float d) { return mid + sAxis * sz.x + zAxis * sz.y - inward * d; };

    std::array<Vector2, 8> o{Vector2{ws, -wz + c}, {ws, wz - c},   {ws - c, wz},   {-ws + c, wz},
                             {-ws, wz - c},        {-ws, -wz + c}, {-ws + c, -wz}, {ws - c, -wz}};
    std::array<Vector2, 8> r{Vector2{hs, -wz + c}, {hs, wz - c},   {ws - c, hz},   {-ws + c, hz},
                             {-hs, wz - c},        {-hs, -wz + c}, {-ws + c, -hz}, {ws - c, -hz}};
    std::array<Vector2, 4> corner{Vector2{hs, hz}, {-hs, hz}, {-hs, -hz}, {hs, -hz}};

    b.Paint(kWallUpper);
    for (int i = 0; i < 8; ++i) {
        int j = (i + 1) % 8;
        if (i % 2 == 0) {
            b.QuadFacing(W(o[i], 0), W(o[j], 0), W(r[j], 0), W(r[i], 0), inward);
        } else {
            Vector3 k = W(corner[i / 2], 0);
            b.TriangleFacing(W(o[i], 0), W(o[j], 0), W(r[j], 0), inward);
            b.TriangleFacing(W(o[i], 0), W(r[j], 0), k, inward);
            b.TriangleFacing(W(o[i], 0), k, W(r[i], 0), inward);
        }
    }
    b.Paint(kReveal);
    for (int i = 0; i < 8; ++i) {
        int j = (i + 1) % 8;
        Vector3 edgeMid = (W(o[i], 0) + W(o[j], 0)) * 0.5f;
        b.QuadFacing(W(o[i], 0), W(o[j], 0), W(o[j], depth), W(o[i], depth), mid - edgeMid);
    }
    b.Paint(kGlass, 1.0f);
    Vector3 centre = W({0, 0}, depth);
    for (int i = 0; i < 8; ++i) b.TriangleFacing(centre, W(o[i], depth), W(o[(i + 1) % 8], depth), inward);
    // A half-drawn blind: the upper part of the opening, just inside the glass.
    b.Paint(kReveal);
    float blindLow = ws * 0.35f;
    b.QuadFacing(W({ws - c * 0.5f, -wz + 0.004f}, depth - 0.004f),
                 W({ws - c * 0.5f, wz - 0.004f}, depth - 0.004f), W({blindLow, wz - 0.004f}, depth - 0.004f),
                 W({blindLow, -wz + 0.004f}, depth - 0.004f), inward);
}

// Bins over one side (side +1 right, -1 left), over z -0.5..0.5, with the service unit below.
void OverheadBin(MeshBuilder& b, float side) {
    auto profile = [&](const std::vector<Vector2>& p) { return side > 0 ? p : MirrorX(p); };
    // The bin door, with a dark seam to the next bin at each end.
    b.Paint(kBin);
    b.SweepZ(profile(kBinFront), -0.49f, 0.49f);
    b.Paint(kDark);
    b.SweepZ(profile(kBinFront), 0.49f, 0.5f);
    b.SweepZ(profile(kBinFront), -0.5f, -0.49f);
    b.Paint(kBinUnder);
    b.SweepZ(profile(kBinBottom), -0.5f, 0.5f);
    // Latch recess and the passenger service unit (reading lights, signs).
    b.Paint(kFrame);
    b.Box({side * 1.095f, 1.74f, 0}, {0.025f, 0.035f, 0.22f});
    b.Paint({0.77f, 0.78f, 0.79f, 1});
    b.Box({side * 1.45f, 1.60f, 0}, {0.42f, 0.035f, 0.56f});
    b.Paint(kLamp, 1.0f);
    for (float x : {1.30f, 1.42f, 1.54f}) b.Box({side * x, 1.58f, -0.12f}, {0.045f, 0.006f, 0.045f});
    b.Paint({0.35f, 0.6f, 1.0f, 1}, 0.8f);
    b.Box({side * 1.42f, 1.58f, 0.15f}, {0.12f, 0.006f, 0.05f});
}

void CabinSection(MeshBuilder& b) {
    // Floor: grey carpet under the seats, the red aisle runner, path lights along its edges.
    auto floorBand = [&](float x0, float x1, float y) {
        b.Quad({x0, y, -0.5f}, {x0, y, 0.5f}, {x1, y, 0.5f}, {x1, y, -0.5f});
    };
    b.Paint(kCarpet);
    floorBand(-kFloorHalf, -kAisleHalf - 0.03f, 0);
    floorBand(kAisleHalf + 0.03f, kFloorHalf, 0);
    b.Paint(kSteel);
    floorBand(-kAisleHalf - 0.03f, -kAisleHalf, 0);
    floorBand(kAisleHalf, kAisleHalf + 0.03f, 0);
    b.Paint(kAisle);
    floorBand(-kAisleHalf, kAisleHalf, 0);
    b.Paint({1.0f, 0.85f, 0.55f, 1}, 1.0f);
    for (float side : {-1.0f, 1.0f})
        b.Box({side * (kAisleHalf + 0.015f), 0.004f, 0.25f}, {0.014f, 0.008f, 0.06f});

    for (float side : {-1.0f, 1.0f}) {
        auto profile = [&](const std::vector<Vector2>& p) { return side > 0 ? p : MirrorX(p); };
        b.Paint(kWallUpper);
        b.SweepZ(profile(kUpperWall), -0.5f, 0.5f);
        WindowPanel(b, kUpperWall.back(), kLowerWall.front(), side);
        b.Paint(kWallLower);
        b.SweepZ(profile(kLowerWall), -0.5f, 0.5f);
        b.Paint(kWallUpper);
        b.SweepZ(profile(kCeiling), -0.5f, 0.5f);
        b.Paint(kLamp, 1.0f);
        b.SweepZ(profile({{0.76f, 2.218f}, {0.96f, 2.166f}}), -0.5f, 0.5f);
        OverheadBin(b, side);
    }
}

// One seat; `leftArm` false leaves out its left armrest, which a row's seat to the left already has.
void Seat(MeshBuilder& b, float x, bool leftArm = true) {
    b.PushTranslate({x, 0, 0});
    b.Paint(kFrame);
    // Legs from the floor into the cushion: both ends are hidden, so they are open tubes.
    for (float sx : {-0.17f, 0.17f}) {
        b.Limb({sx, 0, 0.16f}, {sx, 0.38f, 0.06f}, 0.022f, 4, false);
        b.Limb({sx, 0, -0.20f}, {sx, 0.38f, -0.12f}, 0.022f, 4, false);
    }
    b.Box({0, 0.36f, -0.03f}, {0.42f, 0.04f, 0.05f});
    b.Paint(kFabric);
    b.TaperedBox({0, 0.43f, 0.03f}, {0.44f, 0.12f, 0.46f}, {0.95f, 0.95f});
    // Backrest, leaning back about its lower edge.
    b.PushTranslate({0, 0.42f, -0.19f});
    b.PushRotate(-10.0f, {1, 0, 0});
    b.Paint(kFabric);
    b.TaperedBox({0, 0.34f, -0.03f}, {0.44f, 0.68f, 0.12f}, {0.92f, 1.0f});
    b.Paint(kCover);
    b.Box({0, 0.58f, 0.032f}, {0.38f, 0.2f, 0.012f});
    b.Paint(kSteel);
    b.Box({0, 0.40f, -0.094f}, {0.34f, 0.24f, 0.016f});  // tray table, seen from the row behind
    b.Paint(kDark);
    b.Box({0, 0.13f, -0.094f}, {0.34f, 0.12f, 0.016f});  // seat pocket
    b.Pop();
    b.Pop();
    b.Paint(kFrame);
    for (float sx : {-0.235f, 0.235f}) {
        if (sx < 0 && !leftArm) continue;
        b.Box({sx, 0.62f, -0.02f}, {0.05f, 0.05f, 0.40f});
        b.Box({sx, 0.51f, -0.15f}, {0.04f, 0.2f, 0.05f});
    }
    b.Pop();
}

void SeatRow(MeshBuilder& b) {
    // Neighbours share the armrest between them (seats 0.47 apart, armrests 0.235 to each side).
    for (float x : {-0.47f, 0.0f, 0.47f}) Seat(b, x, x < 0);
}

// White covers over the tops of a seat row's three backrests, placed as SeatRow places them; a
// material's texture (an airline's livery) shows on them in its own colours.
void HeadrestCovers(MeshBuilder& b) {
    b.Paint({1, 1, 1, 1});
    for (float x : {-0.47f, 0.0f, 0.47f}) {
        b.PushTranslate({x, 0.42f, -0.19f});
        b.PushRotate(-10.0f, {1, 0, 0});
        b.Box({0, 0.625f, -0.03f}, {0.41f, 0.13f, 0.15f});
        b.Pop();
        b.Pop();
    }
}

void Galley(MeshBuilder& b) {
    b.Paint(kDark);
    b.Box({0, 0.47f, -0.05f}, {2.4f, 0.92f, 0.6f});
    b.Box({0, 0.03f, 0}, {2.4f, 0.06f, 0.6f});
    for (int i = 0; i < 6; ++i) {
        float x = -1.0f + 0.4f * i;
        b.Paint(kSteel);
        b.Box({x, 0.49f, -0.02f}, {0.38f, 0.86f, 0.62f});
        b.Paint(kDark);
        b.Box({x, 0.80f, 0.30f}, {0.22f, 0.025f, 0.02f});
        b.Paint({0.95f, 0.75f, 0.15f, 1});
        b.Box({x + 0.15f, 0.86f, 0.295f}, {0.04f, 0.03f, 0.012f});
    }
    b.Paint(kSteelLight);
    b.Box({0, 0.95f, 0}, {2.44f, 0.05f, 0.68f});
    b.Paint({0.88f, 0.88f, 0.86f, 1});
    b.Box({0, 1.52f, -0.33f}, {2.4f, 1.1f, 0.04f});
    // Ovens with dark glass doors and a lit display.
    for (float x : {-0.8f, -0.35f}) {
        b.Paint(kSteel);
        b.Box({x, 1.36f, -0.19f}, {0.40f, 0.36f, 0.26f});
        b.Paint({0.07f, 0.07f, 0.09f, 1});
        b.Box({x - 0.03f, 1.34f, -0.055f}, {0.28f, 0.24f, 0.01f});
        b.Paint({1.0f, 0.55f, 0.1f, 1}, 1.0f);
        b.Box({x + 0.15f, 1.46f, -0.056f}, {0.05f, 0.025f, 0.008f});
    }
    // Coffee makers with their pots.
    for (float x : {0.35f, 0.8f}) {
        b.Paint({0.26f, 0.27f, 0.31f, 1});
        b.Box({x, 1.24f, -0.2f}, {0.32f, 0.54f, 0.24f});
        b.Box({x, 1.44f, -0.04f}, {0.24f, 0.08f, 0.1f});
        b.Paint({0.9f, 0.15f, 0.1f, 1}, 1.0f);
        b.Box({x + 0.1f, 1.3f, -0.078f}, {0.025f, 0.025f, 0.006f});
        b.Paint({0.75f, 0.85f, 0.9f, 0.55f});
        b.Cylinder({x, 0.975f, -0.02f}, 0.06f, 0.055f, 0.16f, 10);
        b.Paint({0.25f, 0.12f, 0.05f, 1});
        b.Cylinder({x, 0.976f, -0.02f}, 0.057f, 0.056f, 0.08f, 10);
        b.Paint(kDark);
        b.Box({x + 0.08f, 1.07f, -0.02f}, {0.03f, 0.1f, 0.025f});
    }
    // Upper cabinets with door seams and handles.
    b.Paint({0.94f, 0.94f, 0.92f, 1});
    b.Box({0, 1.9f, -0.16f}, {2.4f, 0.36f, 0.38f});
    b.Paint(kDark);
    for (int i = 0; i <= 6; ++i) b.Box({-1.2f + 0.4f * i, 1.9f, 0.031f}, {0.01f, 0.34f, 0.004f});
    for (int i = 0; i < 6; ++i) b.Box({-1.0f + 0.4f * i, 1.76f, 0.04f}, {0.14f, 0.02f, 0.02f});
    b.Paint(kLamp, 1.0f);
    b.Box({0, 1.71f, -0.1f}, {2.2f, 0.01f, 0.05f});
    // Stacked cups.
    b.Paint({0.97f, 0.97f, 0.97f, 1});
    for (int i = 0; i < 3; ++i) b.Cylinder({1.0f + 0.09f * i, 0.975f, 0.15f}, 0.03f, 0.038f, 0.14f, 8);
}

void Bulkhead(MeshBuilder& b) {
    const Vector4 panel{0.87f, 0.87f, 0.85f, 1};
    b.Paint(panel);
    b.Box({-1.225f, 1.2f, 0}, {1.45f, 2.4f, 0.08f});
    b.Box({1.225f, 1.2f, 0}, {1.45f, 2.4f, 0.08f});
    b.Box({0, 2.2f, 0}, {1.0f, 0.4f, 0.08f});
    b.Paint(kWallLower);
    b.Box({-1.225f, 0.06f, 0}, {1.45f, 0.12f, 0.09f});
    b.Box({1.225f, 0.06f, 0}, {1.45f, 0.12f, 0.09f});
    // Curtain gathered at both sides of the doorway, on its rail.
    b.Paint(kSteelLight);
    b.Limb({-0.5f, 1.98f, 0.06f}, {0.5f, 1.98f, 0.06f}, 0.012f);
    b.Paint({0.16f, 0.24f, 0.52f, 1});
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i) {
            float x = side * (0.46f - 0.05f * i);
            b.TaperedBox({x, 0.99f, 0.06f + 0.012f * (i % 2)}, {0.06f, 1.96f, 0.035f}, {0.8f, 0.7f});
        }
    // A lit sign over the doorway.
    b.Paint({0.2f, 0.8f, 0.35f, 1}, 1.0f);
    b.Box({0, 2.17f, 0.045f}, {0.3f, 0.09f, 0.01f});
    b.Box({0, 2.17f, -0.045f}, {0.3f, 0.09f, 0.01f});
}

void Trolley(MeshBuilder& b) {
    b.Paint({0.72f, 0.74f, 0.78f, 1});
    b.Box({0, 0.53f, 0}, {0.30f, 0.94f, 0.80f});
    b.Paint(kDark);
    b.Box({0, 1.02f, 0}, {0.32f, 0.04f, 0.82f});
    b.Paint({0.80f, 0.82f, 0.86f, 1});
    b.Box({0, 0.53f, 0.402f}, {0.26f, 0.84f, 0.01f});
    b.Box({0, 0.53f, -0.402f}, {0.26f, 0.84f, 0.01f});
    b.Paint({0.75f, 0.12f, 0.15f, 1});
    b.Box({0, 0.78f, 0.41f}, {0.26f, 0.05f, 0.006f});
    b.Box({0, 0.78f, -0.41f}, {0.26f, 0.05f, 0.006f});
    b.Paint(kDark);
    b.Limb({-0.13f, 0.98f, 0.43f}, {0.13f, 0.98f, 0.43f}, 0.012f);
    for (float x : {-0.11f, 0.11f})
        for (float z : {-0.33f, 0.33f}) b.Sphere({x, 0.035f, z}, {0.03f, 0.035f, 0.035f}, 4, 6);
    b.Paint({0.8f, 0.1f, 0.1f, 1});
    b.Cylinder({-0.06f, 1.04f, 0.2f}, 0.032f, 0.032f, 0.12f, 8);
    b.Paint({0.1f, 0.45f, 0.8f, 1});
    b.Cylinder({0.06f, 1.04f, 0.25f}, 0.032f, 0.032f, 0.12f, 8);
}

void Bins(MeshBuilder& b) {
    OverheadBin(b, 1.0f);
    OverheadBin(b, -1.0f);
}

void SingleSeat(MeshBuilder& b) {
    Seat(b, 0.0f);
}

}  // namespace

void AddCabinModels(std::vector<ModelFactory>& out) {
    out.push_back(Model("Cabin/Section", CabinSection));
    out.push_back(Model("Cabin/OverheadBins", Bins));
    out.push_back(Model("Cabin/Seat", SingleSeat));
    out.push_back(Model("Cabin/SeatRow", SeatRow));
    out.push_back(Model("Cabin/HeadrestCovers", HeadrestCovers));
    out.push_back(Model("Cabin/Galley", Galley));
    out.push_back(Model("Cabin/Bulkhead", Bulkhead));
    out.push_back(Model("Cabin/Trolley", Trolley));
}

}  // namespace cab::frontend
