#include "progression/ChangeTexture.h"

#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "state/SavedKeys.h"

std::string ChangeTexture::TexturePath(int index) {
    return "Textures/" + std::to_string(index);
}

void ChangeTexture::Start() {
    cab::MeshRenderer* body = Body.Get();
    if (!body) {
        cab::Debug::LogError("ChangeTexture on " + gameObject().Path() + ": no Body renderer");
        return;
    }
    const int airline = cab::SettingsStore::GetInt(SavedKeys::SelectedAirline, 0);
    // A missing livery (an airline index without its texture) is logged by the load and leaves
    // the body as it was rather than untextured.
    if (auto livery = cab::Resources::Load<cab::Texture>(TexturePath(airline)))
        body->material.mainTexture = livery;
}

void ChangeTexture::Reflect(cab::TypeBuilder<ChangeTexture>& t) {
    t.Field("Body", &ChangeTexture::Body);
}
