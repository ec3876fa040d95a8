#include "platform/io/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/EventStream.h"
#include "platform/io/DataFolder.h"

extern char** environ;

namespace cab {

namespace {

// How long OpenURL waits for xdg-open to report failure. It normally hands the URL to a running
// browser and exits at once; one that stays (it started the browser itself) counts as success.
constexpr auto kLauncherWait = std::chrono::seconds(3);

struct AppState {
    std::mutex mutex;
    Application::UrlOpener opener;
    std::string lastOpened;
    std::atomic<bool> quit{false};
};

AppState& State() {
    static AppState* s = new AppState;
    return *s;
}

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// The scheme, lower-cased, or "" when the text does not start with one.
std::string SchemeOf(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos) return {};
    std::string_view scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front())) ||
        !std::all_of(scheme.begin(), scheme.end(), IsSchemeChar))
        return {};
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Spawns xdg-open without a shell; a thread reaps it so that no zombie is left behind.
std::string Printable(std::string_view url);

bool XdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout may carry the automation event stream: the handler's chatter goes to stderr.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    // Our open files (settings database, run log) are no business of the browser.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        if (err == ENOENT)
            Debug::LogWarning("OpenURL: xdg-open is not installed; cannot open " + Printable(url));
        else
            Debug::LogWarning("OpenURL: cannot start xdg-open: " + std::string(std::strerror(err)));
        return false;
    }

    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool reaped = false;  // false when the status is unknown (SIGCHLD ignored)
        int status = 0;
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread([pid, outcome] {
        int status = 0;
        pid_t r;
        while ((r = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        std::lock_guard lock(outcome->mutex);
        outcome->finished = true;
        outcome->reaped = r == pid;
        outcome->status = status;
        outcome->done.notify_all();
    }).detach();

    std::unique_lock lock(outcome->mutex);
    if (!outcome->done.wait_for(lock, kLauncherWait, [&] { return outcome->finished; })) return true;
    if (!outcome->reaped || (WIFEXITED(outcome->status) && WEXITSTATUS(outcome->status) == 0)) return true;
    Debug::LogWarning("OpenURL: xdg-open could not open " + Printable(url) + " (exit status " +
                      std::to_string(WIFEXITED(outcome->status) ? WEXITSTATUS(outcome->status) : -1) + ")");
    return false;
}

// The URL as it may appear in a log line: control characters escaped, long ones shortened.
std::string Printable(std::string_view url) {
    static constexpr size_t kMax = 200;
    std::string out;
    for (char c : url.substr(0, kMax)) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    if (url.size() > kMax) out += "... (" + std::to_string(url.size()) + " bytes)";
    return out;
}

std::string Trimmed(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) || c == 0; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && blank(s[start])) ++start;
    return s.substr(start);
}

}  // namespace

bool Application::OpenURL(std::string_view url) {
    std::string scheme = SchemeOf(url);
    // Web pages and mail only: a file: address from a setting or a link would open whatever file
    // it names with whatever program handles it. The game's own files go through OpenFile.
    static constexpr std::string_view kAllowed[] = {"https", "http", "mailto"};
    if (std::find(std::begin(kAllowed), std::end(kAllowed), scheme) == std::end(kAllowed)) {
        Debug::LogError(
            "OpenURL: refused '" + Printable(url) + "': only https:, http: and mailto: links open" +
            (scheme.empty() ? std::string(" (it has no scheme)") : " (scheme '" + Printable(scheme) + "')"));
        return false;
    }
    return Launch(url);
}

bool Application::OpenFile(const std::filesystem::path& file) {
    if (!file.is_absolute()) {
        Debug::LogError("OpenFile: refused '" + Printable(file.string()) + "': not an absolute path");
        return false;
    }
    return Launch(FileURL(file.string()));
}

bool Application::Launch(std::string_view url) {
    // A valid URL has its spaces and control characters percent-encoded.
    auto bad = std::find_if(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    if (bad != url.end()) {
        Debug::LogError("OpenURL: refused '" + Printable(url) + "': a space or control character at offset " +
                        std::to_string(bad - url.begin()) + " (encode it as %XX)");
        return false;
    }

    std::string text(url);
    EventStream::Emit({{"type", "app"}, {"event", "open_url"}, {"url", text}});
    UrlOpener opener;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        opener = s.opener;
        s.lastOpened = text;
    }
    return opener ? opener(text) : XdgOpen(text);
}

void Application::SetUrlOpener(UrlOpener opener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.opener = std::move(opener);
}

std::string Application::LastOpenedURL() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.lastOpened;
}

std::string Application::FileURL(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (char c : absolutePath) {
        auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || (c != '\0' && std::strchr("/-._~", c))) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

void Application::Quit() {
    State().quit.store(true);
}
bool Application::QuitRequested() {
    return State().quit.load();
}
void Application::ClearQuitRequest() {
    State().quit.store(false);
}

std::string Application::DeviceModel() {
    std::ifstream in("/sys/class/dmi/id/product_name");
    std::string name;
    if (in) std::getline(in, name);
    name = Trimmed(name);
    return name.empty() ? "Desktop" : name;
}

std::string Application::OperatingSystem() {
    struct utsname u {};
    if (::uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::string Application::PersistentDataPath() {
    return DataFolder::Path().string();
}

std::string Application::Platform() {
    return "Linux";
}

}  // namespace cab
