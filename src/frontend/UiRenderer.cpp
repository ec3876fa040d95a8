/*
 * Draws the world's canvases into an ImGui draw list and records, in the same order, the areas
 * pointers can hit. Draw collects the active root canvases, sorts the world-space ones far to
 * near, has PlaceBubbles shift them clear of the HUD's panels, and then walks each canvas's object
 * tree with DrawObject, overlays last. A Context carries the current canvas, camera, offset and
 * opacity down that walk. Positions go from world or screen space to GUI points before anything is
 * drawn. The placed bubbles, panels and texts of the latest Draw are kept in members.
 */
#include "frontend/UiRenderer.h"

#include "frontend/BubbleLayout.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "frontend/ActiveWalk.h"
#include "frontend/GpuCache.h"
#include "frontend/ImageFill.h"
#include "frontend/PlainFill.h"
#include "frontend/TextLayout.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace cab::frontend {

namespace {

// Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 becomes 128, not 127. Clamping
// comes first because a value past 1 would spill into the next channel's bits.
ImU32 ToU32(const Color& c) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The sign tells on which side of `a` the vector `b` lies; UiHit::Contains needs nothing else from
// it.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Tints a selectable's own graphic the way players expect of a button.
Color SelectableTint(const Selectable* s, const UiPointerState& p) {
    // White leaves a colour unchanged in Mul, so graphics without a control need no case of their
    // own. Below, disabled wins over pressed, and pressed over hovered.
    if (!s) return Color::White();
    if (!s->IsInteractable()) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (p.pressed.Get() == s) return {0.78f, 0.78f, 0.78f, 1};
    if (p.hovered.Get() == s) return {0.96f, 0.96f, 0.96f, 1};
    return Color::White();
}

}  // namespace

bool UiHit::Contains(Vector2 g) const {
    // The clip rectangle counts too, so content scrolled out of view takes no press. Its right and
    // bottom edges are outside, so areas that share an edge do not both claim it.
    if (g.x < clipMin.x || g.y < clipMin.y || g.x >= clipMax.x || g.y >= clipMax.y) return false;
    // Inside the convex quad when on the same side of all four edges.
    int pos = 0, neg = 0;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(quad[(i + 1) % 4] - quad[i], g - quad[i]);
        if (c > 0) ++pos;
        if (c < 0) ++neg;
    }
    // Only mixed signs mean outside, so the corners may run either way round. A point exactly on
    // an edge gives zero there and counts for neither side.
    return pos == 0 || neg == 0;
}

// Lives for one Draw call and refers to that call's arguments. Canvas, camera, facing, offset and
// alpha are set anew for each canvas, while `plain` has to carry over, as it mirrors the state of
// the draw list.
struct UiRenderer::Context {
    const World& world;
    ImDrawList* dl;
    const GuiSpace& space;
    const UiPointerState& pointer;
    std::vector<UiHit>& hits;
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;  // world-space canvases
    Matrix4 facing{1.0f};      // world-space canvases: turns the canvas to face the camera
    PlainFill* plainFill = nullptr;
    Vector2 offset{0, 0};  // world-space canvases: where the bubble layout moved this one (GUI points)
    float alpha = 1;       // and how opaque it is drawn
    bool plain = false;    // the draw list is drawing untextured
    void Plain(bool on) {
        // Switches only on a real change, so neighbouring shapes of one kind share a single Begin
        // and End.
        if (on == plain || !plainFill) return;
        if (on)
            plainFill->Begin(*dl);
        else
            PlainFill::End(*dl);
        plain = on;
    }
};

// Gives a matrix for points already in world space: the inverse takes them back to the canvas's
// own space, and `turned` places them again at the same position and scale but with the camera's
// rotation.
Matrix4 FacingCamera(const Canvas& canvas, const Camera& camera) {
    const Transform& t = canvas.transform();
    const Matrix4 turned = glm::translate(Matrix4(1.0f), t.position()) *
                           glm::mat4_cast(camera.transform().rotation()) *
                           glm::scale(Matrix4(1.0f), t.lossyScale());
    return turned * glm::inverse(t.localToWorldMatrix());
}

UiRenderer::UiRenderer(GpuCache& cache, FontSource fonts)
    : cache_(cache), fonts_(std::move(fonts)), plain_(std::make_unique<PlainFill>()) {}

