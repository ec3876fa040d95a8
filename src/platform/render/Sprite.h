#pragma once
// A picture for the UI: a rectangle of a texture (in pixels, origin bottom-left). Loading a picture
// file as a Sprite gives the whole texture.
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Rect.h"
#include "platform/render/Texture.h"

namespace cab {

class Sprite final : public Asset {
public:
    std::string name;  // the file name without folder and extension
    AssetRef<Texture> texture;
    Rect rect;                  // pixels of the texture
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rectangle
    float pixelsPerUnit = 100.0f;

    // The pixel size (what SetNativeSize sizes an image to).
    Vector2 size() const { return rect.size(); }

    static std::shared_ptr<Sprite> FromTexture(AssetRef<Texture> texture, std::string name);

    CAB_RECORD(Sprite) {
        t.Field("path", &Sprite::path);
        t.Field("name", &Sprite::name);
        t.Field("rect", &Sprite::rect);
    }
};

}  // namespace cab
