#pragma once
// An empty component base (of SingletonPro).
#include "platform/scene/Component.h"

class ROL : public cab::Component {};
