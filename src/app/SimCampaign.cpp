#include "app/SimCampaign.h"
#include "app/OptionChecks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/OptionChecks.h"
#include "app/SimCommand.h"
#include "app/SimFlight.h"
#include "galley/CraftingSystemUIListGenerator.h"
#include "galley/InventoryManager.h"
#include "galley/InventorySlot.h"
#include "galley/ItemInfoUIManager.h"
#include "platform/core/Json.h"
#include "platform/engine/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "progression/LevelManager.h"
#include "services/AdsManagerWrapper.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

extern char** environ;

namespace cab::app {

namespace {

namespace fs = std::filesystem;

constexpr int kMenuSettleTicks = 240;  // the ad service starts and loads its first video
constexpr int kVideoTicks = 1200;      // a rewarded video plays to its end, and pays

std::vector<Item>* Catalogue() {
    InventoryManager* m = InventoryManager::_instance.Get();
    return m && m->itemsList ? &m->itemsList->itemList : nullptr;
}

// The items the galley can serve now: available and bought.
std::set<int> Usable() {
    std::set<int> ids;
    if (auto* items = Catalogue())
        for (const Item& i : *items)
            if (i.isAvailable && i.isPurchased) ids.insert(i.ID);
    return ids;
}

// The ad service works on threads of its own, on the game's clock; the host's ticks wait for it
// (GameHost::Tick), so a campaign with the same seed plays the same.
void Ticks(GameHost& host, int n) {
    for (int i = 0; i < n; ++i) host.Tick();
}

// Presses a button of the menus (logged when it is not there to press) and lets a frame pass.
void Press(GameHost& host, const char* path) {
    SceneObject* o = host.world().Find(path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b || !o->activeInHierarchy() || !b->Click())
        std::fprintf(stderr, "cabinora sim: the menu has no button %s to press\n", path);
    Ticks(host, 1);
}

// The inventory screen: every open item the coins cover, bought through its information panel.
void Shop(GameHost& host, Json& events) {
    std::vector<ItemInfoUIManager*> panels;
    for (SceneObject* o : host.world().FindAllWithComponent(ClassOf<ItemInfoUIManager>(), true))
        panels.push_back(o->GetComponent<ItemInfoUIManager>());
    std::sort(panels.begin(), panels.end(), [](auto* a, auto* b) { return a->MyIndex < b->MyIndex; });
    for (ItemInfoUIManager* panel : panels) {
        auto* items = Catalogue();
        if (!items || panel->MyIndex < 0 || panel->MyIndex >= static_cast<int>(items->size())) continue;
        const Item& record = (*items)[static_cast<size_t>(panel->MyIndex)];
        if (!record.isAvailable || record.isPurchased || ConstantClass::TotalAmountCoins < record.UnlockCost)
            continue;
        SceneObject& object = panel->gameObject();
        object.SetActive(true);
        Ticks(host, 1);  // the panel's first frame binds its purchase button
        if (Button* buy = panel->PurchaseButton.Get()) buy->Click();
        object.SetActive(false);
        if (record.isPurchased) events.push_back({{"item", record.ID}, {"how", "coins"}});
    }
}

// The crafting screen: every recipe whose item is not the player's yet, crafted when it can be.
void Craft(GameHost& host, Json& events) {
    SceneObject* o = host.world().Find("Crafting");
    auto* screen = o ? o->GetComponent<CraftingSystemUIListGenerator>() : nullptr;
    if (!screen || !screen->ScrollList) return;
    std::vector<Ref<InventorySlot>> slots;
    for (Transform* c : screen->ScrollList->transform().children())
        if (auto* s = c->gameObject().GetComponent<InventorySlot>()) slots.emplace_back(s);
    for (const Ref<InventorySlot>& ref : slots) {
        InventorySlot* slot = ref.Get();
        auto* items = Catalogue();
        if (!slot || !items || slot->ID < 0 || slot->ID >= static_cast<int>(items->size())) continue;
        if ((*items)[static_cast<size_t>(slot->ID)].isPurchased) continue;
        if (Button* tap = slot->gameObject().GetComponent<Button>()) tap->Click();
        Button* craft = screen->CraftButton.Get();
        if (!craft || !craft->interactable) continue;
        craft->Click();
        if ((*items)[static_cast<size_t>(slot->ID)].isPurchased)
            events.push_back({{"item", slot->ID}, {"how", "craft"}});
    }
}

// Runs this program with `args` (no shell), its standard error dropped; returns its standard output.
std::string RunChild(const std::vector<std::string>& args) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    std::vector<std::string> all{self.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addclose(&fa, fds[1]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    return out;
}

int Stars(int level) {
    return SettingsStore::GetInt(SavedKeys::LevelStars(level), 0);
}

// The flight a player flies next: the one after the highest it has completed, or the one a video
// has just opened, never past the highest open one. When that is the flight whose completion opens
// the next only with enough stars before it, and they fall short, completing it would open nothing:
// the first earlier flight short of three stars is flown again, for its stars. `replay` says so.
int ChooseFlight(int levels, bool videoOpenedNext, bool& replay) {
    const int unlocked = SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0);
    const int open = std::clamp(unlocked, 0, levels - 1);
    int completed = -1;
    for (int l = 0; l < levels; ++l)
        if (Stars(l) > 0) completed = l;
    const int next = videoOpenedNext ? open : std::min(open, completed + 1);
    replay = false;
    if (next != LevelManager::kStarGateLevel || unlocked > LevelManager::kStarGateLevel) return next;
    int stars = 0;
    for (int l = 0; l < LevelManager::kStarGateLevel; ++l) stars += Stars(l);
    if (stars >= LevelManager::kStarsForLevel6) return next;
    for (int l = 0; l < LevelManager::kStarGateLevel; ++l)
        if (Stars(l) < 3) {
            replay = true;
            return l;
        }
    return next;
}

Json Names() {
    Json names = Json::object();
    if (auto* items = Catalogue())
        for (const Item& i : *items) names[std::to_string(i.ID)] = i.Name;
    return names;
}

}  // namespace

int RunSimCampaignFlightCommand(int argc, char** argv) {
    CLI::App cli{"One flight of a campaign, with the menus before it; prints a JSON line"};
    std::string dataDir, content;
    int flight = 0, levels = 1;
    std::uint64_t seed = 1;
    float skill = 0.7f, videoRate = 0.3f;
    cli.add_option("--data-dir", dataDir)->required();
    cli.add_option("--flight", flight)->check(CLI::NonNegativeNumber);
    cli.add_option("--levels", levels)->check(CLI::PositiveNumber);
    cli.add_option("--seed", seed)->check(SeedCheck());
    cli.add_option("--skill", skill)->check(NumberCheck(0, 1));
    cli.add_option("--video-rate", videoRate)->check(NumberCheck(0, 1));
    cli.add_option("--content", content);
    CLI11_PARSE(cli, argc - 1, argv + 1);
    DataFolder::SetOverride(fs::path(dataDir));

    FlightSpec plan;
    plan.contentDir = content;
    plan.seed = seed + static_cast<std::uint64_t>(flight) * 7919u;
    plan.skill = AutopilotSkill::FromLevel(skill);
    plan.skill.videoRate = videoRate;
    // A player who has not flown yet skips the tutorial flight here; it is a flight of its own.
    if (flight == 0) SettingsStore::SetInt(SavedKeys::TD, 1);
    const int videosBefore = SettingsStore::GetInt(SavedKeys::RewardedAdCount, 0);
    Json events = Json::array();
    Json names;
    std::set<int> beforeFlight;
    int flownLevel = 0;
    bool replay = false;
    plan.beforeFlight = [&](GameHost& host) {
        std::string error;
        if (!host.LoadScene("Boot", &error)) throw std::runtime_error(error);
        Ticks(host, 2);
        if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->initialize(true);
        if (!host.LoadScene("SelectionScene", &error)) throw std::runtime_error(error);
        Ticks(host, kMenuSettleTicks);
        // As a player: the inventory screen from the main menu, then crafting from there.
        Press(host, "Menu/MainMenu/Inventory");
        Shop(host, events);
        Press(host, "Menu/Inventory/Card/Crafting");
        Craft(host, events);
        Press(host, "Menu/Crafting/Card/Close");
        Press(host, "Menu/Inventory/Card/Close");
        // The flights: an offer of the mode selection (the next flight, or all of them, for a video)
        // is taken with the video rate, and its video watched to the end.
        Press(host, "Menu/MainMenu/Play");
        Ticks(host, kVideoTicks);  // the interstitial that Play asks for plays to its end first
        std::mt19937_64 rng(plan.seed);
        bool videoOpenedNext = false;
        for (const char* offer :
             {"Menu/ModeSelection/Flights/ShortHops/Offer", "Menu/ModeSelection/Flights/LongHaul/Offer"}) {
            SceneObject* o = host.world().Find(offer);
            if (!o || !o->activeInHierarchy() || !std::bernoulli_distribution(videoRate)(rng)) continue;
            const int levelBefore = SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0);
            Press(host, offer);
            Ticks(host, kVideoTicks);
            const int levelAfter = SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0);
            if (levelAfter == levelBefore) continue;
            events.push_back({{"level", levelAfter}, {"how", "video"}});
            videoOpenedNext = levelAfter == levelBefore + 1;
        }
        beforeFlight = Usable();
        names = Names();
        flownLevel = ChooseFlight(levels, videoOpenedNext, replay);
        plan.level = flownLevel;  // read by RunFlight after this hook
    };
    FlightResult r = RunFlight(plan, nullptr);
    // A galley item unlocked by a video in flight is kept in the settings store at once.
    for (const auto& [key, name] : names.items()) {
        const int id = std::stoi(key);
        if (!beforeFlight.count(id) && SettingsStore::GetInt(InventoryManager::PurchaseKey(id), 0) == 1)
            events.push_back({{"item", id}, {"how", "video"}});
    }
    Json out = r.ToJson();
    out["flight"] = flight;
    out["level"] = flownLevel;
    out["replay"] = replay;
    out["balance"] = SettingsStore::GetInt(SavedKeys::Coins, 0);
    out["crewLevel"] = SettingsStore::GetInt(SavedKeys::XPManager_CurrentLevel, 1);
    out["levelToUnlock"] = SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0);
    out["videos"] = SettingsStore::GetInt(SavedKeys::RewardedAdCount, 0) - videosBefore;
    out["usable"] = Json(std::vector<int>(beforeFlight.begin(), beforeFlight.end()));
    out["unlocks"] = events;
    out["names"] = names;
    std::printf("%s\n", out.dump().c_str());
    std::fflush(stdout);
    return r.error.empty() ? 0 : 1;
}

