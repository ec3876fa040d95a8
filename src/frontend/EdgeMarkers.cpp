/*
 * Finds world-space canvases outside the camera's view and draws a round marker for each at the
 * edge of the screen. Draw gathers the enabled root canvases, turns each centre into camera space,
 * and passes it through EdgeMarkerPlace, which picks the edge point, and then EdgeMarkerClear,
 * which slides it off the HUD's panels. Both helpers work in GUI points with y down and keep no
 * state. The markers that remain are drawn in two passes, first the shapes and then the pictures
 * sorted by texture.
 */
#include "frontend/EdgeMarkers.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "frontend/GpuCache.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cab::frontend {

namespace {

// The first shown picture under `o`, depth first.
const Image* FirstPicture(const SceneObject& o) {
    // An inactive object hides its whole subtree from the search. Otherwise its own picture wins
    // over those of its children.
    if (!o.activeInHierarchy()) return nullptr;
    if (const Image* img = o.GetComponent<Image>();
        img && img->IsEnabled() && img->sprite && img->sprite->texture)
        return img;
    for (Transform* child : o.transform().children())
        if (const Image* img = FirstPicture(child->gameObject())) return img;
    return nullptr;
}

// Averages the four corners, so a pivot away from the middle does not shift the result. Without a
// RectTransform or its corners, the transform's position stands in.
Vector3 CanvasCentre(const Canvas& canvas) {
    if (const RectTransform* rt = canvas.gameObject().GetComponent<RectTransform>()) {
        std::array<Vector3, 4> corners;
        if (rt->GetWorldCorners(corners)) return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    }
    return canvas.transform().position();
}

}  // namespace

bool EdgeMarkerPlace(Vector3 local, float tanHalfFovY, float aspect, Vector2 view, float inset, float bandTop,
                     float bandBottom, Vector2& out) {
    // Only a point ahead can be in view, and the threshold also keeps the divisions away from
    // zero. The view's edges lie at nx, ny = ±1: with tanHalfFovY 0.5 and aspect 2, the point (3,
    // 0, 4) gives nx = 3 / (4 * 0.5 * 2) = 0.75, so it needs no marker and `out` stays untouched.
    if (local.z > 1e-4f) {
        const float nx = local.x / (local.z * tanHalfFovY * aspect), ny = local.y / (local.z * tanHalfFovY);
        if (std::abs(nx) <= 1 && std::abs(ny) <= 1) return false;
    }
    // The direction on the screen (y down): from the view's centre towards the point, as the
    // camera sees it. A point beside or behind is marked on the side it is on, half-way up (turn
    // that way); one right behind at the bottom.
    Vector2 d(local.x, local.z > 0 ? -local.y : 0.0f);
    // A direction this short cannot be normalized; (0, 1) points to the bottom.
    if (glm::length(d) < 1e-4f) d = {0, 1};
    d = glm::normalize(d);
    const Vector2 centre = view * 0.5f;
    const Vector2 half = glm::max(centre - Vector2(inset), Vector2(1));
    // Distance along d to whichever edge of the inset rectangle comes first; 1e9 rules out an axis
    // d hardly moves along. For a 1280x720 view with inset 25, half is (615, 335); d = (0.6, 0.8)
    // gives min(1025, 418.75), so the point is (891.25, 695) before the band is applied.
    const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                             std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
    out = centre + d * t;
    // Only the height is clamped; x stays as found. std::clamp needs its bounds in order, hence
    // the min and max.
    out.y = std::clamp(out.y, std::min(bandTop, bandBottom), std::max(bandTop, bandBottom));
    return true;
}

