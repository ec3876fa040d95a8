#pragma once
// Assets by content path, as game code and scene files name them, without extension:
//   Sprite, Texture   "Sprites/filledstar"  -> content/Sprites/filledstar.png (.jpg, .jpeg)
//   AudioClip         "Sounds/Buzzer"       -> content/Sounds/Buzzer.wav
//   Mesh              "builtin:box", "builtin:cylinder", "builtin:sphere", "builtin:quad"
//   data assets       "ItemDatabase"        -> content/data/ItemDatabase.json (see DataAsset.h)
// The content folder is SetContentRoot's, else $CABINORA_CONTENT_DIR, else the source tree's
// content/. Loaded assets are cached per type and path, so every user shares one instance.
// Paths that leave the content folder (absolute, "..") are refused.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/Asset.h"

namespace cab {

class Resources {
public:
    // nullptr, and an error line naming the path, when nothing of that type is there.
    template <class T>
    static AssetRef<T> Load(std::string_view path) {
        std::string error;
        auto a = std::dynamic_pointer_cast<const T>(Load(typeid(T), path, error));
        if (!a) LogLoadError(path, error);
        return a;
    }
    // nullptr with `error` set (what was looked for and where) when it cannot be loaded.
    static std::shared_ptr<const Asset> Load(const std::type_info& type, std::string_view path,
                                             std::string& error);

    static void SetContentRoot(std::filesystem::path root);
    static std::filesystem::path ContentRoot();
    // Forgets cached assets (those still held elsewhere live on).
    static void ClearCache();
    // Makes scene files' asset fields load through Resources (cab::SetAssetLoader).
    static void InstallAssetLoader();

private:
    static void LogLoadError(std::string_view path, const std::string& error);
};

}  // namespace cab
