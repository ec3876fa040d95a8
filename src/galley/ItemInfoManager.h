/*
 * SetValuesParent chooses the item and SetValues builds its panel, then attaches it to the newest
 * slot of the list generator.
 */
#pragma once
// Builds the items' information panels on the menu's inventory screen.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class ItemInfoUIManager;

class ItemInfoManager : public cab::Component {
public:
    cab::Ref<cab::SceneObject> infoTemplate;
    cab::Ref<cab::SceneObject> infoParent;
    static inline cab::Ref<ItemInfoManager> instance;

    void Awake() override;

    void SetValuesParent(int id);
    void SetValues();

    CAB_COMPONENT(ItemInfoManager, cab::Component);

private:
    // Catalogue position that SetValues works on; SetValuesParent sets it.
    int MyID = 0;
    cab::Ref<ItemInfoUIManager> tempPanel;
};
