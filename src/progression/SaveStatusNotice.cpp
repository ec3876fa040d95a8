/*
 * Builds a hidden strip with a line of text and decides on each tick what it says. Awake makes the
 * canvas, strip and label unless a panel is already set. Update then polls the settings store and
 * the inventory for restored saves and unsaved values, retries the writes, and passes one message
 * to Show, where an empty one hides the strip. A failure to save takes precedence over the news of
 * a restore.
 */
#include "progression/SaveStatusNotice.h"

#include "galley/InventoryManager.h"
#include "platform/core/Time.h"
#include "platform/engine/World.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void SaveStatusNotice::Reflect(cab::TypeBuilder<SaveStatusNotice>& t) {
    t.Field("panel", &SaveStatusNotice::panel);
    t.Field("label", &SaveStatusNotice::label);
    t.Method("Shown", &SaveStatusNotice::Shown);
}

// Can be called repeatedly: the search finds the notice made earlier and nothing is created.
void SaveStatusNotice::Ensure() {
    cab::World& world = cab::World::Current();
    if (world.FindObjectOfType<SaveStatusNotice>(true)) return;
    world.CreateObject("SaveStatusNotice")->AddComponent<SaveStatusNotice>();
}

void SaveStatusNotice::KeepLastGoodSaves() {
    cab::SettingsStore::KeepLastGood();
    if (InventoryManager* inventory = InventoryManager::_instance.Get()) inventory->KeepLastGood();
}

void SaveStatusNotice::Awake() {
    instance = this;
    cab::DontDestroyOnLoad(&gameObject());
    // The panel and label are reflected fields, so a notice that arrives with its own panel keeps
    // it and nothing is built.
    if (panel) return;
    // A strip across the top of the screen, above every other canvas.
    cab::World& world = cab::World::Current();
    cab::SceneObject* canvasObject = world.CreateObject("NoticeCanvas", &transform());
    auto* canvas = canvasObject->AddComponent<cab::Canvas>();
    canvas->sortingOrder = 1000;
    canvasObject->AddComponent<cab::RectTransform>();

    cab::SceneObject* strip = world.CreateObject("Panel", &canvasObject->transform());
    auto* rect = strip->AddComponent<cab::RectTransform>();
    rect->anchorMin = {0.1f, 1.0f};
    rect->anchorMax = {0.9f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = {0, -12};
    rect->sizeDelta = {0, 56};
    strip->AddComponent<cab::Image>()->color = {0.08f, 0.1f, 0.16f, 0.92f};

    cab::SceneObject* textObject = world.CreateObject("Label", &strip->transform());
    auto* textRect = textObject->AddComponent<cab::RectTransform>();
    textRect->anchorMin = {0, 0};
    textRect->anchorMax = {1, 1};
    textRect->sizeDelta = {-24, 0};
    auto* text = textObject->AddComponent<cab::Text>();
    text->fontSize = 22;
    text->alignment = cab::TextAnchor::MiddleCenter;
    text->color = {1.0f, 0.92f, 0.7f, 1.0f};

    panel = strip;
    label = text;
    // Hidden until Update has something to say.
    strip->SetActive(false);
}

void SaveStatusNotice::Update() {
    // Unscaled: the result panels stop game time, and that is when saves matter most.
    const float dt = cab::Time::unscaledDeltaTime;
    // Both are taken, so that a second notice does not wait for the next tick.
    const bool settingsRestored = cab::SettingsStore::TakeRestoredNotice();
    const bool inventoryRestored = InventoryManager::TakeRestoredNotice();
    if (settingsRestored || inventoryRestored) restoredLeft_ = kRestoredSeconds;
    // The short circuit lets retryIn_ run down only while something is unsaved. It starts at 0, so
    // the first failure is retried on the tick that sees it, and later retries are kRetrySeconds
    // apart.
    if (cab::SettingsStore::UnsavedCount() > 0 && (retryIn_ -= dt) <= 0) {
        retryIn_ = kRetrySeconds;
        cab::SettingsStore::RetryUnsaved();
    }
    // Counted again because the retry may just have emptied the list. While this message stands,
    // restoredLeft_ is not reduced, so the restore message still gets its remaining seconds
    // afterwards.
    if (cab::SettingsStore::UnsavedCount() > 0) {
        Show(kCannotSave);
    } else if (restoredLeft_ > 0) {
        restoredLeft_ -= dt;
        Show(kRestored);
    } else {
        Show("");
    }
}

// Text and visibility are written only when they differ, since Update calls this on every tick.
void SaveStatusNotice::Show(const std::string& text) {
    if (cab::Text* t = label.Get(); t && t->text != text) t->text = text;
    if (cab::SceneObject* p = panel.Get(); p && p->activeSelf() != !text.empty()) p->SetActive(!text.empty());
}

std::string SaveStatusNotice::Shown() const {
    const cab::SceneObject* p = panel.Get();
    const cab::Text* t = label.Get();
    return p && t && p->activeSelf() ? t->text : std::string();
}
