#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Every test program gets its own throw-away data folder so that no test can touch a player's
// saved progress, and runs are independent of each other.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string tmpl = (std::filesystem::temp_directory_path() / "cabinora-test-XXXXXX").string();
    if (char* dir = mkdtemp(tmpl.data())) setenv("CABINORA_DATA_DIR", dir, 1);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return rc;
}