// Defined here, where PlainFill is a complete type, because unique_ptr needs that to delete it.
UiRenderer::~UiRenderer() = default;

namespace {

// The box a world-space canvas covers on screen, in GUI points; false when it is behind the camera.
bool CanvasBox(const Canvas& c, const Camera& camera, const GuiSpace& space, GuiBox& out) {
    const RectTransform* rt = c.gameObject().GetComponent<RectTransform>();
    std::array<Vector3, 4> corners;
    if (!rt || !rt->GetWorldCorners(corners)) return false;
    const Matrix4 facing = FacingCamera(c, camera);
    // Starts inside out, so the first corner sets both ends.
    out = {{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const Vector3& corner : corners) {
        const Vector3 s = camera.WorldToScreenPoint(Vector3(facing * Vector4(corner, 1)));
        // One corner at or before the near plane rules out the whole box, since its projection
        // would not give a usable rectangle.
        if (s.z <= camera.nearClipPlane) return false;
        const Vector2 g = space.ToGui({s.x, s.y});
        out.min = glm::min(out.min, g);
        out.max = glm::max(out.max, g);
    }
    return true;
}

// The HUD's panels the bubbles keep off: the drawn rectangles of the overlay canvases near their
// roots (full-screen dims and backdrops aside).
void CollectPanels(const SceneObject& o, int depth, const GuiSpace& space, float screenArea,
                   std::vector<GuiBox>& out) {
    // The canvas root is depth 0 and is itself no panel; its descendants down to depth 3 are
    // looked at.
    if (!o.activeInHierarchy() || depth > 3) return;
    if (depth > 0) {
        const Image* img = o.GetComponent<Image>();
        const RectTransform* rt = o.GetComponent<RectTransform>();
        std::array<Vector3, 4> corners;
        if (img && img->IsEnabled() && img->color.a > 0.3f && rt && rt->GetWorldCorners(corners)) {
            GuiBox box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
            for (const Vector3& p : corners) {
                // No camera is needed, as an overlay canvas's corners are already screen pixels.
                const Vector2 g = space.ToGui({p.x, p.y});
                box.min = glm::min(box.min, g);
                box.max = glm::max(box.max, g);
            }
            const Vector2 size = box.Size();
            // On a 1000 by 600 display the limit is 210000: a panel of 500 by 400 is kept clear,
            // one of 600 by 400 counts as a backdrop.
            if (size.x > 0 && size.y > 0 && size.x * size.y < 0.35f * screenArea) out.push_back(box);
        }
    }
    for (const Transform* t : o.transform().children())
        CollectPanels(t->gameObject(), depth + 1, space, screenArea, out);
}

}  // namespace

template <class EventCamera>
std::vector<BubblePlace> UiRenderer::PlaceBubbles(const std::vector<std::pair<float, Canvas*>>& farFirst,
                                                  const std::vector<Canvas*>& overlays, const GuiSpace& space,
                                                  EventCamera&& eventCamera) {
    // One entry per canvas, in the order of `farFirst`, so Draw can use the same index for both. A
    // canvas behind its camera or off the safe area keeps the default place.
    std::vector<BubblePlace> places(farFirst.size());
    // Cleared before the early return, so a frame without bubbles does not leave the previous
    // frame's behind.
    lastBubbles_.clear();
    lastPanels_.clear();
    if (farFirst.empty()) return places;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    constexpr float kMargin = 6;
    const GuiBox safe{{kMargin, kMargin}, {display.x - kMargin, display.y - kMargin}};
    std::vector<GuiBox>& panels = lastPanels_;
    for (Canvas* c : overlays) CollectPanels(c->gameObject(), 0, space, display.x * display.y, panels);
    std::vector<GuiBox> boxes;
    std::vector<size_t> which;  // nearest first
    // Counts down without letting the unsigned index fall below zero in the body: with three
    // canvases k is 2, 1, 0, which is near to far.
    for (size_t k = farFirst.size(); k-- > 0;) {
        GuiBox box;
        Camera* cam = eventCamera(*farFirst[k].second);
        if (cam && CanvasBox(*farFirst[k].second, *cam, space, box) && box.Overlaps(safe)) {
            boxes.push_back(box);
            which.push_back(k);
        }
    }
    const std::vector<BubblePlace> placed = BubbleLayout::Place(boxes, safe, panels);
    lastBubbles_.clear();
    for (size_t i = 0; i < which.size(); ++i) {
        // `which` leads back from the layout's order to that of `farFirst`. If the middle one of
        // three was left out, `which` is {2, 0}, so placed[0] goes to places[2] and placed[1] to
        // places[0].
        places[which[i]] = placed[i];
        lastBubbles_.push_back(
            {farFirst[which[i]].second, boxes[i].Moved(placed[i].offset), placed[i].alpha});
    }
    return places;
}

void UiRenderer::Draw(const World& world, ImDrawList* dl, const GuiSpace& space,
                      const UiPointerState& pointer, std::vector<UiHit>& hits) {
    // Refilled in drawing order; UiPointer::HitAt depends on that to find the topmost graphic.
    hits.clear();
    smallestText_ = 0;
    lastTexts_.clear();
    std::vector<Canvas*> worldCanvases, overlays;
    ForEachActive(world, [&](SceneObject& o) {
        for (const auto& comp : o.components()) {
            if (!comp->IsEnabled() || !comp->GetClass().IsA(ClassOf<Canvas>())) continue;
            auto* c = static_cast<Canvas*>(comp.get());
            // A nested canvas is not collected, since DrawObject reaches it through its root's
            // children and would otherwise draw it twice.
            if (c->isRootCanvas())
                (c->renderMode == RenderMode::WorldSpace ? worldCanvases : overlays).push_back(c);
        }
    });
    // Each passenger's bubble is a canvas of its own: the main camera is looked up once for all
    // of them (Canvas::eventCamera searches the whole world each time).
    Camera* mainCamera = nullptr;
    // Kept apart from the pointer, so that a search that found no main camera is not repeated for
    // each canvas either.
    bool mainKnown = false;
    auto eventCamera = [&](const Canvas& c) {
        if (Camera* own = c.worldCamera.Get()) return own;
        if (!mainKnown) {
            mainCamera = Camera::main();
            mainKnown = true;
        }
        return mainCamera;
    };
    // Far world canvases first so near ones cover them; overlays by sorting order, stable.
    std::vector<std::pair<float, Canvas*>> byDistance;
    for (Canvas* c : worldCanvases) {
        Camera* cam = eventCamera(*c);
        // A world canvas without a camera is dropped here, which is why the drawing loop below can
        // dereference the camera unchecked.
        if (!cam) continue;
        float d = glm::length(c->transform().position() - cam->transform().position());
        byDistance.emplace_back(d, c);
    }
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](auto& a, auto& b) { return a.first > b.first; });
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    // Where the HUD's shapes start, to be put together into fewer draws once all are in.
    const auto firstIndex = static_cast<unsigned>(dl->IdxBuffer.Size);
    Context ctx{world, dl, space, pointer, hits};
    ctx.plainFill = plain_.get();
    const ImVec2 displaySize = ImGui::GetIO().DisplaySize;
    const Vector2 fullMin(0, 0), fullMax(displaySize.x, displaySize.y);
    const std::vector<BubblePlace> places = PlaceBubbles(byDistance, overlays, space, eventCamera);
    for (size_t i = 0; i < byDistance.size(); ++i) {
        Canvas* c = byDistance[i].second;
        ctx.canvas = c;
        ctx.camera = eventCamera(*c);
        ctx.facing = FacingCamera(*c, *ctx.camera);
        ctx.offset = places[i].offset;
        ctx.alpha = places[i].alpha;
        DrawObject(ctx, c->gameObject(), fullMin, fullMax);
    }
    // Overlays stay where they are and at full opacity, so what the last bubble left in the
    // context has to go.
    ctx.offset = {0, 0};
    ctx.alpha = 1;
    for (Canvas* c : overlays) {
        ctx.canvas = c;
        ctx.camera = nullptr;
        DrawObject(ctx, c->gameObject(), fullMin, fullMax);
    }
    ctx.Plain(false);  // what others add to the list after the HUD is drawn the usual way
    lastBatch_ = Rebatch(*dl, firstIndex, plain_->Callbacks());
}

