// The consent screen (asked once, the answer starts the ads, the screen moves on 15 s later), the
// privacy button outside it, the feedback mail's escaping and the rich-text links.
#include <filesystem>
#include <fstream>
#include <optional>

#include "ServicesWorld.h"
#include "platform/LogCapture.h"
#include "platform/io/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "services/HrefManager.h"
#include "services/UserConsentManager.h"
#include "services/mMailMessenger.h"
#include "state/SavedKeys.h"

namespace servicestest {
namespace {

// The fixture writes a two-scene build to disk, runs a real scene manager over it and records the
// links that would have been opened. A test first puts its answers into the settings store, then
// calls Open, then lets game time pass with Run. `scenes` is empty until the first Open, so Run
// and Scene must not be called earlier.
class ConsentTest : public ServicesWorld {
protected:
    ConsentTest() {
        // The process id keeps test processes running side by side from writing to, or deleting,
        // each other's scenes.
        content_ =
            std::filesystem::temp_directory_path() / ("cabinora-consent-" + std::to_string(::getpid()));
        std::filesystem::create_directories(content_ / "scenes");
        // The names listed here must match the files written by the loop below and the names
        // passed to Open, which dereferences the result of ByName.
        std::ofstream(content_ / "build.json")
            << R"({"scenes": [{"index": 0, "name": "Boot"}, {"index": 1, "name": "SelectionScene"}]})";
        for (const char* name : {"Boot", "SelectionScene"})
            std::ofstream(content_ / "scenes" / (std::string(name) + ".json"))
                << R"({"name": ")" << name << R"(", "objects": []})";
        // The lambda holds `this`, so it has to be taken out again before the fixture goes; the
        // destructor does that first.
        cab::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~ConsentTest() override {
        cab::Application::SetUrlOpener(nullptr);
        // The scene manager reads from `content_` and was built on the base class's world, so it
        // goes before the directory is removed and while the base still stands.
        scenes.reset();
        std::filesystem::remove_all(content_);
    }

    // The scene `name` with the facade (kept across loads, as the first scene's is) and the
    // consent manager with its panels.
    void Open(const std::string& name) {
        // One manager serves the whole test, so a second Open loads its scene through the same
        // one. An ASSERT that fails here leaves only Open, not the calling test.
        if (!scenes) scenes.emplace(world(), cab::SceneLoader(content_), cab::BuildList::Read(content_));
        ASSERT_TRUE(scenes->LoadSceneNow(*scenes->buildList().ByName(name)));
        if (!ads) {
            ads = Make<AdsManagerWrapper>("Ads");
            world().DontDestroyOnLoad(&ads->gameObject());
        }
        cab::SceneObject* o = world().CreateObject("Consent");
        // The object stays inactive until its three panels are assigned, so the component is not
        // woken with null panels.
        o->SetActive(false);
        consent = o->AddComponent<UserConsentManager>();
        terms = world().CreateObject("Terms");
        terms->SetActive(false);
        privacy = world().CreateObject("Privacy");
        privacy->SetActive(false);
        // The background starts active and the two panels inactive, the opposite of what some
        // tests expect, so a pass there shows that the component itself switched them.
        background = world().CreateObject("Background");
        consent->TermsPanel = terms;
        consent->PrivacyButton = privacy;
        consent->Background = background;
        o->SetActive(true);
        Settle();  // Start
    }
    // Game seconds, the services delivering along the way.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest tick. A product that lands on 594.9999 would be cut to
        // 594, whereas 595.4999 is cut to the intended 595.
        for (int t = 0; t < static_cast<int>(seconds * kTicksPerSecond + 0.5); ++t) {
            // The clock moves first so that whatever falls due is delivered before the components
            // tick. The scene manager comes last, after the components have had their chance to
            // ask for a scene.
            clock_->Advance(1.0 / kTicksPerSecond);
            services().Pump();
            ASSERT_TRUE(services().WaitIdle(cab::services::testing::kWait));
            world().Tick();
            scenes->Update();
        }
    }
    std::vector<bool> ConsentsGiven() const {
        std::vector<bool> out;
        // An entry without a `consent` field reads as false, so it looks the same as a declined
        // consent.
        for (auto& j : Journal("ads.jsonl", "consent_set")) out.push_back(j.value("consent", false));
        return out;
    }
    std::string Scene() const { return scenes->GetActiveScene().name; }

