#pragma once
// Game code the front end triggers between ticks (a click, the pause key) runs as automation's
// does: inside World::RunAsFrame, so destroys it asks for wait until it returns.
#include <exception>
#include <functional>
#include <string>

#include "platform/core/Debug.h"
#include "platform/engine/World.h"

namespace cab::frontend {

template <class W>
void RunAsGameFrame(W& world, const std::function<void()>& fn) {
    auto guarded = [&] {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("UI call failed: ") + e.what());
        }
    };
    if constexpr (requires { world.RunAsFrame(guarded); })
        world.RunAsFrame(guarded);
    else
        guarded();
}

}  // namespace cab::frontend
