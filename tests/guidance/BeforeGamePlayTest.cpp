/*
 * Checks a label that steps through a list of hints. The position is the static TUTDisplayCount,
 * so it survives the destruction of a world and carries into the next one. Reaching the last hint
 * saves the TUT key, after which further steps change nothing and DisplayTUT() hides the label.
 */
#include "guidance/BeforeGamePlay.h"

#include "GuidanceFixture.h"
#include "state/SavedKeys.h"

namespace {

class BeforeGamePlayTest : public GuidanceFixture {
protected:
    BeforeGamePlay* MakeHints(std::vector<std::string> values) {
        auto* hints = Child<BeforeGamePlay>("Hints");
        label = Child<cab::Text>("HintLabel");
        hints->TutorialText = label;
        hints->values = std::move(values);
        // The first hint appears during this tick, so label and values must be set before it.
        world->Tick();
        return hints;
    }
    cab::Text* label = nullptr;
};

TEST_F(BeforeGamePlayTest, ThreeHintsAreDoneOnTheSecondStepAndHiddenFromThenOn) {
    BeforeGamePlay* hints = MakeHints({"one", "two", "three"});
    EXPECT_EQ(BeforeGamePlay::instance.Get(), hints);
    EXPECT_EQ(label->text, "one");
    hints->IncrementValue();
    EXPECT_EQ(label->text, "two");
    EXPECT_FALSE(cab::SettingsStore::HasKey(SavedKeys::TUT));
    hints->IncrementValue();
    EXPECT_EQ(label->text, "three");
    EXPECT_EQ(cab::SettingsStore::GetInt(SavedKeys::TUT, 0), 1);
    hints->IncrementValue();
    EXPECT_EQ(label->text, "three") << "later steps do nothing";
    // Three hints have indexes 0 to 2, so the third step leaves the index at 2.
    EXPECT_EQ(BeforeGamePlay::TUTDisplayCount, 2);
    EXPECT_TRUE(label->gameObject().activeSelf());
    hints->DisplayTUT();
    EXPECT_FALSE(label->gameObject().activeSelf());
}

TEST_F(BeforeGamePlayTest, TheIndexCarriesOverToTheNextSceneButNeverPastItsHints) {
    MakeHints({"one", "two", "three"})->IncrementValue();
    world.reset();
    world = std::make_unique<cab::World>();  // the next scene, same run
    recorder = world->CreateObject("Recorder")->AddComponent<Recorder>();
    MakeHints({"a", "b", "c"});
    EXPECT_EQ(label->text, "b");
    world.reset();
    world = std::make_unique<cab::World>();
    // With two hints the highest index is 1, so 7 has to be brought down to show "y".
    BeforeGamePlay::TUTDisplayCount = 7;  // a scene with fewer hints than the index
    MakeHints({"x", "y"});
    EXPECT_EQ(label->text, "y");
}

}  // namespace
