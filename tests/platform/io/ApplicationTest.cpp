/*
 * Checks which addresses and files are handed to the desktop, how a quit request is kept and what
 * is reported about the device. The fixture replaces the launcher with a lambda that records the
 * address and answers with a result the test chooses, so both the launch and the reaction to a
 * failure can be seen. OpenURL and OpenFile end at that same launcher, but a file address is
 * accepted just from OpenFile, which builds it from an absolute path. The launcher and the quit
 * flag outlive a test, so TearDown puts both back.
 */
#include "platform/io/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/LogCapture.h"
#include "platform/io/DataFolder.h"

namespace cab {
namespace {

// Every test runs with a recording launcher: no test starts a process.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds `this`, so TearDown has to withdraw it before the fixture is destroyed;
        // a later launch would otherwise write into a dead vector.
        Application::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return launcherResult_;
        });
    }
    void TearDown() override {
        Application::SetUrlOpener(nullptr);
        Application::ClearQuitRequest();
    }
    std::vector<std::string> opened_;
    // Read when an address is opened, not when the launcher is installed, so a test can still
    // change it after SetUp.
    bool launcherResult_ = true;
};

TEST_F(ApplicationTest, OpensAllowedSchemesAsOneArgument) {
    const std::string urls[] = {
        "https://play.example.com/store/apps/details?id=com.example.cabin",
        "http://example.com/",
        "HTTPS://EXAMPLE.COM/",
        "mailto:support@example.com?subject=Feedback%20for%20Cabinora&body=Hi%21",
        // Shell metacharacters are ordinary characters of the one argument.
        "https://example.com/?q=$(touch%20/tmp/pwned);`id`|&a='b'\"c\"<d>\\e*",
    };
    LogCapture log;
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        // Emptied for each address, so the comparison below proves one launch with the address
        // unchanged, upper-case scheme and quotes included.
        opened_.clear();
        EXPECT_TRUE(Application::OpenURL(url));
        EXPECT_EQ(opened_, std::vector<std::string>{url});
        EXPECT_EQ(Application::LastOpenedURL(), url);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ApplicationTest, RefusesOtherSchemesAndMalformedUrls) {
    // One accepted address comes first, so the checks at the end can tell "left as it was" from
    // "was never set".
    Application::OpenURL("https://example.com/last-good");
    // The row with the NUL gives its length, 20 + 1 + 4 = 25 bytes. Without it the string would
    // end at the NUL and be an ordinary address that is accepted.
    const std::string urls[] = {
        "javascript:alert(1)",
        "JavaScript:alert(document.cookie)",
        "ftp://example.com/file",
        "data:text/html,<script>alert(1)</script>",
        "vbscript:msgbox",
        "",
        "example.com",
        "/home/player/EventLog.txt",
        "-https://example.com",
        "--help",
        ":https://example.com",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n; rm -rf ~",
        "https://example.com/\t",
        std::string("https://example.com/\0evil", 25),
        "file:///tmp/x\x7f",
        // A local file only through OpenFile, never from an address.
        "file:///home/player/.local/share/cabinora/EventLog.txt",
        "FILE:///etc/passwd",
        "file://host/share/x",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        // A new capture for each address, so the one error counted below belongs to this address.
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_EQ(log.Find(LogLevel::Error, "OpenURL: refused").size(), 1u);
        // The refused address may itself contain a newline, which must not reach the log raw and
        // split the entry.
        for (auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << "one log line";
    }
    EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com/last-good"})
        << "nothing refused was launched";
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.com/last-good");
}

TEST_F(ApplicationTest, LauncherFailureIsReported) {
    // The scheme is an accepted one, so the false below can come from the launcher alone.
    launcherResult_ = false;
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
}

TEST_F(ApplicationTest, OpenFileHandsTheEncodedPathOverAndRefusesRelativeOnes) {
    // Slashes stay, while space, # and % become %20, %23 and %25. A bare # would turn the rest of
    // the name into a fragment, and a bare % would be read as the start of an escape.
    EXPECT_EQ(Application::FileURL("/home/p/My Data/Event#Log%.txt"),
              "file:///home/p/My%20Data/Event%23Log%25.txt");
    EXPECT_TRUE(Application::OpenFile("/home/p/a b;$(x)"));
    EXPECT_EQ(opened_.back(), "file:///home/p/a%20b%3B%24%28x%29");
    LogCapture log;
    EXPECT_FALSE(Application::OpenFile("EventLog.txt"));
    EXPECT_EQ(log.Find(LogLevel::Error, "OpenFile: refused").size(), 1u);
    // The one entry is from the absolute path above; the relative one did not get as far as the
    // launcher.
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(ApplicationTest, QuitSetsTheFlagTheLoopReads) {
    EXPECT_FALSE(Application::QuitRequested());
    // Quit returns to its caller and leaves the stopping to whoever reads the flag, so the test
    // can go on and clear it.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(ApplicationTest, DeviceFacts) {
    EXPECT_EQ(Application::Platform(), "Linux");
    EXPECT_EQ(Application::PersistentDataPath(), DataFolder::Path().string());
    EXPECT_FALSE(Application::DeviceModel().empty());
    EXPECT_EQ(Application::DeviceModel().find('\n'), std::string::npos);
    std::string os = Application::OperatingSystem();
    // rfind with position 0 matches at the very start or not at all, which makes it a prefix test.
    // ASSERT stops here, since counting the spaces means nothing if the text has another form.
    ASSERT_EQ(os.rfind("Linux ", 0), 0u) << os;
    EXPECT_EQ(std::count(os.begin(), os.end(), ' '), 2) << "system, release and machine: " << os;
}

}  // namespace
}  // namespace cab
