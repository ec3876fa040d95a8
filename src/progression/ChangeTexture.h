#pragma once
// The chosen airline's livery: before its first frame, the texture "Textures/" + the saved
// "SelectedAirline" index becomes the main texture of the `Body` renderer's material.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class MeshRenderer;
}

class ChangeTexture : public cab::Component {
public:
    cab::Ref<cab::MeshRenderer> Body;

    void Start() override;

    // The content path of airline `index`'s livery.
    static std::string TexturePath(int index);

    CAB_COMPONENT(ChangeTexture, cab::Component);
};
