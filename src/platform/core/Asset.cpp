/*
 * Holds the process's one asset loader and hands load requests to it.
 */
#include "platform/core/Asset.h"

namespace cab {

namespace {
// Built on first call, so a loader can be installed even during static initialization.
AssetLoader& Loader() {
    static AssetLoader loader;
    return loader;
}
}  // namespace

void SetAssetLoader(AssetLoader loader) {
    Loader() = std::move(loader);
}

std::shared_ptr<const Asset> LoadAssetByType(const std::type_info& type, std::string_view path,
                                             std::string& error) {
    if (!Loader()) {
        error = "no asset loader is installed";
        return nullptr;
    }
    return Loader()(type, path, error);
}

}  // namespace cab
