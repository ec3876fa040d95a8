#pragma once
// Draws a mesh with a material at its object's Transform (the front end reads it; disabled or
// inactive renderers are not drawn).
#include "platform/core/Asset.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace cab {

class MeshRenderer final : public Component {
public:
    AssetRef<Mesh> mesh;
    Material material;

    CAB_COMPONENT(MeshRenderer, Component) {
        t.Field("mesh", &MeshRenderer::mesh);
        t.Field("material", &MeshRenderer::material);
    }
};

}  // namespace cab
