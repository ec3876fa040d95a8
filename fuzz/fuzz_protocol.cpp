// Protocol lines against the flight scene. One GamePlay stays loaded across inputs and is loaded
// anew only when an input left it (a "load", a quit) and every kReloadEvery inputs, so the target
// runs thousands of inputs a second; ticks are capped per input to keep each one short.
#include <memory>

#include "FuzzSupport.h"
#include "app/AutomationServer.h"
#include "platform/core/Json.h"
#include "platform/io/Application.h"
#include "platform/scene/SceneManager.h"

namespace {

constexpr int kReloadEvery = 2000;
constexpr int64_t kMaxTicksPerInput = 30;

struct Game {
    std::unique_ptr<cab::app::GameHost> host;
    std::unique_ptr<cab::app::AutomationServer> server;
    int used = 0;

    void Start() {
        server.reset();
        host.reset();
        cab::app::HostOptions o;
        o.manualClock = true;
        host = std::make_unique<cab::app::GameHost>(o);
        server = std::make_unique<cab::app::AutomationServer>(*host);
        std::string error;
        if (!host->LoadScene("GamePlay", &error)) std::abort();
        host->Tick();
        used = 0;
    }
    bool Left() const {
        return server->quitRequested() || host->scenes().GetActiveScene().name != "GamePlay";
    }
};

Game& TheGame() {
    static Game* game = [] {
        fuzz::SetUpOnce();
        auto* g = new Game;
        g->Start();
        return g;
    }();
    return *game;
}

// Ticks beyond the budget are cut to it, so no input stalls the campaign.
std::string Bounded(std::string_view line, int64_t& ticks) {
    cab::Json j = cab::Json::parse(line.begin(), line.end(), nullptr, false);
    if (!j.is_object() || !j.contains("n") || !j["n"].is_number()) return std::string(line);
    if (j.value("cmd", cab::Json()) != "tick") return std::string(line);
    int64_t n = j["n"].is_number_integer() ? j["n"].get<int64_t>() : 1;
    int64_t allowed = std::max<int64_t>(0, kMaxTicksPerInput - ticks);
    if (n > allowed || n < 0) j["n"] = allowed;
    ticks += std::min(std::max<int64_t>(n, 0), allowed);
    return j.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& game = TheGame();
    if (game.Left() || ++game.used > kReloadEvery) {
        cab::Application::ClearQuitRequest();
        game.Start();
    }
    std::string_view text = fuzz::Text(data, size);
    int64_t ticks = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!cab::app::AutomationServer::IsRequestLine(line)) continue;
        std::string response = game.server->Handle(Bounded(line, ticks));
        if (response.empty() || response.front() != '{') std::abort();  // one JSON answer a line
        if (game.Left()) break;
    }
    return 0;
}
