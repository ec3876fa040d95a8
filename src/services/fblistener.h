#pragma once
// Lets buttons in the scene data log named events (the texts come from the scene data).
#include <string>

#include "platform/scene/Component.h"

class fblistener : public cab::Component {
public:
    void FbString(std::string fbString);
    // "Level_" + the level number (from 1) + the text, nothing in between.
    void GameplayUIAnalytics(std::string fbString);

    CAB_COMPONENT(fblistener, cab::Component) {
        t.Method("FbString", &fblistener::FbString);
        t.Method("GameplayUIAnalytics", &fblistener::GameplayUIAnalytics);
    }
};
