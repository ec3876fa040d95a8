/*
 * Tests how service settings are built in layers: built-in defaults first, then
 * settings/services.json in the content folder, then services.json in the data folder. A later
 * layer replaces only what it names. Bad input is collected in the errors list, and the value
 * concerned keeps what the earlier layer gave it. Most tests write small files below the fixture's
 * data folder and load them; others read the shipped file or apply text directly.
 */
#include "platform/services/ServiceSettings.h"

#include <BuildPaths.h>
#include <fstream>

#include "ServiceTestSupport.h"

namespace cab::services::testing {
namespace {

class ServiceSettingsTest : public ServiceFixture {
protected:
    // A content folder of the test's own with the given settings file text.
    std::filesystem::path ContentWith(const std::string& text) {
        // It lies below dataDir_, so the fixture removes it with the rest. The settings subfolder
        // keeps its file apart from the override, which is dataDir_/services.json.
        auto dir = dataDir_ / "content";
        std::filesystem::create_directories(dir / "settings");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load() reads it.
        std::ofstream(dir / "settings" / "services.json") << text;
        return dir;
    }

    static std::string AllErrors(const ServiceSettings& s) {
        std::string all;
        for (auto& e : s.errors) all += e + "\n";
        return all;
    }
};

TEST_F(ServiceSettingsTest, WithoutAnyFileTheDefaultsServeEveryService) {
    auto s = ServiceSettings::Load(dataDir_ / "no-content-here");
    EXPECT_TRUE(s.errors.empty()) << AllErrors(s);
    // A missing file is not an error; it just does not appear among the sources.
    EXPECT_TRUE(s.sources.empty());
    EXPECT_FALSE(s.mediation.sdkKey.empty());
    for (AdFormat f : kAllAdFormats) EXPECT_FALSE(s.mediation.Format(f).unitId.empty()) << FormatName(f);
    EXPECT_GT(s.mediation.Format(AdFormat::Rewarded).duration, 0.0);
    EXPECT_EQ(s.gameAnalytics.remoteValues.at("InterDelay"), "20");
    // The keys the game registers defaults for, with the same values.
    const std::map<std::string, std::string> remote = {{"FloorID", "true"},
                                                       {"OpenAd", "true"},
                                                       {"AdDelay", "60"},
                                                       {"AdIds", ""},
                                                       {"OpenWorldModeTest", "1"}};
    // The whole map is compared, so an extra key fails as much as a missing or changed one.
    EXPECT_EQ(s.remoteConfig.values, remote);
    EXPECT_FALSE(s.links.feedbackAddress.empty());
    EXPECT_FALSE(s.links.storeAddress.empty());
}

TEST_F(ServiceSettingsTest, TheShippedFileIsValidAndSaysWhatTheDefaultsSay) {
    auto s = ServiceSettings::Load(std::filesystem::path(CABINORA_SOURCE_DIR) / "content");
    EXPECT_TRUE(s.errors.empty()) << AllErrors(s);
    // Only the shipped file counts as a source, because the data folder is a fresh temporary one
    // without an override.
    ASSERT_EQ(s.sources.size(), 1u);
    // From here on the file is compared with the built-in defaults, so changing one of these
    // values in the code means changing the shipped file as well.
    const auto d = ServiceSettings::Defaults();
    EXPECT_EQ(s.mediation.sdkKey, d.mediation.sdkKey);
    EXPECT_EQ(s.mediation.networks, d.mediation.networks);
    for (AdFormat f : kAllAdFormats) {
        SCOPED_TRACE(FormatName(f));
        EXPECT_EQ(s.mediation.Format(f).unitId, d.mediation.Format(f).unitId);
        EXPECT_DOUBLE_EQ(s.mediation.Format(f).fillRate, d.mediation.Format(f).fillRate);
        EXPECT_DOUBLE_EQ(s.mediation.Format(f).duration, d.mediation.Format(f).duration);
    }
    EXPECT_EQ(s.remoteConfig.values, d.remoteConfig.values);
    EXPECT_EQ(s.gameAnalytics.remoteValues, d.gameAnalytics.remoteValues);
    EXPECT_EQ(s.links.links, d.links.links);
}

TEST_F(ServiceSettingsTest, AFileThatIsNotJsonIsNamedWithLineAndColumnAndIgnored) {
    // The recorder has to exist before Load(), as it collects only events sent while it lives.
    StreamRecorder stream;
    auto dir = ContentWith("{\n  \"mediation\": {\n    \"init_delay\": 3,,\n  }\n}\n");
    auto s = ServiceSettings::Load(dir);
    ASSERT_EQ(s.errors.size(), 1u) << AllErrors(s);
    const std::string file = (dir / "settings" / "services.json").string();
    EXPECT_EQ(s.errors[0].rfind(file + ":3:21: not valid JSON", 0), 0u) << s.errors[0];
    // The 3 stands before the syntax error and is still not applied: a file that does not parse is
    // ignored as a whole.
    EXPECT_DOUBLE_EQ(s.mediation.initDelay, ServiceSettings::Defaults().mediation.initDelay);

    bool reported = false;
    for (auto& e : stream.Events())
        reported |= e.value("event", "") == "settings_error" && e.value("message", "") == s.errors[0];
    EXPECT_TRUE(reported) << "the error also goes to the event stream";
}

TEST_F(ServiceSettingsTest, AWrongValueKeepsItsDefaultAndTheRestStillApplies) {
    // Seven entries are refused: a number as key, a text as delay, a number among the devices, a
    // fill rate of 2, an unknown ad format, an object as remote value and an unknown top-level
    // key. The duration, AdDelay and fetch_fails are valid and sit next to bad ones, so they show
    // that refusal stays local.
    auto dir = ContentWith(R"({
      // comments are allowed
      "mediation": {
        "sdk_key": 123456789,
        "init_delay": "soon",
        "test_devices": ["a", 2],
        "ads": { "rewarded": { "fill_rate": 2, "duration": 20 }, "popup": {} }
      },
      "remote_config": { "values": { "AdDelay": 30, "Nested": {"no": 1} }, "fetch_fails": true },
      "bogus": 1
    })");
    auto s = ServiceSettings::Load(dir);
    const auto d = ServiceSettings::Defaults();
    const std::string all = AllErrors(s);
    // Places are written as paths from the root, with list positions counted from 0, so
    // test_devices/1 is the second entry. The colons around the place make sure that the full path
    // is matched and not just a part of it.
    for (const char* place : {"/mediation/sdk_key", "/mediation/init_delay", "/mediation/test_devices/1",
                              "/mediation/ads/rewarded/fill_rate", "/mediation/ads/popup",
                              "/remote_config/values/Nested", "/bogus"})
        EXPECT_NE(all.find(std::string(": ") + place + ": "), std::string::npos) << place << "\n" << all;
    EXPECT_EQ(s.errors.size(), 7u) << all;
    EXPECT_EQ(all.find("123456789"), std::string::npos) << "errors never repeat a value";

