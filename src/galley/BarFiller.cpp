#include "galley/BarFiller.h"

#include "galley/GalleySupport.h"
#include "galley/GeneratePrepareListUI.h"
#include "galley/InventoryManager.h"
#include "galley/InventorySlot.h"
#include "galley/ItemPrepareManager.h"
#include "guidance/TUTManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "service/PlayerOrderManagement.h"
#include "state/ConstantClass.h"

void BarFiller::Reflect(cab::TypeBuilder<BarFiller>& t) {
    t.Field("SelectedImageToFill", &BarFiller::SelectedImageToFill);
    t.Field("fillspeed", &BarFiller::fillspeed);
    t.Field("MyPrepareTime", &BarFiller::MyPrepareTime);
    t.Field("myIndex", &BarFiller::myIndex);
    t.Field("barRefillCount", &BarFiller::barRefillCount);
    t.Method("UpdateId", &BarFiller::UpdateId);
    t.Method("StopBar", &BarFiller::StopBar);
}

namespace {

// The queue slot this bar belongs to: the InventorySlot on its grandparent (the queue-slot layout puts the
// bar at child 2 / child 0).
InventorySlot* OwnSlot(const cab::Component& bar) {
    cab::Transform* parent = bar.transform().parent();
    cab::Transform* grand = parent ? parent->parent() : nullptr;
    return grand ? grand->gameObject().GetComponent<InventorySlot>() : nullptr;
}

GeneratePrepareListUI* Queue() {
    ItemPrepareManager* manager = ItemPrepareManager::instance.Get();
    return manager ? manager->UI.Get() : nullptr;
}

}  // namespace

void BarFiller::Start() {
    // The item of this bar's slot; the selected item is the same one (the tap that created the slot selected
    // it) and serves when the bar sits outside a slot.
    InventoryManager* inventory = InventoryManager::_instance.Get();
    InventorySlot* own = OwnSlot(*this);
    const Item* item = own && inventory ? inventory->GetItem(own->ID) : nullptr;
    if (!item)
        if (ItemPrepareManager* manager = ItemPrepareManager::instance.Get())
            item = manager->GetSelectedItem();
    if (item) MyPrepareTime = item->PrepareTime;
}

void BarFiller::Update() {
    GeneratePrepareListUI* queue = Queue();
    InventorySlot* slot = queue ? queue->SlotAt(myIndex) : nullptr;
    // Prefer the bar's own slot while it is in the queue: an index left one too high by a renumbering during
    // a removal must not credit another item.
    InventorySlot* own = OwnSlot(*this);
    if (own && queue && queue->isCurrentItemAlreadyAvailable(own->ID) && own != slot &&
        !own->gameObject().IsBeingDestroyed()) {
        slot = own;
        // And bring the index back in line with the queue.
        if (!GalleySupport::InTutorialScene()) GalleySupport::RenumberBars();
    }
    if (!slot) {
        Renumber();
        return;
    }

    // Prepare exactly the units that are queued and not yet prepared: take-backs
    // lower both counts, so units queued again afterwards are prepared too.
    if (slot->CurrentPreparingitemsinPrepareList >= slot->TotalItemsinPrepareListFunc()) {
        StartEndRoutine();
        return;
    }
    if (end_ == EndState::Pending) StopAllCoroutines();
    end_ = EndState::None;
    cab::Image* image = SelectedImageToFill.Get();
    if (!image) {
        Renumber();
        return;
    }
    image->SetEnabled(true);
    // A fixed step per frame, deliberately not scaled by the frame time or the time scale.
    float step = MyPrepareTime > 0 ? (60.0f / MyPrepareTime) * fillspeed : 1.0f;
    image->SetFillAmount(image->fillAmount() + step);
    if (image->fillAmount() < 1.0f) return;

    if (ConstantClass::isTutorial) {
        if (TUTManager* tut = TUTManager::instance.Get()) {
            if (cab::SceneObject* next = tut->Curosr.Get()) next->SetActive(true);
            if (cab::SceneObject* done = tut->Curosr1.Get()) done->SetActive(false);
        }
    }
    int id = own ? own->ID : slot->ID;
    if (ItemPrepareManager* manager = ItemPrepareManager::instance.Get()) manager->EnableObjectInTray(id);
    ++barRefillCount;
    slot->SetCurrentPreparedList();
    if (PlayerOrderManagement* orders = PlayerOrderManagement::instance.Get())
        orders->UpdatePlayerTrayList(slot->ID, true);
    image->SetFillAmount(0);
}

void BarFiller::Renumber() {
    // Outside the tutorial scene, step back and renumber; the next frame tries again.
    if (GalleySupport::InTutorialScene()) return;
    if (myIndex > 0) --myIndex;
    GalleySupport::RenumberBars();
}

void BarFiller::UpdateId() {
    ItemPrepareManager* manager = ItemPrepareManager::instance.Get();
    GeneratePrepareListUI* queue = Queue();
    const Item* selected = manager ? manager->GetSelectedItem() : nullptr;
    if (queue && selected) myIndex = queue->HasIndex(selected->ID);
}

void BarFiller::StopBar() {
    if (cab::Image* image = SelectedImageToFill.Get()) image->SetFillAmount(0);
    if (end_ == EndState::Pending) StopAllCoroutines();
    end_ = EndState::None;
    StartEndRoutine();
}

void BarFiller::StartEndRoutine() {
    // One end routine per idle spell: later ones would only repeat its effect.
    if (end_ != EndState::None) return;
    end_ = EndState::Pending;
    StartCoroutine(EndRoutine());
}

void BarFiller::OnDisable() {
    // Routines stop with the object; an idle bar starts its end routine again when it comes back.
    if (end_ == EndState::Pending) end_ = EndState::None;
}

cab::Routine BarFiller::EndRoutine() {
    co_await cab::WaitForSeconds(0.001f);
    end_ = EndState::Done;
    if (cab::Image* image = gameObject().GetComponent<cab::Image>()) image->SetEnabled(false);
}
