// A flight that survives a kill, through the real program: flight 1 is flown headless with a few
// inputs and killed outright (SIGKILL) at a random tick; the game is started again in its window
// on the same data folder, where the start offers "Resume your flight", which is taken with a
// click. The resumed flight must be the uninterrupted one: its hashes up to the safe point it came
// back at are those of a run that was never killed, and everything it recorded after coming back
// (paused, resumed, flown on) replays with every state hash matching, as one flight from its start.
// CABINORA_KILL_SEED=N repeats a run's kill ticks.
#include <gtest/gtest.h>

#include <BuildPaths.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "AutomationHarness.h"
#include "GameProcess.h"
#include "app/GameHost.h"
#include "support/VirtualDisplay.h"

#ifdef CABINORA_HAS_FRONTEND

namespace {

namespace fs = std::filesystem;
using gameflight::GameProcess;

constexpr long kFlightTicks = 60 * 30;

// The player's inputs by tick: the briefing tapped away, a walk up the aisle, a step aside.
const std::map<long, cab::Json> kPlan = {
    {20, {{"cmd", "tap"}, {"x", 640}, {"y", 300}}},
    {120, {{"cmd", "axis"}, {"name", "Vertical"}, {"value", 1}}},
    {210, {{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}}},
    {400, {{"cmd", "axis"}, {"name", "Horizontal"}, {"value", -0.6}}},
    {450, {{"cmd", "axis"}, {"name", "Horizontal"}, {"value", 0}}},
    {900, {{"cmd", "axis"}, {"name", "Vertical"}, {"value", -1}}},
    {960, {{"cmd", "axis"}, {"name", "Vertical"}, {"value", 0}}},
};

cab::Json Ok(GameProcess& game, const cab::Json& request) {
    cab::Json r = game.Send(request);
    EXPECT_TRUE(r.value("ok", false)) << request.dump() << " -> " << r.dump();
    return r;
}

// Flies the plan headless from the flight's start up to tick `until`.
std::unique_ptr<GameProcess> FlyUntil(const fs::path& data, long until) {
    fs::create_directories(data);
    auto game =
        std::make_unique<GameProcess>(std::vector<std::string>{"--data-dir", data.string(), "--seed", "3",
                                                               "--scene", "GamePlay", "--quiet-events"},
                                      (data / "headless.stderr").string());
    long at = 0;
    for (const auto& [tick, request] : kPlan) {
        if (tick >= until) break;
        Ok(*game, {{"cmd", "tick"}, {"n", tick - at}});
        Ok(*game, request);
        at = tick;
    }
    Ok(*game, {{"cmd", "tick"}, {"n", until - at}});
    return game;
}

std::vector<fs::path> Recordings(const fs::path& data) {
    std::vector<fs::path> out;
    if (fs::exists(data / "flights"))
        for (const auto& e : fs::directory_iterator(data / "flights"))
            if (e.path().extension() == ".replay") out.push_back(e.path());
    return out;
}

// The state hashes a recording holds, by tick.
std::map<long, std::string> Hashes(const fs::path& file) {
    std::map<long, std::string> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        cab::Json j = cab::Json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("hash")) out[j.at("t").get<long>()] = j.at("hash").get<std::string>();
    }
    return out;
}

// The rectangle (top-left origin) of the immediate-mode button captioned `text`, or none.
std::optional<cab::Json> GuiButton(GameProcess& game, const std::string& text) {
    cab::Json items = game.Send({{"cmd", "gui"}}).value("value", cab::Json::array());
    for (const cab::Json& g : items)
        if (g.value("kind", "") == "button" && g.value("text", "") == text) return g.at("rect");
    return std::nullopt;
}

// The log's warnings and errors, and what it says of the flight that was cut off.
std::string Warnings(const fs::path& log) {
    std::ifstream in(log);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find("[warning]") != std::string::npos || line.find("[error]") != std::string::npos ||
            line.find("interrupted") != std::string::npos)
            out += line + "\n";
    return out;
}

bool Active(GameProcess& game, const std::string& path) {
    cab::Json r = game.Send({{"cmd", "tree"}, {"path", path}, {"depth", 0}});
    return r.value("ok", false) && r["value"].value("activeInHierarchy", false);
}

// Asks `done` again and again until it holds, for at most `limit`. The window answers every
// request waiting on its input before it draws the next frame (where an answer is acted on), so
// the asking leaves it room between requests, as a player's clicks do; on a loaded machine its
// frames come late.
bool Eventually(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class ResumeKill : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!cab::testing::VirtualDisplay::Ensure(&why)) GTEST_SKIP() << "no display of its own: " << why;
        if (!fs::exists(cab::app::DefaultContentDir() / "scenes" / "GamePlay.json"))
            GTEST_SKIP() << "the content has no GamePlay scene";
        root = e2e::TempDir("resume-kill");
    }
    std::string root;
};

