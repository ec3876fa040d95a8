#pragma once
// A widget event (Button.onClick): listeners bound in the scene data, plus listeners added by code
// at run time. Invoke calls the scene ones first, then the run-time ones. RemoveAllListeners
// removes only the run-time ones, so a list that re-binds its slots never loses what the scene set.
// Scene form: the same array as a BoundEvent. Clones copy the scene listeners, not the run-time ones.
#include <functional>

#include "platform/core/ListenerList.h"
#include "platform/scene/BoundEvent.h"

namespace cab {

class UiEvent {
public:
    BoundEvent scene;  // authored listeners

    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> fn) { return runtime_.Add(std::move(fn)); }
    bool RemoveListener(int id) { return runtime_.Remove(id); }
    void RemoveAllListeners() { runtime_.Clear(); }
    size_t GetPersistentEventCount() const { return scene.listeners.size(); }
    size_t RuntimeListenerCount() const { return runtime_.size(); }

    void Invoke() const {
        scene.Invoke();
        runtime_.Invoke();
    }

private:
    ListenerList<> runtime_;
};

template <>
struct CustomTypeDesc<UiEvent> {
    static constexpr bool kHas = true;
    static const TypeDesc& Get();
};

}  // namespace cab
