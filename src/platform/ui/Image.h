#pragma once
// A picture: a sprite tinted by colour; a Filled image shows only fillAmount (0..1) of itself.
#include "platform/core/Asset.h"
#include "platform/core/TypeDesc.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace cab {

enum class ImageType { Simple, Sliced, Tiled, Filled };
CAB_ENUM(ImageType, Simple, Sliced, Tiled, Filled)

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
CAB_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

class Image final : public Graphic {
public:
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // which edge (or corner) the fill starts from, per method
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float value);
    // Sizes the RectTransform to the sprite's pixel size (anchors collapse onto anchorMin);
    // nothing without a sprite or a RectTransform.
    void SetNativeSize();

    CAB_COMPONENT(Image, Graphic) {
        t.Field("sprite", &Image::sprite);
        t.Field("type", &Image::type);
        t.Field("fillMethod", &Image::fillMethod);
        t.Field("fillOrigin", &Image::fillOrigin);
        t.Field("fillClockwise", &Image::fillClockwise);
        t.Field("preserveAspect", &Image::preserveAspect);
        t.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
        t.Method("SetFillAmount", &Image::SetFillAmount);
        t.Method("SetNativeSize", &Image::SetNativeSize);
    }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace cab
