/*
 * Makes a sprite that covers a whole texture and takes over its path; without a texture, rect and
 * path keep their defaults.
 */
#include "platform/render/Sprite.h"

namespace cab {

std::shared_ptr<Sprite> Sprite::FromTexture(AssetRef<Texture> texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (texture) {
        s->rect = Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
        s->path = texture->path;
    }
    s->texture = std::move(texture);
    return s;
}

}  // namespace cab
