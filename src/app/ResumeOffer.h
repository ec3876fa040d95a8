#pragma once
// The offer to go on with an interrupted flight, shown over the menu at start-up: "Resume your
// flight" or "Not now". The window reads the answer and acts on it (FlightResume.h).
#include "platform/scene/Component.h"

namespace cab::app {

class ResumeOffer : public Component {
public:
    enum Answer { None, Resume, NotNow };
    int answer = None;
    float secondsIn = 0;  // how far the interrupted flight had come

    void OnGUI() override;

    CAB_COMPONENT(ResumeOffer, Component) {
        t.Field("answer", &ResumeOffer::answer);
        t.Field("secondsIn", &ResumeOffer::secondsIn);
    }
};

}  // namespace cab::app
