#include "app/ResumeOffer.h"

#include <cstdio>

#include "platform/input/Input.h"
#include "platform/ui/ImmediateGui.h"

namespace cab::app {

void ResumeOffer::OnGUI() {
    if (answer != None) return;
    // Along the top, clear of the menus' own panels, which sit in the middle.
    const float w = 440, x = (static_cast<float>(Screen::width) - w) / 2, y = 14;
    char line[96];
    std::snprintf(line, sizeof line, "Your last flight was interrupted %d:%02d in.",
                  static_cast<int>(secondsIn) / 60, static_cast<int>(secondsIn) % 60);
    Gui::Label({x, y, w, 30}, line);
    if (Gui::Button({x, y + 36, w * 0.55f, 44}, "Resume your flight")) answer = Resume;
    if (Gui::Button({x + w * 0.58f, y + 36, w * 0.42f, 44}, "Not now")) answer = NotNow;
}

}  // namespace cab::app
