/*
 * Writes the scene's state as text and reduces that text to a 64-bit number. Text walks the roots
 * depth first, then adds the pending invokes and the random position; Of hashes the bytes and Hex
 * prints the result. Order and formatting are part of the fingerprint, so changing either changes
 * the hashes.
 */
#include "platform/engine/StateHash.h"

#include <cstdio>

#include "platform/core/Random.h"
#include "platform/engine/World.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cab {

namespace {

// Tells whether the pass before rendering may adjust this object, in which case AddObject writes
// its transform's class name but no pose.
bool DrawnByRenderPass(const SceneObject& o) {
    for (const auto& c : o.components())
        if (c && (c->GetClass().lifecycleFlags & kHasOnWillRender)) return true;
    return false;
}

void AddObject(const SceneObject& o, std::string& out) {
    out += o.Path();
    out += o.activeSelf() ? " on " : " off ";
    out += o.tag;
    out += '\n';
    const bool shownByPass = DrawnByRenderPass(o);
    for (const auto& c : o.components()) {
        if (!c) continue;
        const ClassInfo& cls = c->GetClass();
        if (cls.IsA(ClassOf<RectTransform>()) || cls.IsA(ClassOf<Canvas>())) continue;
        out += "  ";
        out += cls.name;
        if (auto* t = dynamic_cast<const Transform*>(c.get())) {
            if (shownByPass) {
                out += '\n';
                continue;
            }
            Json pose{t->localPosition.x, t->localPosition.y, t->localPosition.z, t->localRotation.w,
                      t->localRotation.x, t->localRotation.y, t->localRotation.z, t->localScale.x,
                      t->localScale.y,    t->localScale.z};
            out += ' ';
            out += pose.dump();
            out += '\n';
            continue;
        }
        out += c->IsEnabled() ? " on" : " off";
        // The field reader takes a non-const object; here it is used only for reading.
        Component* self = const_cast<Component*>(c.get());
        cls.ForEachField([&](const FieldInfo& f) {
            if (f.IsProperty()) return;
            out += ' ';
            out += f.name;
            out += '=';
            try {
                // Text that is not valid UTF-8 gets replacement characters instead of making dump
                // throw.
                out += f.Read(self).dump(-1, ' ', false, Json::error_handler_t::replace);
            } catch (const std::exception& e) {
                out += "?";
            }
        });
        out += '\n';
    }
    // Children follow their parent in sibling order, so reordering siblings changes the text.
    for (Transform* child : o.transform().children()) AddObject(child->gameObject(), out);
}

}  // namespace

std::string StateHash::Text(const World& world) {
    std::string out;
    out.reserve(1 << 16);
    for (Transform* root : world.roots()) {
        const SceneObject& o = root->gameObject();
        if (!o.IsPersistent()) AddObject(o, out);
    }
    const_cast<World&>(world).scheduler().ForEachInvoke(
        [&](const Component& target, const std::string& method, double due, double period) {
            if (target.gameObject().IsPersistent()) return;
            // Seventeen significant digits tell any two different doubles apart. Each number takes
            // at most 24 characters, so the line fits well within 96.
            char line[96];
            std::snprintf(line, sizeof line, " %.17g %.17g\n", due, period);
            out +=
                "invoke " + target.gameObject().Path() + " " + target.GetClass().name + "." + method + line;
        });
    Random::Position r = Random::GetPosition();
    // Seed and draw count are written even for an empty scene, so the text is never empty.
    out += "random " + std::to_string(r.seed) + " " + std::to_string(r.draws) + "\n";
    return out;
}

std::uint64_t StateHash::Of(const World& world) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Bytes are taken as unsigned, so those from 0x80 up are not sign-extended into the high bits;
    // the multiplication wraps modulo 2^64.
    for (unsigned char ch : Text(world)) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

std::string StateHash::Hex(std::uint64_t hash) {
    // Sixteen digits and the terminating zero; small values are padded with leading zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace cab
