#pragma once
// The window going to the background and coming back, told to the game as a phone tells it: every
// live component with an OnApplicationPause(bool) method hears true when the window loses the
// focus and false when it gets it back (the ad facade shows an app-open ad then). Found by
// reflection, since the front end knows no game class.
#include "platform/engine/World.h"

namespace cab::frontend {

void SendApplicationPause(World& world, bool paused);

}  // namespace cab::frontend
