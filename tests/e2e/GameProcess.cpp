/*
 * Starts the game with its standard input and output on two pipes and exchanges JSON lines with
 * it. Send writes a request, then takes lines from ReadLine, which collects raw bytes in buffer_;
 * objects with an "event" key go to events_ and the first other object is the response. A positive
 * pid_ marks a child that is not yet reaped, and -1 in in_ or out_ marks a closed end. Quit sends
 * its request, closes the input and hands over to WaitForExit, which drains the output before
 * collecting the exit status.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <BuildPaths.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

// POSIX leaves this declaration to the program; it is passed on so that the child inherits the
// test's whole environment.
extern char** environ;

namespace gameflight {

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& errFile, bool headless) {
    // A test must not die of SIGPIPE when the game is gone.
    std::signal(SIGPIPE, SIG_IGN);
    // Index 0 of each pair is the read end, index 1 the write end. Every early return below leaves
    // pid_ at -1, so running() tells a failed start.
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0) return;
    if (::pipe(fromChild) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so the originals are closed after being
    // duplicated. A copy of toChild[1] left in the child would keep its own input from ever
    // reaching end of file.
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> all{CABINORA_BINARY};
    if (headless) all.push_back("--headless");
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must therefore be complete here and
    // stay untouched until the spawn; the list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, CABINORA_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (rc != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return;
    }
    pid_ = pid;
    in_ = toChild[1];
    out_ = fromChild[0];
}

GameProcess::~GameProcess() {
    if (running()) Reap(true);
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
}

bool GameProcess::ReadLine(std::string& line, int timeoutSeconds) {
    // One deadline covers the whole line, however many chunks it arrives in.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // The buffer comes first because one read can bring several lines: "a\nb\n" returns "a"
        // now and keeps "b\n" for the next call, which needs no poll.
        if (size_t end = buffer_.find('\n'); end != std::string::npos) {
            line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return true;
        }
        if (out_ < 0) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{out_, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char chunk[65536];
        ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(out_);
            out_ = -1;
            continue;  // what is buffered may still hold a last line
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

cab::Json GameProcess::Send(const cab::Json& request, int timeoutSeconds) {
    auto failed = [](const std::string& why) { return cab::Json{{"ok", false}, {"error", why}}; };
    if (in_ < 0) return failed("the game's input is closed");
    std::string text = request.dump() + "\n";
    // A pipe may accept only part of a long request, so the loop goes on from `done` until all of
    // it is written.
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(in_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failed("the game stopped reading its input");
        done += static_cast<size_t>(n);
    }
    std::string line;
    while (ReadLine(line, timeoutSeconds)) {
        cab::Json j = cab::Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return failed("a line that is no JSON object: " + line);
        if (j.contains("event")) {
            events_.push_back(j["event"]);
            continue;
        }
        return j;
    }
    return failed("no response to " + request.dump() + " within " + std::to_string(timeoutSeconds) + " s");
}

std::vector<std::string> GameProcess::AnalyticsEvents() const {
    std::vector<std::string> names;
    for (const cab::Json& e : events_) {
        if (e.value("service", std::string()) != "events") continue;
        if (e.contains("name") && e["name"].is_string()) names.push_back(e["name"]);
    }
    return names;
}

void GameProcess::Reap(bool kill) {
    if (!running()) return;
    if (kill) ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Once reaped, the number may belong to another process; clearing it makes a second Reap do
    // nothing.
    pid_ = -1;
}

void GameProcess::Kill() {
    Reap(true);
}

int GameProcess::Quit(int timeoutSeconds) {
    if (!running()) return -1;
    Send(cab::Json{{"cmd", "quit"}}, timeoutSeconds);
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
    return WaitForExit(timeoutSeconds);
}

int GameProcess::WaitForExit(int timeoutSeconds) {
    if (!running()) return -1;
    // What it writes on its way out (events of the shutdown) still counts.
    for (std::string line; ReadLine(line, timeoutSeconds);) {
        // Reading on until end of file also keeps the pipe from filling up, which would block the
        // child before it could exit. Lines that are not events are dropped.
        cab::Json j = cab::Json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("event")) events_.push_back(j["event"]);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    // With WNOHANG, 0 means the child is still running. Any other result ends the loop, with the
    // child already collected, so Reap is not needed afterwards.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            Reap(true);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace gameflight
