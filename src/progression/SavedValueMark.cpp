/*
 * Compares the stored integer with value on each LateUpdate and switches the mark only on a
 * change.
 */
#include "progression/SavedValueMark.h"

#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"

void SavedValueMark::LateUpdate() {
    cab::SceneObject* m = mark.Get();
    if (!m) return;
    // An unsaved key reads as 0, so a mark whose value is 0 shows then.
    const bool shown = cab::SettingsStore::GetInt(key, 0) == value;
    if (m->activeSelf() != shown) m->SetActive(shown);
}

void SavedValueMark::Reflect(cab::TypeBuilder<SavedValueMark>& t) {
    t.Field("key", &SavedValueMark::key);
    t.Field("value", &SavedValueMark::value);
    t.Field("mark", &SavedValueMark::mark);
}