    EXPECT_EQ(s.mediation.sdkKey, d.mediation.sdkKey);
    EXPECT_DOUBLE_EQ(s.mediation.initDelay, d.mediation.initDelay);
    // A list is taken or refused as a whole: the valid "a" is not kept when the 2 beside it is
    // wrong.
    EXPECT_EQ(s.mediation.testDevices, d.mediation.testDevices);
    EXPECT_DOUBLE_EQ(s.mediation.Format(AdFormat::Rewarded).fillRate,
                     d.mediation.Format(AdFormat::Rewarded).fillRate);
    EXPECT_DOUBLE_EQ(s.mediation.Format(AdFormat::Rewarded).duration, 20.0);
    // Remote values are held as text, so the number 30 in the file becomes "30".
    EXPECT_EQ(s.remoteConfig.values.at("AdDelay"), "30");
    EXPECT_EQ(s.remoteConfig.values.at("FloorID"), "true") << "keys not named keep their values";
    EXPECT_TRUE(s.remoteConfig.fetchFails);
}

TEST_F(ServiceSettingsTest, TheDataFolderFileOverridesOnlyWhatItNames) {
    auto dir = ContentWith(R"({"mediation": {"init_delay": 4, "name": "FromContent"}})");
    std::ofstream(dataDir_ / "services.json")
        << R"({"mediation": {"init_delay": 0.25}, "event_analytics": {"dependency_check_fails": true}})";
    auto s = ServiceSettings::Load(dir);
    EXPECT_TRUE(s.errors.empty()) << AllErrors(s);
    ASSERT_EQ(s.sources.size(), 2u);
    // Both files set the delay, 4 and then 0.25, and the data folder wins. The name stands only in
    // the content file and stays.
    EXPECT_DOUBLE_EQ(s.mediation.initDelay, 0.25);
    EXPECT_EQ(s.mediation.name, "FromContent");
    EXPECT_TRUE(s.eventAnalytics.dependencyCheckFails);
}

// Addresses the game opens are checked as they are read, from the shipped file and from the data
// folder's alike: pages are https:/http: addresses, the feedback recipient a plain mail address.
TEST_F(ServiceSettingsTest, LinkAddressesFromEitherFileAreCheckedTheSameWay) {
    // The delimiter J is needed because the script address ends in a parenthesis and a quote,
    // which would close a plain raw string early. Of the five addresses only more_games is
    // acceptable; the others fail for a query after the mail address, a file address, a script
    // address and a blank.
    const std::string bad = R"J({"links": {"feedback_address": "me@example.com?cc=all@example.com",
        "store_address": "file:///etc/passwd", "links": {"privacy_policy": "javascript:alert(1)",
        "more_games": "https://example.com/more", "help": "https://example.com/a b"}}})J";
    for (bool fromDataFolder : {false, true}) {
        SCOPED_TRACE(fromDataFolder ? "data folder" : "content");
        // Both passes share one data folder, so an override left there would be read as well. On
        // the first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(dataDir_ / "services.json");
        auto dir = ContentWith(fromDataFolder ? "{}" : bad);
        if (fromDataFolder) std::ofstream(dataDir_ / "services.json") << bad;
        auto s = ServiceSettings::Load(dir);
        const ServiceSettings d = ServiceSettings::Defaults();
        EXPECT_EQ(s.errors.size(), 4u) << AllErrors(s);
        EXPECT_EQ(s.links.feedbackAddress, d.links.feedbackAddress);
        EXPECT_EQ(s.links.storeAddress, d.links.storeAddress);
        EXPECT_EQ(s.links.links.at("privacy_policy"), d.links.links.at("privacy_policy"));
        EXPECT_EQ(s.links.links.at("more_games"), "https://example.com/more");
        // A refused address with no earlier value leaves no entry at all, whereas privacy_policy
        // above falls back to its default.
        EXPECT_EQ(s.links.links.count("help"), 0u);
    }
}