Vector2 EdgeMarkerClear(Vector2 at, float reach, Vector2 view, float bandTop, float bandBottom,
                        const std::vector<GuiBox>& panels) {
    const auto clear = [&](Vector2 p) {
        const GuiBox box{p - Vector2(reach), p + Vector2(reach)};
        return std::none_of(panels.begin(), panels.end(), [&](const GuiBox& b) { return box.Overlaps(b); });
    };
    if (clear(at)) return at;
    // Along a side (when nearer a side than the top or bottom) within the band, else along the edge.
    const bool side = std::min(at.x, view.x - at.x) <= std::min(at.y, view.y - at.y);
    const float lo = side ? std::min(bandTop, bandBottom) : reach;
    const float hi = side ? std::max(bandTop, bandBottom) : view.x - reach;
    const float from = side ? at.y : at.x;
    constexpr float kStep = 4;
    // Tries 4 points to either side, then 8 and so on, so the first clear place is the nearest to
    // within a step. The extra kStep in the limit lets the search span the whole range from a
    // start at one end.
    for (float d = kStep; d <= hi - lo + kStep; d += kStep)
        for (float s : {-1.0f, 1.0f}) {
            const float v = from + s * d;
            // Skips rather than stops, because the other direction may still have room.
            if (v < lo || v > hi) continue;
            const Vector2 p = side ? Vector2(at.x, v) : Vector2(v, at.y);
            if (clear(p)) return p;
        }
    return at;
}

void EdgeMarkers::Draw(const World& world, ImDrawList* dl, Vector2 view, float uiScale,
                       const std::vector<GuiBox>& panels) {
    Camera* camera = Camera::main();
    if (!camera || view.x <= 0 || view.y <= 0) return;
    canvases_.clear();
    for (SceneObject* o : world.FindAllWithComponent(ClassOf<Canvas>(), false))
        for (Canvas* c : o->GetComponents<Canvas>())
            if (c->renderMode == RenderMode::WorldSpace && c->isActiveAndEnabled() && c->isRootCanvas())
                canvases_.push_back(c);
    if (canvases_.empty()) return;
    const Quaternion toCamera = glm::inverse(camera->transform().rotation());
    const Vector3 eye = camera->transform().position();
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float aspect = view.x / view.y;
    const float radius = 19.0f * uiScale;
    // Markers that would sit on one another (several seats in one direction) are drawn once.
    std::vector<Marker>& markers = markers_;
    markers.clear();
    for (Canvas* c : canvases_) {
        const Image* picture = FirstPicture(c->gameObject());
        if (!picture) continue;
        Vector2 at;
        // The inset equals the reach of the arrow's tip from the marker's centre: 19 + 6 = 25
        // points at a uiScale of 1.
        if (!EdgeMarkerPlace(toCamera * (CanvasCentre(*c) - eye), tanHalf, aspect, view, radius + 6 * uiScale,
                             view.y * 0.17f, view.y * 0.78f, at))
            continue;
        at = EdgeMarkerClear(at, radius + 6 * uiScale, view, view.y * 0.17f, view.y * 0.78f, panels);
        // Compared after the move off the panels, which can bring two markers together. The
        // earlier one stays; at a uiScale of 1, centres less than 22.8 points apart count as one.
        const bool covered = std::any_of(markers.begin(), markers.end(), [&](const Marker& m) {
            return glm::length(m.at - at) < radius * 1.2f;
        });
        if (!covered) markers.push_back({at, cache_.TextureFor(picture->sprite->texture)});
    }
    // Shapes first, then the pictures texture by texture, so the markers cost a few draws however
    // many there are.
    for (const Marker& m : markers) {
        const ImVec2 p(m.at.x, m.at.y);
        const Vector2 out = glm::normalize(m.at - view * 0.5f);
        const Vector2 side(-out.y, out.x);
        const Vector2 tip = m.at + out * (radius + 6 * uiScale), b0 = m.at + side * (radius * 0.6f),
                      b1 = m.at - side * (radius * 0.6f);
        // The triangle starts at the disc's centre line and is drawn before the disc, which covers
        // its base and leaves only the tip showing.
        dl->AddTriangleFilled(ImVec2(tip.x, tip.y), ImVec2(b0.x, b0.y), ImVec2(b1.x, b1.y),
                              IM_COL32(250, 246, 230, 235));
        dl->AddCircleFilled(p, radius, IM_COL32(18, 26, 46, 235), 24);
        dl->AddCircle(p, radius, IM_COL32(250, 246, 230, 235), 24, 2.0f * uiScale);
    }
    std::sort(markers.begin(), markers.end(),
              [](const Marker& a, const Marker& b) { return a.texture < b.texture; });
    const float r = radius * 0.78f;
    for (const Marker& m : markers)
        if (m.texture)
            dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m.texture)),
                         ImVec2(m.at.x - r, m.at.y - r), ImVec2(m.at.x + r, m.at.y + r));
}

}  // namespace cab::frontend
