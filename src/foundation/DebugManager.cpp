/*
 * Registers the holder of the debug switches through ManagerObject::SetUp, which also names and
 * persists its object, and exposes the flags to scene data.
 */
#include "foundation/DebugManager.h"

#include "foundation/ManagerObject.h"

void DebugManager::Awake() {
    ManagerObject::SetUp(*this, instance, "DEBUG_MANAGER");
}

void DebugManager::Reflect(cab::TypeBuilder<DebugManager>& t) {
    t.Field("isManagerDebugMode", &DebugManager::isManagerDebugMode);
    t.Field("isGamePlayDebugMode", &DebugManager::isGamePlayDebugMode);
    t.Field("isUIDebugMode", &DebugManager::isUIDebugMode);
    t.Field("isAdsDebugMode", &DebugManager::isAdsDebugMode);
}
