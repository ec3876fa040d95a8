#include "app/ResumeOffer.h"

#include <cstdio>

#include "platform/input/Input.h"
#include "platform/ui/ImmediateGui.h"

namespace cab::app {

void ResumeOffer::OnGUI() {
    if (answer != None) return;
    // Along the top, clear of the menus' own panels, which sit in the middle. With a controller in
    // hand the offer takes buttons of its own (A and the d-pad stay the screen's below it) and
    // says which.
    const bool pad = Input::activeDevice() == InputDevice::Gamepad;
    const float w = pad ? 560 : 440, x = (static_cast<float>(Screen::width) - w) / 2, y = 14;
    char line[128];
    std::snprintf(line, sizeof line, "Your last flight was interrupted %d:%02d in.%s",
                  static_cast<int>(secondsIn) / 60, static_cast<int>(secondsIn) % 60,
                  pad ? " Y: resume, X: not now." : "");
    Gui::Label({x, y, w, 30}, line);
    const bool resume = Gui::Button({x, y + 36, w * 0.55f, 44}, "Resume your flight");
    const bool notNow = Gui::Button({x + w * 0.58f, y + 36, w * 0.42f, 44}, "Not now");
    if (resume || Input::GetPadButtonDown(PadButton::Y))
        answer = Resume;
    else if (notNow || Input::GetPadButtonDown(PadButton::X))
        answer = NotNow;
}

}  // namespace cab::app
