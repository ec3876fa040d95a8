// Which files an automation request may have a screenshot written to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/Screenshot.h"

namespace cab::frontend {
namespace {

namespace fs = std::filesystem;

TEST(ScreenshotFile, OnlyPngFilesInFoldersThatExistWithoutClimbingOut) {
    const fs::path dir = fs::temp_directory_path() / "cabinora-shot-names";
    fs::create_directories(dir / "inner");
    std::ofstream(dir / "plain") << "x";
    const std::string d = dir.string();
    const struct {
        std::string file;
        bool allowed;
    } cases[] = {
        {d + "/shot.png", true},
        {d + "/inner/shot.png", true},
        {"shot.png", true},  // the current folder
        {d + "/shot.PNG.txt", false},
        {d + "/shot", false},
        {d + "/.png", false},
        {"", false},
        {d + "/inner/../shot.png", false},
        {"../shot.png", false},
        {d + "/missing/shot.png", false},  // requests make no folders
        {d + "/plain/shot.png", false},    // a file is no folder
        {std::string("a\0b.png", 7), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenshotFileProblem(c.file).empty(), c.allowed)
            << c.file << ": " << ScreenshotFileProblem(c.file);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace cab::frontend
