/*
 * Turns mesh and texture assets into GL objects on first request and hands the same ones back
 * later. A mesh is sorted into enclosed, solid and see-through triangles, uploaded, and kept in
 * one of two maps: builtin_ owns the generated models, while an entry of meshes_ either owns its
 * asset's triangles or points into builtin_. Lookups replace an entry whose asset has died, and
 * Collect sweeps out the others. GpuMesh has no destructor, so Free must run before one is
 * dropped, with the GL context current.
 */
#include "frontend/GpuCache.h"

#include <cstddef>

#include "frontend/BuiltinMeshes.h"
#include "platform/core/Debug.h"

namespace cab::frontend {

namespace {

// The triangle list: the enclosed triangles (kept in front), then the solid ones, then the
// see-through ones; `enclosed` and `opaque` get the index counts up to the ends of the first two.
std::vector<uint32_t> SolidFirst(const MeshData& data, size_t& enclosed, size_t& opaque) {
    std::vector<uint32_t> inner, solid, clear;
    solid.reserve(data.indices.size());
    const size_t n = data.vertices.size();
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const uint32_t* tri = &data.indices[t];
        // A triangle that names a missing vertex is left out, because the loop below reads its
        // corners' colours and the GPU would read past the buffer.
        if (tri[0] >= n || tri[1] >= n || tri[2] >= n) continue;
        bool seeThrough = false;
        for (int k = 0; k < 3; ++k) seeThrough |= data.vertices[tri[k]].color.a < 0.999f;
        // `enclosed` counts triangles by their place in the source list, skipped ones included, so
        // the test uses t / 3 and not the size of `inner`.
        std::vector<uint32_t>& to = t / 3 < data.enclosed ? inner : seeThrough ? clear : solid;
        to.insert(to.end(), tri, tri + 3);
    }
    // These are index counts, not triangles: 2 enclosed, 5 solid and 1 see-through triangle give
    // enclosed 6, opaque 21 and 24 indices in all.
    enclosed = inner.size();
    opaque = inner.size() + solid.size();
    inner.insert(inner.end(), solid.begin(), solid.end());
    inner.insert(inner.end(), clear.begin(), clear.end());
    return inner;
}

std::unique_ptr<GpuMesh> Upload(const MeshData& data) {
    size_t enclosed = 0, opaque = 0;
    const std::vector<uint32_t> indices = SolidFirst(data, enclosed, opaque);
    // Returns before any GL object is made, so an empty mesh costs nothing to drop.
    if (indices.empty()) return nullptr;
    auto g = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &g->vao);
    glGenBuffers(1, &g->vbo);
    glGenBuffers(1, &g->ibo);
    glBindVertexArray(g->vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound at this point; unbinding it at
    // the end keeps later index buffer binds from changing this mesh.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    auto attr = [](GLuint i, GLint n, size_t offset) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
    };
    // The first number is the attribute location, which the shaders drawing these meshes must use
    // for the same field.
    attr(0, 3, offsetof(MeshVertex, position));
    attr(1, 3, offsetof(MeshVertex, normal));
    attr(2, 2, offsetof(MeshVertex, uv));
    attr(3, 4, offsetof(MeshVertex, color));
    attr(4, 1, offsetof(MeshVertex, emission));
    glBindVertexArray(0);
    g->indexCount = static_cast<GLsizei>(indices.size());
    g->enclosedCount = static_cast<GLsizei>(enclosed);
    g->opaqueCount = static_cast<GLsizei>(opaque);
    g->boundsMin = data.boundsMin;
    g->boundsMax = data.boundsMax;
    return g;
}

void Free(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}

}  // namespace