    std::filesystem::path content_;
    std::optional<cab::SceneManager> scenes;
    AdsManagerWrapper* ads = nullptr;
    UserConsentManager* consent = nullptr;
    cab::SceneObject *terms = nullptr, *privacy = nullptr, *background = nullptr;
    std::vector<std::string> opened;
};

TEST_F(ConsentTest, AFirstRunAsksAndWaitsThenMovesOnFifteenSecondsAfterTheAnswer) {
    Open("Boot");
    EXPECT_TRUE(terms->activeSelf());
    EXPECT_FALSE(privacy->activeSelf());
    // Twice the 15 s that follow an answer, so a timer started by the scene itself would have
    // moved on by now.
    Run(30);
    EXPECT_EQ(Scene(), "Boot") << "nothing happens before the answer";
    EXPECT_TRUE(ConsentsGiven().empty()) << "the ads are not started before the answer";

    consent->OnClickYes();
    EXPECT_FALSE(terms->activeSelf());
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::userConsent, 0), 1);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::TermsShown, 0), 1);
    EXPECT_TRUE(consent->userConsent);
    EXPECT_EQ(ConsentsGiven(), std::vector<bool>{true});
    consent->OnClickYes();  // a second press on its way out changes nothing of the timing
    // Time since the answer adds up to 11.9, 12.1, 14.8 and 15.0 s, which brackets the ad at 12 s
    // and the scene change at 15 s.
    Run(11.9);
    EXPECT_EQ(Requests("show_requested", "app_open"), 0u);
    Run(0.2);
    // Exactly one request also shows that the second press did not start a second wait with an ad
    // of its own.
    EXPECT_EQ(Requests("show_requested", "app_open"), 1u) << "the app-open ad 12 s after the answer";
    Run(2.7);
    EXPECT_EQ(Scene(), "Boot");
    Run(0.2);
    EXPECT_EQ(Scene(), "SelectionScene") << "15 s after the answer";
}

TEST_F(ConsentTest, AStoredDeclineStartsTheAdsWithoutConsentAndMovesOnByItself) {
    cab::SettingsStore::SetInt(SavedKeys::TermsShown, 1);
    cab::SettingsStore::SetInt(SavedKeys::userConsent, 0);
    // The capture has to exist before Open, because the consent line is logged while the component
    // starts.
    cab::LogCapture log;
    Open("Boot");
    EXPECT_FALSE(terms->activeSelf()) << "asked once per installation";
    EXPECT_EQ(ConsentsGiven(), std::vector<bool>{false});
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "User consent set to False").size(), 1u);
    // Here the 15 s run from the start of the scene, as no press takes place: still Boot at 14.9
    // s, gone at 15.1 s.
    Run(14.9);
    EXPECT_EQ(Scene(), "Boot");
    Run(0.2);
    EXPECT_EQ(Scene(), "SelectionScene");
}

// In the main menu the same component only offers the privacy button; an answer given there
// stores it and starts the ads again, and the menu stays.
TEST_F(ConsentTest, AnAnswerFromThePrivacyButtonStaysInTheMenu) {
    cab::SettingsStore::SetInt(SavedKeys::TermsShown, 1);
    cab::SettingsStore::SetInt(SavedKeys::userConsent, 1);
    Open("SelectionScene");
    EXPECT_TRUE(privacy->activeSelf());
    EXPECT_FALSE(background->activeSelf());
    EXPECT_FALSE(terms->activeSelf());
    EXPECT_TRUE(ConsentsGiven().empty()) << "outside the consent screen nothing starts by itself";
    terms->SetActive(true);  // the privacy button's press
    consent->OnClickNo();
    EXPECT_FALSE(terms->activeSelf());
    // The fallback is 1, the opposite of the expected value, so a missing key would fail the check
    // as well.
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::userConsent, 1), 0);
    EXPECT_EQ(ConsentsGiven(), std::vector<bool>{false});
    // Longer than the 15 s after which the consent screen would have moved on.
    Run(20);
    EXPECT_EQ(Scene(), "SelectionScene");
}

