/*
 * Registers the platform's own types in one call: scene objects and components first, then the
 * records and assets that they use. The asset loader is installed at the end of the same call, so
 * the one call prepares both.
 */
#include "platform/EngineTypes.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Image.h"
#include "platform/LayoutGroup.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/OrbitCamera.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ScrollRect.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/Transform.h"

namespace cab {

// Base classes such as Collider and LayoutGroup are registered in their own right, ahead of the
// classes derived from them. A new engine type needs a line here and its include above.
void RegisterEngineTypes() {
    // Objects and the core components.
    Register<SceneObject>();
    Register<Transform>();
    Register<Collider>();
    Register<BoxCollider>();
    Register<SphereCollider>();
    Register<Rigidbody>();
    // UI.
    Register<RectTransform>();
    Register<Canvas>();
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
    // Audio, animation, rendering.
    Register<AudioSource>();
    Register<Animator>();
    Register<MeshRenderer>();
    Register<Camera>();
    Register<OrbitCamera>();
    Register<Light>();
    // Records and assets.
    Register<Rect>();
    // This is the type of the layout groups' padding: a plain value rather than a component, but
    // registered like one.
    Register<RectOffset>();
    Register<Material>();
    Register<AnimatorParameter>();
    Register<Sprite>();
    Register<Texture>();
    Register<AudioClip>();
    Register<Mesh>();

    // Comes last, so the asset types above, such as Sprite, AudioClip and Mesh, are already
    // registered when the loader goes in.
    Resources::InstallAssetLoader();
}

}  // namespace cab
