#pragma once
// Assets (sprites, textures, audio clips, meshes, data assets) are shared, read-only and loaded
// by path. Reflection loads them through one installed loader so it needs no knowledge of files.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace cab {

class Asset {
public:
    virtual ~Asset() = default;
    std::string path;  // as named in content, e.g. "Sprites/filledstar"
};

template <class T>
using AssetRef = std::shared_ptr<const T>;

using AssetLoader = std::function<std::shared_ptr<const Asset>(const std::type_info&, std::string_view path,
                                                               std::string& error)>;

void SetAssetLoader(AssetLoader loader);
// nullptr with `error` set when the path names nothing of that type.
std::shared_ptr<const Asset> LoadAssetByType(const std::type_info& type, std::string_view path,
                                             std::string& error);

}  // namespace cab