int RunSimCampaign(int argc, char** argv) {
    CLI::App cli{"One player's flights in order from an empty data folder"};
    bool campaign = false, json = false;
    int flights = 20;
    std::uint64_t seed = 1;
    float skill = 0.7f, videoRate = 0.3f;
    std::string content;
    cli.add_flag("--campaign", campaign, "Play a campaign")->required();
    cli.add_option("--flights", flights, "Flights to play")->check(CLI::Range(1, 1000));
    cli.add_option("--seed", seed, "Seed of the ad service and of flight k (seed + 7919 k)")
        ->check(SeedCheck());
    cli.add_option("--skill", skill, "Autopilot skill, 0 (beginner) .. 1 (expert)")->check(NumberCheck(0, 1));
    cli.add_option("--video-rate", videoRate, "Chance of taking an offered video")->check(NumberCheck(0, 1));
    cli.add_flag("--json", json, "Print every flight as a JSON line");
    cli.add_option("--content", content, "Content folder")->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc - 1, argv + 1);

    std::error_code ec;
    const fs::path root = fs::temp_directory_path() / ("cabinora-campaign-" + std::to_string(getpid()));
    const fs::path data = root / "data";
    fs::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "cabinora sim: cannot make %s: %s\n", data.c_str(), ec.message().c_str());
        return 2;
    }
    int levels = 1;
    LevelMenus menus;
    try {
        menus = ReadLevelMenus(content, root / "scratch");
        levels = menus.Count();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cabinora sim: %s\n", e.what());
        fs::remove_all(root, ec);
        return 2;
    }
    // The ad service of the campaign draws its fills from the seed too.
    std::ofstream(data / "services.json") << Json{{"seed", seed}}.dump() << "\n";

    std::vector<Json> played;
    std::map<int, int> itemFlight;  // item -> first flight (1-based) that could serve it
    std::map<int, std::string> itemHow;
    std::map<int, int> levelFlight;  // level index -> first flight it could be chosen for
    Json names;
    levelFlight[0] = 1;
    std::printf("%-6s %-5s %-9s %5s %7s %5s %6s  %s\n", "flight", "level", "result", "stars", "coins", "crew",
                "videos", "new before the flight");
    for (int k = 0; k < flights; ++k) {
        std::vector<std::string> args{
            "sim-campaign-flight",    "--data-dir", data.string(),          "--flight",
            std::to_string(k),        "--levels",   std::to_string(levels), "--seed",
            std::to_string(seed),     "--skill",    std::to_string(skill),  "--video-rate",
            std::to_string(videoRate)};
        if (!content.empty()) args.insert(args.end(), {"--content", content});
        const std::string text = RunChild(args);
        const auto at = text.rfind("{\"completed\"");
        Json r = at == std::string::npos ? Json() : Json::parse(text.substr(at), nullptr, false);
        if (r.is_discarded() || r.is_null() || !r.value("error", std::string()).empty()) {
            std::fprintf(stderr, "cabinora sim: flight %d could not run: %s\n", k + 1,
                         r.is_object() ? r.value("error", std::string()).c_str() : "no result");
            fs::remove_all(root, ec);
            return 1;
        }
        if (names.is_null()) names = r["names"];
        for (const Json& e : r["unlocks"])
            if (e.contains("item")) itemHow.try_emplace(e.value("item", -1), e.value("how", ""));
        std::string fresh;
        for (int id : r["usable"].get<std::vector<int>>()) {
            if (itemFlight.count(id)) continue;
            itemFlight[id] = k + 1;
            if (!itemHow.count(id)) itemHow[id] = k == 0 ? "start" : "level";
            if (k > 0)
                fresh += names.value(std::to_string(id), std::to_string(id)) + " (" + itemHow[id] + ") ";
        }
        for (const Json& e : r["unlocks"]) {
            if (!e.contains("item")) {
                // "LevelToUnlock" 10 opens every flight at once.
                const int opened = std::min(e.value("level", 0), levels - 1) + 1;
                for (int l = 0; l < opened; ++l) levelFlight.try_emplace(l, k + 1);  // before this flight
                fresh += (opened == levels && e.value("level", 0) >= levels
                              ? "every flight opened by video "
                              : "flight " + std::to_string(opened) + " opened by video ");
                continue;
            }
            const int id = e.value("item", -1);
            const std::string how = e.value("how", "");
            if (how == "video" && !itemFlight.count(id)) {
                itemFlight[id] = k + 1;  // unlocked during this flight
                fresh += names.value(std::to_string(id), std::to_string(id)) + " (video in flight) ";
            }
        }
        for (int l = 0; l <= std::min(r.value("levelToUnlock", 0), levels - 1); ++l)
            levelFlight.try_emplace(l, k + 2);
        // What the flight ordered that the player could not serve when it boarded.
        const int flown = r.value("level", 0);
        const std::vector<int> usable = r["usable"].get<std::vector<int>>();
        std::string lacked;
        if (flown >= 0 && flown < menus.Count())
            for (int id : menus.ordered[static_cast<size_t>(flown)])
                if (!std::binary_search(usable.begin(), usable.end(), id))
                    lacked +=
                        (lacked.empty() ? "" : ", ") + names.value(std::to_string(id), std::to_string(id));
        if (!lacked.empty()) fresh += "ordered, not held: " + lacked + " ";
        if (r.value("replay", false)) fresh += "replayed for stars ";
        const char* result = r.value("completed", false) ? "done"
                             : r.value("failed", false)  ? "failed"
                                                         : "cut";
        std::printf("%-6d %-5d %-9s %5d %7d %5d %6d  %s\n", k + 1, r.value("level", 0) + 1, result,
                    r.value("stars", 0), r.value("balance", 0), r.value("crewLevel", 1), r.value("videos", 0),
                    fresh.c_str());
        std::fflush(stdout);
        played.push_back(r);
    }
    fs::remove_all(root, ec);

    std::printf("\n%-4s %-14s %-8s %s\n", "item", "name", "from", "how");
    int unreached = 0;
    for (const auto& [key, value] : names.items()) {
        const int id = std::stoi(key);
        auto it = itemFlight.find(id);
        if (it == itemFlight.end()) ++unreached;
        std::printf("%-4d %-14s %-8s %s\n", id, value.get<std::string>().c_str(),
                    it == itemFlight.end() ? "never" : ("flight " + std::to_string(it->second)).c_str(),
                    it == itemFlight.end() ? "" : itemHow[id].c_str());
    }
    std::printf("\n%-5s %s\n", "level", "open from");
    for (int l = 0; l < levels; ++l) {
        auto it = levelFlight.find(l);
        std::printf("%-5d %s\n", l + 1,
                    it == levelFlight.end() ? "never" : ("flight " + std::to_string(it->second)).c_str());
    }
    if (json)
        for (const Json& r : played) std::printf("%s\n", r.dump().c_str());
    return unreached ? 3 : 0;
}

}  // namespace cab::app
