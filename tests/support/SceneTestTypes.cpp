/*
 * Lets SceneSwitcher request a scene from the current SceneManager, and installs an asset loader
 * that makes Pictures from their path alone, without reading a file.
 */
#include "support/SceneTestTypes.h"

#include "platform/scene/SceneManager.h"

namespace scene_test {

void SceneSwitcher::Update() {
    // With afterTicks at 2, the second Update asks for the load; later ones count below zero and
    // do not ask again.
    if (--afterTicks == 0) cab::SceneManager::Current().LoadScene(sceneName);
}

void SceneSwitcher::SwitchNow() {
    cab::SceneManager::Current().LoadScene(sceneName);
    switchedFrom = gameObject().name;
}

void InstallPictureLoader() {
    cab::SetAssetLoader([](const std::type_info& type, std::string_view path,
                           std::string& error) -> std::shared_ptr<const cab::Asset> {
        if (type != typeid(Picture) || !path.starts_with("Pictures/")) {
            error = "no such picture";
            return nullptr;
        }
        auto p = std::make_shared<Picture>();
        p->path = std::string(path);
        return p;
    });
}

}  // namespace scene_test
