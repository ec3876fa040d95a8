#pragma once
// A label that says in words what a colour says, shown only while the player's colour-free cues
// are on (its Text is switched on and off with the setting):
//   - with `fill`, a filled image (a meter, a progress bar): its fill in percent, or `readyText`
//     once the image is switched off (a galley bar goes when its item is ready);
//   - with `clock`, a countdown label ("01 : 05"): `caption`, and " !" once `urgentSeconds` or fewer
//     are left;
//   - with neither, `caption` alone.
// It runs in the tick, from the saved setting, so a flight replays alike in the window and headless.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class Image;
class Text;
}  // namespace cab

class ColourFreeCue : public cab::Component {
public:
    cab::Ref<cab::Image> fill;
    cab::Ref<cab::Text> clock;
    std::string caption;
    std::string readyText;
    int urgentSeconds = 0;

    void Awake() override;
    void LateUpdate() override;

    // What the label says now (also when the cues are off).
    std::string Says() const;
    // The seconds a countdown label shows, or -1 when it shows none.
    static int SecondsShown(const std::string& clockText);

    CAB_COMPONENT(ColourFreeCue, cab::Component);

private:
    cab::Ref<cab::Text> own_;
    bool shown_ = true;  // as far as we know: the first tick sets the Text either way
};
