#pragma once
// The game controllers plugged in now, as the front end reports them by a device id of its own: it
// feeds Input's pad buttons and axes, names the pad in use (the one that came last or was used
// last), and when a pad goes lets go of whatever it held, so nothing stays pressed or pushed after
// it is pulled out. Main thread only.
#include <map>
#include <set>
#include <string>

#include "platform/input/Input.h"

namespace cab {

class Gamepads {
public:
    void Connect(int id, std::string name);
    void Disconnect(int id);
    void Button(int id, PadButton button, bool down);
    void Axis(int id, PadAxis axis, float value);
    // Lets go of every button and centres every axis (the window lost the focus); pads stay.
    void ReleaseAll();

    int count() const { return static_cast<int>(pads_.size()); }
    bool connected(int id) const { return pads_.count(id) > 0; }

private:
    struct Pad {
        std::string name;
        std::set<PadButton> held;
        std::set<PadAxis> pushed;
        unsigned long usedAt = 0;
    };
    void Use(int id, Pad& pad);
    void Release(Pad& pad);

    std::map<int, Pad> pads_;
    int current_ = -1;
    unsigned long uses_ = 0;
};

}  // namespace cab
