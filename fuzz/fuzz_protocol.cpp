// Protocol lines against the flight scene. One game host lives for the whole campaign and keeps
// GamePlay loaded across inputs: loading the flight costs as much as a few hundred inputs under the
// sanitizers (a 650 KB scene read, checked and built), so it is loaded again only when an input
// left it (a button or a call that changes scenes) and every kReloadEvery inputs, so that flights
// start afresh. A reload goes through the same host, as the game's own restart does; only
// when that is refused (an input broke the host) is a new host made. Between inputs the input
// devices are let go; the flight itself carries on. Ticks are capped per input to keep each one short.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "FuzzSupport.h"
#include "app/AutomationServer.h"
#include "platform/core/Json.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/scene/SceneManager.h"

namespace {

constexpr int kReloadEvery = 10000;
constexpr int64_t kMaxTicksPerInput = 30;
constexpr int kMaxTreeDepth = 3;

struct Game {
    std::unique_ptr<cab::app::GameHost> host;
    std::unique_ptr<cab::app::AutomationServer> server;
    int used = 0;

    void Start() {
        cab::Application::ClearQuitRequest();
        server.reset();
        std::string error;
        if (!host || !host->LoadScene("GamePlay", &error)) {
            host.reset();
            cab::app::HostOptions o;
            o.manualClock = true;
            host = std::make_unique<cab::app::GameHost>(o);
            if (!host->LoadScene("GamePlay", &error)) {
                std::fprintf(stderr, "fuzz_protocol: GamePlay cannot be loaded: %s\n", error.c_str());
                std::abort();
            }
        }
        server = std::make_unique<cab::app::AutomationServer>(*host);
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

// The work one line may ask for is bounded, so that no input stalls the campaign: a "tick" runs at
// most what is left of the input's tick budget, a "tree" (by default the whole scene, thousands of
// objects turned into JSON) goes at most kMaxTreeDepth levels down, and "load" and "quit" are left
// out (nullopt): each would cost the next input a reload of the flight, and inputs that leave it
// gain coverage, so the campaign came to be mostly reloads (100 inputs a second). Scene files are
// the scene target's. Only lines that can be one of these (they name it, or may hide it in an
// escape) are parsed here.
std::optional<std::string> Bounded(std::string_view line, int64_t& ticks) {
    constexpr auto npos = std::string_view::npos;
    if (line.find("tick") == npos && line.find("tree") == npos && line.find("load") == npos &&
        line.find("quit") == npos && line.find('\\') == npos)
        return std::string(line);
    cab::Json j = cab::Json::parse(line.begin(), line.end(), nullptr, false);
    if (!j.is_object()) return std::string(line);
    const cab::Json cmd = j.value("cmd", cab::Json());
    // Anything outside [0, limit] (beyond 64 bits too) is cut to the limit; a fraction within
    // stays, as the server refuses it or does less. What is not a number the server refuses.
    auto cap = [&j](const char* key, double byDefault, double limit) {
        if (j.contains(key) && !j[key].is_number()) return limit;
        const double v = j.contains(key) ? j[key].get<double>() : byDefault;
        if (v >= 0 && v <= limit) return v;
        j[key] = static_cast<int64_t>(limit);
        return limit;
    };
    if (cmd == "tick")
        ticks += static_cast<int64_t>(
            cap("n", 1, static_cast<double>(std::max<int64_t>(0, kMaxTicksPerInput - ticks))));
    else if (cmd == "tree")
        cap("depth", -1, kMaxTreeDepth);
    else if (cmd == "load" || cmd == "quit")
        return std::nullopt;
    else
        return std::string(line);
    return j.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game& game = TheGame();
    if (game.Left() || ++game.used > kReloadEvery) game.Start();
    // Keys, axes and touches held by an earlier input are let go: each input plays from its own.
    cab::Input::Reset();
    std::string_view text = fuzz::Text(data, size);
    int64_t ticks = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!cab::app::AutomationServer::IsRequestLine(line)) continue;
        std::optional<std::string> admitted = Bounded(line, ticks);
        if (!admitted) continue;
        std::string response = game.server->Handle(*admitted);
        if (response.empty() || response.front() != '{') std::abort();  // one JSON answer a line
        if (game.Left()) break;
    }
    return 0;
}
