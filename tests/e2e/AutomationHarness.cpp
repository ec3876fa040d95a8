/*
 * Gives the end-to-end tests two ways to reach the game. A Harness builds a GameHost on a manual
 * clock with an AutomationServer on top, and its Value and Error go through Send, which checks the
 * form of each reply. RunProgram starts a child process, polls until it exits or runs out of time,
 * and returns its exit code and what it wrote.
 */
#include "AutomationHarness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <BuildPaths.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/SceneTestTypes.h"

extern char** environ;

namespace e2e {

Harness::Harness(const std::string& scene) {
    // The scene's component types have to be registered before LoadScene reads them.
    scene_test::RegisterTypes();
    cab::app::HostOptions o;
    o.contentDir = CABINORA_TEST_DATA;
    o.manualClock = true;
    host_ = std::make_unique<cab::app::GameHost>(o);
    // The fixture's pictures are the tests' own asset type.
    scene_test::InstallPictureLoader();
    server_ = std::make_unique<cab::app::AutomationServer>(*host_);
    std::string error;
    // Records a failure without ending the test, so its later requests still run on the host.
    if (!host_->LoadScene(scene, &error)) ADD_FAILURE() << error;
}

Harness::~Harness() {
    // The server was built on *host_, so it has to go before the host.
    server_.reset();
    host_.reset();
}

cab::Json Harness::Send(const std::string& line) {
    std::string response = server_->Handle(line);
    // The protocol is one line per reply, so a newline inside one would split it for a reader.
    EXPECT_EQ(response.find('\n'), std::string::npos) << response;
    cab::Json j = cab::Json::parse(response);
    EXPECT_TRUE(j.is_object() && j.contains("ok") && j["ok"].is_boolean()) << response;
    if (j.contains("ok") && j["ok"] == false) {
        EXPECT_TRUE(j.contains("error") && j["error"].is_string()) << response;
    }
    return j;
}

cab::Json Harness::Send(const cab::Json& request) {
    return Send(request.dump());
}

cab::Json Harness::Value(const cab::Json& request) {
    cab::Json r = Send(request);
    EXPECT_EQ(r["ok"], true) << request.dump() << " -> " << r.dump();
    // A reply without "value" gives a null Json, which a test can compare with nullptr.
    return r.contains("value") ? r["value"] : cab::Json();
}

std::string Harness::Error(const cab::Json& request) {
    cab::Json r = Send(request);
    EXPECT_EQ(r["ok"], false) << request.dump() << " -> " << r.dump();
    return r.value("error", std::string());
}

std::string TempDir(const std::string& name) {
    const char* base = std::getenv("CABINORA_DATA_DIR");
    std::filesystem::path p = std::filesystem::path(base ? base : "/tmp") / ("e2e-" + name);
    // Empties the folder on each call, so using a name twice deletes what the first user wrote
    // there.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

ProgramResult RunCabinora(const std::vector<std::string>& args, int timeoutSeconds) {
    return RunProgram(CABINORA_BINARY, args, timeoutSeconds);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         int timeoutSeconds) {
    ProgramResult result;
    static int runs = 0;
    std::string dir = TempDir("run-" + std::to_string(++runs));
    std::string outFile = dir + "/stdout", errFile = dir + "/stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files, not pipes, so a child that writes a lot can't block on a full pipe
    // while the loop below merely polls.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // WNOHANG gives 0 while the child still runs; its pid, or -1 on an error, ends the loop.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << program << " did not finish within " << timeoutSeconds << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by a signal, as after the timeout's SIGKILL, reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(outFile);
    for (std::string line; std::getline(out, line);) result.out.push_back(line);
    std::ifstream err(errFile);
    std::ostringstream e;
    e << err.rdbuf();
    result.err = e.str();
    return result;
}

}  // namespace e2e
