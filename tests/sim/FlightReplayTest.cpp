// Recorded flights play back tick for tick: autopilot flights of every level are recorded, then
// replayed in a fresh game and data folder, matching every state hash; a changed input is caught
// at its tick; a recording of another build is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "app/FlightRecorder.h"
#include "app/FlightRecording.h"
#include "app/FlightReplay.h"
#include "app/FlightResume.h"
#include "app/GameHost.h"
#include "app/SimCommand.h"
#include "app/SimFlight.h"
#include "platform/engine/World.h"
#include "platform/input/Gamepads.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"

namespace {

namespace fs = std::filesystem;
using namespace cab::app;

struct Recorded {
    FlightResult result;
    FlightRecording recording;
};

// What each flight orders: a flight is recorded holding its menu, as a player who reached it does
// (without the items a passenger's order could only expire, and a later flight is lost early).
const LevelMenus& Menus() {
    static const LevelMenus menus = ReadLevelMenus("", cab::DataFolder::Path() / "replays-menus");
    return menus;
}

Recorded RecordFlight(const fs::path& folder, int level, double seconds) {
    const std::vector<int> held = Menus().HeldOnArrival(level);
    cab::DataFolder::SetOverride(folder);
    FlightSpec plan;
    plan.level = level;
    plan.heldItems = held;
    plan.seed = 7 + static_cast<std::uint64_t>(level);
    plan.skill = AutopilotSkill::FromLevel(0.7f);
    plan.maxGameSeconds = seconds;
    plan.record = true;
    Recorded r;
    r.result = RunFlight(plan);
    if (!r.result.replayFile.empty()) r.recording = FlightRecording::Read(r.result.replayFile);
    return r;
}

ReplayOutcome Replay(const fs::path& folder, const FlightRecording& rec, std::string* problem = nullptr) {
    cab::DataFolder::SetOverride(folder);
    HostOptions ho;
    ho.manualClock = true;
    GameHost host(ho);
    ReplayOutcome out;
    if (std::string why = FlightReplay::BuildProblem(rec, host); !why.empty()) {
        if (problem) *problem = why;
        out.error = why;
        return out;
    }
    if (std::string e = FlightReplay::Start(host, rec); !e.empty()) {
        out.error = e;
        return out;
    }
    return FlightReplay::Play(host, rec);
}

class FlightReplayTest : public ::testing::Test {
protected:
    fs::path root = cab::DataFolder::Path() / "replays";
    void SetUp() override { fs::remove_all(root); }
    void TearDown() override { cab::DataFolder::SetOverride(std::nullopt); }
};

TEST_F(FlightReplayTest, RecordedFlightsOfEveryLevelReplayWithTheirHashes) {
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Recorded r = RecordFlight(root / ("play" + std::to_string(level)), level, 60);
        ASSERT_TRUE(r.result.error.empty()) << r.result.error;
        ASSERT_FALSE(r.result.replayFile.empty());
        EXPECT_GT(r.recording.inputs.size(), 5u) << "the autopilot's walking and taps are recorded";
        ReplayOutcome o = Replay(root / ("replay" + std::to_string(level)), r.recording);
        EXPECT_TRUE(o.error.empty()) << o.error;
        EXPECT_EQ(o.differsAt, -1) << "recorded " << o.recorded << ", replayed " << o.replayed;
        EXPECT_EQ(o.hashesMatched, static_cast<int>(r.recording.hashes.size()));
        EXPECT_GE(o.hashesMatched, 60) << "a hash every second at least";
    }
}

TEST_F(FlightReplayTest, AChangedInputIsFoundAtTheFirstTickItMatters) {
    Recorded r = RecordFlight(root / "play", 2, 60);
    ASSERT_FALSE(r.recording.inputs.empty());
    // The first walk the autopilot made goes the other way.
    long changedAt = -1;
    for (auto& [t, list] : r.recording.inputs) {
        for (cab::Json& a : list)
            if (a.contains("axis") && a.at("v").get<float>() != 0) {
                a["v"] = -a.at("v").get<float>();
                changedAt = t;
                break;
            }
        if (changedAt >= 0) break;
    }
    ASSERT_GE(changedAt, 0);
    ReplayOutcome o = Replay(root / "replay", r.recording);
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_GT(o.differsAt, changedAt);
    EXPECT_LE(o.differsAt, changedAt + 60) << "found at the next safe point";
    EXPECT_NE(o.recorded, o.replayed);
}

TEST_F(FlightReplayTest, ARecordingOfAnotherBuildIsRefusedWithTheReason) {
    Recorded r = RecordFlight(root / "play", 0, 5);
    r.recording.header["build"] = "0123456789abcdef-0123456789abcdef";
    std::string problem;
    ReplayOutcome o = Replay(root / "replay", r.recording, &problem);
    EXPECT_NE(problem.find("recorded by another build of the game"), std::string::npos) << problem;
    EXPECT_NE(problem.find("0123456789abcdef-0123456789abcdef"), std::string::npos) << problem;
}