TEST(MailMessengerTest, EscapesForAMailLinkWithoutPlusSigns) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Letters, digits and `-`, `_`, `.`, `*` pass through, and other bytes become %XX one by one,
    // so the two UTF-8 bytes of é give %C3%A9. A space must be %20, since a mail link takes a plus
    // sign literally.
    for (Case c :
         {Case{"FEEDBACK/SUGGESTION - Cabinora", "FEEDBACK%2FSUGGESTION%20-%20Cabinora"},
          Case{"a b", "a%20b"}, Case{"1+1=2", "1%2B1%3D2"}, Case{"line\nbreak", "line%0Abreak"},
          Case{"__Model: X.1*", "__Model%3A%20X.1*"}, Case{"caf\xC3\xA9", "caf%C3%A9"}, Case{"", ""}}) {
        std::string out = mMailMessenger::MyEscapeURL(c.in);
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_EQ(out.find('+'), std::string::npos);
        EXPECT_EQ(out.find(' '), std::string::npos);
    }
    const std::string url = mMailMessenger::FeedbackURL("feedback@cabinora.example");
    // rfind with position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(
        url.rfind("mailto:feedback@cabinora.example?subject=FEEDBACK%2FSUGGESTION%20-%20Cabinora&body=", 0),
        0u);
    EXPECT_NE(
        url.find(
            "Please%20Enter%20your%20message%20here%0A%0A%0A%0A________%0A%0APlease%20Do%20Not%20Modify"),
        std::string::npos);
    // Only the label is checked; the value after it depends on the machine running the test.
    EXPECT_NE(url.find("%0A%0AOS%3A%20"), std::string::npos);
}

TEST_F(ConsentTest, TheFeedbackMailStoresRateUsAndOpensTheMailLink) {
    Open("SelectionScene");
    auto* mail = Make<mMailMessenger>("Mail");
    mail->SendEmail();
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::RateUs, 0), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], mMailMessenger::FeedbackURL(services().Settings().links.feedbackAddress));
}

TEST_F(ConsentTest, ALinkClickOpensTheFirstEntryOfItsName) {
    Open("SelectionScene");
    cab::SceneObject* o = world().CreateObject("Terms text");
    // Inactive until the text and the link list are filled in, so both are complete when the
    // components start.
    o->SetActive(false);
    auto* label = o->AddComponent<cab::Text>();
    label->text = R"(Read the <link="privacy">policy</link> and the <link="rules">rules</link>.)";
    auto* links = o->AddComponent<HrefManager>();
    // The duplicate name shows that the first entry wins. The last entry holds no address but a
    // key, which is looked up among the links in the settings.
    links->hyperLinkDetails = {{"privacy", "https://example.com/first"},
                               {"privacy", "https://example.com/second"},
                               {"rules", "privacy_policy"}};
    o->SetActive(true);
    Settle();
    EXPECT_TRUE(label->ClickLink("privacy"));
    EXPECT_TRUE(label->ClickLink("rules"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://example.com/first");
    EXPECT_EQ(opened[1], services().Settings().links.links.at("privacy_policy")) << "a settings link by name";
    cab::LogCapture log;
    // Called directly because the text contains no link of this name to click. An unknown name is
    // logged and opens nothing.
    links->OnHrefClick("nowhere");
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(log.Find(cab::LogLevel::Info, "Click on the nowhere").size(), 1u);
    // Hidden and shown again, its links still open.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_TRUE(label->ClickLink("privacy"));
    // Exactly one more than before: a click handler registered a second time on showing would open
    // the link twice and give 4.
    EXPECT_EQ(opened.size(), 3u);
}

}  // namespace
}  // namespace servicestest
