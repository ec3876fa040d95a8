/*
 * Loads content by type and relative path and keeps the results in one process-wide cache. Load
 * checks the path, looks in the cache, then picks a loader by type; types other than textures,
 * sprites, audio clips and meshes are read as JSON data assets. Loaders may call back into Load,
 * for a sprite's texture or a data asset's fields, so the cache lock is held only around map
 * access. Failures return null with a message in error and are not cached, so a later call tries
 * again.
 */
#include "platform/scene/Resources.h"

#include <BuildPaths.h>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <typeindex>

#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/io/DataFolder.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/DataAsset.h"

namespace fs = std::filesystem;

namespace cab {

namespace {

struct Cache {
    std::mutex mutex;
    std::optional<fs::path> root;
    // The type is part of the key, so one picture path can be cached as a Texture and as a Sprite
    // side by side.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Asset>> assets;
};

Cache& C() {
    // Built on first use, so callers do not depend on the initialisation order of statics in other
    // source files.
    static Cache c;
    return c;
}

// Data assets loading right now on this thread, to refuse a chain that comes back to itself.
thread_local std::set<std::string> tLoading;

// Content paths are relative and stay inside the content folder.
bool SafeContentPath(std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "the path is empty";
        return false;
    }
    // has_root_name catches drive prefixes such as "C:" on Windows, which do not start with a
    // slash.
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos ||
        path.front() == '/' || fs::path(std::string(path)).has_root_name()) {
        error = "the path must be relative to the content folder";
        return false;
    }
    // Compares whole path parts: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const auto& part : fs::path(std::string(path)))
        if (part == "..") {
            error = "the path leaves the content folder";
            return false;
        }
    return true;
}

// The file `path` names with one of `exts` (or as given, when it already ends with one).
std::optional<fs::path> FindFile(const fs::path& base, std::string_view path,
                                 std::initializer_list<const char*> exts, std::string& error) {
    fs::path p = base / std::string(path);
    // Passing an error code makes a failed file query count as "not found" instead of throwing.
    std::error_code ec;
    std::string tried;
    for (const char* ext : exts)
        if (p.extension() == ext && fs::is_regular_file(p, ec)) return p;
    for (const char* ext : exts) {
        fs::path candidate = p;
        // Appends and does not replace, so "icon.v2" is tried as "icon.v2.png". The order of exts
        // decides which file wins when several exist.
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
        tried += (tried.empty() ? "" : ", ") + candidate.string();
    }
    error = "no such file (looked for " + tried + ")";
    return std::nullopt;
}

class NoReferences final : public ReadContext {
public:
    Object* ResolveReference(const Json&, const ClassInfo&) override {
        // A data asset is loaded on its own, with no scene in which to look an object up.
        throw ReflectError("a data asset cannot refer to scene objects");
    }
};

std::shared_ptr<const Asset> LoadTexture(std::string_view path, std::string& error) {
    auto file = FindFile(Resources::ContentRoot(), path, {".png", ".jpg", ".jpeg"}, error);
    if (!file) return nullptr;
    auto t = Texture::FromFile(file->string(), error);
    if (t) t->path = std::string(path);
    return t;
}

std::shared_ptr<const Asset> LoadSprite(std::string_view path, std::string& error) {
    // Going through Load, not LoadTexture, shares the cached texture with anyone who loads the
    // same path as a Texture.
    auto texture = std::dynamic_pointer_cast<const Texture>(Resources::Load(typeid(Texture), path, error));
    if (!texture) return nullptr;
    auto s = Sprite::FromTexture(texture, fs::path(std::string(path)).stem().string());
    s->path = std::string(path);
    return s;
}

std::shared_ptr<const Asset> LoadAudio(std::string_view path, std::string& error) {
    auto file = FindFile(Resources::ContentRoot(), path, {".wav"}, error);
    if (!file) return nullptr;
    auto clip = AudioClip::FromWavFile(file->string(), error);
    if (clip) clip->path = std::string(path);
    return clip;
}

std::shared_ptr<const Asset> LoadMesh(std::string_view path, std::string& error) {
    if (auto m = Mesh::Builtin(path)) return m;
    error =
        "no such mesh (meshes are builtin:box, builtin:cylinder, builtin:sphere, builtin:quad and the "
        "generated models, builtin:Group/Name)";
    return nullptr;
}

