/*
 * Stores and finds textures by name, with three names acting as aliases of the mainTexture field
 * and the rest going to a map.
 */
#include "platform/render/Material.h"

namespace cab {

namespace {
bool IsMain(std::string_view name) {
    return name == "_MainTex" || name == "mainTexture" || name == "_BaseMap";
}
}  // namespace

void Material::SetTexture(std::string_view name, AssetRef<Texture> texture) {
    if (IsMain(name)) {
        mainTexture = std::move(texture);
        return;
    }
    auto it = textures_.find(name);
    if (it == textures_.end())
        textures_.emplace(std::string(name), std::move(texture));
    else
        it->second = std::move(texture);
}

AssetRef<Texture> Material::GetTexture(std::string_view name) const {
    if (IsMain(name)) return mainTexture;
    auto it = textures_.find(name);
    // An unknown name gives null and adds no slot.
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace cab
