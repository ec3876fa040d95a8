/*
 * Looks up the RectTransform on the same object at every call instead of keeping a pointer to it.
 */
#include "platform/Graphic.h"

#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

namespace cab {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace cab
