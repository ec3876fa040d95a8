/*
 * Looks up engine types by name, as strings, and checks what their class information offers. A
 * table pairs each type name with the fields and methods it must have, and one loop goes through
 * the table, finds the ClassInfo, then its members, and adds the component types to an object in
 * the fixture's world. Because the names are only strings, a renamed or unregistered member would
 * still compile and shows up here.
 */
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

namespace cab {
namespace {

using EngineTypesTest = EngineFixture;

// What scene files name: each type by name, with the fields and methods scene data binds to.
TEST_F(EngineTypesTest, SceneFilesFindEveryEngineTypeAndTheMembersTheyBind) {
    // An empty list asks for no members of that kind; the type itself must still be found.
    struct Case {
        const char* type;
        std::vector<const char*> fields, methods;
    } cases[] = {
        {"SceneObject", {"name", "tag", "activeSelf"}, {"SetActive"}},
        {"Transform", {"localPosition"}, {}},
        {"BoxCollider", {"isTrigger", "size"}, {}},
        {"SphereCollider", {"radius"}, {}},
        {"Rigidbody", {"isKinematic"}, {}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}, {}},
        {"Canvas", {"renderMode", "sortingOrder", "referenceResolution"}, {}},
        {"Text", {"text", "fontSize", "color", "alignment", "richText", "enabled"}, {"SetText", "ClickLink"}},
        {"Image",
         {"sprite", "color", "fillAmount", "fillMethod", "type", "raycastTarget"},
         {"SetNativeSize"}},
        {"Button", {"interactable", "onClick"}, {"Click"}},
        {"Toggle", {"isOn", "interactable"}, {"SetIsOn"}},
        {"Slider", {"value", "minValue", "maxValue"}, {"SetValue"}},
        {"VerticalLayoutGroup", {"spacing", "padding"}, {}},
        {"HorizontalLayoutGroup", {"spacing", "padding"}, {}},
        {"GridLayoutGroup", {"cellSize", "spacing", "padding"}, {}},
        {"ScrollRect", {"content"}, {}},
        {"AudioSource", {"clip", "volume", "pitch", "loop", "mute", "playOnAwake"}, {"Play", "Stop"}},
        {"Animator", {"parameters", "enabled"}, {"SetTrigger", "ResetTrigger"}},
        {"MeshRenderer", {"mesh", "material"}, {}},
        {"Camera", {"fieldOfView", "nearClipPlane", "farClipPlane", "backgroundColor"}, {}},
        {"Light", {"color", "intensity"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const ClassInfo* info = ClassInfo::FindByName(c.type);
        // Fatal, since the pointer is used just below; the types after a missing one are then not
        // checked.
        ASSERT_NE(info, nullptr);
        for (const char* f : c.fields) EXPECT_NE(info->FindField(f), nullptr) << f;
        for (const char* m : c.methods) EXPECT_NE(info->FindMethod(m), nullptr) << m;
        // SceneObject is no component, and an object already has its Transform, so neither can be
        // added this way.
        if (info->isComponent && info->name != "Transform") {
            SceneObject* o = world->CreateObject(c.type);
            EXPECT_NE(o->AddComponent(*info), nullptr);  // concrete: a scene can add it
        }
    }
}

}  // namespace
}  // namespace cab
