/*
 * Offers a video in exchange for an item unlock, extra flight time or three stars, and hands out
 * the reward. RewardValue names the offer and item_Value the item; both must be set before
 * WatchVideo, which copies them into the callback it gives to the ads wrapper. When the callback
 * comes, Grant passes the reward to the clock or the stars, or unlocks the catalogue record and
 * lets Refresh open the matching slots in the list.
 */
#include "galley/Rewarded_Handler.h"

#include <string>

#include "galley/InventoryManager.h"
#include "galley/InventorySlot.h"
#include "platform/core/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/StarsAnimation.h"
#include "service/FlightTimeManager.h"
#include "services/AdsManagerWrapper.h"
#include "state/ConstantClass.h"

namespace {
// The lock overlays of a galley list slot, by child position.
constexpr int kLockOverlays[] = {2, 3};
}  // namespace

void Rewarded_Handler::Awake() {
    Instance = this;
}

void Rewarded_Handler::OnDestroy() {
    // Another handler may have registered in Awake since; its registration must survive this one's
    // end.
    if (Instance == this) Instance.Reset();
}

const char* Rewarded_Handler::PlacementOf(int code) {
    switch (code) {
        case kItemUnlock:
            return "ItemsUnlock";
        case kExtraTime:
            return "TimeReward";
        case kThreeStars:
            return "StarsReward";
        default:
            return nullptr;
    }
}

void Rewarded_Handler::SetValue(int value) {
    item_Value = value;
}

void Rewarded_Handler::WatchPanel() {
    cab::SceneObject* panel = VideoPanel.Get();
    if (!panel) return;
    panel->SetActive(true);
    // The label is found by position, as the first child of the panel's first child, so reordering
    // the panel leaves the text unset.
    cab::Transform* card = panel->transform().GetChild(0);
    cab::Transform* holder = card ? card->GetChild(0) : nullptr;
    if (cab::Text* label = holder ? holder->gameObject().GetComponent<cab::Text>() : nullptr)
        label->text = "Watch Video To Unlock This Item";
}

void Rewarded_Handler::WatchVideo() {
    // An unknown code has no placement name, so the one used before stays in force.
    if (const char* name = PlacementOf(RewardValue)) placement = name;
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
    if (!ads) {
        cab::Debug::LogError("Rewarded_Handler: no AdsManagerWrapper; no video can be shown");
        return;
    }
    // The reward comes ticks later, when another offer may have set its own code (the flight clock
    // can run out while an item video plays): it grants the offer asked for now.
    cab::Ref<Rewarded_Handler> self(this);
    const int code = RewardValue;
    const int item = item_Value;
    ads->ShowRewardedVideo(
        [self, code, item] {
            // The reference is resolved only when the reward arrives; if the handler is gone by
            // then, nothing is granted.
            if (Rewarded_Handler* handler = self.Get()) handler->Grant(code, item);
        },
        std::to_string(ConstantClass::LevelNumber + 1), placement);
}

// Grants whatever the fields say at this moment, unlike the callback of WatchVideo, which keeps
// the values from its own call.
void Rewarded_Handler::Reward() {
    Grant(RewardValue, item_Value);
}

void Rewarded_Handler::Grant(int code, int item) {
    switch (code) {
        case kThreeStars:
            if (StarsAnimation* stars = StarsAnimation::Instance.Get())
                stars->Reward3Stars();
            else
                cab::Debug::LogError("Rewarded_Handler: no StarsAnimation for the three-star reward");
            break;
        case kExtraTime:
            cab::Debug::Log("Time Scnerio...");
            if (FlightTimeManager* clock = FlightTimeManager::Instance.Get())
                clock->Time_Reward();
            else
                cab::Debug::LogError("Rewarded_Handler: no FlightTimeManager for the extra time");
            break;
        case kItemUnlock: {
            cab::Debug::Log("Item Unlock Scnerio..");
            // Refresh picks slots by item_Value, which may have changed while the video played, so
            // it is set back to the item being granted.
            item_Value = item;
            auto* catalogue = AllItems ? &AllItems->itemList : nullptr;
            if (!catalogue || item < 0 || item >= static_cast<int>(catalogue->size())) {
                cab::Debug::LogError("Rewarded_Handler: item " + std::to_string(item) +
                                     " is outside the item catalogue; nothing unlocked");
                break;
            }
            Item& record = (*catalogue)[item];
            // Both flags are needed: the galley list lifts a lock only for an item that is
            // available and purchased.
            record.isAvailable = true;
            record.isPurchased = true;
            // Kept like a purchase, so that the video's unlock outlives the run.
            InventoryManager::StorePurchase(record.ID);
            Refresh();
            break;
        }
        default:
            // An unknown code leaves the panel open. The known codes reach the line below and
            // close it, even when their reward could not be given.
            return;
    }
    if (cab::SceneObject* panel = VideoPanel.Get()) panel->SetActive(false);
}

void Rewarded_Handler::Refresh() {
    cab::SceneObject* list = Items.Get();
    if (!list) return;
    for (cab::Transform* child : list->transform().children()) {
        auto* slot = child->gameObject().GetComponent<InventorySlot>();
        // The search goes on after a match, so each slot among the list's direct children that
        // shows this item is opened.
        if (!slot || slot->ID != item_Value) continue;
        if (cab::Button* button = child->gameObject().GetComponent<cab::Button>()) {
            button->interactable = true;
            // A slot already bound when the list was built keeps its one binding: one tap, one unit.
            slot->BindQueue(*button);
        }
        // A slot with fewer children is fine: a position without a child is passed over.
        for (int position : kLockOverlays)
            if (cab::Transform* overlay = child->GetChild(position)) overlay->gameObject().SetActive(false);
    }
}
