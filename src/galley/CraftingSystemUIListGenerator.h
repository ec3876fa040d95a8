#pragma once
// The crafting screen: the list of items that can be crafted, the selected item's requirements
// and the craft button, which is interactable only when the inventory holds every requirement.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace cab {
class Button;
class Text;
}  // namespace cab

class CraftingSystemUIListGenerator : public cab::Component {
public:
    cab::Ref<cab::SceneObject> ScrollList;
    cab::Ref<cab::SceneObject> RequirementsList;
    cab::Ref<cab::SceneObject> SlotTemplate;
    cab::Ref<cab::Button> CraftButton;
    // Optional: says what the tapped item is and whether it is already the player's, and what a
    // craft made.
    cab::Ref<cab::Text> ResultLabel;

    // The screen comes from the menu scene while the manager lives for the whole run: the screen
    // hands itself over when it starts.
    void Start() override;

    void GenerateCraftingList();
    void GenerateRequirementsList();
    // The craft button is interactable when the selected item needs items and the inventory holds
    // them, and the item is not the player's already (crafting it again would only use up stock,
    // down to the last unit of an item the galley serves).
    void IsCraftable();
    // The craft button's handler: crafts the selected item on the run's CraftingSystem.
    void CraftSelected();

    CAB_COMPONENT(CraftingSystemUIListGenerator, cab::Component);

private:
    // Fills a slot cloned under `parent` for item `id`; nullptr (logged) when the template has none.
    class InventorySlot* MakeSlot(cab::SceneObject& parent, int id);
};
