/*
 * Checks the saved keys' names and their defaults on an empty store, and the reflected static
 * fields of ConstantClass. Tests that touch the store use a fixture that points the data folder at
 * an empty directory, so nothing is stored when they begin. The reflection test needs no folder:
 * it registers the types first, then checks that the reflected fields and the C++ statics are the
 * same values. Those statics are shared by the whole process, so they are reset before and after
 * being changed.
 */
#include "state/SavedKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/ClassInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "state/ConstantClass.h"
#include "state/StateTypes.h"

namespace {

namespace fs = std::filesystem;

class FreshInstall : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("state-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        cab::DataFolder::SetOverride(folder_);
    }
    void TearDown() override {
        cab::SettingsStore::Close();
        cab::DataFolder::SetOverride(std::nullopt);
        fs::remove_all(folder_);
    }
    fs::path folder_;
};

TEST_F(FreshInstall, EveryKeyReadsItsDefault) {
    using cab::SettingsStore;
    EXPECT_EQ(SettingsStore::GetInt(SavedKeys::LevelToUnlock), 0);
    EXPECT_EQ(SettingsStore::GetInt(SavedKeys::Coins), 0);
    EXPECT_EQ(SettingsStore::GetInt(SavedKeys::LevelStars(0)), 0);
    EXPECT_EQ(SettingsStore::GetInt(SavedKeys::TD), 0);
    EXPECT_EQ(SettingsStore::GetInt(SavedKeys::TermsShown), 0);
    EXPECT_FALSE(SettingsStore::HasKey(SavedKeys::TUTDone));
}

// GetInt gives 0 for a missing key and for a stored 0 alike, so only HasKey can tell the two
// apart.
TEST_F(FreshInstall, TutorialDoneIsPresenceOnlySoAStoredZeroCounts) {
    cab::SettingsStore::SetInt(SavedKeys::TUTDone, 0);
    EXPECT_TRUE(cab::SettingsStore::HasKey(SavedKeys::TUTDone));
}

TEST(SavedKeys, StarKeysCountLevelsFromZero) {
    EXPECT_EQ(SavedKeys::LevelStars(0), "Level0Stars");
    EXPECT_EQ(SavedKeys::LevelStars(9), "Level9Stars");
    EXPECT_EQ(SavedKeys::LevelStars(12), "Level12Stars");
}

// The automation protocol and the writers reach the game state through reflection.
TEST(ConstantClassState, StaticFieldsAreReflectedInDeclaredOrderWithInitialValues) {
    RegisterStateTypes();
    ConstantClass::ResetToInitial();
    const cab::ClassInfo* info = cab::ClassInfo::FindByName("ConstantClass");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->staticFields.size(), 20u);
    EXPECT_EQ(info->staticFields.front().name, "LevelNumber");
    EXPECT_EQ(info->staticFields.back().name, "BackFromDiffScene");
    const cab::FieldInfo* coins = info->FindStaticField("TotalAmountCoins");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->Read(nullptr), 10000);

    // One value is changed through reflection and one directly, so the reset is seen to undo both.
    // The null stands for the object, which a static field does not have.
    coins->Write(nullptr, 250, nullptr);
    ConstantClass::isLevelFailed = true;
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 250);
    ConstantClass::ResetToInitial();
    EXPECT_EQ(ConstantClass::TotalAmountCoins, 10000);
    EXPECT_FALSE(ConstantClass::isLevelFailed);
}

}  // namespace
