#include "foundation/EventManagerSingleton.h"

// The events are static and set in code, so there is nothing for scene data to set.
void EventManagerSingleton::Reflect(cab::TypeBuilder<EventManagerSingleton>&) {}
