#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "galley/GeneratePrepareListUI.h"
#include "galley/InventorySlot.h"
#include "galley/ItemPrepareManager.h"
#include "galley/TrayManager.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "progression/LevelManager.h"
#include "progression/ObjectiveManager.h"
#include "service/AttendantMover.h"
#include "service/CustomerBehavior.h"
#include "service/FlightTimeManager.h"
#include "service/PlayerOrderManagement.h"
#include "state/ConstantClass.h"

namespace cab::app {

namespace {

constexpr float kArrive = 0.08f;         // metres: close enough to stand inside a seat trigger
constexpr double kServeRetry = 1.5;      // seconds at a serve trigger without the button: step out
constexpr double kBackOffSeconds = 0.4;  // how long the step out lasts
// Video offers the bot decides on (a locked galley item is offer kItemOffer + its id).
constexpr int kTimeOffer = -2;
constexpr int kStarOffer = -3;
constexpr int kItemOffer = 0;

bool Shown(const SceneObject* o) {
    return o && o->activeInHierarchy();
}

bool ClickIfShown(SceneObject* o) {
    if (!Shown(o)) return false;
    Button* b = o->GetComponent<Button>();
    return b && b->Click();
}

// Units of `foodId` on the tray, as the tray shows them.
int OnTray(int foodId) {
    PlayerOrderManagement* pom = PlayerOrderManagement::instance.Get();
    if (!pom || foodId < 0 || foodId >= static_cast<int>(pom->foodProduct.size())) return 0;
    return std::max(0, pom->foodProduct[static_cast<size_t>(foodId)].ProductCount);
}

// Units of `foodId` still filling in the queue, read off its slot's done / total counts.
int Pending(int foodId) {
    ItemPrepareManager* ipm = ItemPrepareManager::instance.Get();
    GeneratePrepareListUI* queue = ipm ? ipm->UI.Get() : nullptr;
    if (!queue) return 0;
    int n = 0;
    for (const auto& ref : queue->tempItemListInQueue) {
        InventorySlot* s = ref.Get();
        if (s && s->ID == foodId)
            n += std::max(0, s->TotalItemsinPrepareListFunc() - s->CurrentPreparingitemsinPrepareList);
    }
    return n;
}

bool Under(const SceneObject* o, const SceneObject* ancestor) {
    for (const Transform* t = o->transform().parent(); t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

float Distance2D(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

AutopilotSkill AutopilotSkill::FromLevel(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    AutopilotSkill s;
    s.reactionSeconds = 1.6f - 1.4f * x;
    s.walkShare = 0.55f + 0.45f * x;
    s.planning = x >= 0.5f;
    return s;
}

Autopilot::Autopilot(World& world, AutopilotSkill skill, std::uint64_t seed)
    : world_(world), guidance_(world), passengers_(world), slots_(world), skill_(skill), rng_(seed) {}

bool Autopilot::TakesVideo(int offer) {
    if (skill_.videoRate <= 0) return false;  // no draw: flights without videos stay as they were
    auto [it, fresh] = videoChoice_.try_emplace(offer, false);
    if (fresh) it->second = std::bernoulli_distribution(skill_.videoRate)(rng_);
    return it->second;
}

bool Autopilot::VideoOnScreen() {
    return services::Services::Instance().GetAdMediation().CurrentlyShown().has_value();
}

bool Autopilot::Visible(const SceneObject* o) {
    return Shown(o);
}

void Autopilot::Acted() {
    // A player's reaction time varies: half to one and a half times the typical delay.
    std::uniform_real_distribution<double> jitter(0.5, 1.5);
    nextAction_ = gameTime_ + skill_.reactionSeconds * jitter(rng_);
}

void Autopilot::BeforeTick() {
    gameTime_ += Time::kTickSeconds;  // the player's own clock keeps running while the game is paused
    if (pointerDown_) {
        Input::FeedPointer(0, false, Vector2{Screen::width * 0.5f, Screen::height * 0.5f});
        pointerDown_ = false;
    }
    if (finished_) return;
    if (HandleMenus()) return;
    bool acted = false;
    if (guidance_.HandleScreens(Ready(), acted) || HandlePanels()) {
        if (acted) Acted();
        Input::SetAxis("Horizontal", 0);
        Input::SetAxis("Vertical", 0);
        return;
    }
    if (Ready()) {
        // The serve button, once shown, is bound to the passenger whose trigger the attendant is in.
        if (ClickIfShown(world_.Find("HUD/ServeButton")) || guidance_.PressMessageButton(true)) {
            Acted();
        } else {
            PrepareItems();
        }
    }
    ChooseTarget();
    Walk();
    guidance_.Look(!target_.object.Get(), gameTime_);
}

bool Autopilot::HandleMenus() {
    if (boardLevel_ < 0 || LevelManager::instance) return false;
    SceneObject* terms = world_.Find("Consent/Terms");
    SceneObject* menu = world_.Find("Menu/MainMenu");
    SceneObject* modes = world_.Find("Menu/ModeSelection");
    if (!Shown(terms) && !Shown(menu) && !Shown(modes)) return false;
    if (!Ready()) return true;
    if (Shown(terms)) {
        if (ClickIfShown(world_.Find("Consent/Terms/Card/Accept"))) Acted();
    } else if (Shown(world_.Find("Menu/Loading"))) {
        // Boarding: nothing to press until the flight is in.
    } else if (Shown(modes)) {
        if (ClickIfShown(
                world_.Find("Menu/ModeSelection/Flights/Level" + std::to_string(boardLevel_) + "/Button")))
            Acted();
    } else if (ClickIfShown(world_.Find("Menu/MainMenu/Play"))) {
        Acted();
    }
    return true;
}

bool Autopilot::HandlePanels() {
    LevelManager* lm = LevelManager::instance.Get();
    if ((lm && (Shown(lm->LevelCompletePanel.Get()) || Shown(lm->LevelFailPanel.Get()))) ||
        ConstantClass::isLevelCompleted || ConstantClass::isLevelFailed) {
        // The result is in; the rating offer is left alone, as a player reading the result would.
        // A player who takes videos may take the three-star one, and waits for it.
        SceneObject* starOffer = world_.Find("Overlay/PanelParent/LevelCompletePanel/StarOffer");
        if (Shown(starOffer) && !starVideoAsked_ && TakesVideo(kStarOffer) && Ready()) {
            starVideoAsked_ =
                ClickIfShown(world_.Find("Overlay/PanelParent/LevelCompletePanel/StarOffer/Watch"));
            Acted();
        }
        const bool waiting = starVideoAsked_ && VideoOnScreen();
        finished_ =
            !waiting && (lm && (Shown(lm->LevelCompletePanel.Get()) || Shown(lm->LevelFailPanel.Get())));
        return true;
    }
    if (ObjectiveManager* om = ObjectiveManager::instance.Get(); om && Shown(om->ObjectivePanel.Get())) {
        if (Ready()) {
            Input::FeedPointer(0, true, Vector2{Screen::width * 0.5f, Screen::height * 0.5f});
            pointerDown_ = true;
            Acted();
        }
        return true;
    }
    if (FlightTimeManager* ft = FlightTimeManager::Instance.Get(); ft && Shown(ft->VideoPanel.Get())) {
        // The extra time is taken with the player's video rate; a video that does not come (or the
        // choice against it) declines the offer.
        if (!Ready() || VideoOnScreen()) return true;
        if (!watchClicked_ && TakesVideo(kTimeOffer)) {
            watchClicked_ = ClickIfShown(world_.Find("Overlay/VideoPanel/Card/Watch"));
        } else {
            ClickIfShown(world_.Find("Overlay/VideoPanel/Card/NoThanks"));
        }
        Acted();
        return true;
    }
    return false;
}

void Autopilot::PrepareItems() {
    TrayManager* tray = TrayManager::_instance.Get();
    if (!tray || tray->UsedSlotsInTray >= tray->TotalSlotsInTray) return;
    SceneObject* list = world_.Find("HUD/Galley/Items");
    if (!list) return;
    // Taken orders per food id, counted once rather than once per taken order.
    const std::vector<CustomerBehavior*>& passengers = passengers_.All();
    wanted_.clear();
    for (CustomerBehavior* q : passengers) {
        const FoodToOrder* qo = q->CurrentOrder();
        if (!ObjectsWith<CustomerBehavior>::Active(*q) || q->CurrentStateID != 2 || !qo || qo->FoodId < 0)
            continue;
        const size_t id = static_cast<size_t>(qo->FoodId);
        if (id >= wanted_.size()) wanted_.resize(id + 1, 0);
        ++wanted_[id];
    }
    // Taken orders not yet covered by the tray or the queue.
    for (CustomerBehavior* c : passengers) {
        if (!ObjectsWith<CustomerBehavior>::Active(*c) || c->CurrentStateID != 2) continue;
        const FoodToOrder* order = c->CurrentOrder();
        if (!order || order->FoodId < 0) continue;
        const int wanted = wanted_[static_cast<size_t>(order->FoodId)];
        if (OnTray(order->FoodId) + Pending(order->FoodId) >= wanted) continue;
        for (InventorySlot* slot : slots_.All()) {
            if (!ObjectsWith<InventorySlot>::Active(*slot) || slot->ID != order->FoodId ||
                !Under(&slot->gameObject(), list))
                continue;
            // A click may clone or destroy objects, and with them the lists walked here: it ends the pass.
            if (ClickIfShown(&slot->gameObject())) {
                Acted();
                return;
            }
            // A locked item that was ordered: a player who takes videos may unlock it with one (once).
            SceneObject* so = &slot->gameObject();
            Transform* overlay = so->transform().GetChild(so->transform().childCount() - 1);
            if (overlay && TakesVideo(kItemOffer + slot->ID) && !VideoOnScreen() &&
                ClickIfShown(&overlay->gameObject())) {
                videoChoice_[kItemOffer + slot->ID] = false;
                Acted();
                return;
            }
        }
    }
}

void Autopilot::ChooseTarget() {
    PlayerOrderManagement* pom = PlayerOrderManagement::instance.Get();
    if (!pom) return;
    const Vector3 me = pom->transform().position();
    // Keep the current goal while it is still worth walking to.
    if (SceneObject* t = target_.object.Get()) {
        CustomerBehavior* c = target_.who.Get();
        bool keep = (target_.marker && t->activeInHierarchy()) ||
                    (c && ((target_.serve && c->CurrentStateID == 2 && c->CurrentOrder() &&
                            OnTray(c->CurrentOrder()->FoodId) > 0) ||
                           (!target_.serve && c->CurrentStateID == 1)));
        if (keep) return;
        target_ = {};
        atTargetSince_ = -1;
    }
    if (!Ready()) return;
    float best = 1e9f;
    Target pick;
    for (CustomerBehavior* c : passengers_.All()) {
        if (!ObjectsWith<CustomerBehavior>::Active(*c)) continue;
        const FoodToOrder* order = c->CurrentOrder();
        Target cand;
        if (c->CurrentStateID == 2 && order && OnTray(order->FoodId) > 0)
            cand = {c->OrderReceivedTrigger, Ref<CustomerBehavior>(c), true};
        else if (c->CurrentStateID == 1)
            cand = {c->OrderGeneratedTrigger, Ref<CustomerBehavior>(c), false};
        SceneObject* t = cand.object.Get();
        if (!t) continue;
        float d = Distance2D(me, t->transform().position());
        // Serving what is on the tray comes before taking new calls when planning.
        if (skill_.planning && cand.serve) d -= 100.0f;
        if (!skill_.planning) {
            pick = cand;
            break;
        }
        if (d < best) {
            best = d;
            pick = cand;
        }
    }
    // Nobody to serve or to take an order from: the tutorial's marker, if one is shown.
    if (!pick.object.Get())
        if (SceneObject* marker = guidance_.Marker()) pick = {Ref<SceneObject>(marker), {}, false, true};
    if (pick.object.Get()) {
        target_ = pick;
        atTargetSince_ = -1;
        Acted();
    }
}

void Autopilot::Walk() {
    PlayerOrderManagement* pom = PlayerOrderManagement::instance.Get();
    SceneObject* t = target_.object.Get();
    float h = 0, v = 0;
    if (pom && t) {
        const Vector3 me = pom->transform().position();
        Vector3 goal = t->transform().position();
        if (AttendantMover* mover = pom->GetComponent<AttendantMover>()) {
            goal.x = std::clamp(goal.x, std::min(mover->minBounds.x, mover->maxBounds.x),
                                std::max(mover->minBounds.x, mover->maxBounds.x));
            goal.z = std::clamp(goal.z, std::min(mover->minBounds.z, mover->maxBounds.z),
                                std::max(mover->minBounds.z, mover->maxBounds.z));
        }
        const bool backingOff = gameTime_ < backOffUntil_;
        if (backingOff) goal.z = me.z + 1.0f;
        const float dx = goal.x - me.x, dz = goal.z - me.z;
        const float d = std::hypot(dx, dz);
        if (d > kArrive || backingOff) {
            float step = 2.5f * Time::kTickSeconds;
            if (AttendantMover* mover = pom->GetComponent<AttendantMover>())
                step = mover->speed * Time::kTickSeconds;
            const float share = std::min(skill_.walkShare, step > 0 ? d / step : 1.0f);
            h = dx / std::max(d, 1e-6f) * share;
            v = dz / std::max(d, 1e-6f) * share;
            if (!backingOff) atTargetSince_ = -1;
        } else {
            if (atTargetSince_ < 0) atTargetSince_ = gameTime_;
            // The serve trigger may have been armed after the attendant stepped in: step out and back.
            if (target_.serve && gameTime_ - atTargetSince_ > kServeRetry) {
                backOffUntil_ = gameTime_ + kBackOffSeconds;
                atTargetSince_ = -1;
            }
        }
    }
    Input::SetAxis("Horizontal", h);
    Input::SetAxis("Vertical", v);
}

}  // namespace cab::app
