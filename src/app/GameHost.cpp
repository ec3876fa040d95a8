#include "app/GameHost.h"

#include <cstdlib>
#include <vector>

#include "platform/EngineTypes.h"
#include "platform/Resources.h"
#include "platform/Time.h"

namespace cab::app {

namespace {
std::vector<TypeRegistrar>& Registrars() {
    static std::vector<TypeRegistrar> r;
    return r;
}
}  // namespace

void AddTypeRegistrar(TypeRegistrar registrar) {
    if (registrar) Registrars().push_back(std::move(registrar));
}

void RegisterAllTypes() {
    RegisterEngineTypes();
    RegisterGameTypes();
    for (auto& r : Registrars()) r();
}

std::filesystem::path DefaultContentDir() {
    if (const char* env = std::getenv("CABINORA_CONTENT_DIR"); env && *env) return env;
    return std::filesystem::path(CABINORA_SOURCE_DIR) / "content";
}

GameHost::GameHost(HostOptions options)
    : contentDir_(options.contentDir.empty() ? DefaultContentDir() : options.contentDir) {
    RegisterAllTypes();
    Resources::SetContentRoot(contentDir_);
    Resources::InstallAssetLoader();
    BuildList list = BuildList::Read(contentDir_);
    if (options.manualClock) {
        clock_ = std::make_shared<ManualClock>();
        Clock::Set(clock_);
    }
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>(*world_, SceneLoader(contentDir_), std::move(list));
}

GameHost::~GameHost() {
    scenes_.reset();
    world_.reset();
    if (clock_) Clock::Set(nullptr);
}

void GameHost::Tick() {
    if (clock_) clock_->Advance(Time::kTickSeconds);
    world_->Tick();
    scenes_->Update();
}

bool GameHost::LoadScene(std::string_view nameOrIndex, std::string* error) {
    const BuildEntry* e = nameOrIndex.empty() ? scenes_->buildList().ByIndex(0)
                                              : scenes_->buildList().ByIndexOrName(nameOrIndex);
    if (!e) {
        if (error) *error = "no scene \"" + std::string(nameOrIndex) + "\" in the build list";
        return false;
    }
    return scenes_->LoadSceneNow(*e, error);
}

}  // namespace cab::app
