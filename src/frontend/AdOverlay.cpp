/*
 * Draws the ad service's banners and full-screen ad each frame, and turns a press and release on
 * the close button into a close request. Draw copies the ad on show into shown_ and records the
 * button's box; Press and Release work from those, so input is judged against the last picture
 * drawn. The full-screen ad is drawn after the banners and covers them. Sizes are multiplied by
 * the UI scale.
 */
#include "frontend/AdOverlay.h"

#include <imgui.h>

#include <cmath>
#include <string>

namespace cab::frontend {

namespace {

// The far edges are excluded, so a box of zero size, as before the first ad is drawn, contains no
// point.
bool Inside(Vector2 p, Vector2 a, Vector2 b) {
    return p.x >= a.x && p.y >= a.y && p.x < b.x && p.y < b.y;
}

// Measures the text at the size it is drawn with and shifts it back by half of that on both axes;
// the huge width limit only has to be larger than any line.
void CenteredText(ImDrawList* dl, ImFont* f, float size, Vector2 centre, ImU32 col, const std::string& s) {
    ImVec2 m = f->CalcTextSizeA(size, 1e9f, 0, s.c_str());
    dl->AddText(f, size, ImVec2(centre.x - m.x * 0.5f, centre.y - m.y * 0.5f), col, s.c_str());
}

// Returns the banner's top-left corner: the first switch picks the column, the second the row. A
// 640 x 100 banner at BottomCenter in a 1280 x 720 view gets x = (1280 - 640) / 2 = 320 and y =
// 720 - 100 = 620.
Vector2 BannerCorner(services::BannerPosition p, Vector2 view, Vector2 size) {
    using P = services::BannerPosition;
    float x = 0, y = 0;
    switch (p) {
        case P::TopLeft:
        case P::CenterLeft:
        case P::BottomLeft:
            x = 0;
            break;
        case P::TopCenter:
        case P::Centered:
        case P::BottomCenter:
            x = (view.x - size.x) * 0.5f;
            break;
        case P::TopRight:
        case P::CenterRight:
        case P::BottomRight:
            x = view.x - size.x;
            break;
    }
    switch (p) {
        case P::TopLeft:
        case P::TopCenter:
        case P::TopRight:
            y = 0;
            break;
        case P::CenterLeft:
        case P::Centered:
        case P::CenterRight:
            y = (view.y - size.y) * 0.5f;
            break;
        case P::BottomLeft:
        case P::BottomCenter:
        case P::BottomRight:
            y = view.y - size.y;
            break;
    }
    return {x, y};
}

}  // namespace

void AdOverlay::Draw(ImDrawList* dl, Vector2 view, float s, const FontSource& fonts) {
    // Cleared before the early return, so that when the service is gone the overlay stops claiming
    // presses.
    shown_.reset();
    ads_ = source_ ? source_() : nullptr;
    if (!ads_) return;
    ImFont* regular = fonts(18 * s, false);
    ImFont* bold = fonts(28 * s, true);

    for (const auto& b : ads_->Banners()) {
        // Being asked for is not enough: a banner still without an ad leaves its place empty.
        if (!b.visible || !b.loaded) continue;
        bool mrec = b.format == services::AdFormat::Mrec;
        Vector2 size = (mrec ? Vector2(300, 250) : Vector2(320, 50)) * s;
        Vector2 a = BannerCorner(b.position, view, size), z = a + size;
        dl->AddRectFilledMultiColor(ImVec2(a.x, a.y), ImVec2(z.x, z.y), IM_COL32(250, 250, 245, 255),
                                    IM_COL32(250, 250, 245, 255), IM_COL32(214, 226, 240, 255),
                                    IM_COL32(214, 226, 240, 255));
        dl->AddRect(ImVec2(a.x, a.y), ImVec2(z.x, z.y), IM_COL32(120, 130, 150, 255));
        dl->AddText(fonts(12 * s, true), 12 * s, ImVec2(a.x + 4 * s, a.y + 2 * s), IM_COL32(200, 120, 0, 255),
                    "Ad");
        CenteredText(dl, regular, (mrec ? 20 : 16) * s, (a + z) * 0.5f, IM_COL32(30, 50, 90, 255),
                     mrec ? "Window seat upgrade - tap to learn more" : "Window seat upgrade");
    }

    // Kept by value, so Press and Release can test it between frames without asking the service.
    shown_ = ads_->CurrentlyShown();
    if (!shown_) return;
    const auto& ad = *shown_;
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(view.x, view.y), IM_COL32(8, 10, 16, 240));
    // The advert itself: a card in the middle of the screen.
    Vector2 card(std::min(view.x * 0.8f, 900 * s), std::min(view.y * 0.7f, 480 * s));
    // In a 1280 x 720 view at scale 1 the card is 900 x 480, both caps being reached, and runs
    // from (190, 120) to (1090, 600).
    Vector2 a = (view - card) * 0.5f, z = a + card;
    dl->AddRectFilledMultiColor(ImVec2(a.x, a.y), ImVec2(z.x, z.y), IM_COL32(64, 150, 230, 255),
                                IM_COL32(40, 110, 200, 255), IM_COL32(16, 40, 110, 255),
                                IM_COL32(28, 70, 150, 255));
    CenteredText(dl, fonts(44 * s, true), 44 * s, {view.x * 0.5f, a.y + card.y * 0.38f}, IM_COL32_WHITE,
                 "Fly further with SkyPoints");
    CenteredText(dl, regular, 22 * s, {view.x * 0.5f, a.y + card.y * 0.55f}, IM_COL32(225, 235, 255, 255),
                 "Earn double points on every flight this month.");
    std::string label = std::string(services::FormatText(ad.format)) + " ad";
    if (!ad.networkName.empty()) label += "  -  " + ad.networkName;
    dl->AddText(regular, 18 * s, ImVec2(a.x + 16 * s, a.y + 12 * s), IM_COL32(255, 255, 255, 200),
                label.c_str());

