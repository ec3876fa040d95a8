#pragma once
// How a renderer paints its mesh: a colour and a main texture; further textures by name.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace cab {

struct Material {
    Color color = Color::White();
    AssetRef<Texture> mainTexture;

    // "_MainTex" (or "mainTexture") sets mainTexture; other names keep their own slot.
    void SetTexture(std::string_view name, AssetRef<Texture> texture);
    AssetRef<Texture> GetTexture(std::string_view name) const;

    CAB_RECORD(Material) {
        t.Field("color", &Material::color);
        t.Field("mainTexture", &Material::mainTexture);
    }

private:
    std::map<std::string, AssetRef<Texture>, std::less<>> textures_;
};

}  // namespace cab
