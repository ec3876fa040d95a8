/*
 * Replaces the running scene with another one from the build list. A plain request is only noted
 * in one pending slot, and an asynchronous one joins a queue that Update advances. Both end in
 * Activate, which stages the new scene, unloads the old one, wakes the new objects and tells the
 * listeners. The loading flag spans that whole sequence, so requests made by callbacks wait until
 * it is over.
 */
#include "platform/scene/SceneManager.h"

#include "platform/engine/World.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace cab {

namespace {
SceneManager* g_current = nullptr;

std::string Describe(const BuildEntry& e) {
    return "scene \"" + e.name + "\" (build index " + std::to_string(e.index) + ")";
}
}  // namespace

const char* LoadSceneModeName(LoadSceneMode) {
    return "Single";
}

SceneManager::SceneManager(World& world, SceneLoader loader, BuildList buildList)
    : world_(world), loader_(std::move(loader)), build_(std::move(buildList)) {
    if (g_current)
        Debug::LogError("a second SceneManager was created while one exists; the newer one is now current");
    g_current = this;
}

SceneManager::~SceneManager() {
    // An older manager that dies after a newer one took over must leave the newer one current.
    if (g_current == this) g_current = nullptr;
}

SceneManager& SceneManager::Current() {
    if (!g_current) {
        Debug::LogError("no SceneManager exists; scene code ran outside the game");
        // The caller expects a reference, so there is no null to return; TryCurrent is the form
        // for code that may run without a manager.
        std::terminate();
    }
    return *g_current;
}

SceneManager* SceneManager::TryCurrent() {
    return g_current;
}

bool SceneManager::LoadScene(int buildIndex) {
    return Request(build_.ByIndex(buildIndex), "build index " + std::to_string(buildIndex));
}

bool SceneManager::LoadScene(std::string_view name) {
    return Request(build_.ByName(name), "\"" + std::string(name) + "\"");
}

// True means the request was accepted, not that the scene is loaded. There is one slot, so with
// two requests before the load runs, the later one wins. Outside a tick the request waits for the
// next Update.
bool SceneManager::Request(const BuildEntry* entry, std::string_view what) {
    if (!entry) {
        Debug::LogError("Scene " + std::string(what) + " cannot be loaded: it is not in the build list");
        return false;
    }
    pending_ = *entry;
    // During a load being made (an Awake or a listener asked) it follows that load.
    if (world_.InTick() && !loading_) world_.RequestAfterTick([this] { RunPendingLoad(); });
    return true;
}

void SceneManager::RunPendingLoad() {
    if (!pending_ || loading_) return;
    // Copied and cleared before loading, because callbacks during the load may fill the slot again
    // and that request must survive.
    BuildEntry e = *pending_;
    pending_.reset();
    LoadSceneNow(e);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return RequestAsync(build_.ByIndex(buildIndex), "build index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return RequestAsync(build_.ByName(name), "\"" + std::string(name) + "\"");
}

std::shared_ptr<AsyncOperation> SceneManager::RequestAsync(const BuildEntry* entry, std::string_view what) {
    auto op = std::make_shared<AsyncOperation>();
    if (!entry) {
        op->error_ = "Scene " + std::string(what) + " cannot be loaded: it is not in the build list";
        // An unknown scene gives an operation that is already done and never queued, so a caller
        // polling it stops at once and finds the error text.
        op->done_ = true;
        Debug::LogError(op->error_);
        return op;
    }
    op->entry_ = *entry;
    ops_.push_back(op);
    return op;
}

void SceneManager::Refused(const BuildEntry& entry, const std::string& why, std::string* error) {
    std::string text = Describe(entry) + " was not loaded: " + why;
    Debug::LogError(text);
    if (error) *error = text;
}

bool SceneManager::LoadSceneNow(const BuildEntry& entry, std::string* error) {
    // Catches failures of fetching the model; those of staging and waking are handled inside
    // Activate.
    try {
        return Activate(entry, *loader_.Scene(entry.file), error);
    } catch (const SceneLoadError& e) {
        Refused(entry, e.what(), error);
        return false;
    }
}

bool SceneManager::Activate(const BuildEntry& entry, const SceneModel& model, std::string* error) {
    loading_ = true;
    bool ok = true;
    try {
        // Built, and so checked, while the old scene still runs: a refusal leaves it untouched.
        StagedScene staged = loader_.Stage(model, world_);
        // The active scene changes only after this call, so the old objects' OnDisable and
        // OnDestroy still see the old scene as active, while the new objects' Awake sees the new
        // one.
        world_.UnloadSceneObjects();
        active_ = Scene{entry.name, entry.index, entry.file};
        if (beforeBuild_) beforeBuild_(active_);
        staged.Wake();
    } catch (const SceneLoadError& e) {
        Refused(entry, e.what(), error);
        ok = false;
    }
    if (ok) Notify();
    // Cleared after the listeners ran, so a load requested by one of them is held back and then
    // started by the next line instead of nesting inside this load.
    loading_ = false;
    RunPendingLoad();
    return ok;
}

void SceneManager::Notify() {
    // Listeners may add or remove listeners while being called, so the walk uses a copy. One added
    // now first hears of the next load, and one removed by an earlier listener is skipped by the
    // check below.
    auto snapshot = listeners_;
    Scene scene = active_;
    for (auto& entry : snapshot) {
        // Not a structured binding: clang before 16 cannot capture one in the lambda.
        const auto handle = entry.first;
        bool still =
            std::any_of(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.first == handle; });
        if (!still) continue;
        try {
            entry.second(scene, LoadSceneMode::Single);
        } catch (const std::exception& e) {
            Debug::LogError("a scene-loaded listener failed: " + std::string(e.what()));
        }
    }
}

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    // The counter only goes up, so a removed listener's handle is not given to a later one.
    return nextListener_++;
}

void SceneManager::RemoveSceneLoadedListener(int handle) {
    std::erase_if(listeners_, [&](auto& l) { return l.first == handle; });
}

// Advances only the front operation, one stage per call: progress goes 0.3, 0.9, then 1.0 on a
// successful activation. An operation whose activation is held back also holds up those queued
// behind it.
void SceneManager::Update() {
    RunPendingLoad();
    if (ops_.empty() || loading_) return;
    // Shares ownership, since the operation leaves the queue below while it is still being used.
    std::shared_ptr<AsyncOperation> op = ops_.front();
    auto fail = [&](const std::string& why) {
        op->error_ = Describe(op->entry_) + " was not loaded: " + why;
        op->done_ = true;
        op->model_.reset();
        Debug::LogError(op->error_);
        ops_.erase(ops_.begin());
    };
    try {
        switch (op->stage_) {
            case 0:
                op->model_ = loader_.Scene(op->entry_.file);
                op->progress_ = 0.3f;
                op->stage_ = 1;
                break;
            case 1:
                // Checked as it is built, on activation (a scene waiting here cannot sit in the
                // world among ticks of the old one).
                op->progress_ = 0.9f;
                op->stage_ = 2;
                break;
            default:
                if (!op->allowSceneActivation) break;
                // Removed before activation, because callbacks run there may queue further
                // operations.
                ops_.erase(ops_.begin());
                std::string error;
                if (Activate(op->entry_, *op->model_, &error)) {
                    op->progress_ = 1.0f;
                } else {
                    op->error_ = error;
                }
                op->done_ = true;
                op->model_.reset();
                break;
        }
    } catch (const SceneLoadError& e) {
        fail(e.what());
    }
}

}  // namespace cab
