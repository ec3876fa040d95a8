/*
 * Steps a label through a list of hints and records in the settings when the last has been shown.
 * Start and DisplayTUT show the current hint or hide the label; IncrementValue moves the static
 * index on, and Show brings it into range before using it.
 */
#include "guidance/BeforeGamePlay.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

void BeforeGamePlay::Reflect(cab::TypeBuilder<BeforeGamePlay>& t) {
    t.Field("TutorialText", &BeforeGamePlay::TutorialText);
    t.Field("values", &BeforeGamePlay::values);
    t.StaticField("TUTDisplayCount", &BeforeGamePlay::TUTDisplayCount);
    t.StaticField("instance", &BeforeGamePlay::instance);
    t.Method("DisplayTUT", &BeforeGamePlay::DisplayTUT);
    t.Method("IncrementValue", &BeforeGamePlay::IncrementValue);
}

namespace {
bool HintsDone() {
    return cab::SettingsStore::GetInt(SavedKeys::TUT, 0) == 1;
}
}  // namespace

void BeforeGamePlay::Start() {
    instance = this;
    DisplayTUT();
}

void BeforeGamePlay::DisplayTUT() {
    cab::Text* label = TutorialText.Get();
    if (HintsDone()) {
        if (label) label->gameObject().SetActive(false);
        return;
    }
    if (label) label->gameObject().SetActive(true);
    Show();
}

void BeforeGamePlay::IncrementValue() {
    if (HintsDone()) return;
    ++TUTDisplayCount;
    Show();
    // With three hints the second call shows index 2 and, as 2 >= 3 - 1, saves the flag. The size
    // is cast to int before the subtraction, because an unsigned 0 - 1 would wrap to a huge
    // number. The label stays visible until DisplayTUT next runs.
    if (TUTDisplayCount >= static_cast<int>(values.size()) - 1) cab::SettingsStore::SetInt(SavedKeys::TUT, 1);
}

void BeforeGamePlay::Show() {
    // The index outlives the scene; another scene's label may hold fewer hints.
    if (TUTDisplayCount < 0 || TUTDisplayCount >= static_cast<int>(values.size())) {
        cab::Debug::LogError("BeforeGamePlay on " + gameObject().Path() + ": no hint " +
                             std::to_string(TUTDisplayCount) + " among its " + std::to_string(values.size()));
        // An index of 5 among three hints becomes 2, so the last hint is shown.
        TUTDisplayCount = values.empty() ? 0 : static_cast<int>(values.size()) - 1;
        if (values.empty()) return;
    }
    if (cab::Text* label = TutorialText.Get()) label->SetText(values[static_cast<size_t>(TUTDisplayCount)]);
}
