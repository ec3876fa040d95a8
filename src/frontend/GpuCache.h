#pragma once
// Meshes and textures on the GPU, uploaded on first use and freed when their asset is gone.
// Keys are the assets' addresses, checked against a weak reference so that a new asset at a
// reused address is never drawn with the old one's data.
#include <map>
#include <memory>

#include <epoxy/gl.h>

#include "frontend/MeshData.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace cab::frontend {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Triangles with a see-through corner come last, from index `opaqueCount` on: the solid part
    // is then drawn (and hides what is behind it) like any other, the rest blended afterwards.
    GLsizei opaqueCount = 0;
    // The first `enclosedCount` indices are triangles inside the model's own opaque parts: drawn
    // only when the whole mesh is see-through.
    GLsizei enclosedCount = 0;
    Vector3 boundsMin{0}, boundsMax{0};
    // A generated model's coarse twin (same bounds), for where it covers few pixels; or nullptr.
    const GpuMesh* far = nullptr;
};

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // A generated model (lives for the process); `far`, when given, becomes its coarse twin.
    const GpuMesh* MeshFor(const MeshData& data, const MeshData* far = nullptr);
    // An engine mesh: a generated model when its path names one, else its own triangles.
    // nullptr when it has nothing to draw.
    const GpuMesh* MeshFor(const AssetRef<Mesh>& mesh);
    // 0 when the texture's pixels cannot be decoded (logged once per texture).
    GLuint TextureFor(const AssetRef<Texture>& texture);
    GLuint WhiteTexture() const { return white_; }

    // Frees what belongs to assets nobody holds any more.
    void Collect();
    size_t MeshCount() const { return meshes_.size() + builtin_.size(); }

private:
    struct MeshEntry {
        std::weak_ptr<const Mesh> asset;
        std::unique_ptr<GpuMesh> gpu;    // its own triangles, when it names no generated model
        const GpuMesh* drawn = nullptr;  // what to draw (gpu, a generated model, or nothing)
    };
    struct TextureEntry {
        std::weak_ptr<const Texture> asset;
        GLuint id = 0;
    };
    std::map<const MeshData*, std::unique_ptr<GpuMesh>> builtin_;
    std::map<const Mesh*, MeshEntry> meshes_;
    std::map<const Texture*, TextureEntry> textures_;
    GLuint white_ = 0;
};

// Converts an engine mesh to drawable data (white, flat normals when it has none); triangles
// with an index out of range are dropped.
MeshData ToMeshData(const Mesh& mesh);

}  // namespace cab::frontend