// Draws the object's own graphics, then its children over them, then the focus ring. An object
// without a usable rectangle, or with a corner behind the camera, draws nothing itself, but its
// children are still visited.
void UiRenderer::DrawObject(Context& ctx, SceneObject& o, Vector2 clipMin, Vector2 clipMax) {
    if (!o.activeInHierarchy()) return;
    RectTransform* rt = o.GetComponent<RectTransform>();
    std::array<Vector2, 4> quad{};
    bool placed = false;
    float pxPerUnit = 1;
    if (rt) {
        std::array<Vector3, 4> corners;
        if (rt->GetWorldCorners(corners)) {
            placed = true;
            for (int i = 0; i < 4; ++i) {
                Vector3 s = corners[i];
                if (ctx.camera) {
                    s = ctx.camera->WorldToScreenPoint(Vector3(ctx.facing * Vector4(corners[i], 1)));
                    if (s.z <= ctx.camera->nearClipPlane) placed = false;  // behind the camera
                }
                // The corners run bottom-left, top-left, top-right, bottom-right, and the code
                // below counts on it: 0 to 1 is the height, 0 to 3 the width, and text starts at
                // 1.
                quad[i] = ctx.space.ToGui({s.x, s.y}) + ctx.offset;
            }
            Rect local = rt->rect();
            float h = glm::length(quad[1] - quad[0]), w = glm::length(quad[3] - quad[0]);
            // GUI points per canvas unit, used to scale fonts: a rectangle 50 units high drawn 25
            // points high gives 0.5, so font size 14 becomes 7. The width stands in where the
            // height is close to zero.
            if (local.height > 1e-4f)
                pxPerUnit = h / local.height;
            else if (local.width > 1e-4f)
                pxPerUnit = w / local.width;
        }
    }

    if (placed) {
        ctx.dl->PushClipRect(ImVec2(clipMin.x, clipMin.y), ImVec2(clipMax.x, clipMax.y), true);
        // The tint reaches graphics on the control's own object only; a caption on a child object
        // keeps its colour.
        const Selectable* sel = o.GetComponent<Selectable>();
        const Color tint = SelectableTint(sel, ctx.pointer);
        for (const auto& comp : o.components()) {
            if (!comp->IsEnabled()) continue;
            const ClassInfo& cls = comp->GetClass();
            if (cls.IsA(ClassOf<Image>())) {
                const auto& img = static_cast<const Image&>(*comp);
                Color col = Mul(img.color, tint);
                col.a *= ctx.alpha;
                // Plain rectangles are drawn untextured (PlainFill); they still carry the font
                // atlas's white pixel, so that they look the same where that program is missing.
                ImTextureID tex = ImGui::GetIO().Fonts->TexID;
                const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
                // All corners share one texture coordinate, so every part of the shape samples the
                // same white pixel.
                Vector4 uv(white.x, white.y, white.x, white.y);  // u0, v at bottom, u1, v at top
                float pictureAspect = 0;
                // Stays true when there is no sprite or TextureFor gives 0; the image is then a
                // plain rectangle in its colour.
                bool plain = true;
                if (img.sprite && img.sprite->texture) {
                    if (GLuint t = cache_.TextureFor(img.sprite->texture)) {
                        tex = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t));
                        plain = false;
                        const float tw = float(img.sprite->texture->width),
                                    th = float(img.sprite->texture->height);
                        const Rect& r = img.sprite->rect;
                        if (tw > 0 && th > 0 && r.width > 0 && r.height > 0) {
                            // The sprite's rectangle is in pixels from the bottom of the texture,
                            // while v runs from the top. For a rectangle 64 high at y = 0 in a
                            // texture 256 high, v is 1 at the bottom and 0.75 at the top.
                            uv = {r.x / tw, 1 - r.y / th, (r.x + r.width) / tw, 1 - (r.y + r.height) / th};
                            pictureAspect = r.width / r.height;
                        }
                    }
                }
                if (col.a > 0.002f) {
                    // The part of the rectangle the picture fills, as fractions of it; all of it
                    // unless the aspect ratio is to be kept.
                    Vector2 fitMin(0), fitMax(1);
                    float w = glm::length(quad[3] - quad[0]), h = glm::length(quad[1] - quad[0]);
                    if (img.preserveAspect && pictureAspect > 0 && h > 0)
                        FitAspect(pictureAspect, w / h, fitMin, fitMax);
                    auto tris = FillTriangles(img.type, img.fillMethod, img.fillOrigin, img.fillClockwise,
                                              img.fillAmount());
                    if (!tris.empty()) {
                        ctx.Plain(plain);
                        ctx.dl->PushTextureID(tex);
                        StartShape(*ctx.dl);
                        // Triangles share no vertices here, so there are as many indices as
                        // vertices. The loop below has to write exactly the number reserved.
                        ctx.dl->PrimReserve(static_cast<int>(tris.size()), static_cast<int>(tris.size()));
                        const ImU32 c = ToU32(col);
                        for (Vector2 t : tris) {
                            // `t` is a point in the unit square. Position uses it squeezed into
                            // the fitted part, but the texture coordinate uses `t` itself, so a
                            // fitted picture is shown whole and not cropped.
                            Vector2 f = fitMin + t * (fitMax - fitMin);
                            Vector2 p = quad[0] + (quad[3] - quad[0]) * f.x + (quad[1] - quad[0]) * f.y;
                            ImVec2 tuv(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
                            // The index goes first because PrimWriteVtx moves _VtxCurrentIdx on to
                            // the next vertex.
                            ctx.dl->PrimWriteIdx(static_cast<ImDrawIdx>(ctx.dl->_VtxCurrentIdx));
                            ctx.dl->PrimWriteVtx(ImVec2(p.x, p.y), tuv, c);
                        }
                        ctx.dl->PopTextureID();
                    }
                }
                // Outside the opacity check above, so an invisible image that is a raycast target
                // still takes presses.
                if (img.raycastTarget) ctx.hits.push_back({&o, quad, clipMin, clipMax, {}});
            } else if (cls.IsA(ClassOf<Text>())) {
                const auto& txt = static_cast<const Text&>(*comp);
                TextStyle base;
                base.color = txt.color;
                base.color.a *= ctx.alpha;
                base.size = (txt.fontSize > 0 ? float(txt.fontSize) : 14.0f) * pxPerUnit;
                base.bold = txt.fontStyle == FontStyle::Bold || txt.fontStyle == FontStyle::BoldAndItalic;
                base.italic = txt.fontStyle == FontStyle::Italic || txt.fontStyle == FontStyle::BoldAndItalic;
                UiHit hit{&o, quad, clipMin, clipMax, {}};
                // Text under 2 points is not drawn, but its rectangle can still be hit through the
                // entry made above.
                if (base.size >= 2.0f && !txt.text.empty()) {
                    // Glyphs come from the font atlas, so untextured drawing must be off before
                    // they are added.
                    ctx.Plain(false);
                    // Passing pxPerUnit makes <size=N> count in the same units as fontSize: at
                    // 0.5, <size=20> is 10 points.
                    auto runs = ParseRichText(txt.text, base, txt.richText, pxPerUnit);
                    Vector2 topLeft = quad[1];
                    Vector2 box(glm::length(quad[2] - quad[1]), glm::length(quad[0] - quad[1]));
                    auto measure = [&](std::string_view s, const TextStyle& st) {
                        ImFont* f = fonts_(st.size, st.bold);
                        ImVec2 m = f->CalcTextSizeA(st.size, FLT_MAX, 0, s.data(), s.data() + s.size());
                        // A line is 1.15 times the font size high, so size 20 gives 23. The
                        // drawing loop below moves glyphs down by 0.075 of the size, here 1.5,
                        // which halves the extra 3 between top and bottom.
                        return Vector2(m.x, st.size * 1.15f);
                    };
                    TextBlock block = FitText(std::move(runs), box, txt.alignment, measure,
                                              kMinTextPixels / ctx.space.pixelsPerPoint);
                    GuiBox drawn{Vector2(FLT_MAX), Vector2(-FLT_MAX)};
                    float smallest = 0;
                    for (const auto& r : block.runs) {
                        const float px = r.style.size * ctx.space.pixelsPerPoint;
                        // Zero stands for no text yet. This one covers the whole Draw call;
                        // `smallest` covers this text alone.
                        if (smallestText_ == 0 || px < smallestText_) smallestText_ = px;
                        if (smallest == 0 || px < smallest) smallest = px;
                        drawn.min = glm::min(drawn.min, topLeft + r.position);
                        drawn.max = glm::max(drawn.max, topLeft + r.position + r.extent);
                        ImFont* f = fonts_(r.style.size, r.style.bold);
                        Vector2 p = topLeft + r.position + Vector2(0, r.style.size * 0.075f);
                        StartShape(*ctx.dl);
                        ctx.dl->AddText(f, r.style.size, ImVec2(p.x, p.y), ToU32(r.style.color),
                                        r.text.data(), r.text.data() + r.text.size());
                        if (!r.style.link.empty()) {
                            Vector2 a = topLeft + r.position;
                            // One rectangle per placed run, so a link that wraps has several under
                            // one name. They are not clipped, but UiPointer looks at them only
                            // after the hit itself has passed its clip test.
                            hit.links.push_back({r.style.link, a, a + r.extent});
                            ctx.dl->AddLine(ImVec2(a.x, a.y + r.extent.y - 2),
                                            ImVec2(a.x + r.extent.x, a.y + r.extent.y - 2),
                                            ToU32(r.style.color), 1.0f);
                        }
                    }
                    drawn.min = glm::max(drawn.min, clipMin);
                    drawn.max = glm::min(drawn.max, clipMax);
                    // Leaves out text scrolled wholly out of view, and text that gave no runs,
                    // whose box is still inside out.
                    if (drawn.min.x < drawn.max.x && drawn.min.y < drawn.max.y)
                        lastTexts_.push_back({&o, ctx.canvas, drawn, smallest});
                }
                if (txt.raycastTarget) ctx.hits.push_back(std::move(hit));
            }
        }
        ctx.dl->PopClipRect();
    }

    // A scroll view shows its content only inside its viewport.
    if (auto* scroll = o.GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
        // Without a viewport of its own the scroll view clips to its own rectangle.
        RectTransform* view = scroll->viewport ? scroll->viewport.Get() : rt;
        std::array<Vector3, 4> vc;
        if (view && view->GetWorldCorners(vc)) {
            Vector2 a(FLT_MAX), b(-FLT_MAX);
            for (const auto& c : vc) {
                Vector3 s = ctx.camera ? ctx.camera->WorldToScreenPoint(c) : c;
                Vector2 g = ctx.space.ToGui({s.x, s.y});
                a = glm::min(a, g);
                b = glm::max(b, g);
            }
            // Intersecting with the inherited clip means nested scroll views can only narrow it.
            // The view's own graphics, drawn above, still used the parent's clip.
            clipMin = glm::max(clipMin, a);
            clipMax = glm::min(clipMax, b);
        }
    }
    // With nothing left visible the whole subtree is skipped, so it adds no hits either.
    if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) return;
    for (Transform* child : o.transform().children()) DrawObject(ctx, child->gameObject(), clipMin, clipMax);
    // The keyboard's focus: a ring just outside the control, over its caption.
    const Selectable* focused = ctx.pointer.focused.Get();
    // `quad` holds usable corners only when `placed` is true. Coming after the children puts the
    // ring on top of them.
    if (placed && focused && o.GetComponent<Selectable>() == focused)
        DrawFocusRing(ctx, quad, clipMin, clipMax);
}

void UiRenderer::DrawFocusRing(Context& ctx, const std::array<Vector2, 4>& quad, Vector2 clipMin,
                               Vector2 clipMax) {
    const Vector2 centre = (quad[0] + quad[2]) * 0.5f;
    ImVec2 ring[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 out = quad[i] - centre;
        const float len = glm::length(out);
        // Moves each corner 4 points away from the centre along the diagonal: a corner at (30, 40)
        // from the centre is 50 away and moves by (2.4, 3.2). A corner on the centre has no
        // direction and stays.
        Vector2 p = len > 1e-3f ? quad[i] + out / len * 4.0f : quad[i];
        ring[i] = ImVec2(p.x, p.y);
    }
    ctx.Plain(true);
    // Widened by 8 points so that the ring of a control at the edge of its clip area is not cut
    // off.
    ctx.dl->PushClipRect(ImVec2(clipMin.x - 8, clipMin.y - 8), ImVec2(clipMax.x + 8, clipMax.y + 8), true);
    ctx.dl->AddPolyline(ring, 4, IM_COL32(250, 199, 56, 255), ImDrawFlags_Closed, 3.0f);
    ctx.dl->PopClipRect();
}

}  // namespace cab::frontend
