// The game around the flights, played through the automation protocol by the cabinora program
// from an empty data folder: the consent screen, the main menu, the mode selection with an airline
// unlocked by a video and chosen, a locked level refused and the first one boarded behind the
// loading bar, the flight in the chosen livery, Next back to the mode selection, a killed process
// that starts again where it was, and the exit panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace gameflight {
namespace {

class MenuChain : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("CABINORA_DATA_DIR");
        dataDir = std::filesystem::path(base ? base : "/tmp") /
                  ("menus-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // Every rewarded video is filled, so the airline's video always plays.
        std::ofstream(dataDir / "services.json")
            << R"({"mediation": {"ads": {"rewarded": {"fill_rate": 1.0}}}})";
    }

    std::unique_ptr<GameProcess> Start(const std::string& tag) {
        auto game = std::make_unique<GameProcess>(
            std::vector<std::string>{"--data-dir", dataDir.string(), "--seed", "5"},
            (dataDir / (tag + ".stderr")).string());
        EXPECT_TRUE(game->running());
        return game;
    }

    static cab::Json Ok(GameProcess& game, const cab::Json& request) {
        cab::Json r = game.Send(request);
        EXPECT_EQ(r.value("ok", false), true) << request.dump() << " -> " << r.dump();
        return r.contains("value") ? r["value"] : cab::Json();
    }
    static void Tick(GameProcess& game, int n) { Ok(game, {{"cmd", "tick"}, {"n", n}}); }
    static cab::Json Click(GameProcess& game, const std::string& path) {
        return game.Send({{"cmd", "click"}, {"path", path}});
    }
    static bool Active(GameProcess& game, const std::string& path) {
        cab::Json v = Ok(game, {{"cmd", "tree"}, {"path", path}, {"depth", 0}});
        return v.is_object() && v.value("activeInHierarchy", false);
    }
    static cab::Json Get(GameProcess& game, const std::string& path, const std::string& component,
                         const std::string& field) {
        return Ok(game, {{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
    }
    static std::string Scene(GameProcess& game) { return game.Send({{"cmd", "scene"}}).value("name", ""); }
    // Ticks a second at a time until the scene is `name`, at most `seconds`.
    static bool WaitForScene(GameProcess& game, const std::string& name, int seconds) {
        for (int s = 0; s < seconds && Scene(game) != name; ++s) Tick(game, 60);
        return Scene(game) == name;
    }
    static bool Interactable(GameProcess& game, const std::string& path) {
        return Get(game, path, "Button", "interactable") == true;
    }
    static std::string Level(int k) { return "Menu/ModeSelection/Flights/Level" + std::to_string(k); }
    static std::string Airline(int k) { return "Menu/ModeSelection/Airlines/Airline" + std::to_string(k); }
    void ExpectStarsOnLevel0(GameProcess& game) {
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(Get(game, Level(0) + "/Button/Stars/Star" + std::to_string(k), "Image", "sprite"),
                      "Sprites/filledstar")
                << "star " << k << " of level 1's button";
    }
    // What a returning player sees in the mode selection.
    void ExpectSelectionAfterTheFirstFlight(GameProcess& game) {
        EXPECT_TRUE(Interactable(game, Level(0) + "/Button"));
        EXPECT_TRUE(Interactable(game, Level(1) + "/Button")) << "the second level is unlocked";
        EXPECT_FALSE(Active(game, Level(1) + "/Lock"));
        EXPECT_FALSE(Interactable(game, Level(2) + "/Button"));
        EXPECT_TRUE(Active(game, Level(2) + "/Lock"));
        ExpectStarsOnLevel0(game);
        EXPECT_FALSE(Active(game, Airline(1) + "/Lock")) << "the airline unlocked by video stays unlocked";
        EXPECT_TRUE(Active(game, Airline(1) + "/Chosen")) << "and chosen";
        EXPECT_FALSE(Active(game, Airline(0) + "/Chosen"));
        EXPECT_TRUE(Active(game, Airline(2) + "/Lock"));
    }

    static std::string AdEvents(const GameProcess& game) {
        std::string out;
        for (const cab::Json& e : game.events())
            if (e.value("service", "") == "ads" || e.value("type", "") == "log") out += "\n" + e.dump();
        return out;
    }

    std::filesystem::path dataDir;
};

TEST_F(MenuChain, FromConsentThroughTheMenusToAFlightAndBackAcrossARestart) {
    auto game = Start("first");
    ASSERT_EQ(Scene(*game), "Boot");
    // The tutorial counts as flown (its scene has its own tests).
    Ok(*game, {{"cmd", "settings"}, {"key", "TD"}, {"value", 1}});
    Tick(*game, 2);
    EXPECT_TRUE(Active(*game, "Consent/Terms")) << "a first run asks";
    Tick(*game, 60 * 20);
    EXPECT_EQ(Scene(*game), "Boot") << "nothing happens until the player answers";
    ASSERT_TRUE(Click(*game, "Consent/Terms/Card/Accept").value("ok", false));
    EXPECT_FALSE(Active(*game, "Consent/Terms"));
    EXPECT_EQ(Ok(*game, {{"cmd", "settings"}, {"key", "userConsent"}}), 1);
    EXPECT_EQ(Ok(*game, {{"cmd", "settings"}, {"key", "TermsShown"}}), 1);
    Tick(*game, 60 * 14);
    EXPECT_EQ(Scene(*game), "Boot") << "the consent screen stays 15 s";
    ASSERT_TRUE(WaitForScene(*game, "SelectionScene", 3));

    // The main menu (the app-open ad of the consent screen has gone by), then Play: the mode selection.
    Tick(*game, 60 * 5);
    EXPECT_TRUE(Active(*game, "Menu/MainMenu"));
    EXPECT_FALSE(Active(*game, "Menu/ModeSelection"));
    EXPECT_TRUE(Active(*game, "Menu/MainMenu/Privacy")) << "outside the consent screen, the privacy button";
    ASSERT_TRUE(Click(*game, "Menu/MainMenu/Play").value("ok", false));
    Tick(*game, 1);
    EXPECT_FALSE(Active(*game, "Menu/MainMenu"));
    ASSERT_TRUE(Active(*game, "Menu/ModeSelection"));
    Tick(*game, 60 * 6);  // the interstitial Play may have brought runs its course

    // The second airline: locked, unlocked by its video, then chosen.
    EXPECT_FALSE(Interactable(*game, Airline(1)));
    EXPECT_FALSE(Click(*game, Airline(1)).value("ok", true)) << "a locked airline's card does not press";
    ASSERT_TRUE(Click(*game, Airline(1) + "/Lock/Unlock").value("ok", false));
    for (int s = 0; s < 40 && Active(*game, Airline(1) + "/Lock"); ++s) Tick(*game, 60);
    ASSERT_FALSE(Active(*game, Airline(1) + "/Lock"))
        << "the video's reward unlocks the airline" << AdEvents(*game);
    EXPECT_EQ(Ok(*game, {{"cmd", "settings"}, {"key", "Crimson Wings"}}), 1);
    ASSERT_TRUE(Click(*game, Airline(1)).value("ok", false));
    Tick(*game, 1);
    EXPECT_EQ(Ok(*game, {{"cmd", "settings"}, {"key", "SelectedAirline"}}), 1);
    EXPECT_TRUE(Active(*game, Airline(1) + "/Chosen"));

    // Level 2 is locked; level 1 boards behind the loading bar.
    EXPECT_FALSE(Click(*game, Level(1) + "/Button").value("ok", true)) << "a locked level is refused";
    EXPECT_TRUE(Active(*game, Level(1) + "/Lock"));
    ASSERT_TRUE(Click(*game, Level(0) + "/Button").value("ok", false));
    EXPECT_TRUE(Active(*game, "Menu/Loading"));
    float shown = 0;
    for (int t = 0; t < 200 && Scene(*game) == "SelectionScene"; ++t) {
        float fill = Get(*game, "Menu/Loading/Bar/Fill", "Image", "fillAmount").get<float>();
        EXPECT_GE(fill, shown) << "the bar never goes back";
        shown = fill;
        Tick(*game, 1);
    }
    EXPECT_GT(shown, 0.0f) << "the bar showed the load's progress before the flight came in";
    ASSERT_EQ(Scene(*game), "GamePlay");
    Tick(*game, 2);
    EXPECT_EQ(Get(*game, "Cabin/FrontBulkhead", "MeshRenderer", "material.mainTexture"), "Textures/1")
        << "the second airline's livery";

    // The flight, left alone, ends by its clock with a calm cabin; Next goes back to the selection.
    for (int s = 0; s < 220 && !Active(*game, "Overlay/PanelParent/LevelCompletePanel"); ++s) {
        if (Active(*game, "Overlay/VideoPanel")) Click(*game, "Overlay/VideoPanel/Card/NoThanks");
        Tick(*game, 60);
    }
    ASSERT_TRUE(Active(*game, "Overlay/PanelParent/LevelCompletePanel"));
    ASSERT_TRUE(Click(*game, "Overlay/PanelParent/LevelCompletePanel/Card/Next").value("ok", false));
    ASSERT_EQ(Scene(*game), "SelectionScene");
    Tick(*game, 2);
    EXPECT_TRUE(Active(*game, "Menu/ModeSelection")) << "Next opens the mode selection directly";
    EXPECT_FALSE(Active(*game, "Menu/MainMenu"));
    ExpectSelectionAfterTheFirstFlight(*game);
    std::vector<std::string> events = game->AnalyticsEvents();
    game->Kill();

    // A new process: the stored answer moves the consent screen on by itself.
    auto again = Start("second");
    Tick(*again, 2);
    EXPECT_FALSE(Active(*again, "Consent/Terms")) << "asked once per installation";
    ASSERT_TRUE(WaitForScene(*again, "SelectionScene", 20));
    Tick(*again, 2);
    EXPECT_TRUE(Active(*again, "Menu/MainMenu"));
    ASSERT_TRUE(Click(*again, "Menu/MainMenu/Play").value("ok", false));
    Tick(*again, 1);
    ExpectSelectionAfterTheFirstFlight(*again);

    // Back to the main menu, the exit panel, and Yes.
    Ok(*again, {{"cmd", "key"}, {"key", "Escape"}});
    Tick(*again, 1);
    Ok(*again, {{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
    EXPECT_TRUE(Active(*again, "Menu/MainMenu")) << "Escape goes back from the mode selection";
    ASSERT_TRUE(Click(*again, "Menu/MainMenu/Exit").value("ok", false));
    EXPECT_TRUE(Active(*again, "Menu/ExitPanel"));
    Click(*again, "Menu/ExitPanel/Card/Yes");
    EXPECT_EQ(again->WaitForExit(), 0) << "Yes ends the game by itself, with exit code 0";

    for (const char* name :
         {"MainMenu_Screen_Opened", "ModeSelection_Level_1_Selected", "AirlineSelec_Airline_2_selected",
          "VideoWatched_Airline_2_Unlocked", "GamePlay_Inventory_opened"})
        EXPECT_NE(std::find(events.begin(), events.end(), name), events.end()) << name;
}

}  // namespace
}  // namespace gameflight
