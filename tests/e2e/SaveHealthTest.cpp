// What the player and an automation client are told about saved progress: a write that missed
// the disk is an error, the notice says progress cannot be saved until a retry succeeds, and a
// save healed from its last good copy is announced once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AutomationHarness.h"
#include "platform/io/SettingsStore.h"
#include "progression/SaveStatusNotice.h"
#include "support/FullDiskVfs.h"

using cab::Json;

namespace {

std::string Notice(e2e::Harness& h) {
    return h
        .Value(Json{{"cmd", "call"},
                    {"path", "SaveStatusNotice"},
                    {"component", "SaveStatusNotice"},
                    {"method", "Shown"}})
        .get<std::string>();
}

TEST(SaveHealth, AWriteOnAFullDiskIsAFailureThePlayerIsToldAndItIsRetried) {
    cab::testing::FullDiskVfs vfs;
    cab::SettingsStore::Reopen();
    e2e::Harness h("Fixture");
    h.Value(Json{{"cmd", "tick"}, {"n", 2}});
    EXPECT_EQ(Notice(h), "");

    cab::testing::FullDiskVfs::full = true;
    std::string error = h.Error(Json{{"cmd", "settings"}, {"key", "Coins"}, {"value", 120}});
    EXPECT_NE(error.find("\"Coins\" was not saved"), std::string::npos) << error;
    h.Value(Json{{"cmd", "tick"}, {"n", 90}});
    EXPECT_EQ(Notice(h), SaveStatusNotice::kCannotSave);

    cab::testing::FullDiskVfs::full = false;
    h.Value(Json{{"cmd", "tick"}, {"n", 70}});
    EXPECT_EQ(Notice(h), "") << "the retry wrote the value";
    cab::SettingsStore::Reopen();
    EXPECT_EQ(cab::SettingsStore::GetInt("Coins"), 120);
}

TEST(SaveHealth, ProgressHealedFromTheLastGoodCopyIsAnnouncedOnce) {
    cab::SettingsStore::SetInt("Coins", 300);
    ASSERT_TRUE(cab::SettingsStore::KeepLastGood());
    const auto db = cab::SettingsStore::FilePath();
    cab::SettingsStore::Close();
    std::ofstream(db, std::ios::binary | std::ios::trunc) << std::string(4096, '\x01');
    cab::SettingsStore::Reopen();

    e2e::Harness h("Fixture");
    h.Value(Json{{"cmd", "tick"}, {"n", 1}});
    EXPECT_EQ(Notice(h), SaveStatusNotice::kRestored);
    EXPECT_EQ(h.Value(Json{{"cmd", "settings"}, {"key", "Coins"}}), 300);
    h.Value(Json{{"cmd", "tick"}, {"n", 60 * 7}});
    EXPECT_EQ(Notice(h), "") << "shown for a few seconds";
    h.Value(Json{{"cmd", "load"}, {"scene", "Fixture"}});
    h.Value(Json{{"cmd", "tick"}, {"n", 1}});
    EXPECT_EQ(Notice(h), "") << "and only once";
}

}  // namespace
