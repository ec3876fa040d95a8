/*
 * Tracks what each connected pad holds and passes its events on to Input, which merges them into
 * one shared pad state. Connecting, a press or a push past the dead zone goes through Use, which
 * stamps the pad from a running counter and makes it current. Events for an unknown id are
 * dropped.
 */
#include "platform/input/Gamepads.h"

#include <cmath>

namespace cab {

void Gamepads::Connect(int id, std::string name) {
    // An empty name tells Input that no controller is left, so a nameless pad gets a stand-by one.
    if (name.empty()) name = "Controller";
    Pad& pad = pads_[id];
    pad.name = std::move(name);
    Use(id, pad);
}

void Gamepads::Disconnect(int id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // Has to come before the erase, since the pad's own sets say what to let go of.
    Release(it->second);
    pads_.erase(it);
    if (id != current_) return;
    // The hints go to the pad used most recently of those left, else back to the keyboard.
    current_ = -1;
    Pad* next = nullptr;
    int nextId = -1;
    for (auto& [other, pad] : pads_)
        if (!next || pad.usedAt > next->usedAt) {
            next = &pad;
            nextId = other;
        }
    if (next) {
        current_ = nextId;
        Input::SetGamepad(next->name);
    } else {
        Input::SetGamepad("");
    }
}

void Gamepads::Button(int id, PadButton button, bool down) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    if (down) {
        Use(id, pad);
        pad.held.insert(button);
    } else {
        pad.held.erase(button);
    }
    Input::FeedPadButton(button, down);
}

void Gamepads::Axis(int id, PadAxis axis, float value) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    if (std::fabs(value) > Input::kPadDeadZone) Use(id, pad);
    // Even a value inside the dead zone counts as pushed, so Release also zeroes a slight drift.
    if (value != 0)
        pad.pushed.insert(axis);
    else
        pad.pushed.erase(axis);
    Input::FeedPadAxis(axis, value);
}

void Gamepads::ReleaseAll() {
    for (auto& [id, pad] : pads_) Release(pad);
}

void Gamepads::Use(int id, Pad& pad) {
    pad.usedAt = ++uses_;
    if (current_ == id) return;
    current_ = id;
    Input::SetGamepad(pad.name);
}

void Gamepads::Release(Pad& pad) {
    for (PadButton b : pad.held) Input::FeedPadButton(b, false);
    for (PadAxis a : pad.pushed) Input::FeedPadAxis(a, 0);
    pad.held.clear();
    pad.pushed.clear();
}

}  // namespace cab
