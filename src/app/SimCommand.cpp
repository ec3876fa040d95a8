/*
 * Plays many autopilot flights, each in a process of its own, and sums up the results per level.
 * RunSimCommand first loads the game once in its own process to learn the levels and their orders,
 * then keeps up to the chosen number of children running. Each child is this same program started
 * as `sim-flight`, which lands in RunSimFlightCommand and prints its result as a JSON line into a
 * pipe. Once a child has ended, Collect reads that line and LevelSummary adds it up for the table
 * or the JSON summary. The flights' data folders lie under one temporary root, removed at the end.
 */
#include "app/SimCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "app/OptionChecks.h"
#include "app/SimCampaign.h"
#include "app/SimFlight.h"
#include "galley/InventoryManager.h"
#include "platform/engine/World.h"
#include "platform/io/DataFolder.h"
#include "platform/scene/SceneObject.h"
#include "progression/LevelManager.h"
#include "service/CustomerBehavior.h"
#include "service/CustomerOrderManager.h"

extern char** environ;

namespace cab::app {

namespace {

namespace fs = std::filesystem;

// One flight to run. The pid and the pipe's read end are -1 until Spawn fills them in; Collect
// closes the pipe. Copies of a Job share that descriptor, so only one of them may be collected.
struct Job {
    int level = 0;
    std::uint64_t seed = 0;
    std::string holds;  // the items the player holds beyond a new game's
    fs::path dataDir;
    pid_t pid = -1;
    int out = -1;
};

// Running totals for one level. Flights that could not run count in `flights` and `errors` alone,
// and the means leave them out.
struct LevelSummary {
    int flights = 0, completed = 0, failed = 0, cutOff = 0, errors = 0;
    std::array<int, 4> stars{};
    long served = 0, expired = 0, coins = 0, experience = 0;
    double panic = 0, gameSeconds = 0, wallSeconds = 0;

