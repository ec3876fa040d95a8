#include "app/GameHost.h"

#include <BuildPaths.h>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/FlightRecorder.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/engine/EngineTypes.h"
#include "platform/input/Input.h"
#include "platform/scene/Resources.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "platform/ui/ImmediateGui.h"
#include "progression/SaveStatusNotice.h"
#include "services/ServiceBootstrap.h"

namespace cab::app {

namespace {
// How long a tick on the manual clock waits for the services at most (they take microseconds;
// a thread of a loaded machine can wait long for its turn).
constexpr std::chrono::seconds kServiceSettleLimit{10};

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
    // A new game starts with nothing held down and no queued clicks.
    Input::Reset();
    Gui::Reset();
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>(*world_, SceneLoader(contentDir_), std::move(list));
    // The outside services start from the settings file of this content folder, and the game's
    // persistent service objects exist whichever scene a run starts in.
    services::Services::Reset(services::ServiceSettings::Load(contentDir_));
    scenes_->AddSceneLoadedListener([](const Scene&, LoadSceneMode) {
        EnsureServiceObjects();
        SaveStatusNotice::Ensure();
    });
    if (options.recordFlights) {
        recorder_ = std::make_unique<FlightRecorder>(*this);
        scenes_->SetBeforeBuild([this](const Scene& s) { recorder_->BeforeBuild(s); });
        scenes_->AddSceneLoadedListener([this](const Scene& s, LoadSceneMode) { recorder_->SceneLoaded(s); });
    }
}

GameHost::~GameHost() {
    recorder_.reset();
    scenes_.reset();
    world_.reset();
    services::Services::Shutdown();
    if (clock_) Clock::Set(nullptr);
}

void GameHost::Tick() {
    auto& services = services::Services::Instance();
    if (clock_) {
        // The services work on threads of their own. On the manual clock each tick waits until
        // they have done what is due by now (and what the tick before asked of them), so a video
        // ends, a load fills and a reward pays at the same tick however busy the machine is, and a
        // headless run plays the same every time.
        clock_->Advance(Time::kTickSeconds);
        services.Pump();
        if (!services.WaitIdle(kServiceSettleLimit))
            Debug::LogWarning("the outside services did not finish what was due within " +
                              std::to_string(kServiceSettleLimit.count()) +
                              " s; the tick goes on without them");
    } else {
        services.Pump();
    }
    if (recorder_) recorder_->BeforeTick();
    world_->Tick();
    if (recorder_) recorder_->AfterTick();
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
