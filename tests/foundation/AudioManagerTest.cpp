// The sound catalogue: one source per entry, play by exact name, one catalogue per run.
#include "foundation/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/LogCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"

namespace {

// The tests address sources by entry index: 0 and 2 are both ButtonClick and 1 is Buzzer. The
// repeated name is there to show which entry Play picks.
class SoundCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // The instance is static, so one left by an earlier test would turn this test's catalogue
        // into the second copy.
        AudioManager::instance.Reset();
        cab::RegisterEngineTypes();
        cab::Register<AudioManager>();
        world_ = std::make_unique<cab::World>();
        first = Make("Sounds", {"ButtonClick", "Buzzer", "ButtonClick"}).Get();
    }
    void TearDown() override {
        // The world goes first, so its components are gone before the static reference is cleared.
        world_.reset();
        AudioManager::instance.Reset();
    }
    // The catalogue made, or none when its set-up removed it again; `object` names its object.
    cab::Ref<AudioManager> Make(const char* objectName, std::vector<const char*> names,
                                cab::Ref<cab::SceneObject>* object = nullptr) {
        // The batch holds back the component's set-up until EndBatch. Set-up makes one source per
        // entry, so without the batch it would run on an empty list.
        world_->BeginBatch();
        cab::SceneObject* o = world_->CreateObject(objectName);
        if (object) *object = o;
        cab::Ref<AudioManager> m = o->AddComponent<AudioManager>();
        for (const char* n : names) {
            Sound s;
            s.Name = n;
            s.clip = cab::AudioClip::Silent(n, 2.0f);
            s.volume = 0.5f;
            s.pitch = 1.25f;
            // Set to true so that the test can show that the source does not take this flag over
            // from its entry.
            s.loop = true;
            m->sounds.push_back(s);
        }
        world_->EndBatch();
        return m;
    }
    // Uses at(), so a wrong index throws instead of reading past the list.
    cab::AudioSource* Source(size_t i) const { return first->sounds.at(i).source.Get(); }

    std::unique_ptr<cab::World> world_;
    AudioManager* first = nullptr;
};

TEST_F(SoundCatalogue, EveryEntryGetsItsOwnSourceOnTheCatalogueObject) {
    ASSERT_EQ(AudioManager::instance.Get(), first);
    EXPECT_TRUE(first->gameObject().IsPersistent());
    EXPECT_EQ(first->gameObject().GetComponents<cab::AudioSource>().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(Source(i), nullptr);
        EXPECT_EQ(&Source(i)->gameObject(), &first->gameObject());
        EXPECT_EQ(Source(i)->clip, first->sounds[i].clip);
        EXPECT_FLOAT_EQ(Source(i)->volume, 0.5f);
        EXPECT_FLOAT_EQ(Source(i)->pitch, 1.25f);
        EXPECT_FALSE(Source(i)->loop) << "catalogue sounds play once";
    }
    // Entries 0 and 2 share a name but must not share a source.
    EXPECT_NE(Source(0), Source(2));
}

TEST_F(SoundCatalogue, PlayStartsTheFirstEntryOfThatNameOnly) {
    first->Play("ButtonClick");
    EXPECT_TRUE(Source(0)->isPlaying());
    EXPECT_FALSE(Source(1)->isPlaying());
    EXPECT_FALSE(Source(2)->isPlaying()) << "a second entry of the same name never plays";
    first->Play("Buzzer");
    EXPECT_TRUE(Source(0)->isPlaying()) << "two names play at the same time";
    EXPECT_TRUE(Source(1)->isPlaying());
}

TEST_F(SoundCatalogue, UnknownOrDifferentlyCasedNameLogsAndPlaysNothing) {
    cab::LogCapture log;
    first->Play("buttonclick");
    first->Play("Fanfare");
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Source(i)->isPlaying());
    // The search text leaves out the name because the message joins its parts without spaces, as
    // the exact strings below show.
    auto errors = log.Find(cab::LogLevel::Error, "not available");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Soundbuttonclicknot available");
    EXPECT_EQ(errors[1], "SoundFanfarenot available");
}

TEST_F(SoundCatalogue, ASecondCatalogueRemovesItsObjectAndLeavesTheFirst) {
    cab::SceneObject* firstObject = &first->gameObject();
    cab::Ref<cab::SceneObject> second;
    // The component reference is already empty when Make returns, while the object is only checked
    // after a tick has let the destruction take place.
    EXPECT_FALSE(Make("MoreSounds", {"Buzzer"}, &second));
    world_->Tick();
    EXPECT_FALSE(second) << "the copy's object is destroyed";
    EXPECT_EQ(AudioManager::instance.Get(), first);
    // Still three: the copy's Buzzer entry must not add a fourth source to the first catalogue.
    EXPECT_EQ(firstObject->GetComponents<cab::AudioSource>().size(), 3u);
}

}  // namespace
