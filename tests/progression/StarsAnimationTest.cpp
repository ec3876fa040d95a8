/*
 * Opens the level-complete panel over a panic bar filled by hand and counts the stars that get the
 * filled sprite. Activating the panel is what triggers the rating, so the fixture builds it
 * inactive and each test sets the bar first and opens the panel afterwards. The video reward then
 * works on the open panel and writes to the current level's key. Both static instances are cleared
 * before and after each test, since they outlive the world.
 */
#include "progression/StarsAnimation.h"

#include "ProgressionFixture.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Image.h"
#include "progression/ProgressionTypes.h"
#include "service/PSMeterManagement.h"
#include "service/ServiceTypes.h"
#include "state/SavedKeys.h"

namespace {

class StarsAnimationTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        RegisterServiceTypes();
        RegisterProgressionTypes();
        StarsAnimation::Instance.Reset();
        PSMeterManagement::instance.Reset();
        ConstantClass::isTutorial = true;  // the meter keeps its scene count; not under test here
        meter = Child<PSMeterManagement>("Meter");
        meter->PanicImage = Child<cab::Image>("Panic");
        filled = cab::Resources::Load<cab::Sprite>(StarsAnimation::kFilledStar);
        ASSERT_TRUE(filled);

        cab::SceneObject* o = nullptr;
        stars = Inactive<StarsAnimation>("CompletePanel", o);
        panel = o;
        for (int i = 0; i < 3; ++i) stars->stars.emplace_back(Object("Star" + std::to_string(i), panel));
        for (auto& star : stars->stars) star->AddComponent<cab::Image>();
        stars->Star_VideoPanel = Object("StarVideo", panel);
        stars->Star_VideoPanel->SetActive(false);
        world.Tick();
    }
    void TearDown() override {
        StarsAnimation::Instance.Reset();
        PSMeterManagement::instance.Reset();
        ProgressionFixture::TearDown();
    }

    // Counts by comparing each image's sprite with the one loaded in SetUp, so an empty or
    // different sprite counts as not filled.
    int Filled() const {
        int n = 0;
        for (auto& star : stars->stars) n += star->GetComponent<cab::Image>()->sprite == filled;
        return n;
    }
    // The fill has to come before the activation, because the rating reads it at that moment.
    void Open(float panic) {
        meter->PanicImage->SetFillAmount(panic);
        panel->SetActive(true);
    }

    PSMeterManagement* meter = nullptr;
    StarsAnimation* stars = nullptr;
    cab::SceneObject* panel = nullptr;
    cab::AssetRef<cab::Sprite> filled;
};

TEST_F(StarsAnimationTest, RatingFromThePanicBarWhenThePanelOpens) {
    struct Case {
        float panic;
        int filled;
        bool offer;
    };
    // 0.2 as a float is a little above 0.2: one star, as in the flight timer's rating.
    for (Case c : {Case{0.0f, 3, false}, Case{0.1f, 2, true}, Case{0.19f, 2, true}, Case{0.2f, 1, true},
                   Case{0.9f, 1, true}}) {
        // The same panel is opened for every case, so stars and offer left by the case before are
        // cleared; otherwise three filled stars would hide a later rating of one.
        for (auto& star : stars->stars) star->GetComponent<cab::Image>()->sprite = nullptr;
        stars->Star_VideoPanel->SetActive(false);
        Open(c.panic);
        EXPECT_EQ(Filled(), c.filled) << "panic " << c.panic;
        // starval counts from zero: three stars give 2, one star gives 0.
        EXPECT_EQ(stars->starval, c.filled - 1);
        EXPECT_EQ(stars->Star_VideoPanel->activeSelf(), c.offer) << "panic " << c.panic;
        panel->SetActive(false);
    }
}

TEST_F(StarsAnimationTest, VideoRewardFillsTheThirdStarAndStoresThreeForTheLevel) {
    ConstantClass::LevelNumber = 3;
    cab::SettingsStore::SetInt(SavedKeys::LevelStars(3), 2);
    Open(0.1f);
    ASSERT_EQ(Filled(), 2);
    ASSERT_EQ(StarsAnimation::Instance.Get(), stars);
    StarsAnimation::Instance->Reward3Stars();
    EXPECT_EQ(Filled(), 3);
    EXPECT_FALSE(stars->Star_VideoPanel->activeSelf());
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::LevelStars(3)), 3);
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::LevelStars(0), -1), -1) << "only the current level's key";
}

TEST_F(StarsAnimationTest, ShortStarListIsFilledAsFarAsItGoes) {
    // One star object for a rating of three: neither opening nor the reward may reach past the
    // list's end.
    stars->stars.resize(1);
    Open(0.0f);
    EXPECT_EQ(Filled(), 1);
    stars->Reward3Stars();
    EXPECT_EQ(Filled(), 1);
}

}  // namespace
