/*
 * Plays one flight from a clean start to a FlightResult. It resets process-wide state, builds a
 * host, has the autopilot board the level through the selection screen, then alternates pilot and
 * host ticks until the flight is over or its tick limit is reached. While it runs, the loop
 * samples experience and customer states, since both are counted from their changes; the other
 * figures are read once at the end from the game's statics, singletons and saved settings. Because
 * that state is shared, flights in one process must run one after another. The JSON pair at the
 * top carries a result across a process boundary as text.
 */
#include "app/SimFlight.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "app/FlightRecorder.h"
#include "app/GameHost.h"
#include "galley/InventoryManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "progression/EXPManager.h"
#include "progression/LevelManager.h"
#include "progression/StarsAnimation.h"
#include "service/CustomerBehavior.h"
#include "service/FlightTimeManager.h"
#include "service/PSMeterManagement.h"
#include "state/ConstantClass.h"
#include "state/SavedKeys.h"

namespace cab::app {

// replayFile is not among the keys, so a result that has been through JSON comes back with it
// empty.
Json FlightResult::ToJson() const {
    return Json{{"completed", completed}, {"failed", failed},           {"timedOut", timedOut},
                {"stars", stars},         {"served", served},           {"expired", expired},
                {"coins", coins},         {"experience", experience},   {"panic", panic},
                {"ticks", ticks},         {"gameSeconds", gameSeconds}, {"wallSeconds", wallSeconds},
                {"error", error}};
}

// A missing key falls back to the value a new FlightResult has. The type of each default also
// picks the type that is read, hence 0L for ticks and 0.0f for panic.
FlightResult FlightResult::FromJson(const Json& j) {
    FlightResult r;
    r.completed = j.value("completed", false);
    r.failed = j.value("failed", false);
    r.timedOut = j.value("timedOut", false);
    r.stars = j.value("stars", 0);
    r.served = j.value("served", 0);
    r.expired = j.value("expired", 0);
    r.coins = j.value("coins", 0);
    r.experience = j.value("experience", 0);
    r.panic = j.value("panic", 0.0f);
    r.ticks = j.value("ticks", 0L);
    r.gameSeconds = j.value("gameSeconds", 0.0);
    r.wallSeconds = j.value("wallSeconds", 0.0);
    r.error = j.value("error", std::string());
    return r;
}

namespace {

// Experience as a total, so that a level-up (points back to 0) still counts what was earned.
struct ExperienceWatch {
    // A lastXP of -1 means no sample yet: the first sample only sets the baseline and adds nothing
    // to gained.
    int lastXP = -1, lastNeed = 0, gained = 0;
    // A drop in points is read as one level-up since the last sample. With 80 of 100 points before
    // and 15 now, the gain is 100 - 80 + 15 = 35. This needs the threshold from before the
    // level-up, which is why lastNeed is kept, and sampling often enough that two level-ups never
    // fall between samples.
    void Sample() {
        EXPManager* xp = EXPManager::instance.Get();
        // Without a manager the last values stay, so points gained in the meantime are counted at
        // the next sample that finds one.
        if (!xp) return;
        if (lastXP >= 0)
            gained += xp->CurrentXP >= lastXP ? xp->CurrentXP - lastXP : lastNeed - lastXP + xp->CurrentXP;
        lastXP = xp->CurrentXP;
        lastNeed = xp->LevelUpXP;
    }
};

}  // namespace

FlightResult RunFlight(const FlightSpec& plan, const std::function<void(GameHost&)>& onTick) {
    FlightResult r;
    const auto wallStart = std::chrono::steady_clock::now();
    try {
        // These steps come before the host is built, so that its construction and every later load
        // already see the reset state, the held items and the seeded random numbers.
        ConstantClass::ResetToInitial();
        Time::timeScale = 1.0f;
        for (int id : plan.heldItems) InventoryManager::StorePurchase(id);
        Random::Seed(plan.seed);
        HostOptions ho;
        ho.contentDir = plan.contentDir;
        ho.manualClock = true;
        ho.recordFlights = plan.record;
        GameHost host(ho);
        if (plan.beforeFlight) plan.beforeFlight(host);
        // The tutorial is flown from its own scene. A player who has flown the tutorial and reached a
        // flight picks it in the selection screen; the level travels from there in ConstantClass alone.
        const bool tutorial = plan.level == FlightSpec::kTutorial;
        if (!tutorial) {
            // Written after beforeFlight, so std::max keeps progress made there: a saved 7 stays 7
            // for level 3, while a saved 0 becomes 3.
            SettingsStore::SetInt(SavedKeys::TD, 1);
            SettingsStore::SetInt(SavedKeys::LevelToUnlock,
                                  std::max(plan.level, SettingsStore::GetInt(SavedKeys::LevelToUnlock, 0)));
        }
        std::string error;
        if (!host.LoadScene(tutorial ? "TutorialMode" : "SelectionScene", &error)) {
            r.error = error;
            return r;
        }
        // The XOR gives the pilot a seed that differs from the game's yet follows from plan.seed,
        // so the same plan repeats both.
        Autopilot pilot(host.world(), plan.skill, plan.seed ^ 0x9e3779b97f4a7c15ull);
        pilot.SetFlightToBoard(plan.level);
        // At most 1800 ticks may go into boarding. They count neither in r.ticks nor in
        // r.gameSeconds.
        constexpr int kBoardingTicks = 60 * 30;
        for (int t = 0; !tutorial && t < kBoardingTicks && host.scenes().GetActiveScene().name != "GamePlay";
             ++t) {
            pilot.BeforeTick();
            host.Tick();
        }
        // Reaching the scene is not enough: the level picked must also be the one planned. Levels
        // count from 0, so level 0 is reported as flight 1.
        if (!tutorial &&
            (host.scenes().GetActiveScene().name != "GamePlay" || ConstantClass::LevelNumber != plan.level)) {
            r.error = "the selection screen did not board flight " + std::to_string(plan.level + 1);
            return r;
        }
        // Baseline for the coins if the loop ends before its second tick; coinsAfterStart stays -1
        // until the loaded balance has been read.
        const int startCoins = ConstantClass::TotalAmountCoins;
        int coinsAfterStart = -1;
        ExperienceWatch xp;
        // A customer and the state it was last seen in. The Ref yields null once the customer is
        // gone, and the counting loop then passes over it.
        struct Seen {
            Ref<CustomerBehavior> who;
            int state;
        };
        std::vector<Seen> seen;
        // The limit is held in ticks, not in summed gameSeconds, so the loop ends even if some
        // ticks add no game time.
        const long maxTicks = static_cast<long>(plan.maxGameSeconds / Time::kTickSeconds);
        // Counts only ticks on which the pilot reports the flight finished; the loop breaks on the
        // 121st.
        long afterFinish = 0;
        for (; r.ticks < maxTicks; ++r.ticks) {
            pilot.BeforeTick();
            host.Tick();
            r.gameSeconds += Time::deltaTime;
            if (onTick) onTick(host);
            // The coin balance is loaded from the saved key when the flight starts.
            if (coinsAfterStart < 0 && r.ticks >= 1) coinsAfterStart = ConstantClass::TotalAmountCoins;
            xp.Sample();
            // Searches the whole scene on each tick until a customer turns up, then only every 600
            // ticks for newcomers. A newcomer is entered with its present state, so only later
            // changes are counted.
            if (seen.empty() || r.ticks % 600 == 0) {
                for (SceneObject* o : host.world().FindAllWithComponent(ClassOf<CustomerBehavior>(), false)) {
                    Ref<CustomerBehavior> c(o->GetComponent<CustomerBehavior>());
                    bool known = false;
                    for (const Seen& s : seen) known = known || s.who == c;
                    if (!known) seen.push_back({c, c->CurrentStateID});
                }
            }
            // Counts entries into a state, not the time spent there: a customer seen as 2, 3, 3, 4
            // adds one served and one expired.
            for (Seen& s : seen) {
                CustomerBehavior* c = s.who.Get();
                if (!c || c->CurrentStateID == s.state) continue;
                if (c->CurrentStateID == 3) ++r.served;
                if (c->CurrentStateID == 4) ++r.expired;
                s.state = c->CurrentStateID;
            }
            // A few more ticks after the result panel, so that its payouts are in.
            if (pilot.Finished() && ++afterFinish > 120) break;
            // The tutorial's end is the first flight coming in.
            if (tutorial && host.scenes().GetActiveScene().name == "GamePlay") break;
        }
        // The tutorial returns here because the level flags, stars and panic below belong to a
        // level flight. TD is not set above for the tutorial, so in a fresh data folder a 1 was
        // saved during this run.
        if (tutorial) {
            r.completed =
                SettingsStore::GetInt(SavedKeys::TD, 0) == 1 && SettingsStore::HasKey(SavedKeys::TUTDone);
            r.timedOut = !r.completed;
            // What the tutorial's serve paid, as the saved balance has it (the flight coming in
            // reloads the balance in memory).
            r.coins = SettingsStore::GetInt(SavedKeys::Coins, 0);
            r.experience = xp.gained;
            r.wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            Input::Reset();
            return r;
        }
        if (FlightRecorder* rec = host.recorder()) {
            r.replayFile = rec->file().string();
            rec->End("left");
        }
        // A flight that has set neither flag when the loop ends is reported as timed out.
        r.completed = ConstantClass::isLevelCompleted;
        r.failed = ConstantClass::isLevelFailed;
        r.timedOut = !r.completed && !r.failed;
        // The stars the completion panel shows (a flight completed by its objectives saves none); the
        // saved rating otherwise, which in this flight's fresh data folder is this flight's own.
        if (r.completed) {
            // starval counts from 0, so a panel showing 2 means three stars. A flight that was not
            // completed keeps 0.
            StarsAnimation* shown = StarsAnimation::Instance.Get();
            r.stars = shown && shown->gameObject().activeInHierarchy()
                          ? shown->starval + 1
                          : SettingsStore::GetInt(SavedKeys::LevelStars(plan.level), 0);
        }
        if (PSMeterManagement* m = PSMeterManagement::instance.Get()) r.panic = m->Panic();
        // The change in balance, not the balance: 500 after the start and 740 at the end give 240.
        r.coins = ConstantClass::TotalAmountCoins - (coinsAfterStart >= 0 ? coinsAfterStart : startCoins);
        r.experience = xp.gained;
        Input::Reset();
    } catch (const std::exception& e) {
        // r lives outside the try block, so ticks and counts gathered before the exception stay in
        // the result beside the error.
        r.error = e.what();
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

}  // namespace cab::app
