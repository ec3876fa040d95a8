#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/World.h"
#include "platform/input/Input.h"

namespace cab {

namespace {

// The live cameras in scene order, found again only when the world's structure has changed
// (cameras that come, go, or start or stop being live all change it): Camera::main() is asked
// for several times a frame. They are taken from the World's index of cameras, not from a walk over
// the scene, since in a flight the structure changes with every call and serve.
const std::vector<Camera*>& LiveCameras(World& w) {
    static uint64_t version = 0;
    static std::vector<Camera*> cameras;
    if (version != w.structureVersion()) {
        cameras.clear();
        for (Component* c : w.IndexOf(ClassOf<Camera>()).items)
            if (c->isActiveAndEnabled()) cameras.push_back(static_cast<Camera*>(c));
        if (cameras.size() > 1) {
            // Few, and rarely more than one: scene places are worked out only then. Cameras on
            // one object keep their component order.
            std::vector<std::pair<std::vector<size_t>, size_t>> keys;
            for (Camera* c : cameras) {
                const auto& comps = c->gameObject().components();
                size_t slot = 0;
                while (slot < comps.size() && comps[slot].get() != c) ++slot;
                keys.emplace_back(w.ScenePlace(c->gameObject()), slot);
            }
            std::vector<size_t> order(cameras.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
            std::vector<Camera*> sorted;
            for (size_t i : order) sorted.push_back(cameras[i]);
            cameras.swap(sorted);
        }
        version = w.structureVersion();
    }
    return cameras;
}

}  // namespace

std::vector<Camera*> Camera::allCameras() {
    World* w = World::TryCurrent();
    return w ? LiveCameras(*w) : std::vector<Camera*>{};
}

Camera* Camera::main() {
    World* w = World::TryCurrent();
    if (!w) return nullptr;
    const auto& all = LiveCameras(*w);
    for (Camera* c : all)
        if (c->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

float Camera::aspect() const {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    Matrix4 camToWorld =
        glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width), v.y * static_cast<float>(Screen::height), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float nx = Screen::width > 0 ? screen.x / static_cast<float>(Screen::width) * 2 - 1 : 0;
    float ny = Screen::height > 0 ? screen.y / static_cast<float>(Screen::height) * 2 - 1 : 0;
    float halfH = orthographic ? orthographicSize : screen.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    Vector3 local(nx * halfH * aspect(), ny * halfH, screen.z);
    return transform().position() + transform().rotation() * local;
}

}  // namespace cab
