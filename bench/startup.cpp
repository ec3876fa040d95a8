// The program from the outside: a whole process started per iteration, as a player or a test
// harness starts it.
//   BM_FirstAnswer       `cabinora --headless` until its answer to the first request (the first
//                        scene, build index 0, loaded).
//   BM_GamePlayTicking   `cabinora --headless --scene GamePlay` until its first tick is answered.
//   BM_HeadlessFlight    `cabinora sim-flight --level 9`: one whole flight, boarding through the
//                        menus; peak_rss_MiB is the flight process's peak resident memory.
// The data folder is made by a first run that is not counted and kept (a game started before);
// the flight gets a fresh one each time. CABINORA_BENCH_PROGRAM names another build of the
// program to measure (the code before a change, side by side).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <BuildPaths.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Program() {
    const char* p = std::getenv("CABINORA_BENCH_PROGRAM");
    return p && *p ? p : CABINORA_BINARY;
}

fs::path Scratch(const char* what) {
    return fs::temp_directory_path() / ("cabinora-bench-start-" + std::to_string(getpid()) + "-" + what);
}

struct Run {
    double seconds = 0;  // from the start to the answer (or to the exit when no request is sent)
    double peakMiB = 0;
    int status = -1;
    std::string error;
};

// Starts the program with `args`, writes `request` (if any) on its standard input and waits for
// the first response line on its standard output; then closes the input (the program ends there)
// and reaps it.
Run Start(const std::vector<std::string>& args, const std::string& request) {
    Run run;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&fa, fd);
    std::vector<char*> argv;
    std::string program = Program();
    argv.push_back(program.data());
    std::vector<std::string> owned = args;
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);

    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        run.error = program + ": " + std::strerror(rc);
        return run;
    }
    if (!request.empty()) {
        std::string line = request + "\n";
        if (write(in[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            run.error = "the request could not be written";
        // Responses start with {"ok"; event lines ({"event": ...}) come between them.
        std::string buffer;
        char chunk[4096];
        bool answered = false;
        while (!answered && run.error.empty()) {
            ssize_t n = read(out[0], chunk, sizeof chunk);
            if (n <= 0) {
                run.error = "the program ended without answering";
                break;
            }
            buffer.append(chunk, static_cast<size_t>(n));
            for (size_t nl; !answered && (nl = buffer.find('\n')) != std::string::npos;) {
                answered = buffer.compare(0, 5, "{\"ok\"") == 0;
                buffer.erase(0, nl + 1);
            }
        }
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    close(in[1]);
    // The rest of the output is drained so that the program never blocks on a full pipe.
    char sink[4096];
    while (read(out[0], sink, sizeof sink) > 0) {
    }
    close(out[0]);
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    if (request.empty())
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (run.error.empty() && !(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0))
        run.error = "the program did not end with exit code 0";
    return run;
}

void Measure(benchmark::State& state, std::vector<std::string> args, const std::string& request,
             bool freshData) {
    signal(SIGPIPE, SIG_IGN);  // a program that ended early is reported, not fatal to the bench
    const fs::path data = Scratch("data");
    fs::remove_all(data);
    args.insert(args.end(), {"--data-dir", data.string()});
    if (!freshData) {
        Run first = Start(args, request);
        if (!first.error.empty()) {
            state.SkipWithError(first.error.c_str());
            return;
        }
    }
    double peak = 0;
    for (auto _ : state) {
        if (freshData) {
            state.PauseTiming();
            fs::remove_all(data);
            state.ResumeTiming();
        }
        Run r = Start(args, request);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        state.SetIterationTime(r.seconds);
        peak = std::max(peak, r.peakMiB);
    }
    state.counters["peak_rss_MiB"] = peak;
    fs::remove_all(data);
}

void BM_FirstAnswer(benchmark::State& state) {
    Measure(state, {"--headless"}, R"({"cmd": "scene"})", false);
}
BENCHMARK(BM_FirstAnswer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);

void BM_GamePlayTicking(benchmark::State& state) {
    Measure(state, {"--headless", "--scene", "GamePlay"}, R"({"cmd": "tick"})", false);
}
BENCHMARK(BM_GamePlayTicking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);

void BM_HeadlessFlight(benchmark::State& state) {
    Measure(state, {"sim-flight", "--level", "9", "--seed", "1"}, "", true);
}
BENCHMARK(BM_HeadlessFlight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
