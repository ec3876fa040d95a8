#include "frontend/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "frontend/ActiveWalk.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace cab::frontend {

namespace {

// Lighting is worked out per vertex: the models are flat-shaded low-poly, so per-pixel light would
// look the same and cost a software renderer most of its frame.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aEmission;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform vec3 uLightDir;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform int uPointCount;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormal * aNormal);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    light += uLightColor * max(dot(n, uLightDir), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i] - world.xyz;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
    }
    vec4 base = uColor * aColor;
    vColor = vec4(mix(base.rgb * light, base.rgb, clamp(aEmission, 0.0, 1.0)), base.a);
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    fragColor = vColor * texture(uTex, vUv);
#else
    fragColor = vColor;
#endif
}
)";

std::string Source(const char* body, bool textured) {
    return std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") + body;
}

Vector3 ToVec(const Color& c, float k = 1.0f) {
    return {c.r * k, c.g * k, c.b * k};
}

struct DrawItem {
    const GpuMesh* mesh;
    Matrix4 model;
    Color color;
    GLuint texture;
    float depth;
    GLsizei first, count;  // the range of the mesh's indices to draw
};

// A software renderer (Mesa's llvmpipe) rasterizes on its worker threads only once commands are
// flushed. Flushing every few dozen draws and after the last one lets those threads start while
// this one still works through the rest of the frame (later draws, then the HUD); it took a
// fifth off a two-core frame. A hardware driver does the same work either way.
constexpr int kFlushEvery = 20;

// A generated model whose bounding sphere is less than this many pixels across on screen is drawn
// as its coarse twin: a seated passenger from about 4 m on at 720 lines (then under 200 pixels
// tall, the head under 30 across), where its rounder parts' fewer sides no longer show.
constexpr float kFarBelowPixels = 250.0f;

// A mesh's bounding sphere in the world.
struct Sphere {
    Vector3 centre;
    float radius;
};