TEST_F(ServiceSettingsTest, ABrokenOverrideLeavesTheContentValues) {
    auto dir = ContentWith(R"({"mediation": {"init_delay": 4}})");
    // The list is never closed, so the override does not parse; the error has to name this file
    // and not the content file.
    std::ofstream(dataDir_ / "services.json") << "[1, 2";
    auto s = ServiceSettings::Load(dir);
    ASSERT_EQ(s.errors.size(), 1u) << AllErrors(s);
    EXPECT_NE(s.errors[0].find((dataDir_ / "services.json").string() + ":1:"), std::string::npos)
        << s.errors[0];
    // 4 comes from the content file, so a broken override does not reset the settings to the
    // defaults.
    EXPECT_DOUBLE_EQ(s.mediation.initDelay, 4.0);
}

TEST_F(ServiceSettingsTest, TheTopLevelMustBeAnObject) {
    auto s = ServiceSettings::Defaults();
    // An empty list is valid JSON, so this reaches the check of the top level and not the syntax
    // error. The second argument is the name that errors give as their source.
    s.ApplyText("[]", "inline.json");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_NE(s.errors[0].find("inline.json: the top level must be an object"), std::string::npos);
}

}  // namespace
}  // namespace cab::services::testing

namespace {

// Found by the remote_config fuzz target: the parser throws out_of_range, not parse_error.
TEST(ServiceSettingsText, ANumberTooLargeForADoubleIsRefusedNotThrown) {
    auto s = cab::services::ServiceSettings::Defaults();
    // Handling parse_error alone would let this exception escape; it has to end as an entry in the
    // errors list like other bad input.
    EXPECT_NO_THROW(s.ApplyText(R"({"seed": 111111100e114782753782753})", "services.json"));
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_NE(s.errors[0].find("services.json"), std::string::npos) << s.errors[0];
}

}  // namespace
