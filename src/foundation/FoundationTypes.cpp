/*
 * Gathers the folder's reflected types in one call: Sound is a plain record, the rest are
 * components. A new type with its own Reflect gets its line here too.
 */
#include "foundation/FoundationTypes.h"

#include "foundation/AudioManager.h"
#include "foundation/DebugManager.h"
#include "foundation/EventManagerSingleton.h"
#include "foundation/LogSettings.h"
#include "foundation/TimeManager.h"
#include "foundation/Timer.h"
#include "platform/core/ClassInfo.h"

void RegisterFoundationTypes() {
    cab::Register<Sound>();
    cab::Register<AudioManager>();
    cab::Register<DebugManager>();
    cab::Register<EventManagerSingleton>();
    cab::Register<LogSettings>();
    cab::Register<ExtendedGameEngine::Timer>();
    cab::Register<ExtendedGameEngine::TimeManager>();
}