// Gives each triangle three vertices of its own, so that a flat normal belongs to one face only: a
// quad of 4 vertices and 2 triangles becomes 6 vertices. Normals and UVs are used only when there
// is exactly one per vertex.
MeshData ToMeshData(const Mesh& mesh) {
    MeshData out;
    const size_t n = mesh.vertices.size();
    const bool hasNormals = mesh.normals.size() == n;
    const bool hasUvs = mesh.uvs.size() == n;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        if (ia >= n || ib >= n || ic >= n) continue;
        Vector3 flat =
            glm::cross(mesh.vertices[ib] - mesh.vertices[ia], mesh.vertices[ic] - mesh.vertices[ia]);
        float len = glm::length(flat);
        // A triangle with no area has no direction to normalize; it gets the up vector instead of
        // a division by zero.
        flat = len > 1e-12f ? flat / len : Vector3(0, 1, 0);
        for (uint32_t i : {ia, ib, ic}) {
            MeshVertex v;
            v.position = mesh.vertices[i];
            v.normal = hasNormals ? mesh.normals[i] : flat;
            if (hasUvs) v.uv = mesh.uvs[i];
            out.indices.push_back(static_cast<uint32_t>(out.vertices.size()));
            out.vertices.push_back(v);
        }
    }
    out.ComputeBounds();
    return out;
}

GpuCache::GpuCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
    for (auto& [k, g] : builtin_)
        if (g) Free(*g);
    // Entries that show a generated model have an empty `gpu`, so that model is freed once,
    // through builtin_.
    for (auto& [k, e] : meshes_)
        if (e.gpu) Free(*e.gpu);
    for (auto& [k, e] : textures_)
        if (e.id) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

const GpuMesh* GpuCache::MeshFor(const MeshData& data, const MeshData* far) {
    auto it = builtin_.find(&data);
    // An empty model is stored as nullptr too, so its upload is not tried again on the next call.
    if (it == builtin_.end()) it = builtin_.emplace(&data, Upload(data)).first;
    GpuMesh* g = it->second.get();
    // The twin is attached once and uploaded by a call without `far`, so the recursion stops after
    // one level.
    if (g && far && far != &data && !g->far) g->far = MeshFor(*far);
    return g;
}

const GpuMesh* GpuCache::MeshFor(const AssetRef<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = meshes_.find(mesh.get());
    // Locking the weak reference proves that the entry belongs to this asset and not to an earlier
    // one at the same address.
    if (it != meshes_.end() && it->second.asset.lock() == mesh) return it->second.drawn;
    if (it != meshes_.end()) {
        if (it->second.gpu) Free(*it->second.gpu);
        meshes_.erase(it);
    }
    MeshEntry e;
    e.asset = mesh;
    if (const MeshData* model = FindBuiltinMesh(mesh->path)) {
        e.drawn = MeshFor(*model, FindBuiltinMesh(mesh->path, Detail::Far));
    } else {
        e.gpu = Upload(ToMeshData(*mesh));
        e.drawn = e.gpu.get();
    }
    // Moving the entry leaves `drawn` valid, since the unique_ptr hands over the mesh without
    // relocating it.
    return meshes_.emplace(mesh.get(), std::move(e)).first->second.drawn;
}

GLuint GpuCache::TextureFor(const AssetRef<Texture>& texture) {
    if (!texture) return 0;
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.asset.lock() == texture) return it->second.id;
    if (it != textures_.end()) {
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
    std::string error;
    const auto& px = texture->Pixels(&error);
    GLuint id = 0;
    // Four bytes per pixel are needed: 256 x 128 takes 131072. A shorter buffer would make
    // glTexImage2D read past its end.
    if (px.size() >= static_cast<size_t>(texture->width) * texture->height * 4 && texture->width > 0 &&
        texture->height > 0) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, px.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // One mip level per lookup, filtered within it: a software renderer pays half again for
        // blending two levels, and on the cabin's camera-facing panels (liveries, covers) the
        // level hardly changes across a surface, so the seam between levels does not show.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
        Debug::LogError("Texture \"" + texture->path +
                        "\" cannot be drawn: " + (error.empty() ? std::string("no pixels") : error));
    }
    // A failed texture is stored with id 0, so it is not decoded again while its asset lives.
    textures_.emplace(texture.get(), TextureEntry{texture, id});
    return id;
}

// Leaves builtin_ alone: its models live as long as the process, and `drawn` and `far` pointers
// lead into it. A mesh pointer handed out earlier for a dead asset is invalid after this.
void GpuCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.asset.expired()) {
            if (it->second.gpu) Free(*it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.asset.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cab::frontend
