/*
 * Holds the events as static optionals, so code reaches them without an instance and they do not
 * end with the component or its scene. An event must hold a value before it is dereferenced.
 * Calling emplace() on one that is already set replaces it and drops its listeners, so code that
 * shares an event tests for a value first.
 */
#pragma once
// A persistent hub of named game-wide events. Each starts unset; whoever raises or listens to
// one creates it first (emplace()).
#include <optional>

#include "foundation/ArgEvent.h"
#include "foundation/GameSingletonPersistent.h"
#include "platform/scene/BoundEvent.h"

// Awake comes from the base: the first copy registers itself and a later one destroys its object,
// which leaves the static events untouched.
class EventManagerSingleton : public GameSingletonPersistent<EventManagerSingleton> {
public:
    static inline std::optional<cab::BoundEvent> OnGameStarted;
    static inline std::optional<cab::BoundEvent> OnGameExited;
    static inline std::optional<cab::BoundEvent> OnMainMenuStart;
    static inline std::optional<cab::BoundEvent> OnAnyLevelStarted;
    static inline std::optional<IntEvent> OnLevelStarted;
    static inline std::optional<cab::BoundEvent> OnAnyLevelCompleted;
    static inline std::optional<IntEvent> OnLevelCompleted;
    static inline std::optional<cab::BoundEvent> OnLevelWon;
    static inline std::optional<cab::BoundEvent> OnLevelLose;
    static inline std::optional<cab::BoundEvent> OnTutorialStarted;
    static inline std::optional<cab::BoundEvent> OnTutorialCompleted;
    static inline std::optional<cab::BoundEvent> OnAdShown;
    static inline std::optional<cab::BoundEvent> OnRewardedAdShown;
    static inline std::optional<cab::BoundEvent> OnRewardedAdAvailable;
    static inline std::optional<cab::BoundEvent> OnRewardedAdCompletelyWatched;

    CAB_COMPONENT(EventManagerSingleton, cab::Component);
};
