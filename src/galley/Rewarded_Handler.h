#pragma once
// The flight's rewarded-video offers: a locked galley item unlocked (offer 1), extra flight time
// when the clock runs out (2) and three stars on the completion panel (3). The offer being made
// sets RewardValue; WatchVideo asks the ad facade for a video, and the reward that the facade hands
// back (once, on the main thread) grants what belongs to the offer whose video was watched.
#include <string>

#include "galley/InventoryItemList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class Rewarded_Handler : public cab::Component {
public:
    static constexpr int kItemUnlock = 1;
    static constexpr int kExtraTime = 2;
    static constexpr int kThreeStars = 3;

    cab::Ref<cab::SceneObject> Items;  // the galley list container; its children are the slots
    cab::AssetRef<InventoryItemList> AllItems;
    cab::Ref<cab::SceneObject> VideoPanel;  // its first child's first child holds the panel text
    static inline cab::Ref<Rewarded_Handler> Instance;
    int RewardValue = 0;
    std::string placement;

    void Awake() override;
    void OnDestroy() override;

    void SetValue(int value);
    void WatchPanel();
    void WatchVideo();
    void Reward();
    void Refresh();

    int ItemValue() const { return item_Value; }
    // The placement name of an offer code, or nullptr for a code that is none.
    static const char* PlacementOf(int code);

    CAB_COMPONENT(Rewarded_Handler, cab::Component) {
        t.Field("Items", &Rewarded_Handler::Items);
        t.Field("AllItems", &Rewarded_Handler::AllItems);
        t.Field("VideoPanel", &Rewarded_Handler::VideoPanel);
        t.Field("RewardValue", &Rewarded_Handler::RewardValue);
        t.Field("placement", &Rewarded_Handler::placement);
        t.Method("SetValue", &Rewarded_Handler::SetValue);
        t.Method("WatchPanel", &Rewarded_Handler::WatchPanel);
        t.Method("WatchVideo", &Rewarded_Handler::WatchVideo);
        t.Method("Reward", &Rewarded_Handler::Reward);
        t.Method("Refresh", &Rewarded_Handler::Refresh);
    }

private:
    // Grants the reward of offer `code` (item `item` for an item unlock).
    void Grant(int code, int item);

    int item_Value = 0;
};
