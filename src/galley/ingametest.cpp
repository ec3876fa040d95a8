#include "galley/ingametest.h"

#include "galley/InventoryManager.h"
#include "galley/InventoryUIListGenerator.h"

void ingametest::Reflect(cab::TypeBuilder<ingametest>& t) {
    t.Method("StartMethod", &ingametest::StartMethod);
}

// A short delay lets every hand-over of the scene's first frame happen first.
void ingametest::Start() {
    Invoke("StartMethod", 0.1f);
}

void ingametest::StartMethod() {
    InventoryManager* manager = InventoryManager::_instance.Get();
    if (!manager) return;
    if (InventoryUIListGenerator* list = manager->UI.Get()) list->GenerateInvnetoryList();
}