    void Add(const FlightResult& r) {
        ++flights;
        if (!r.error.empty()) {
            ++errors;
            return;
        }
        completed += r.completed;
        failed += r.failed;
        cutOff += r.timedOut;
        // The clamp keeps a star count outside 0..3 from indexing past the four buckets.
        stars[static_cast<size_t>(std::clamp(r.stars, 0, 3))]++;
        served += r.served;
        expired += r.expired;
        coins += r.coins;
        experience += r.experience;
        panic += r.panic;
        gameSeconds += r.gameSeconds;
        wallSeconds += r.wallSeconds;
    }
    int Played() const { return flights - errors; }
    // Mean over the flights that were really played: with 20 flights, 2 of them errors, and 9
    // completed, the share is 9 / 18 = 0.5. With none played it is 0 instead of a division by
    // zero.
    double Share(long n) const { return Played() ? static_cast<double>(n) / Played() : 0; }
    // Shares are written as fractions of 1 here, whereas PrintTable multiplies them by 100.
    Json ToJson(int level) const {
        return Json{{"level", level},
                    {"flights", flights},
                    {"errors", errors},
                    {"completed", Share(completed)},
                    {"failed", Share(failed)},
                    {"cutOff", Share(cutOff)},
                    {"stars", {Share(stars[0]), Share(stars[1]), Share(stars[2]), Share(stars[3])}},
                    {"servedMean", Share(served)},
                    {"expiredMean", Share(expired)},
                    {"coinsMean", Share(coins)},
                    {"experienceMean", Share(experience)},
                    {"panicMean", Played() ? panic / Played() : 0},
                    {"speedUp", wallSeconds > 0 ? gameSeconds / wallSeconds : 0}};
    }
};

// "6,7,10"
std::string JoinIds(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) s += (s.empty() ? "" : ",") + std::to_string(id);
    return s;
}

fs::path SelfPath() {
    std::error_code ec;
    // The link names the running binary, so the children run the same program as the parent.
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("cabinora") : p;
}

// Starts `cabinora sim-flight` for one job, its standard output into a pipe; no shell involved.
bool Spawn(Job& job, const fs::path& self, const std::string& skill, const std::string& content) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::vector<std::string> args{self.string(), "sim-flight",
                                  "--level",     std::to_string(job.level),
                                  "--seed",      std::to_string(job.seed),
                                  "--skill",     skill,
                                  "--data-dir",  job.dataDir.string()};
    if (!content.empty()) {
        args.push_back("--content");
        args.push_back(content);
    }
    if (!job.holds.empty()) {
        args.push_back("--holds");
        args.push_back(job.holds);
    }
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so `args` must not change from here until
    // the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The actions run in the child in this order: the write end must become standard output before
    // the original descriptors are closed. Standard error goes to /dev/null so that children do
    // not write into the progress bar.
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addclose(&fa, fds[1]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&job.pid, self.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent has to drop its copy of the write end, or ReadAll would never see the end of the
    // output.
    close(fds[1]);
    // On failure the read end is closed here, because the job never receives it and Collect is not
    // called.
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    job.out = fds[0];
    return true;
}

std::string ReadAll(int fd) {
    std::string s;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
    return s;
}

// Turns an ended child into a result; `status` is what waitpid gave for it. It also closes the
// pipe and deletes the flight's data folder, so it may run only once per job.
FlightResult Collect(Job& job, int status) {
    std::string text = ReadAll(job.out);
    close(job.out);
    std::error_code ec;
    fs::remove_all(job.dataDir, ec);
    FlightResult r;
    // Searching for the last match skips whatever was printed before the result. It relies on
    // "completed" being the first key of the result's JSON.
    auto nl = text.rfind("{\"completed\"");
    if (nl != std::string::npos) {
        // Parsing with exceptions off yields a discarded value for a broken line, which becomes an
        // error of this flight rather than ending the whole run.
        Json j = Json::parse(text.substr(nl), nullptr, false);
        if (!j.is_discarded())
            r = FlightResult::FromJson(j);
        else
            r.error = "unreadable result";
    } else {
        // This is the raw wait status, not the exit code: on Linux, exit code 1 appears as 256.
        r.error = "flight process ended without a result (status " + std::to_string(status) + ")";
    }
    // Checked last, so that death by a signal replaces whatever was read, even a complete result.
    if (WIFSIGNALED(status)) r.error = "flight process killed by signal " + std::to_string(WTERMSIG(status));
    return r;
}

void Progress(int done, int total) {
    const int width = 40;
    // Integer division rounds down, so 7 of 20 fills 7 * 40 / 20 = 14 places and the bar is full
    // only at the end.
    int filled = total ? done * width / total : width;
    std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

void PrintTable(const std::map<int, LevelSummary>& levels, double elapsed) {
    std::printf("%-5s %6s %6s %6s %6s  %-23s %7s %7s %7s %6s %6s %8s\n", "level", "runs", "done%", "fail%",
                "cut%", "stars 0/1/2/3 %", "served", "expired", "coins", "xp", "panic", "speedup");
    double game = 0;
    // The map is ordered by level index, so the tutorial, at -1, comes first.
    for (const auto& [level, s] : levels) {
        char stars[64];
        std::snprintf(stars, sizeof stars, "%3.0f/%3.0f/%3.0f/%3.0f", 100 * s.Share(s.stars[0]),
                      100 * s.Share(s.stars[1]), 100 * s.Share(s.stars[2]), 100 * s.Share(s.stars[3]));
        const std::string name = level == FlightSpec::kTutorial ? "tut" : std::to_string(level);
        std::printf("%-5s %6d %6.1f %6.1f %6.1f  %-23s %7.1f %7.1f %7.1f %6.1f %6.2f %7.0fx\n", name.c_str(),
                    s.flights, 100 * s.Share(s.completed), 100 * s.Share(s.failed), 100 * s.Share(s.cutOff),
                    stars, s.Share(s.served), s.Share(s.expired), s.Share(s.coins), s.Share(s.experience),
                    s.Played() ? s.panic / s.Played() : 0,
                    s.wallSeconds > 0 ? s.gameSeconds / s.wallSeconds : 0);
        if (s.errors) std::printf("      %d flight(s) could not run\n", s.errors);
        game += s.gameSeconds;
    }
    // Divides by the wall time of the whole run, so this factor includes the gain from parallel
    // workers; the rows divide by the flights' own summed wall times.
    std::printf("all flights: %.0f s of game time in %.1f s of wall time (%.0fx with the workers)\n", game,
                elapsed, elapsed > 0 ? game / elapsed : 0);
}

}  // namespace

// Collects what the levels up to and including this one order, less what a new game already holds.
// With starting items 1 and 2, level 0 ordering 1 and 6, and level 1 ordering 2 and 7, the answer
// for level 1 is 6 and 7. The binary search needs `startingItems` sorted, as ReadLevelMenus leaves
// it.
std::vector<int> LevelMenus::HeldOnArrival(int level) const {
    std::set<int> held;
    for (int l = 0; l <= level && l < Count(); ++l)
        for (int id : ordered[static_cast<size_t>(l)])
            if (!std::binary_search(startingItems.begin(), startingItems.end(), id)) held.insert(id);
    return {held.begin(), held.end()};
}

// Starts a game host in the calling process and reads the menus out of the loaded scene; throws
// when the scene does not load. The data folder override stays set after the return, so a caller
// that needs another folder must set it again.
LevelMenus ReadLevelMenus(const std::string& content, const fs::path& scratch) {
    DataFolder::SetOverride(scratch);
    HostOptions ho;
    ho.contentDir = content;
    ho.manualClock = true;
    GameHost host(ho);
    std::string error;
    if (!host.LoadScene("GamePlay", &error)) throw std::runtime_error(error);
    host.Tick();  // the flow controller publishes itself in its Start
    LevelMenus menus;
    LevelManager* lm = LevelManager::instance.Get();
    // Without a level manager the count is 0 and both lists stay empty.
    const size_t count = lm ? lm->Levels.size() : 0;
    menus.ordered.resize(count);
    menus.orders.resize(count);
    SceneObject* o = host.world().Find("Managers/Orders");
    if (auto* orders = o ? o->GetComponent<CustomerOrderManager>() : nullptr) {
        // Bounded by both lists, so a level with no customer entry keeps an empty menu.
        for (size_t l = 0; l < count && l < orders->_customers.size(); ++l) {
            std::set<int> ids;
            for (const Ref<SceneObject>& who : orders->_customers[l].Customers)
                if (auto* c = who ? who->GetComponent<CustomerBehavior>() : nullptr)
                    for (const FoodToOrder& f : c->foodToOrder) {
                        // The set keeps each item once while the counter takes every order: orders
                        // for 6, 6 and 7 give the menu 6, 7 and an order count of 3.
                        ids.insert(f.FoodId);
                        ++menus.orders[l];
                    }
            menus.ordered[l].assign(ids.begin(), ids.end());
        }
    }
    if (InventoryManager* m = InventoryManager::_instance.Get(); m && m->itemsList)
        for (const Item& i : m->itemsList->itemList)
            if (i.isAvailable && i.isPurchased) menus.startingItems.push_back(i.ID);
    std::sort(menus.startingItems.begin(), menus.startingItems.end());
    return menus;
}

// The child's side of Spawn: the options here must match the arguments built there, and standard
// output carries the result that Collect looks for.
int RunSimFlightCommand(int argc, char** argv) {
    CLI::App cli{"One autopilot flight; prints its result as a JSON line"};
    FlightSpec plan;
    float skill = 0.7f;
    std::string dataDir;
    cli.add_option("--level", plan.level, "Level index, or -1 for the tutorial flight")
        ->required()
        ->check(CLI::Range(FlightSpec::kTutorial, 1 << 20));
    cli.add_option("--seed", plan.seed)->check(SeedCheck());
    cli.add_option("--skill", skill)->check(NumberCheck(0, 1));
    cli.add_option("--data-dir", dataDir)->required();
    cli.add_option("--content", plan.contentDir);
    cli.add_option("--holds", plan.heldItems, "Item IDs the player holds beyond a new game's: 6,7,10")
        ->delimiter(',')
        ->check(CLI::NonNegativeNumber);
    // CLI11 takes the first entry as the program name, so the shift by one leaves the subcommand
    // word in that place.
    CLI11_PARSE(cli, argc - 1, argv + 1);
    plan.skill = AutopilotSkill::FromLevel(skill);
    // Must come before RunFlight, so that the flight works on its own folder.
    DataFolder::SetOverride(fs::path(dataDir));
    FlightResult r = RunFlight(plan);
    std::printf("%s\n", r.ToJson().dump().c_str());
    std::fflush(stdout);
    // A flight that could not run still prints its JSON, error included; Collect takes the error
    // from there, not from this exit code.
    return r.error.empty() ? 0 : 1;
}

int RunSimCommand(int argc, char** argv) {
    // Looked for before any parsing, because the parser below does not know the campaign's options
    // and would refuse them.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--campaign") return RunSimCampaign(argc, argv);
    CLI::App cli{"Autopilot flights per level, summed up in a table"};
    std::string levelArg = "all", content;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one worker.
    int runs = 20, jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::uint64_t seed = 1;
    float skill = 0.7f;
    bool json = false;
    cli.add_option("--level", levelArg, "Level index (0-based), all, or tutorial");
    cli.add_option("--runs", runs, "Flights per level")->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed, "First seed; flight i of level L uses seed + L * 100003 + i")
        ->check(SeedCheck());
    cli.add_option("--skill", skill, "Autopilot skill, 0 (beginner) .. 1 (expert)")->check(NumberCheck(0, 1));
    cli.add_option("--jobs", jobs, "Worker processes (default: the core count)")->check(CLI::PositiveNumber);
    cli.add_flag("--json", json, "Print the summary as JSON");
    cli.add_option("--content", content, "Content folder")->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc - 1, argv + 1);

    std::error_code ec;
    // The process ID keeps runs going on at the same time in separate folders.
    fs::path root = fs::temp_directory_path() / ("cabinora-sim-" + std::to_string(getpid()));
    fs::create_directories(root, ec);
    if (ec) {
        std::fprintf(stderr, "cabinora sim: cannot make %s: %s\n", root.c_str(), ec.message().c_str());
        return 2;
    }
    std::vector<int> levels;
    LevelMenus menus;
    try {
        menus = ReadLevelMenus(content, root / "scratch");
        const int count = menus.Count();
        if (levelArg == "all") {
            for (int l = 0; l < count; ++l) levels.push_back(l);
        } else if (levelArg == "tutorial") {
            levels.push_back(FlightSpec::kTutorial);
        } else {
            size_t used = 0;
            int l = std::stoi(levelArg, &used);
            // stoi stops at the first character that is no digit, so comparing `used` with the
            // length refuses "3x". Text without a number makes stoi throw, which the catch below
            // reports as well.
            if (used != levelArg.size() || l < 0 || l >= count)
                throw std::runtime_error("--level must be all, tutorial or 0.." + std::to_string(count - 1) +
                                         ", not " + levelArg);
            levels.push_back(l);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cabinora sim: %s\n", e.what());
        fs::remove_all(root, ec);
        return 2;
    }

    // Every flight gets a fixed seed, whatever worker runs it: with seed 1, run 5 of level 2 uses
    // 1 + 200006 + 5 = 200012. Levels share no seeds as long as there are at most 100003 runs. For
    // the tutorial's -1 the unsigned product wraps around, which is well defined.
    std::vector<Job> pending;
    for (int l : levels)
        for (int i = 0; i < runs; ++i)
            pending.push_back({l,
                               seed + static_cast<std::uint64_t>(l) * 100003u + static_cast<std::uint64_t>(i),
                               l == FlightSpec::kTutorial ? std::string() : JoinIds(menus.HeldOnArrival(l)),
                               root / ("L" + std::to_string(l) + "-" + std::to_string(i))});
    // Jobs are taken from the back, so reversing starts them in level and run order.
    std::reverse(pending.begin(), pending.end());
    const int total = static_cast<int>(pending.size());
    const fs::path self = SelfPath();
    const std::string skillText = std::to_string(skill);
    std::map<int, LevelSummary> summary;
    std::map<pid_t, Job> running;
    int done = 0;
    const auto start = std::chrono::steady_clock::now();
    Progress(0, total);
    // Fills the free worker places, then waits for one child to end, until nothing is pending or
    // running.
    while (!pending.empty() || !running.empty()) {
        while (!pending.empty() && static_cast<int>(running.size()) < jobs) {
            Job job = pending.back();
            pending.pop_back();
            fs::create_directories(job.dataDir, ec);
            // A flight that cannot start is still counted, as an error, so the progress reaches
            // its total.
            if (!Spawn(job, self, skillText, content)) {
                FlightResult r;
                r.error = "cannot start a flight process";
                summary[job.level].Add(r);
                Progress(++done, total);
                continue;
            }
            running[job.pid] = job;
        }
        // When every start in this round failed there is no child to wait for.
        if (running.empty()) continue;
        int status = 0;
        // Blocks until any child ends; the pid then leads back to its job.
        pid_t pid = waitpid(-1, &status, 0);
        auto it = running.find(pid);
        if (it == running.end()) continue;
        // Collected before the erase, since the map entry holds the pipe and the folder path.
        summary[it->second.level].Add(Collect(it->second, status));
        running.erase(it);
        Progress(++done, total);
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(root, ec);

    if (json) {
        Json out{{"skill", skill}, {"seed", seed}, {"runs", runs}, {"jobs", jobs}, {"wallSeconds", elapsed}};
        Json list = Json::array();
        for (const auto& [level, s] : summary) list.push_back(s.ToJson(level));
        out["levels"] = list;
        std::printf("%s\n", out.dump(2).c_str());
    } else {
        PrintTable(summary, elapsed);
    }
    // The exit code is 1 only when flights could not run; flights that were lost or cut off are
    // ordinary results.
    int errors = 0;
    for (const auto& [level, s] : summary) errors += s.errors;
    return errors ? 1 : 0;
}

}  // namespace cab::app
