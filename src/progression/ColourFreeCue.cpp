/*
 * Works out a short caption from a fill image or a countdown label and writes it to the Text on
 * its own object while the setting is on. Says holds the wording rules and changes nothing, so it
 * can be asked at any time; LateUpdate decides whether the Text is shown and copies the wording
 * over. LateUpdate depends on Awake having found that Text and does nothing without one.
 */
#include "progression/ColourFreeCue.h"

#include <cctype>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GameSettings.h"

int ColourFreeCue::SecondsShown(const std::string& clockText) {
    // Minutes and seconds, as the countdowns write them ("{0:00} : {1:00} "): the first two numbers.
    int numbers[2] = {0, 0};
    // For "01 : 05" the first run of digits gives 1, the space ends it, and the second run gives
    // 5, so the result is 65. A third number ends the loop, and fewer than two give -1.
    int found = 0;
    bool inNumber = false;
    for (char c : clockText) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!inNumber && found == 2) break;
            if (!inNumber) ++found;
            inNumber = true;
            int& n = numbers[found - 1];
            // Further digits are dropped once a number reaches 100000, so it never passes 999999
            // and the sum of minutes and seconds cannot overflow an int.
            if (n < 100000) n = n * 10 + (c - '0');
        } else {
            inNumber = false;
        }
    }
    if (found < 2) return -1;
    return numbers[0] * 60 + numbers[1];
}

std::string ColourFreeCue::Says() const {
    if (cab::Image* image = fill.Get()) {
        // With an empty `readyText` a switched-off image still reports its percentage.
        if (!readyText.empty() && !image->isActiveAndEnabled()) return readyText;
        // A fill that is not finite counts as 0, and others are limited to 0 to 1 before rounding:
        // 0.456 reads as 46%.
        const float f = std::isfinite(image->fillAmount()) ? image->fillAmount() : 0.0f;
        const int percent = static_cast<int>(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 100.0f));
        return caption.empty() ? std::to_string(percent) + "%"
                               : caption + " " + std::to_string(percent) + "%";
    }
    if (cab::Text* c = clock.Get()) {
        const int left = SecondsShown(c->text);
        // An unreadable clock gives -1, which must not count as little time left. An
        // `urgentSeconds` of 0 turns the mark off.
        const bool urgent = urgentSeconds > 0 && left >= 0 && left <= urgentSeconds;
        return urgent ? caption + " !" : caption;
    }
    return caption;
}

void ColourFreeCue::Awake() {
    own_ = GetComponent<cab::Text>();
}

void ColourFreeCue::LateUpdate() {
    // Every passenger's clock carries cues: with the setting off they cost a flag test a tick.
    const bool on = GameSettings::ColourFreeCues();
    // `shown_` starts true, so with the cues off the first tick still goes on to disable the Text;
    // later ticks stop here.
    if (!on && !shown_) return;
    cab::Text* own = own_.Get();
    if (!own) return;
    shown_ = on;
    if (own->IsEnabled() != on) own->SetEnabled(on);
    if (!on) return;
    std::string now = Says();
    if (own->text != now) own->text = std::move(now);
}

void ColourFreeCue::Reflect(cab::TypeBuilder<ColourFreeCue>& t) {
    t.Field("fill", &ColourFreeCue::fill);
    t.Field("clock", &ColourFreeCue::clock);
    t.Field("caption", &ColourFreeCue::caption);
    t.Field("readyText", &ColourFreeCue::readyText);
    t.Field("urgentSeconds", &ColourFreeCue::urgentSeconds);
}
