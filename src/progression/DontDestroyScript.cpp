/*
 * Marks its object to survive scene loads and destroys it when a scene listed in `DestroyInScenes`
 * arrives. The first copy to awake becomes `instance`. While enabled it listens for scene loads,
 * and `listener_` holds the registration id, with 0 meaning none, so that enabling and disabling
 * stay paired.
 */
#include "progression/DontDestroyScript.h"

#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

void DontDestroyScript::Awake() {
    // A later copy finds `instance` taken and destroys its own object, not the earlier one.
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        cab::Destroy(&gameObject());
    cab::DontDestroyOnLoad(&gameObject());
}

void DontDestroyScript::OnEnable() {
    cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
    // An id that is already set means the listener is registered; adding another would handle each
    // load twice.
    if (!scenes || listener_) return;
    // The listener holds a Ref and checks it on each call, not a raw `this`, so a load reported
    // after this component is gone does nothing.
    cab::Ref<DontDestroyScript> self(this);
    listener_ = scenes->AddSceneLoadedListener([self](const cab::Scene& scene, cab::LoadSceneMode mode) {
        if (DontDestroyScript* live = self.Get()) live->OnSceneLoaded(scene, mode);
    });
    cab::Debug::Log("DontDestroyScript on " + gameObject().name + ": listening for scene loads");
}

void DontDestroyScript::OnDisable() {
    cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
    if (!listener_) return;
    // With no scene manager left there is nothing to unregister from, but the id is still dropped
    // so that a later enable registers afresh.
    if (scenes) scenes->RemoveSceneLoadedListener(listener_);
    listener_ = 0;
    cab::Debug::Log("DontDestroyScript on " + gameObject().name + ": no longer listening for scene loads");
}

void DontDestroyScript::OnDestroy() {
    // A duplicate on its way out must not clear the reference to the copy that stays.
    if (instance == this) instance.Reset();
}

void DontDestroyScript::OnSceneLoaded(const cab::Scene& scene, cab::LoadSceneMode mode) {
    for (const std::string& name : DestroyInScenes) {
        if (name != scene.name) continue;
        cab::Debug::Log("OnSceneLoaded: " + scene.name);
        cab::Debug::Log(cab::LoadSceneModeName(mode));
        // Outside a tick the object goes at once, this component with it: nothing of it is
        // touched after this.
        cab::Destroy(&gameObject());
        return;
    }
}

void DontDestroyScript::Reflect(cab::TypeBuilder<DontDestroyScript>& t) {
    t.Field("DestroyInScenes", &DontDestroyScript::DestroyInScenes);
}