    // Rounded up, so 4.2 seconds reads as 5 and the "earned" or "finished" text waits until no
    // time is left.
    const int left = static_cast<int>(std::ceil(ad.secondsLeft));
    const bool rewarded = ad.format == services::AdFormat::Rewarded;
    std::string count = rewarded ? (left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned")
                                 : (left > 0 ? "Ad ends in " + std::to_string(left) + " s" : "Ad finished");
    CenteredText(dl, bold, 28 * s, {view.x * 0.5f, z.y - 44 * s}, IM_COL32_WHITE, count);
    // Progress along the bottom of the card.
    float done = ad.duration > 0 ? static_cast<float>(1.0 - ad.secondsLeft / ad.duration) : 1.0f;
    dl->AddRectFilled(ImVec2(a.x, z.y - 8 * s), ImVec2(z.x, z.y), IM_COL32(0, 0, 0, 120));
    // The clamp keeps the bar within the card even if secondsLeft falls below zero or exceeds the
    // duration; a duration of zero counts as done and fills it.
    dl->AddRectFilled(ImVec2(a.x, z.y - 8 * s), ImVec2(a.x + card.x * std::clamp(done, 0.0f, 1.0f), z.y),
                      IM_COL32(255, 200, 40, 255));

    // Close button at the card's top-right corner.
    float r = 22 * s;
    // The hit box is the square around the circle, so its corners count too. At scale 1 the centre
    // lies 32 points in from the card's right and top edges and the box is 44 points wide.
    Vector2 c(z.x - r - 10 * s, a.y + r + 10 * s);
    closeMin_ = c - Vector2(r);
    closeMax_ = c + Vector2(r);
    dl->AddCircleFilled(ImVec2(c.x, c.y), r,
                        pressedClose_ ? IM_COL32(90, 90, 90, 255) : IM_COL32(0, 0, 0, 200), 32);
    dl->AddCircle(ImVec2(c.x, c.y), r, IM_COL32_WHITE, 32, 2 * s);
    float k = r * 0.4f;
    dl->AddLine(ImVec2(c.x - k, c.y - k), ImVec2(c.x + k, c.y + k), IM_COL32_WHITE, 3 * s);
    dl->AddLine(ImVec2(c.x + k, c.y - k), ImVec2(c.x - k, c.y + k), IM_COL32_WHITE, 3 * s);
    if (rewarded && left > 0)
        dl->AddText(fonts(14 * s, false), 14 * s, ImVec2(closeMin_.x - 150 * s, c.y - 8 * s),
                    IM_COL32(255, 255, 255, 170), "close: no reward");
}

// Returns true wherever the press lands while an ad is up, so the caller can keep it from what
// lies underneath; only the button arms pressedClose_.
bool AdOverlay::Press(Vector2 gui) {
    if (!shown_) return false;
    pressedClose_ = Inside(gui, closeMin_, closeMax_);
    return true;
}

// Closing takes both a press and a release on the button; sliding off in between cancels it. The
// service is looked up again here instead of using ads_, since it may have been replaced after the
// last Draw. shown_ stays set until the next Draw, so Active() still answers true until then.
bool AdOverlay::Release(Vector2 gui) {
    if (!shown_) {
        pressedClose_ = false;
        return false;
    }
    if (pressedClose_ && Inside(gui, closeMin_, closeMax_))
        if (auto* ads = source_ ? source_() : nullptr) ads->CloseShownAd();
    pressedClose_ = false;
    return true;
}

}  // namespace cab::frontend
