#pragma once
// Scene changes by build index or name (BuildList.h), at once or in the background.
//
// A load takes effect after the current tick (World::RequestAfterTick). Asked for between ticks (a
// button pressed by automation or the window) it waits until that game code has returned and the
// caller runs RunPendingLoad, or the next Update; the code that asked never sees its own object
// vanish under it. A second load asked for before the first happened replaces it. The new file is read and
// built once, and checked as it is built (every value, reference and method), while the current scene
// still runs and before any of the new scene's code does (SceneBuilder::Stage); a refused file throws
// the half-built scene away, leaves the current scene running and logs one error naming the file
// and the place. Then every object not kept across loads (DontDestroyOnLoad) is destroyed, the new
// scene's Awake/OnEnable run, and the scene-loaded listeners are called (before any Start of the
// new scene).
//
// Background loads (LoadSceneAsync) advance in Update(), which the main loop calls after every tick:
// the first update reads the file (progress 0.3), the next one moves it to 0.9; it is built and
// activates on the first update that finds allowSceneActivation set (progress 1, isDone). Loads are
// served in request order. A refused background load (a file that cannot be read, or one refused
// while it is built) ends done with failed() set; the current scene keeps running.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/BuildList.h"
#include "platform/scene/SceneLoader.h"

namespace cab {

enum class LoadSceneMode { Single };
const char* LoadSceneModeName(LoadSceneMode mode);

struct Scene {
    std::string name;
    int buildIndex = -1;
    std::string file;
    bool IsValid() const { return buildIndex >= 0; }
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // False holds a load back once it reaches 0.9.
    bool allowSceneActivation = true;
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const BuildEntry& scene() const { return entry_; }

private:
    friend class SceneManager;
    BuildEntry entry_;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
    int stage_ = 0;
    std::shared_ptr<const SceneModel> model_;
};

class SceneManager {
public:
    using LoadedListener = std::function<void(const Scene&, LoadSceneMode)>;

    SceneManager(World& world, SceneLoader loader, BuildList buildList);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The one scene manager of the running game (like World::Current).
    static SceneManager& Current();
    static SceneManager* TryCurrent();

    // False (and an error line) when the build list has no such scene.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    // Never null: an unknown scene gives an operation that is done and failed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads at once (between ticks) and reports a refusal in `error` as well as in the log.
    bool LoadSceneNow(const BuildEntry& entry, std::string* error = nullptr);

    const Scene& GetActiveScene() const { return active_; }
    int sceneCountInBuildSettings() const { return build_.sceneCount(); }
    const BuildList& buildList() const { return build_; }
    const SceneLoader& loader() const { return loader_; }

    // Listeners may add and remove listeners, and request loads (which run after this one).
    int AddSceneLoadedListener(LoadedListener listener);
    void RemoveSceneLoadedListener(int handle);

    // Called when a load has removed the old scene and is about to build the new one (a recorder
    // notes here what the new scene starts from). One at a time; empty: none.
    void SetBeforeBuild(std::function<void(const Scene&)> hook) { beforeBuild_ = std::move(hook); }

    // Carries out a load asked for between ticks (see above). Call it where no game code is running.
    void RunPendingLoad();
    bool HasPendingLoad() const { return pending_.has_value(); }

    // Runs a pending load and advances background loads; the main loop calls it after every tick.
    void Update();
    bool HasBackgroundLoads() const { return !ops_.empty(); }

private:
    bool Request(const BuildEntry* entry, std::string_view what);
    std::shared_ptr<AsyncOperation> RequestAsync(const BuildEntry* entry, std::string_view what);
    // Builds the model while the current scene runs, then unloads that scene and wakes the new one.
    bool Activate(const BuildEntry& entry, const SceneModel& model, std::string* error);
    void Refused(const BuildEntry& entry, const std::string& why, std::string* error);
    void Notify();

    World& world_;
    SceneLoader loader_;
    BuildList build_;
    Scene active_;
    std::vector<std::pair<int, LoadedListener>> listeners_;
    int nextListener_ = 1;
    std::vector<std::shared_ptr<AsyncOperation>> ops_;
    bool loading_ = false;
    std::optional<BuildEntry> pending_;  // asked for, not yet made
    std::function<void(const Scene&)> beforeBuild_;
};

}  // namespace cab