TEST_F(ResumeKill, AFlightKilledAtRandomTicksGoesOnInTheWindowAsTheUninterruptedOne) {
    // The flight as it goes when nobody kills it.
    const fs::path whole = root + "/whole";
    {
        auto game = FlyUntil(whole, kFlightTicks);
        EXPECT_EQ(game->Quit(), 0);
    }
    ASSERT_EQ(Recordings(whole).size(), 1u);
    const std::map<long, std::string> uninterrupted = Hashes(Recordings(whole)[0]);
    ASSERT_GT(uninterrupted.size(), 20u);

    unsigned seed = std::random_device{}();
    if (const char* s = std::getenv("CABINORA_KILL_SEED"); s && *s)
        seed = static_cast<unsigned>(std::atol(s));
    std::mt19937 pick(seed);
    for (int run = 0; run < 3; ++run) {
        const long killAt = std::uniform_int_distribution<long>(90, kFlightTicks - 120)(pick);
        SCOPED_TRACE("CABINORA_KILL_SEED=" + std::to_string(seed) + ": killed at tick " +
                     std::to_string(killAt));
        const fs::path data = root + "/kill" + std::to_string(run);
        FlyUntil(data, killAt)->Kill();
        ASSERT_EQ(Recordings(data).size(), 1u);
        const fs::path file = Recordings(data)[0];
        const std::map<long, std::string> beforeKill = Hashes(file);
        ASSERT_FALSE(beforeKill.empty());
        const long safe = beforeKill.rbegin()->first;  // where the flight comes back
        EXPECT_GT(safe, killAt - 61) << "the last safe point is more than a second before the kill";

        // Started again in the window: the offer, taken with a click.
        GameProcess window({"--data-dir", data.string(), "--seed", "3", "--quiet-events"},
                           (data / "window.stderr").string(), false);
        ASSERT_TRUE(window.running());
        std::optional<cab::Json> resume;
        Eventually([&] {
            Ok(window, {{"cmd", "tick"}, {"n", 1}});
            return (resume = GuiButton(window, "Resume your flight")).has_value();
        });
        ASSERT_TRUE(resume) << "no \"Resume your flight\" at the start after the kill";
        ASSERT_TRUE(GuiButton(window, "Not now"));
        const cab::Json& r = *resume;
        const double x = r[0].get<double>() + r[2].get<double>() / 2;
        const double y = 720 - (r[1].get<double>() + r[3].get<double>() / 2);
        Ok(window, {{"cmd", "tap"}, {"x", x}, {"y", y}});
        const bool paused = Eventually([&] {
            Ok(window, {{"cmd", "tick"}, {"n", 1}});
            return window.Send({{"cmd", "scene"}}).value("name", "") == "GamePlay" &&
                   Active(window, "Overlay/PanelParent/PausePanel");
        });
        ASSERT_TRUE(paused) << "the flight did not come back, paused; its log:\n"
                            << Warnings(data / "run.log");
        EXPECT_FALSE(GuiButton(window, "Resume your flight")) << "the offer stays after it was taken";

        // Picked up again with Escape, as any pause is, flown on for a while, then left.
        // (The window's own frames see the key, as they see a player's.)
        Ok(window, {{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
        EXPECT_TRUE(Eventually([&] { return !Active(window, "Overlay/PanelParent/PausePanel"); }))
            << "Escape does not pick the flight up";
        Ok(window, {{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
        Ok(window, {{"cmd", "tick"}, {"n", 240}});
        EXPECT_EQ(window.Quit(), 0);

        // One flight, one file: what came before the kill is the uninterrupted flight's...
        ASSERT_EQ(Recordings(data), std::vector<fs::path>{file})
            << "the resumed flight has a file of its own";
        const std::map<long, std::string> resumed = Hashes(file);
        long after = 0;
        for (const auto& [t, hash] : resumed) {
            if (t > safe || !beforeKill.count(t)) {
                ++after;
                continue;
            }
            auto it = uninterrupted.find(t);
            ASSERT_NE(it, uninterrupted.end())
                << "a safe point at tick " << t << " that the flight never had";
            EXPECT_EQ(hash, it->second) << "the state at tick " << t;
        }
        EXPECT_GT(after, 3) << "the flight recorded little after it came back";
        // ... and what came after replays from the start with every hash matching.
        e2e::ProgramResult replay = e2e::RunCabinora({"replay", file.string()}, 120);
        EXPECT_EQ(replay.exitCode, 0) << replay.err << (replay.out.empty() ? "" : replay.out[0]);
        ASSERT_FALSE(replay.out.empty());
        EXPECT_NE(replay.out[0].find("state hashes match"), std::string::npos) << replay.out[0];
    }
}

}  // namespace

#endif