TEST_F(FlightReplayTest, ATornLastLineIsLeftOutAndABrokenOneInsideIsNamed) {
    Recorded r = RecordFlight(root / "play", 0, 5);
    fs::path file = r.result.replayFile;
    {
        std::ofstream out(file, std::ios::app);
        out << "{\"t\": 400, \"in\": [{\"ax";  // a kill in the middle of a line
    }
    FlightRecording torn = FlightRecording::Read(file);
    EXPECT_EQ(torn.hashes.size(), r.recording.hashes.size());
    {
        std::ofstream out(file, std::ios::app);
        out << "\n{\"t\": 401, \"hash\": \"00\"}\n";
    }
    try {
        FlightRecording::Read(file);
        FAIL() << "a broken line before the end is an error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(file.filename().string() + ":"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not a JSON line"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// A kill at a random moment of a flight leaves its replay file cut anywhere, even inside a line.
// The next start goes on from the last safe point, keeps the player's saved values as they are,
// and from there plays on with the very states of the flight that was not interrupted.
TEST_F(FlightReplayTest, AFlightKilledAtRandomGoesOnWithTheStatesOfTheUninterruptedOne) {
    Recorded full = RecordFlight(root / "play", 3, 40);
    ASSERT_FALSE(full.result.replayFile.empty());
    std::string text;
    {
        std::ifstream in(full.result.replayFile, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::mt19937 pick(11);
    for (int run = 0; run < 4; ++run) {
        const size_t cut = std::uniform_int_distribution<size_t>(text.size() / 5, text.size() - 1)(pick);
        SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(text.size()));
        const fs::path folder = root / ("resume" + std::to_string(run));
        cab::DataFolder::SetOverride(folder);
        fs::create_directories(folder / "flights");
        const fs::path file = folder / "flights" / fs::path(full.result.replayFile).filename();
        std::ofstream(file, std::ios::binary) << text.substr(0, cut);

        {
            HostOptions ho;
            ho.manualClock = true;
            ho.recordFlights = true;
            GameHost host(ho);
            std::string error;
            ASSERT_TRUE(host.LoadScene("SelectionScene", &error)) << error;
            cab::SettingsStore::SetInt("Coins", 4321);  // what the killed run had saved by then
            ASSERT_EQ(FindResumableFlight(host), std::optional<fs::path>(file));
            const long from = FlightRecording::Read(file).lastSafeTick;
            ASSERT_EQ(ResumeFlight(host, file), "");
            EXPECT_EQ(cab::SettingsStore::GetInt("Coins", 0), 4321)
                << "a resume never rolls a saved value back";
            ReplayOutcome o = FlightReplay::Play(host, full.recording, -1, from);
            EXPECT_TRUE(o.error.empty()) << o.error;
            EXPECT_EQ(o.differsAt, -1) << "recorded " << o.recorded << ", resumed " << o.replayed;
            EXPECT_GT(o.hashesMatched, 0);
            host.recorder()->End("left");
        }
        // What the resumed flight recorded is a replay of its own.
        ReplayOutcome again = Replay(root / ("again" + std::to_string(run)), FlightRecording::Read(file));
        EXPECT_TRUE(again.ok()) << again.error << " differs at " << again.differsAt;
    }
}

}  // namespace

namespace {

// A flight flown on a game controller (the pad plugged in during the briefing, its stick walking
// the attendant, RB and X preparing an item, pulled out again) replays tick for tick; played back
// without the pad's records it parts from the recording, so they are what it replays.
TEST_F(FlightReplayTest, AFlightFlownOnAPadReplaysWithItsHashes) {
    cab::DataFolder::SetOverride(root / "pad");
    fs::path file;
    float walked = 0;
    {
        HostOptions ho;
        ho.manualClock = true;
        ho.recordFlights = true;
        GameHost host(ho);
        std::string error;
        ASSERT_TRUE(host.LoadScene("GamePlay", &error)) << error;
        cab::Gamepads pads;
        const cab::Vector3 from = host.world().Find("Attendant")->transform().position();
        for (int t = 0; t < 600; ++t) {
            if (t == 10) pads.Connect(4, "Replay Pad");
            if (t == 20 || t == 200 || t == 210)
                pads.Button(4, cab::PadButton::X, true);  // starts, picks, prepares
            if (t == 21 || t == 201 || t == 211) pads.Button(4, cab::PadButton::X, false);
            if (t == 190) pads.Button(4, cab::PadButton::RightShoulder, true);
            if (t == 191) pads.Button(4, cab::PadButton::RightShoulder, false);
            if (t == 60) pads.Axis(4, cab::PadAxis::LeftY, 0.9f);
            if (t == 120) pads.Axis(4, cab::PadAxis::LeftY, 0);
            if (t == 400) pads.Disconnect(4);
            host.Tick();
        }
        walked = glm::length(host.world().Find("Attendant")->transform().position() - from);
        ASSERT_TRUE(host.recorder()->recording());
        file = host.recorder()->file();
        host.recorder()->End("left");
    }
    EXPECT_GT(walked, 0.3f) << "the pad's stick did not walk her";
    FlightRecording rec = FlightRecording::Read(file);
    ReplayOutcome o = Replay(root / "pad-replay", rec);
    EXPECT_TRUE(o.ok()) << o.error << " differs at " << o.differsAt;
    EXPECT_EQ(o.hashesMatched, static_cast<int>(rec.hashes.size()));

    for (auto& [t, list] : rec.inputs)
        std::erase_if(list, [](const cab::Json& a) { return a.contains("pad") || a.contains("padAxis"); });
    ReplayOutcome without = Replay(root / "pad-without", rec);
    EXPECT_GE(without.differsAt, 60) << "the flight parted before the pad did anything";
}

}  // namespace