Sphere BoundsOf(const Matrix4& model, const GpuMesh& m) {
    Vector3 c = Vector3(model * Vector4((m.boundsMin + m.boundsMax) * 0.5f, 1));
    Vector3 ext = (m.boundsMax - m.boundsMin) * 0.5f;
    float scale = std::max(
        {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    return {c, glm::length(ext) * scale};
}

// Sphere-against-frustum test (planes from the combined matrix).
bool Visible(const std::array<Vector4, 6>& planes, const Sphere& s) {
    for (const auto& p : planes) {
        float len = glm::length(Vector3(p));
        if (len < 1e-8f) continue;
        if ((glm::dot(Vector3(p), s.centre) + p.w) / len < -s.radius) return false;
    }
    return true;
}

}  // namespace

SceneRenderer::Program SceneRenderer::Make(bool textured) {
    Program p;
    p.gl =
        std::make_unique<GlProgram>(Source(kVertex, textured).c_str(), Source(kFragment, textured).c_str());
    GLuint id = p.gl->id();
    p.viewProj = glGetUniformLocation(id, "uViewProj");
    p.model = glGetUniformLocation(id, "uModel");
    p.normal = glGetUniformLocation(id, "uNormal");
    p.color = glGetUniformLocation(id, "uColor");
    p.tex = glGetUniformLocation(id, "uTex");
    p.lightDir = glGetUniformLocation(id, "uLightDir");
    p.lightColor = glGetUniformLocation(id, "uLightColor");
    p.skyAmbient = glGetUniformLocation(id, "uSkyAmbient");
    p.groundAmbient = glGetUniformLocation(id, "uGroundAmbient");
    p.pointPos = glGetUniformLocation(id, "uPointPos");
    p.pointColor = glGetUniformLocation(id, "uPointColor");
    p.pointRange = glGetUniformLocation(id, "uPointRange");
    p.pointCount = glGetUniformLocation(id, "uPointCount");
    return p;
}

SceneRenderer::SceneRenderer(GpuCache& cache) : cache_(cache), plain_(Make(false)), textured_(Make(true)) {}

void SceneRenderer::Clear(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.12f, 0.13f, 0.16f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

SceneStats SceneRenderer::Render(const World& world, const Camera& camera, int width, int height) {
    SceneStats stats;
    glViewport(0, 0, width, height);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();  // a software renderer's threads clear while this one walks the scene

    const Matrix4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Matrix4 view = camera.worldToCameraMatrix();
    const Matrix4 t = glm::transpose(viewProj);
    const std::array<Vector4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                        t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Pixels across on screen per metre across at one metre's depth.
    const float pixelsPerMetre = camera.projectionMatrix()[1][1] * 0.5f * static_cast<float>(height);

    // Lights: the brightest directional one is the key light; point lights nearest the camera.
    Vector3 keyDir = glm::normalize(Vector3(0.3f, 1.0f, -0.4f));
    Vector3 keyColor(0.55f);
    float keyBest = -1;
    struct Point {
        Vector3 pos, color;
        float range, dist;
    };
    std::vector<Point> points;
    const Vector3 camPos = camera.transform().position();
    std::vector<DrawItem> opaque, transparent;
    ForEachActive(world, [&](SceneObject& o) {
        for (const auto& comp : o.components()) {
            if (!comp->IsEnabled()) continue;
            const ClassInfo& cls = comp->GetClass();
            if (cls.IsA(ClassOf<Light>())) {
                const auto* l = static_cast<const Light*>(comp.get());
                if (l->type == LightType::Directional) {
                    if (l->intensity > keyBest) {
                        keyBest = l->intensity;
                        keyDir = -glm::normalize(l->direction());
                        keyColor = ToVec(l->color, l->intensity);
                    }
                } else {
                    Vector3 p = l->transform().position();
                    points.push_back({p, ToVec(l->color, l->intensity), std::max(l->range, 0.01f),
                                      glm::length(p - camPos)});
                }
            } else if (cls.IsA(ClassOf<MeshRenderer>())) {
                const auto* r = static_cast<const MeshRenderer*>(comp.get());
                ++stats.renderers;
                const GpuMesh* mesh = cache_.MeshFor(r->mesh);
                if (!mesh) continue;
                Matrix4 model = o.transform().localToWorldMatrix();
                const Sphere bounds = BoundsOf(model, *mesh);
                if (!Visible(planes, bounds)) continue;
                GLuint tex = r->material.mainTexture ? cache_.TextureFor(r->material.mainTexture) : 0;
                float depth = (view * Vector4(bounds.centre, 1)).z;
                if (mesh->far && depth > 0 && 2 * bounds.radius * pixelsPerMetre < kFarBelowPixels * depth)
                    mesh = mesh->far;
                // A see-through material blends the whole mesh, the triangles inside its parts
                // included; otherwise only its see-through part is blended, and what its own
                // opaque parts enclose is left out.
                const bool clearMaterial = r->material.color.a < 0.999f;
                const GLsizei from = clearMaterial ? 0 : mesh->enclosedCount;
                const GLsizei split = clearMaterial ? 0 : mesh->opaqueCount;
                if (split > from)
                    opaque.push_back({mesh, model, r->material.color, tex, depth, from, split - from});
                if (split < mesh->indexCount)
                    transparent.push_back(
                        {mesh, model, r->material.color, tex, depth, split, mesh->indexCount - split});
            }
        }
    });
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.dist < b.dist; });
    if (points.size() > 4) points.resize(4);

    // Near to far for what hides what is behind it (the depth test then skips most hidden
    // pixels); far to near for what shows it.
    std::sort(opaque.begin(), opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    std::sort(transparent.begin(), transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // left-handed view: faces seen from the front run clockwise
    glDisable(GL_BLEND);
    const Vector3 sky(0.66f, 0.67f, 0.70f), ground(0.46f, 0.45f, 0.44f);
    std::array<Vector3, 4> pp{}, pc{};
    std::array<float, 4> pr{};
    for (size_t i = 0; i < points.size(); ++i) {
        pp[i] = points[i].pos;
        pc[i] = points[i].color;
        pr[i] = points[i].range;
    }
    for (Program* p : {&plain_, &textured_}) {
        glUseProgram(p->gl->id());
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform1i(p->tex, 0);
        glUniform3fv(p->lightDir, 1, &keyDir[0]);
        glUniform3fv(p->lightColor, 1, &keyColor[0]);
        glUniform3fv(p->skyAmbient, 1, &sky[0]);
        glUniform3fv(p->groundAmbient, 1, &ground[0]);
        glUniform3fv(p->pointPos, 4, &pp[0][0]);
        glUniform3fv(p->pointColor, 4, &pc[0][0]);
        glUniform1fv(p->pointRange, 4, pr.data());
        glUniform1i(p->pointCount, static_cast<GLint>(points.size()));
    }
    glActiveTexture(GL_TEXTURE0);

    const Program* current = nullptr;
    auto draw = [&](const DrawItem& d) {
        const Program* p = d.texture ? &textured_ : &plain_;
        if (p != current) {
            glUseProgram(p->gl->id());
            current = p;
        }
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glFrontFace(glm::determinant(glm::mat3(d.model)) < 0 ? GL_CCW : GL_CW);  // mirrored objects
        glUniformMatrix4fv(p->model, 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix3fv(p->normal, 1, GL_FALSE, &normal[0][0]);
        glUniform4f(p->color, d.color.r, d.color.g, d.color.b, d.color.a);
        if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(d.first) * sizeof(uint32_t)));
        ++stats.drawn;
        stats.triangles += d.count / 3;
        if (stats.drawn % kFlushEvery == 0) glFlush();
    };
    for (const auto& d : opaque) draw(d);
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const auto& d : transparent) draw(d);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFlush();
    return stats;
}

}  // namespace cab::frontend