std::shared_ptr<const Asset> LoadData(const std::type_info& type, std::string_view path, std::string& error) {
    const DataAssetType* wanted = FindDataAssetType(type);
    // Asking for the base types DataAsset or Asset is allowed without a registration; wanted is
    // then null and the class check further down is skipped.
    if (!wanted && type != typeid(DataAsset) && type != typeid(Asset)) {
        error = std::string("the type is not a registered data asset (") + type.name() + ")";
        return nullptr;
    }
    std::string rel(path);
    // "data/lamp" and "lamp" both read data/lamp.json. The cache key is the path as given, so the
    // two spellings yield separate objects.
    if (rel.rfind("data/", 0) == 0) rel = rel.substr(5);
    auto file = FindFile(Resources::ContentRoot() / "data", rel, {".json"}, error);
    if (!file) return nullptr;
    const std::string where = file->string();
    // If A's fields load B and B's load A, the second visit to A finds its entry here and fails.
    // It returns before the guard below exists, so the outer load's entry stays in place.
    if (!tLoading.insert(where).second) {
        error = where + " refers back to itself through its asset fields";
        return nullptr;
    }
    // Removes the entry on every way out, errors included; a leftover would make the next load of
    // this file look like a cycle.
    struct Done {
        std::string w;
        ~Done() { tLoading.erase(w); }
    } done{where};

    Json doc;
    try {
        doc = ParseJson(Files::Read(*file));
    } catch (const Json::parse_error& e) {
        error = where + ": not valid JSON: " + e.what();
        return nullptr;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        error = where + ": expected {\"type\": CLASS, \"fields\": {...}}";
        return nullptr;
    }
    const std::string typeName = doc["type"].get<std::string>();
    const DataAssetType* actual = FindDataAssetType(typeName);
    if (!actual) {
        error = where + ": unknown data asset type \"" + typeName + "\"";
        return nullptr;
    }
    // A file without "fields" is read as if it had an empty object.
    Json fields = doc.contains("fields") ? doc["fields"] : Json::object();
    NoReferences noRefs;
    std::shared_ptr<Asset> asset;
    try {
        // The class named in the file decides what is built; the requested type is only compared
        // with the result afterwards.
        asset = actual->read(fields, &noRefs);
    } catch (ReflectError& e) {
        error = where + " at /fields" + e.Pointer() + ": " + e.what();
        return nullptr;
    }
    if (wanted && !wanted->accepts(*asset)) {
        error = where + " holds a " + typeName + ", not a " + wanted->name;
        return nullptr;
    }
    asset->path = std::string(path);
    return asset;
}

}  // namespace

std::shared_ptr<const Asset> Resources::Load(const std::type_info& type, std::string_view path,
                                             std::string& error) {
    if (!SafeContentPath(path, error)) return nullptr;
    const auto key = std::make_pair(std::type_index(type), std::string(path));
    {
        std::lock_guard lock(C().mutex);
        auto it = C().assets.find(key);
        if (it != C().assets.end()) return it->second;
    }
    // Loaded without the lock: a data asset's fields load further assets through here.
    std::shared_ptr<const Asset> asset;
    if (type == typeid(Texture))
        asset = LoadTexture(path, error);
    else if (type == typeid(Sprite))
        asset = LoadSprite(path, error);
    else if (type == typeid(AudioClip))
        asset = LoadAudio(path, error);
    else if (type == typeid(Mesh))
        asset = LoadMesh(path, error);
    else
        asset = LoadData(type, path, error);
    if (!asset) return nullptr;
    std::lock_guard lock(C().mutex);
    // emplace leaves an existing entry alone, so two threads that loaded the same key both return
    // the one stored object.
    return C().assets.emplace(key, asset).first->second;  // a load that finished first wins
}

void Resources::SetContentRoot(fs::path root) {
    std::lock_guard lock(C().mutex);
    C().root = std::move(root);
    // Keys are relative to the root, so old entries would answer for the wrong folder. Assets
    // already handed out live on through their shared pointers.
    C().assets.clear();
}

fs::path Resources::ContentRoot() {
    {
        // Takes the cache lock itself, so it must not be called with the lock held: std::mutex is
        // not recursive.
        std::lock_guard lock(C().mutex);
        if (C().root) return *C().root;
    }
    // Used only when no root was set; an empty variable counts as unset.
    if (const char* env = std::getenv("CABINORA_CONTENT_DIR"); env && *env) return env;
#ifdef CABINORA_SOURCE_DIR
    return fs::path(CABINORA_SOURCE_DIR) / "content";
#else
    return "content";
#endif
}

void Resources::ClearCache() {
    std::lock_guard lock(C().mutex);
    C().assets.clear();
}

void Resources::InstallAssetLoader() {
    SetAssetLoader([](const std::type_info& type, std::string_view path, std::string& error) {
        return Resources::Load(type, path, error);
    });
}

void Resources::LogLoadError(std::string_view path, const std::string& error) {
    Debug::LogError("Resources.Load(\"" + std::string(path) + "\"): " + error);
}

}  // namespace cab
