/*
 * Registers the engine's built-in types with the reflection system in one call, then installs the
 * asset loader. The list is written out by hand: a new engine type needs its header included above
 * and a line of its own here, or this function will not register it.
 */
#include "platform/engine/EngineTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/EventSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OrbitCamera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/PathWalker.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StartEvent.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CompactPlacement.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/NavigationGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace cab {

// Objects, components, records and assets all go through the same Register template; the groups
// are only for the reader.
void RegisterEngineTypes() {
    // Objects and the core components.
    Register<SceneObject>();
    Register<Transform>();
    // The shared base is listed as well as its shapes, ahead of them.
    Register<Collider>();
    Register<BoxCollider>();
    Register<SphereCollider>();
    Register<Rigidbody>();
    // UI.
    Register<RectTransform>();
    Register<Canvas>();
    Register<CompactPlacement>();
    Register<Graphic>();
    Register<Text>();
    Register<Image>();
    Register<Selectable>();
    Register<Button>();
    Register<Toggle>();
    Register<Slider>();
    Register<LayoutGroup>();
    Register<HorizontalOrVerticalLayoutGroup>();
    Register<VerticalLayoutGroup>();
    Register<HorizontalLayoutGroup>();
    Register<GridLayoutGroup>();
    Register<ScrollRect>();
    Register<NavigationGroup>();
    Register<EventSystem>();
    Register<StartEvent>();
    Register<PathWalker>();
    // Audio, animation, rendering.
    Register<AudioSource>();
    Register<Animator>();
    Register<MeshRenderer>();
    Register<Camera>();
    Register<OrbitCamera>();
    Register<VirtualCamera>();
    Register<CameraBrain>();
    Register<Light>();
    // Records and assets.
    Register<Rect>();
    Register<RectOffset>();
    Register<Material>();
    Register<AnimatorParameter>();
    Register<Sprite>();
    Register<Texture>();
    Register<AudioClip>();
    Register<Mesh>();

    // Comes last, so the asset types above are already registered when the loader is put in place.
    Resources::InstallAssetLoader();
}

}  // namespace cab
