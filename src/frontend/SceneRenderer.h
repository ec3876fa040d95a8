#pragma once
// Draws every live MeshRenderer of the world from one camera: material colour x vertex paint x main
// texture, lit by the scene's directional light (the brightest), up to four point lights and a
// sky/ground ambient. Opaque meshes first, then see-through ones from far to near.
#include <memory>

#include "frontend/GlProgram.h"
#include "frontend/GpuCache.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace cab::frontend {

struct SceneStats {
    int renderers = 0;  // live renderers found
    int drawn = 0;      // after culling
    long triangles = 0;
};

class SceneRenderer {
public:
    explicit SceneRenderer(GpuCache& cache);

    // Clears to the camera's background colour and draws; viewport in pixels.
    SceneStats Render(const World& world, const Camera& camera, int width, int height);
    // Clears to a neutral colour (no camera in the scene).
    void Clear(int width, int height);

private:
    struct Program {
        std::unique_ptr<GlProgram> gl;
        GLint viewProj, model, normal, color, tex, lightDir, lightColor, skyAmbient, groundAmbient, pointPos,
            pointColor, pointRange, pointCount;
    };
    static Program Make(bool textured);

    GpuCache& cache_;
    Program plain_, textured_;
};

}  // namespace cab::frontend
