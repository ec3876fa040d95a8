#pragma once
// What the game asks of the running application: opening a link, quitting, and facts about the
// device. Thread-safe.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace cab {

class Application {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    // Opens an https:, http: or mailto: URL with the desktop's handler. Any other scheme (file:
    // too), or a URL with spaces or control characters, is refused with an error line. The URL
    // reaches the handler as one argument, never through a shell, and is written to the event
    // stream ({"type": "app", "event": "open_url", "url": ...}). Returns whether it was handed over.
    static bool OpenURL(std::string_view url);
    // Opens one of the game's own files (an absolute path, such as the event log) with the
    // desktop's handler, as a file: URL; otherwise as OpenURL.
    static bool OpenFile(const std::filesystem::path& file);
    // Replaces the launcher (tests, other desktops); nullptr restores xdg-open.
    static void SetUrlOpener(UrlOpener opener);
    // The last URL handed to the launcher ("" when none).
    static std::string LastOpenedURL();
    // "file://" + the path, percent-encoded: the form OpenFile hands to the launcher.
    static std::string FileURL(std::string_view absolutePath);

    // Asks the main loop to stop after the current tick.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();

    static std::string DeviceModel();      // the machine's product name, or "Desktop"
    static std::string OperatingSystem();  // "Linux 6.1.0-18-amd64 x86_64"
    static std::string PersistentDataPath();
    static std::string Platform();  // "Linux"

private:
    static bool Launch(std::string_view url);
};

}  // namespace cab
