/*
 * Each time the level button is enabled, reads the level's saved star count and puts the filled
 * sprite on that many of its star images. It only fills: images beyond the count keep the sprite
 * they already have.
 */
#include "progression/CheckStars.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Image.h"
#include "progression/StarsAnimation.h"
#include "state/SavedKeys.h"

void CheckStars::OnEnable() {
    auto filled = cab::Resources::Load<cab::Sprite>(StarsAnimation::kFilledStar);
    std::string key = SavedKeys::LevelStars(LevelID);
    value = cab::SettingsStore::GetInt(key, -1);
    // With nothing saved, the first read gives -1 but this one gives 0, so the method goes on;
    // `count` is then -1 and the loop fills nothing. Only a stored negative value returns here.
    if (cab::SettingsStore::GetInt(key, 0) < 0) return;
    // A stored value above the number of star images fills them all, never past the list.
    int count = std::min(value, static_cast<int>(AllStars.size()));
    // For example, a stored 5 with 3 images gives a count of 3 and this warning.
    if (value > count)
        cab::Debug::LogWarning(key + " holds " + std::to_string(value) + " but the level button has only " +
                               std::to_string(AllStars.size()) + " star images");
    if (!filled) {
        cab::Debug::LogError(std::string("CheckStars: sprite resource \"") + StarsAnimation::kFilledStar +
                             "\" not found");
        return;
    }
    for (int i = 0; i < count; ++i)
        if (cab::Image* star = AllStars[i].Get()) star->sprite = filled;
}

void CheckStars::Reflect(cab::TypeBuilder<CheckStars>& t) {
    t.Field("AllStars", &CheckStars::AllStars);
    t.Field("LevelID", &CheckStars::LevelID);
    t.Field("value", &CheckStars::value);
}
