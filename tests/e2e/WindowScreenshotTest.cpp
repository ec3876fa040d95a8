// The windowed program's screenshot mode and the automation protocol's screenshot, through the real
// binary, on the test program's own virtual display: the exit code checked is the game's own.
#include <gtest/gtest.h>

#include <BuildPaths.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "AutomationHarness.h"
#include "app/GameHost.h"
#include "support/VirtualDisplay.h"

#ifdef CABINORA_HAS_FRONTEND
#include "frontend/Screenshot.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a directory named after itself, and is skipped rather than failed where the
// machine has no virtual display or the content lacks the scene.
class WindowScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // GTEST_SKIP returns from SetUp at once and the test body does not run, so dir_ may stay
        // empty on these two paths.
        if (!cab::testing::VirtualDisplay::Ensure(&why)) GTEST_SKIP() << "no display of its own: " << why;
        if (!fs::exists(cab::app::DefaultContentDir() / "scenes" / "GamePlay.json"))
            GTEST_SKIP() << "the content has no GamePlay scene";
        dir_ = e2e::TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // cabinora in a window, with its own data folder.
    e2e::ProgramResult Run(std::vector<std::string> args) {
        // Runs within one test share this data folder, and the console test later reads run.log
        // from it. The arguments are taken by value, so the caller's list is not changed.
        args.insert(args.end(), {"--data-dir", dir_ + "/data"});
        return e2e::RunCabinora(args, 120);
    }

    // The temporary stream is closed at the end of its statement, so the text is on disk before
    // the path is handed to the program. A second call in the same test overwrites the first
    // script.
    std::string Script(const std::string& text) {
        std::string file = dir_ + "/script.jsonl";
        std::ofstream(file) << text;
        return file;
    }

    static cab::frontend::PixelImage Read(const std::string& file) {
        cab::frontend::PixelImage img;
        std::string error;
        // A failed read is reported but does not stop the test: the caller still gets an image and
        // its own size checks run on it.
        EXPECT_TRUE(cab::frontend::ReadPng(file, img, error)) << error;
        return img;
    }

    // Distinct colours over the picture: a drawn cabin has many, a cleared window one.
    static size_t Colours(const cab::frontend::PixelImage& img) {
        // Every ninth pixel is sampled both ways, so 1280 by 720 gives 143 * 80 = 11440 points.
        // The mask drops the lowest byte and the low three bits of the other three, so 0x10 and
        // 0x17 in one channel count as the same colour and slight shading does not raise the
        // count.
        std::set<uint32_t> seen;
        for (int y = 0; y < img.height; y += 9)
            for (int x = 0; x < img.width; x += 9) seen.insert(img.At(x, y) & 0xf8f8f800u);
        return seen.size();
    }

    std::string dir_;
};

TEST_F(WindowScreenshot, TicksThenWritesThePicture) {
    const std::string shot = dir_ + "/after.png";
    auto r = Run({"--scene", "GamePlay", "--screenshot", shot, "--ticks", "120"});
    // Fatal on purpose: after a failed run there may be no picture, and the checks below would
    // only hide the program's own error text.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto img = Read(shot);
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    EXPECT_GT(Colours(img), 60u) << "the picture is nearly one colour: nothing was drawn";
}

