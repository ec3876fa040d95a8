/*
 * Checks how many star images on a level button show the filled sprite for the count stored under
 * that level's key. Tests write the store first and build the button afterwards, because the
 * component reads its key when the object becomes active.
 */
#include "progression/CheckStars.h"

#include "ProgressionFixture.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Image.h"
#include "progression/StarsAnimation.h"
#include "state/SavedKeys.h"

namespace {

class CheckStarsTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        cab::Register<CheckStars>();
        filled = cab::Resources::Load<cab::Sprite>(StarsAnimation::kFilledStar);
        ASSERT_TRUE(filled) << "the filled-star sprite ships with the content";
    }

    // A level button with three star images; returns how many show the filled sprite.
    int FilledOnButton(int level, CheckStars** out = nullptr) {
        cab::SceneObject* button = nullptr;
        auto* check = Inactive<CheckStars>("Level" + std::to_string(level), button);
        check->LevelID = level;
        for (int i = 0; i < 3; ++i) check->AllStars.emplace_back(Child<cab::Image>("Star", button));
        // The level and images are assigned while the object is inactive; no tick follows, so the
        // stars have to be right as soon as it is activated.
        button->SetActive(true);
        if (out) *out = check;
        int count = 0;
        for (auto& star : check->AllStars) count += star->sprite == filled;
        return count;
    }

    cab::AssetRef<cab::Sprite> filled;
};

TEST_F(CheckStarsTest, ButtonShowsTheStoredStarsOfItsLevel) {
    cab::SettingsStore::SetInt(SavedKeys::LevelStars(0), 2);
    cab::SettingsStore::SetInt(SavedKeys::LevelStars(2), 3);
    CheckStars* none = nullptr;
    EXPECT_EQ(FilledOnButton(1, &none), 0) << "no stars stored";
    // The value -1 tells "nothing stored" apart from a stored 0.
    EXPECT_EQ(none->value, -1);
    EXPECT_EQ(FilledOnButton(0), 2) << "Level0Stars is the first level's key";
    EXPECT_EQ(FilledOnButton(2), 3);
}

TEST_F(CheckStarsTest, StoredValueAboveTheImagesFillsThemAllAndNoMore) {
    cab::SettingsStore::SetInt(SavedKeys::LevelStars(4), 9);
    CheckStars* check = nullptr;
    EXPECT_EQ(FilledOnButton(4, &check), 3);
    // Only the filling is limited to the three images; value keeps the stored 9.
    EXPECT_EQ(check->value, 9);
}

TEST_F(CheckStarsTest, NegativeStoredValueFillsNothing) {
    cab::SettingsStore::SetInt(SavedKeys::LevelStars(3), -4);
    EXPECT_EQ(FilledOnButton(3), 0);
}

}  // namespace
