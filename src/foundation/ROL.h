#pragma once
// An empty component base (of SingletonPro).
#include "platform/Component.h"

class ROL : public cab::Component {};
