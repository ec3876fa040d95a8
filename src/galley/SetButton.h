#pragma once
// The video-unlock button of a galley list slot (the slot is this button's parent): a tap, when a
// rewarded video is ready, asks for one that unlocks the slot's item.
#include "galley/InventoryItemList.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class SetButton : public cab::Component {
public:
    int ID = 0;
    cab::AssetRef<InventoryItemList> FoodItems;  // set in the scene data; not read
    cab::Ref<cab::SceneObject> Btn;              // set in the scene data; not read

    void OnEnable() override;
    void Start() override;

    void WatchVideo();

    CAB_COMPONENT(SetButton, cab::Component) {
        t.Field("ID", &SetButton::ID);
        t.Field("FoodItems", &SetButton::FoodItems);
        t.Field("Btn", &SetButton::Btn);
        t.Method("WatchVideo", &SetButton::WatchVideo);
    }

private:
    void TakeSlotId();

    int binding_ = -1;  // our listener on the button, added once
};
