#pragma once
// Drives the automation protocol in process (a GameHost on the test content folder) and runs the
// cabinora program as a child process, for the end-to-end tests.
#include <memory>
#include <string>
#include <vector>

#include "app/AutomationServer.h"
#include "app/GameHost.h"

namespace e2e {

class Harness {
public:
    explicit Harness(const std::string& scene);
    ~Harness();
    // Sends one request and returns the parsed response.
    cab::Json Send(const cab::Json& request);
    cab::Json Send(const std::string& line);
    // The response's "value", failing the test when the request was refused.
    cab::Json Value(const cab::Json& request);
    // The response's "error", failing the test when the request was accepted.
    std::string Error(const cab::Json& request);

    cab::app::GameHost& host() { return *host_; }

private:
    std::unique_ptr<cab::app::GameHost> host_;
    std::unique_ptr<cab::app::AutomationServer> server_;
};

struct ProgramResult {
    int exitCode = -1;
    std::vector<std::string> out;  // standard output, by line
    std::string err;
};

// Runs the cabinora binary with `args` (no shell) and waits for it, at most `timeoutSeconds`.
ProgramResult RunCabinora(const std::vector<std::string>& args, int timeoutSeconds = 60);
// The same for another program (an absolute path), e.g. xvfb-run with cabinora as its argument.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         int timeoutSeconds = 60);
// A new empty folder below the test's temporary folder.
std::string TempDir(const std::string& name);

}  // namespace e2e
