#include "app/ResumeOffer.h"

#include <cstdio>

#include "platform/input/Input.h"
#include "platform/ui/ImmediateGui.h"

namespace cab::app {

void ResumeOffer::OnGUI() {
    if (answer != None) return;
    const float w = 420, x = (static_cast<float>(Screen::width) - w) / 2,
                y = static_cast<float>(Screen::height) / 2 - 90;
    char line[96];
    std::snprintf(line, sizeof line, "Your last flight was interrupted %d:%02d in.",
                  static_cast<int>(secondsIn) / 60, static_cast<int>(secondsIn) % 60);
    Gui::Label({x, y, w, 40}, line);
    if (Gui::Button({x, y + 50, w, 56}, "Resume your flight")) answer = Resume;
    if (Gui::Button({x, y + 116, w, 44}, "Not now")) answer = NotNow;
}

}  // namespace cab::app
