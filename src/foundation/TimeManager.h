#pragma once
// The named-timer registry: a persistent manager object whose children carry any number of
// Timers, the first of which (index 0 of timersList) is the main timer. Not the countdown record
// ::TimeManager of the passengers and the flight clock.
#include <string>
#include <utility>
#include <vector>

#include "foundation/Timer.h"
#include "platform/core/Debug.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/Component.h"

namespace ExtendedGameEngine {

class TimeManager : public cab::Component {
public:
    static inline cab::Ref<TimeManager> instance;
    cab::Ref<Timer> mainTimer;
    std::vector<cab::Ref<Timer>> timersList;

    void Awake() override;

    // Each returns the new timer, a child of the registry's object named after it.
    Timer* CreateTimerInstance();
    Timer* CreateTimerInstance(const std::string& name);
    Timer* CreateTimerInstance(const std::string& name, bool setAsMain);
    int GetTimersCount();
    void AddTimerInList(Timer* timer);

    // Exchanges two elements; indices outside the list are reported and change nothing.
    template <class T>
    static void Swap(std::vector<T>& list, int indexA, int indexB) {
        int size = static_cast<int>(list.size());
        if (indexA < 0 || indexB < 0 || indexA >= size || indexB >= size) {
            cab::Debug::LogError("TimeManager.Swap: index " + std::to_string(indexA) + " or " +
                                 std::to_string(indexB) + " is outside a list of " + std::to_string(size));
            return;
        }
        std::swap(list[indexA], list[indexB]);
    }

    // Demonstration routines; no game code calls them.
    void TestMainTimer();
    void TestCallBack();
    cab::Routine TestRestart();

    CAB_COMPONENT(TimeManager, cab::Component);
};

}  // namespace ExtendedGameEngine
