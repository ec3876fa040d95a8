/*
 * Finds scene and prefab files under the content folder, parses them and passes the models to
 * SceneBuilder. Names go through Inside, then ReadFile reads the text and lets the shared cache
 * supply the parsed file. Scene also keeps whole models, each with the list of files it was read
 * from, and reuses one while those files are unchanged. Most failures surface as SceneLoadError,
 * but InstantiatePrefab logs them and returns nullptr.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/engine/World.h"

#include <fstream>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/io/DataFolder.h"

namespace cab {

namespace {
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // a scene bigger than this is a mistake
}

SceneLoader::SceneLoader(std::filesystem::path contentDir)
    : dir_(std::move(contentDir)), cache_(std::make_shared<SceneFileCache>()) {}

std::optional<std::filesystem::path> SceneLoader::Inside(const std::filesystem::path& folder,
                                                         std::string_view relative, std::string& error) {
    std::filesystem::path rel{std::string(relative)};
    if (relative.empty()) {
        error = "an empty name";
        return std::nullopt;
    }
    // The system would cut the name at a NUL, after the checks below saw all of it.
    if (relative.find('\0') != std::string_view::npos) {
        error = "a name with a NUL character";
        return std::nullopt;
    }
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        error =
            "\"" + std::string(relative) + "\" is an absolute path; names are relative to " + folder.string();
        return std::nullopt;
    }
    // Any ".." part is refused, even in a name such as "a/../b" that would end up inside the
    // folder again.
    for (const auto& part : rel)
        if (part == "..") {
            error = "\"" + std::string(relative) + "\" leaves " + folder.string();
            return std::nullopt;
        }
    return folder / rel;
}

std::string SceneLoader::ReadText(const std::filesystem::path& path) {
    std::error_code ec;
    auto fail = [&](const std::string& why) {
        SceneError e;
        e.file = path.string();
        e.message = why;
        throw SceneLoadError(e);
    };
    if (!std::filesystem::is_regular_file(path, ec)) fail("no such file");
    auto size = std::filesystem::file_size(path, ec);
    if (ec) fail("cannot read it: " + ec.message());
    if (size > kMaxFileBytes) fail("the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
    try {
        // The limit is passed again because the file may have grown since its size was taken.
        return Files::Read(path, kMaxFileBytes);
    } catch (const std::exception& e) {
        fail(e.what());
    }
    // Not reached, since fail always throws; it gives the function a return on every path.
    return {};
}

// The text is read from disk on each call. Scene relies on the cache returning the same pointer
// for an unchanged file.
std::shared_ptr<const SourceFile> SceneLoader::ReadFile(const std::filesystem::path& path) const {
    const std::string shown = path.string();
    return cache_->File(shown, ReadText(path),
                        [&](std::string_view text) { return SceneParser::ParseText(shown, text); });
}

// A bad name or a missing file gives nullptr with `error` set, while a file that exists but cannot
// be read or parsed throws from ReadFile. The ".json" ending is optional: "door" and "door.json"
// name the same file.
std::shared_ptr<const SourceFile> SceneLoader::ReadPrefab(
    std::string_view name, std::string& error, std::vector<std::shared_ptr<const SourceFile>>* read) const {
    std::string file(name);
    if (!file.ends_with(".json")) file += ".json";
    auto path = Inside(prefabsDir(), file, error);
    if (!path) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        error = "no prefab \"" + std::string(name) + "\" (" + path->string() + " does not exist)";
        return nullptr;
    }
    auto parsed = ReadFile(*path);
    if (read) read->push_back(parsed);
    return parsed;
}

// The parser's callback holds `this` and the raw `read` pointer, so both must outlive the parser.
SceneParser SceneLoader::Parser(std::vector<std::shared_ptr<const SourceFile>>* read) const {
    return SceneParser(
        [this, read](std::string_view name, std::string& error) { return ReadPrefab(name, error, read); });
}

std::shared_ptr<const SceneModel> SceneLoader::Scene(std::string_view file) const {
    std::string error;
    auto path = Inside(scenesDir(), file, error);
    if (!path) throw SceneLoadError(SceneError::At(std::string(file), "", error));
    const std::string key = path->string();
    std::shared_ptr<const SourceFile> scene = ReadFile(*path);
    // The kept model holds while every file it was read from still parses to the same kept object.
    if (auto kept = cache_->Model(key); kept && !kept->read.empty() && kept->read.front() == scene) {
        bool same = true;
        // Starts at 1 because the scene file itself, entry 0, was compared above. Any prefab that
        // now parses to another object ends the loop, and the model is made again.
        for (size_t i = 1; i < kept->read.size() && same; ++i) {
            try {
                same = ReadFile(kept->read[i]->path) == kept->read[i];
            } catch (const SceneLoadError&) {
                same = false;  // gone or unreadable now: parsing again says so in its own words
            }
        }
        if (same) return kept->model;
    }
    SceneFileCache::KeptModel made;
    // The scene goes in first, before the parser adds prefabs, because the check above takes
    // front() to be the scene file.
    made.read.push_back(scene);
    made.model = std::make_shared<const SceneModel>(Parser(&made.read).ParseScene(scene));
    cache_->KeepModel(key, made);
    return made.model;
}

SceneModel SceneLoader::ParseScene(std::string_view text, std::string shownPath) const {
    return Parser().ParseScene(SceneParser::ParseText(std::move(shownPath), text));
}

std::vector<SceneObject*> SceneLoader::Build(const SceneModel& model, World& world, Transform* parent) const {
    SceneBuildOptions o;
    o.parent = parent;
    return SceneBuilder::Build(model, world, o);
}

StagedScene SceneLoader::Stage(const SceneModel& model, World& world) const {
    return SceneBuilder::Stage(model, world);
}

// Does a full trial build, so unknown references and bad values throw as in a real load, then
// drops the batch without waking it.
void SceneLoader::Check(const SceneModel& model, World& world) const {
    SceneBuildOptions o;
    o.keep = false;
    SceneBuilder::Build(model, world, o);
}

std::vector<SceneObject*> SceneLoader::Load(std::string_view file, World& world) const {
    // The pointer returned by Scene lives until Build returns, so the model stays valid even if
    // the cache lets go of it meanwhile.
    return Build(*Scene(file), world);
}

SceneObject* SceneLoader::InstantiatePrefab(std::string_view prefab, Transform* parent) const {
    try {
        SceneModel m = Parser().ParsePrefab(prefab);
        SceneBuildOptions o;
        o.parent = parent;
        // Lets the prefab's references reach objects already in the current world when the prefab
        // itself has no match.
        o.worldPaths = true;
        auto roots = SceneBuilder::Build(m, World::Current(), o);
        // Only the first root is returned; nullptr also comes back when no root is left after
        // waking.
        return roots.empty() ? nullptr : roots.front();
    } catch (const SceneLoadError& e) {
        Debug::LogError("cannot instantiate prefab \"" + std::string(prefab) + "\": " + e.what());
        return nullptr;
    }
}

}  // namespace cab
