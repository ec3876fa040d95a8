#pragma once
// Scene files and prefabs of a content folder:
//   content/scenes/NAME.json    scenes (format: SceneParser.h; references: SceneBuilder.h)
//   content/prefabs/NAME.json   prefabs, instanced by name from scenes or at run time
// A scene is read and checked whole before anything is created; a refused file creates nothing and
// throws one SceneLoadError naming the file, the place (a JSON pointer) and what is wrong.
// Parsed files and the models made of them are kept for the next load (SceneFileCache.h), shared by
// copies of a loader: a scene loaded again reads its files to see that they are unchanged and
// parses nothing; a changed file is parsed again.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFileCache.h"
#include "platform/scene/SceneModel.h"
#include "platform/scene/SceneParser.h"

namespace cab {

class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path contentDir);

    const std::filesystem::path& contentDir() const { return dir_; }
    std::filesystem::path scenesDir() const { return dir_ / "scenes"; }
    std::filesystem::path prefabsDir() const { return dir_ / "prefabs"; }

    // Reads and checks the structure of scenes/<file>. Throws SceneLoadError.
    SceneModel ReadScene(std::string_view file) const { return *Scene(file); }
    // The same, kept: the model of the last read while its files are unchanged.
    std::shared_ptr<const SceneModel> Scene(std::string_view file) const;
    // The same for text in hand; `shownPath` names it in messages.
    SceneModel ParseScene(std::string_view text, std::string shownPath) const;
    // Creates the model's objects (see SceneBuilder). Throws SceneLoadError, having created nothing.
    std::vector<SceneObject*> Build(const SceneModel& model, World& world, Transform* parent = nullptr) const;
    // Creates the model's objects and writes every value, without waking them (SceneBuilder::Stage).
    StagedScene Stage(const SceneModel& model, World& world) const;
    // Builds the model and drops it again: every value, reference and method is checked, and nothing
    // is left behind or called. Throws SceneLoadError.
    void Check(const SceneModel& model, World& world) const;
    // Reads, checks and builds scenes/<file> under the current scene's roots.
    std::vector<SceneObject*> Load(std::string_view file, World& world) const;

    // An instance of prefabs/<name> under `parent`, as game code makes one at run time. Its paths
    // that are not "./" relative look in the live scene. nullptr (and an error line) when refused.
    SceneObject* InstantiatePrefab(std::string_view prefab, Transform* parent = nullptr) const;

    // `folder`/`relative` when `relative` stays inside `folder` (no absolute path, no ".."), else
    // nullopt with `error` set.
    static std::optional<std::filesystem::path> Inside(const std::filesystem::path& folder,
                                                       std::string_view relative, std::string& error);
    // The whole text of a file; throws SceneLoadError naming it when it cannot be read.
    static std::string ReadText(const std::filesystem::path& path);

    SceneFileCache& cache() const { return *cache_; }

private:
    // `read`, when given, collects every file read from the disk.
    std::shared_ptr<const SourceFile> ReadPrefab(std::string_view name, std::string& error,
                                                 std::vector<std::shared_ptr<const SourceFile>>* read) const;
    // The parse of the file at `path`, kept or made (SceneFileCache::File). Throws SceneLoadError.
    std::shared_ptr<const SourceFile> ReadFile(const std::filesystem::path& path) const;
    SceneParser Parser(std::vector<std::shared_ptr<const SourceFile>>* read = nullptr) const;

    std::filesystem::path dir_;
    std::shared_ptr<SceneFileCache> cache_;
};

}  // namespace cab
