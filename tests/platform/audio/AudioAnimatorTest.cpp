/*
 * Drives AudioSource and Animator in a headless world and checks what they report after an exact
 * number of ticks. AudioTest installs a backend that writes each request into the fixture's call
 * list, so the tests see both the source's own state and what reached the sound device. The
 * timings rest on a tick advancing 1/60 of a second: a one-second clip is over on the sixtieth
 * tick. The animator tests need no backend and run on the plain engine fixture, covering trigger
 * bookkeeping and parameter defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/LogCapture.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"

namespace cab {
namespace {

// Remembers what the sources asked the sound device to do.
class RecordingBackend final : public AudioBackend {
public:
    struct Call {
        std::string what;
        AudioParams params;
    };
    // Points at a list the fixture owns, because the backend itself is handed over to
    // AudioBackend::Install and the tests still have to read the calls afterwards.
    std::vector<Call>* calls;
    explicit RecordingBackend(std::vector<Call>* out) : calls(out) {}
    void Play(ObjectId, const AudioClip& c, const AudioParams& p) override {
        calls->push_back({"play " + c.name, p});
    }
    void PlayOneShot(ObjectId, const AudioClip& c, const AudioParams& p) override {
        calls->push_back({"oneshot " + c.name, p});
    }
    void Stop(ObjectId) override { calls->push_back({"stop", {}}); }
    void SetParams(ObjectId, const AudioParams& p) override { calls->push_back({"params", p}); }
};

class AudioTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Installed before the source is created, so the source has the recorder as its device
        // from the start.
        AudioBackend::Install(std::make_unique<RecordingBackend>(&calls));
        object = world->CreateObject("Speaker");
        source = object->AddComponent<AudioSource>();
        source->clip = AudioClip::Silent("second", 1.0f);
        world->Tick();
        // Whatever the setup and its tick sent is dropped, so a test can count and index its own
        // calls from zero.
        calls.clear();
    }
    void TearDown() override {
        // Goes first, while the call list still exists, so that the recorder is replaced before
        // the world and its sources are torn down.
        AudioBackend::Install(nullptr);
        EngineFixture::TearDown();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }

    std::vector<RecordingBackend::Call> calls;
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipPlaysForItsLengthOverPitchOnUnscaledTime) {
    struct Case {
        float pitch, timeScale;
        int lastPlayingTick;  // ticks after Play that still report playing
    } cases[] = {{1, 1, 59}, {2, 1, 29}, {-2, 1, 29}, {1, 0, 59}};
    // Playing time is length / |pitch|: pitch 2 or -2 ends the one-second clip on tick 30, so tick
    // 29 is the last that still plays. With timeScale 0 the clip still takes 60 ticks, since audio
    // runs on unscaled time.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " scale " << c.timeScale);
        source->pitch = c.pitch;
        Time::timeScale = c.timeScale;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        world->Tick(c.lastPlayingTick);
        EXPECT_TRUE(source->isPlaying());
        world->Tick();
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(AudioTest, LoopKeepsPlayingAndSwitchingLoopOffPlaysOutTheCurrentRound) {
    source->loop = true;
    source->Play();
    world->Tick(60 * 5 + 30);  // half way through the sixth round
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    source->loop = false;
    // Tick 330 was half way through round six; 20 more make 350, still short of that round's end
    // at 360.
    world->Tick(20);
    EXPECT_TRUE(source->isPlaying());
    // Tick 362 is past 360, so the round has run out and no new one begins.
    world->Tick(12);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MutedSourceKeepsPlayingAndTheBackendHearsOfChangesAtTheEndOfTheTick) {
    source->Play();
    // Both changes come after Play, so they are not in the play call; the tick sends them together
    // as one params call.
    source->mute = true;
    source->volume = 3;  // out of range: sent as 1
    world->Tick();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(Names(), (std::vector<std::string>{"play second", "params"}));
    EXPECT_TRUE(calls[1].params.mute);
    EXPECT_EQ(calls[1].params.volume, 1.0f);
    world->Tick();
    EXPECT_EQ(calls.size(), 2u);  // nothing changed: nothing sent
}

TEST_F(AudioTest, OneShotsCountAsPlayingAndStopEndsEverything) {
    source->PlayOneShot(AudioClip::Silent("ding", 0.5f), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // No tick has run yet: a one-shot reaches the backend at once, with its own volume scale
    // applied.
    EXPECT_EQ(calls.back().params.volume, 0.5f);
    // Half a second is 30 ticks; the extra one keeps the check clear of the boundary.
    world->Tick(31);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->PlayOneShot(AudioClip::Silent("ding", 0.5f));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Names().back(), "stop");
    source->PlayOneShot(nullptr);  // nothing to play
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DeactivationStopsAndPlayOnAwakePlaysOnActivation) {
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    {
        // The inner scope limits the capture to this one refused Play, which must give exactly one
        // warning naming the object.
        LogCapture log;
        source->Play();  // an inactive source cannot play
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(log.Find(LogLevel::Warning, "Speaker").size(), 1u);
    }
    object->SetActive(true);  // playOnAwake
    EXPECT_TRUE(source->isPlaying());
    // With playOnAwake off, the same deactivate and activate round leaves the source silent.
    source->playOnAwake = false;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ScenePlayAndStopAreReflected) {
    CallMethod(*source, "Play");
    EXPECT_EQ(source->GetClass().FindField("isPlaying")->Read(static_cast<Object*>(source)), Json(true));
    CallMethod(*source, "Stop");
    EXPECT_FALSE(source->isPlaying());
}

using AnimatorTest = EngineFixture;

TEST_F(AnimatorTest, TriggersAreCountedAndStaySetUntilResetOrConsumed) {
    Animator* a = world->CreateObject("Attendant")->AddComponent<Animator>();
    a->SetTrigger("PickTray");
    CallMethod(*a, "SetTrigger", std::string("PickTray"));  // as scene data binds it
    EXPECT_EQ(a->TriggerCount("PickTray"), 2);
    EXPECT_TRUE(a->IsTriggerSet("PickTray"));
    // Resetting clears the set state but not the count, which keeps the total number of firings.
    a->ResetTrigger("PickTray");
    EXPECT_FALSE(a->IsTriggerSet("PickTray"));
    EXPECT_EQ(a->TriggerCount("PickTray"), 2);
    a->SetTrigger("Wave");
    // The first consume finds the trigger set and clears it, so the second returns false.
    EXPECT_TRUE(a->ConsumeTrigger("Wave"));
    EXPECT_FALSE(a->ConsumeTrigger("Wave"));
    EXPECT_EQ(a->TriggerCount("Never"), 0);
    EXPECT_EQ(a->FiredTriggers(), (std::vector<std::string>{"PickTray", "PickTray", "Wave"}));
    // The history keeps the last kFiredKept names at most, while the per-name count goes on past
    // that limit.
    for (size_t i = 0; i < Animator::kFiredKept + 10; ++i) a->SetTrigger("Spin");
    EXPECT_EQ(a->FiredTriggers().size(), Animator::kFiredKept);  // bounded, however long the flight
    EXPECT_EQ(a->TriggerCount("Spin"), static_cast<int>(Animator::kFiredKept + 10));
}

TEST_F(AnimatorTest, ParametersStartFromTheirDeclarationsAndUnknownOnesReadZero) {
    // The batch spans both the creation and the field write, so the declarations are in place
    // before EndBatch; the defaults can then be read without a tick.
    world->BeginBatch();
    Animator* a = world->CreateObject("Passenger")->AddComponent<Animator>();
    WriteField(*a, "parameters", Json::parse(R"([{"name": "Index", "type": "Int", "defaultInt": 3},
                                                  {"name": "Seated", "type": "Bool", "defaultBool": true}])"));
    world->EndBatch();
    EXPECT_EQ(a->GetInteger("Index"), 3);
    EXPECT_TRUE(a->GetBool("Seated"));
    a->SetInteger("Index", 5);
    // "Speed" was never declared, yet setting it works and it reads back.
    a->SetFloat("Speed", 1.5f);
    EXPECT_EQ(a->GetInteger("Index"), 5);
    EXPECT_EQ(a->GetFloat("Speed"), 1.5f);
    EXPECT_EQ(a->GetInteger("Missing"), 0);
    EXPECT_FALSE(a->GetBool("Missing"));
}

}  // namespace
}  // namespace cab
