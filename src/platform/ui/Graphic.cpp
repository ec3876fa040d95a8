#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"
#include "platform/scene/SceneObject.h"

namespace cab {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace cab