// The script's requests run first, each answered on standard output; a screenshot request writes
// its own picture of that moment.
TEST_F(WindowScreenshot, TheScriptRunsFirstAndMayTakeItsOwnPictures) {
    const std::string early = dir_ + "/early.png", late = dir_ + "/late.png";
    // The paths are pasted into the JSON as they are, so the directory name must not contain a
    // quote or a backslash. The third request asks for a .txt file, which has to be refused
    // without ending the script.
    std::string script = Script(
        "{\"cmd\": \"tick\", \"n\": 30}\n"
        "{\"cmd\": \"screenshot\", \"file\": \"" +
        early +
        "\", \"id\": 7}\n"
        "{\"cmd\": \"screenshot\", \"file\": \"" +
        dir_ +
        "/not-a-picture.txt\"}\n"
        "{\"cmd\": \"tap\", \"x\": 640, \"y\": 360}\n"
        "{\"cmd\": \"tick\", \"n\": 30}\n");
    // The early picture is taken at tick 30. The script then runs 30 more ticks and --ticks adds
    // 60, which makes the 90 ticks between the two pictures.
    auto r = Run({"--scene", "GamePlay", "--script", script, "--screenshot", late, "--ticks", "60"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<cab::Json> responses;
    // Standard output may carry other lines too, so only those that open with a brace are parsed
    // as answers.
    for (const auto& line : r.out)
        if (!line.empty() && line[0] == '{') responses.push_back(cab::Json::parse(line));
    // One answer per request, in request order; the fixed indexes below rely on this count.
    ASSERT_EQ(responses.size(), 5u);
    EXPECT_EQ(responses[0]["tick"], 30);
    EXPECT_EQ(responses[1]["ok"], true);
    // The id given in the request comes back in its answer, so a client can match the two.
    EXPECT_EQ(responses[1]["id"], 7);
    EXPECT_EQ(responses[1]["width"], 1280);
    EXPECT_EQ(responses[2]["ok"], false) << "a screenshot that is not a .png was written";
    EXPECT_FALSE(fs::exists(dir_ + "/not-a-picture.txt"));
    // The answer holds the running total, 30 + 30, not the 30 ticks of this request. It also shows
    // that the script went on after the refused screenshot.
    EXPECT_EQ(responses[4]["tick"], 60);
    auto a = Read(early), b = Read(late);
    // With equal sizes, the inequality below can only come from the pixels and not from a
    // different picture size.
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    EXPECT_NE(a.rgba, b.rgba) << "the briefing was dismissed and 90 ticks ran between the pictures";
}

// A normal run keeps every line in the run log; the console shows only warnings and errors unless
// asked for more (--verbose, or the log-level setting).
TEST_F(WindowScreenshot, TheConsoleShowsWarningsAndErrorsUnlessAskedForMore) {
    std::string script =
        Script("{\"cmd\": \"tap\", \"x\": 640, \"y\": 360}\n{\"cmd\": \"tick\", \"n\": 600}\n");
    auto quiet =
        Run({"--scene", "GamePlay", "--script", script, "--screenshot", dir_ + "/q.png", "--ticks", "1"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
    // Read before the verbose run, which uses the same data folder, so the lines found here cannot
    // be that run's.
    std::ifstream file(dir_ + "/data/run.log");
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_NE(log.str().find("[info] "), std::string::npos) << "the run log keeps every line";

    auto verbose = Run({"--verbose", "--scene", "GamePlay", "--script", script, "--screenshot",
                        dir_ + "/v.png", "--ticks", "1"});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("[info]"), std::string::npos) << verbose.err;
    auto setting =
        Run({"--log-level", "error", "--scene", "GamePlay", "--screenshot", dir_ + "/e.png", "--ticks", "1"});
    // Only the acceptance of a valid level is checked here; what the console then shows is not.
    EXPECT_EQ(setting.exitCode, 0) << setting.err;
    auto bad = Run(
        {"--log-level", "chatty", "--scene", "GamePlay", "--screenshot", dir_ + "/b.png", "--ticks", "1"});
    // An unknown level has to stop the program, and the message has to name the rejected word.
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("chatty"), std::string::npos) << bad.err;
}

TEST_F(WindowScreenshot, APictureThatCannotBeWrittenIsAFailure) {
    // An ordinary file stands where the path needs a directory, so x.png cannot be created under
    // it whatever rights the test runs with.
    std::ofstream(dir_ + "/plain-file") << "in the way";
    auto r = Run({"--scene", "GamePlay", "--screenshot", dir_ + "/plain-file/x.png", "--ticks", "1"});
    // Exactly 1 is required, so a crash that ends with another non-zero code does not pass as a
    // reported failure.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("x.png"), std::string::npos) << r.err;
}

// Outside the fixture, because the option conflict needs neither a display nor content and should
// be tested on machines without them.
TEST(WindowScreenshotOptions, ScreenshotsNeedTheWindow) {
    auto r = e2e::RunCabinora({"--headless", "--screenshot", "/tmp/x.png", "--ticks", "1"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("excludes"), std::string::npos) << r.err;
}

}  // namespace
#endif
