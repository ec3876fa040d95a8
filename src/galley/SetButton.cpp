/*
 * Turns a tap on a galley slot's button into a rewarded-video request for that slot's item. The
 * parent's InventorySlot supplies ID, the click listener calls WatchVideo, and the shared
 * Rewarded_Handler is told which offer and item are meant before it is asked for the video.
 */
#include "galley/SetButton.h"

#include "galley/GalleySupport.h"
#include "galley/InventorySlot.h"
#include "galley/Rewarded_Handler.h"
#include "platform/core/Debug.h"
#include "platform/ui/Button.h"
#include "services/AdsManagerWrapper.h"

void SetButton::OnEnable() {
    TakeSlotId();
    cab::Button* button = gameObject().GetComponent<cab::Button>();
    // OnEnable runs again on each re-enable; the kept binding_ stops one tap from asking twice.
    if (!button || binding_ >= 0) return;
    cab::Ref<SetButton> self(this);
    binding_ = button->onClick.AddListener([self] {
        if (SetButton* b = self.Get()) b->WatchVideo();
    });
}

void SetButton::Start() {
    // By now the list builder has given the slot its item.
    TakeSlotId();
}

// Without a parent, or an InventorySlot on it, ID keeps its earlier value.
void SetButton::TakeSlotId() {
    cab::Transform* parent = transform().parent();
    if (InventorySlot* slot = parent ? parent->gameObject().GetComponent<InventorySlot>() : nullptr)
        ID = slot->ID;
}

void SetButton::WatchVideo() {
    GalleySupport::PlaySound("ButtonClick");
    AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    Rewarded_Handler* handler = Rewarded_Handler::Instance.Get();
    if (!handler) {
        cab::Debug::LogError("SetButton: no Rewarded_Handler in the scene; no video for item " +
                             std::to_string(ID));
        return;
    }
    handler->RewardValue = Rewarded_Handler::kItemUnlock;
    handler->SetValue(ID);
    handler->WatchVideo();
}
