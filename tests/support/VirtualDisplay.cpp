/*
 * Runs one Xvfb server for the whole test program. The first Ensure calls Start under the mutex;
 * Start finds the binary, forks, and reads the chosen display number back through a pipe before
 * setting DISPLAY. The outcome stays in the file's shared variables, so later Ensure calls only
 * report it. Stop, registered to run at exit, ends the child and reaps it.
 */
#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

namespace cab::testing {

namespace {

std::mutex mutex;
pid_t server = -1;
// Set before the first attempt, so a failed start is not repeated and later callers get the same
// failure text.
bool tried = false;
std::string failure;

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path && *path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::filesystem::path p = std::filesystem::path(dir) / "Xvfb";
        if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

bool Start() {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        failure = "Xvfb is not installed (scripts/setup installs it)";
        return false;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        failure = "no pipe for Xvfb";
        return false;
    }
    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0) {
        failure = "cannot start Xvfb";
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would come; a changed parent id
        // reveals that.
        if (::getppid() != parent) ::_exit(1);
        ::dup2(fds[1], 3);  // -displayfd 3: the number chosen is written there
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        const char* argv[] = {xvfb.c_str(),  "-displayfd", "3",   "-screen",  "0",
                              "1280x720x24", "-nolisten",  "tcp", "-noreset", nullptr};
        ::execv(xvfb.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waking every 200 ms lets the loop check its 20 second deadline while the server stays
        // silent.
        if (::poll(&p, 1, 200) <= 0) continue;
        char c = 0;
        ssize_t n = ::read(fds[0], &c, 1);
        // The number arrives one character at a time, so "99" and a newline give DISPLAY ":99"; a
        // read of 0 means the server's end closed, as when it exits early.
        if (n <= 0 || c == '\n') break;
        number.push_back(c);
    }
    ::close(fds[0]);
    if (number.empty()) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        failure = "Xvfb did not report a display";
        return false;
    }
    server = pid;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    std::atexit([] { VirtualDisplay::Stop(); });
    return true;
}

}  // namespace

bool VirtualDisplay::Ensure(std::string* why) {
    std::lock_guard lock(mutex);
    if (!tried) {
        tried = true;
        Start();
    }
    if (server < 0 && why) *why = failure;
    return server > 0;
}

void VirtualDisplay::Stop() {
    std::lock_guard lock(mutex);
    if (server <= 0) return;
    ::kill(server, SIGTERM);
    // 50 tries 20 ms apart give the server about one second to end after SIGTERM before SIGKILL
    // follows.
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(server, nullptr, WNOHANG) == server) {
            server = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    server = -1;
}

}  // namespace cab::testing
