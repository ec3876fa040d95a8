/*
 * Forwards event names to the live FbAnalytics, or logs an error naming the lost event when there
 * is none.
 */
#include "services/fblistener.h"

#include "platform/core/Debug.h"
#include "services/FbAnalytics.h"
#include "state/ConstantClass.h"

namespace {

void Send(const std::string& name) {
    if (FbAnalytics* analytics = FbAnalytics::_ins.Get())
        analytics->LogEvent(name);
    else
        cab::Debug::LogError("fblistener: no FbAnalytics in this run, the event " + name + " is not sent");
}

}  // namespace

void fblistener::FbString(std::string fbString) {
    Send(fbString);
}

// With LevelNumber 0 and the text "_Pause", the event is "Level_1_Pause".
void fblistener::GameplayUIAnalytics(std::string fbString) {
    Send("Level_" + std::to_string(ConstantClass::LevelNumber + 1) + fbString);
}
