#include "platform/scene/SceneObject.h"
#include "state/ConstantClass.h"
