/*
 * Passes scene changes and quitting on to the platform, each request first offering a line to the
 * manager log. ManagerLog drops that line unless a DebugManager exists with its manager debug mode
 * on. Scenes looks the scene manager up afresh for each request, so a missing one costs an error
 * line and the load is skipped. Reflect registers the names under which scene data reaches these
 * methods.
 */
#include "progression/GameSceneManager.h"

#include "foundation/DebugManager.h"
#include "foundation/ManagerObject.h"
#include "foundation/XDebug.h"
#include "platform/core/Debug.h"
#include "platform/io/Application.h"
#include "platform/scene/SceneManager.h"

namespace {

void ManagerLog(const std::string& line) {
    DebugManager* debug = DebugManager::instance.Get();
    if (debug && debug->isManagerDebugMode) XDebug::ManagerLog(line);
}

cab::SceneManager* Scenes() {
    cab::SceneManager* scenes = cab::SceneManager::TryCurrent();
    if (!scenes) cab::Debug::LogError("GameSceneManager: no scene manager");
    return scenes;
}

}  // namespace

void GameSceneManager::Awake() {
    ManagerObject::SetUp(*this, instance, kManagerName, /*persist=*/false);
}

void GameSceneManager::OnDestroy() {
    // Only the registered object clears the reference, so destroying a duplicate leaves the
    // registered one reachable.
    if (instance == this) instance.Reset();
}

void GameSceneManager::LoadScene(int sceneIndex) {
    ManagerLog("Loading Scene: " + std::to_string(sceneIndex));
    if (cab::SceneManager* scenes = Scenes()) scenes->LoadScene(sceneIndex);
}

void GameSceneManager::LoadScene(std::string sceneName) {
    ManagerLog("Loading Scene: " + sceneName);
    if (cab::SceneManager* scenes = Scenes()) scenes->LoadScene(sceneName);
}

void GameSceneManager::LoadSceneAsync(int sceneIndex) {
    ManagerLog("Loading SceneAsync: " + std::to_string(sceneIndex));
    if (cab::SceneManager* scenes = Scenes()) scenes->LoadSceneAsync(sceneIndex);
}

void GameSceneManager::LoadSceneAsync(std::string sceneName) {
    ManagerLog("Loading SceneAsync: " + sceneName);
    if (cab::SceneManager* scenes = Scenes()) scenes->LoadSceneAsync(sceneName);
}

void GameSceneManager::ReloadScene() {
    cab::SceneManager* scenes = Scenes();
    // With no scene manager the name is empty: the log line is still offered, but the null check
    // below skips the load.
    const std::string name = scenes ? scenes->GetActiveScene().name : std::string();
    ManagerLog("Reloading Scene: " + name);
    if (scenes) scenes->LoadScene(name);
}

void GameSceneManager::ReloadSceneAsync() {
    cab::SceneManager* scenes = Scenes();
    const std::string name = scenes ? scenes->GetActiveScene().name : std::string();
    ManagerLog("Reloading Scene Async: " + name);
    if (scenes) scenes->LoadSceneAsync(name);
}

void GameSceneManager::QuitGame() {
    ManagerLog("Quitting Game");
    cab::Application::Quit();
}

void GameSceneManager::Reflect(cab::TypeBuilder<GameSceneManager>& t) {
    // The scene data binds one argument kind per name: the index forms by number, the named ones
    // under their own names.
    t.Method("LoadScene", static_cast<void (GameSceneManager::*)(int)>(&GameSceneManager::LoadScene));
    // LoadScene names two overloads, so its address alone would be ambiguous; the cast picks the
    // one that takes a string.
    t.Method("LoadSceneByName",
             static_cast<void (GameSceneManager::*)(std::string)>(&GameSceneManager::LoadScene));
    t.Method("LoadSceneAsync",
             static_cast<void (GameSceneManager::*)(int)>(&GameSceneManager::LoadSceneAsync));
    t.Method("LoadSceneAsyncByName",
             static_cast<void (GameSceneManager::*)(std::string)>(&GameSceneManager::LoadSceneAsync));
    t.Method("ReloadScene", &GameSceneManager::ReloadScene);
    t.Method("ReloadSceneAsync", &GameSceneManager::ReloadSceneAsync);
    t.Method("QuitGame", &GameSceneManager::QuitGame);
}
