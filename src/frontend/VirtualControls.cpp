/*
 * Turns pointer drags and key state into four input axes. Press hands a pointer to a stick or a
 * pad, Move updates whichever of them holds that pointer, and Release drops it. FeedTick then
 * reads Stick and PadPending, writes the changed axes to Input and clears the pad movement
 * gathered since the last tick.
 */
#include "frontend/VirtualControls.h"

#include <imgui.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace cab::frontend {

bool VirtualControls::Press(int pointer, Vector2 gui, Vector2 viewSize) {
    if (!enabled_) return false;
    if (gui.x < viewSize.x * 0.5f) {
        if (!sticks_.empty()) return true;  // one stick at a time; the extra finger is swallowed
        sticks_[pointer] = {pointer, gui, gui};
    } else {
        pads_[pointer] = {pointer, gui};
    }
    return true;
}

void VirtualControls::Move(int pointer, Vector2 gui) {
    if (auto it = sticks_.find(pointer); it != sticks_.end()) it->second.knob = gui;
    if (auto it = pads_.find(pointer); it != pads_.end()) {
        // Moves between two ticks add up here, and pads held by different pointers share this one
        // sum.
        padDelta_ += gui - it->second.last;
        it->second.last = gui;
    }
}

void VirtualControls::Release(int pointer) {
    sticks_.erase(pointer);
    pads_.erase(pointer);
}

void VirtualControls::ReleaseAll() {
    sticks_.clear();
    pads_.clear();
    // written_ keeps its values, so the next FeedTick still sees a released axis as changed and
    // writes it back.
    padDelta_ = {0, 0};
}

void VirtualControls::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) ReleaseAll();
}

Vector2 VirtualControls::Stick() const {
    if (!sticks_.empty()) {
        const auto& s = sticks_.begin()->second;
        float r = stickRadius * uiScale;
        // With radius 70 and scale 1, a drag of 35 points gives 0.5; one of 140 gives 2, which the
        // next line cuts to length 1.
        Vector2 d = (s.knob - s.centre) / (r > 0 ? r : 1.0f);
        if (glm::length(d) > 1) d = glm::normalize(d);
        return {d.x, -d.y};  // GUI y grows downwards; "Vertical" up is forward
    }
    Vector2 k(float(keys_.right) - float(keys_.left), float(keys_.up) - float(keys_.down));
    if (glm::length(k) > 1) k = glm::normalize(k);
    return k;
}

Vector2 VirtualControls::PadPending() const {
    // At the default sensitivity and scale 1, 20 points to the right give 1.0; larger movements
    // are not clamped.
    return Vector2(padDelta_.x, -padDelta_.y) * padSensitivity / std::max(uiScale, 0.01f);
}

void VirtualControls::FeedTick() {
    Vector2 s = Stick(), p = PadPending();
    const Vector4 now(s.x, s.y, p.x, p.y);
    const char* names[4] = {"Horizontal", "Vertical", "Horizontal2", "Vertical2"};
    for (int i = 0; i < 4; ++i)
        if (now[i] != written_[i]) Input::SetAxis(names[i], now[i]);
    written_ = now;
    padDelta_ = {0, 0};
}

void VirtualControls::Draw(ImDrawList* dl, float scale) const {
    for (const auto& [id, s] : sticks_) {
        float r = stickRadius * scale;
        Vector2 d = s.knob - s.centre;
        if (glm::length(d) > r) d = glm::normalize(d) * r;
        ImVec2 c(s.centre.x, s.centre.y), k(s.centre.x + d.x, s.centre.y + d.y);
        dl->AddCircleFilled(c, r, IM_COL32(255, 255, 255, 40), 40);
        dl->AddCircle(c, r, IM_COL32(255, 255, 255, 140), 40, 3.0f * scale);
        dl->AddCircleFilled(k, r * 0.42f, IM_COL32(255, 255, 255, 170), 32);
    }
}

}  // namespace cab::frontend
