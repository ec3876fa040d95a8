#pragma once
// One caption of a cut-scene state: typed a character at a time after `TimeBeforeShow`, then kept
// for `TimeToShow` seconds before it is cleared.
#include <string>

#include "platform/core/ClassInfo.h"

class StateText {
public:
    float TimeToShow = 0;
    float TimeBeforeShow = 0;
    std::string sText;

    CAB_RECORD(StateText) {
        t.Field("TimeToShow", &StateText::TimeToShow);
        t.Field("TimeBeforeShow", &StateText::TimeBeforeShow);
        t.Field("sText", &StateText::sText);
    }
};
