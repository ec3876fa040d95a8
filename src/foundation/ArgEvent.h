#pragma once
// A game-wide event with one argument: listeners added in code are called in order with the
// value. One template serves every argument type of the shared events.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace cab {
class SceneObject;
class Transform;
}  // namespace cab

template <class A>
class ArgEvent {
public:
    using Listener = std::function<void(const A&)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    // A copy is called, so a listener may add or remove listeners.
    void Invoke(const A& value) const {
        auto calls = listeners_;
        for (auto& l : calls)
            if (l) l(value);
    }

private:
    std::vector<Listener> listeners_;
};

using IntEvent = ArgEvent<int>;
using FloatEvent = ArgEvent<float>;
using StringEvent = ArgEvent<std::string>;
using BoolEvent = ArgEvent<bool>;
using Vector3Event = ArgEvent<cab::Vector3>;
using Vector2Event = ArgEvent<cab::Vector2>;
using GameObjectEvent = ArgEvent<cab::Ref<cab::SceneObject>>;
using QuaternionEvent = ArgEvent<cab::Quaternion>;
using TransformEvent = ArgEvent<cab::Ref<cab::Transform>>;
using ColorEvent = ArgEvent<cab::Color>;
using TextureEvent = ArgEvent<std::shared_ptr<const cab::Asset>>;
using AudioClipEvent = ArgEvent<std::shared_ptr<const cab::Asset>>;
