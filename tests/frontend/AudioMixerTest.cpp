// The mixer sums voices with their volume, pitch, loop and mute, and lets go of finished ones.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/World.h"
#include "platform/io/SettingsStore.h"
#include "platform/scene/SceneObject.h"
#include "state/GameSettings.h"
#include "state/SavedKeys.h"

namespace cab::frontend {
namespace {

// Interleaved stereo, so frames * 2 values. With every sample alike the read position doesn't
// matter, and the output shows only gains and sums.
std::shared_ptr<const Pcm> Constant(float value, size_t frames) {
    auto p = std::make_shared<Pcm>();
    p->samples.assign(frames * 2, value);
    return p;
}

// Frame i holds the value i on both sides, so an output sample tells which frame was read. Values
// above 1 are clipped, so the pitch and mute tests play it at volume 0.1.
std::shared_ptr<const Pcm> Ramp(size_t frames) {
    auto p = std::make_shared<Pcm>();
    for (size_t i = 0; i < frames; ++i) p->samples.insert(p->samples.end(), {float(i), float(i)});
    return p;
}

AudioParams Params(float volume = 1, float pitch = 1, bool loop = false, bool mute = false) {
    return {volume, pitch, loop, mute};
}

// The buffer starts at 99 so that a frame the mixer fails to write shows up as a wrong value.
// Frame f starts at index 2 * f, and a later call carries on where this one stopped.
std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(size_t(frames) * 2, 99.0f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, SumsSourcesAndOneShotsWithTheirVolumes) {
    AudioMixer m;
    m.Play(1, Constant(0.5f, 100), Params(0.5f));
    m.Play(2, Constant(0.2f, 100), Params(1.0f));
    // Shares key 2 with the voice above and sounds beside it: 0.5 * 0.5 + 0.2 * 1 + 0.1 * 0.5 =
    // 0.5 from three voices.
    m.PlayOneShot(2, Constant(0.1f, 100), Params(0.5f));
    auto out = Mix(m, 4);
    for (float v : out) EXPECT_NEAR(v, 0.25f + 0.2f + 0.05f, 1e-6f);
    EXPECT_EQ(m.ActiveVoices(), 3);
}

TEST(AudioMixer, ClipsTheSum) {
    AudioMixer m;
    m.Play(1, Constant(0.9f, 10), Params());
    m.Play(2, Constant(0.9f, 10), Params());
    for (float v : Mix(m, 5)) EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST(AudioMixer, PlayReplacesTheVoiceButNotItsOneShots) {
    AudioMixer m;
    m.Play(1, Constant(0.5f, 100), Params());
    m.PlayOneShot(1, Constant(0.1f, 100), Params());
    m.Play(1, Constant(0.3f, 100), Params());
    // 0.3 from the new voice plus 0.1 from the surviving one-shot; the replaced 0.5 is gone. Stop
    // then ends the one-shot as well.
    EXPECT_NEAR(Mix(m, 1)[0], 0.4f, 1e-6f);
    m.Stop(1);
    EXPECT_EQ(m.ActiveVoices(), 0);
    EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.0f);
}

TEST(AudioMixer, FinishedVoicesEndAndLoopsWrap) {
    AudioMixer m;
    m.Play(1, Ramp(4), Params());
    auto once = Mix(m, 6);
    EXPECT_FLOAT_EQ(once[2 * 3], 3.0f > 1 ? 1.0f : 3.0f);  // clipped, but it sounded
    EXPECT_FLOAT_EQ(once[2 * 5], 0.0f);                    // then silence
    EXPECT_EQ(m.ActiveVoices(), 0);

    AudioMixer loop;
    // Three frames of sound for ten of output: the loop wraps after frames 3, 6 and 9, and the
    // voice stays active.
    loop.Play(1, Constant(0.25f, 3), Params(1, 1, true));
    for (float v : Mix(loop, 10)) EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(loop.ActiveVoices(), 1);
}

TEST(AudioMixer, PitchResamplesAndMuteKeepsTime) {
    AudioMixer m;
    m.Play(1, Ramp(8), Params(0.1f, 2.0f));  // twice as fast: every other sample
    auto out = Mix(m, 3);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[2], 0.2f, 1e-6f);
    EXPECT_NEAR(out[4], 0.4f, 1e-6f);

    AudioMixer half;
    half.Play(1, Ramp(8), Params(0.1f, 0.5f));  // half speed: interpolated between samples
    // Output frame 1 reads position 0.5, midway between the values 0 and 1: 0.5 * 0.1 = 0.05.
    out = Mix(half, 2);
    EXPECT_NEAR(out[2], 0.05f, 1e-6f);

    AudioMixer muted;
    muted.Play(1, Ramp(8), Params(0.1f, 1, false, true));
    // The muted mix uses up frames 0 to 3, so the first audible one below is frame 4: 4 * 0.1 =
    // 0.4.
    EXPECT_FLOAT_EQ(Mix(muted, 4)[2 * 3], 0.0f);
    muted.SetParams(1, Params(0.1f));  // unmuted later: it went on playing silently meanwhile
    EXPECT_NEAR(Mix(muted, 1)[0], 0.4f, 1e-6f);
}

TEST(AudioMixer, NothingToPlayIsIgnored) {
    AudioMixer m;
    m.Play(1, nullptr, Params());
    m.PlayOneShot(1, std::make_shared<Pcm>(), Params());
    m.SetParams(7, Params(0.3f));
    m.Stop(9);
    EXPECT_EQ(m.ActiveVoices(), 0);
    // A NaN would spread through the sum to the other voices, so it has to be kept out of the
    // output; what is heard instead isn't checked.
    AudioParams bad = Params(std::nanf(""), std::nanf(""));
    m.Play(2, Constant(0.5f, 4), bad);
    for (float v : Mix(m, 4)) EXPECT_FALSE(std::isnan(v));
}

TEST(AudioMixer, AChannelGainScalesEveryVoiceOnItOnly) {
    AudioMixer m;
    AudioParams music = Params(0.5f);
    music.channel = AudioChannel::Music;
    m.Play(1, Constant(0.4f, 100), music);
    m.Play(2, Constant(0.1f, 100), Params());
    // Set after Play, so the gain has to reach voices already sounding. It multiplies with the
    // voice's own volume: 0.4 * 0.5 * 0.5 + 0.1 = 0.2.
    m.SetChannelGain(AudioChannel::Music, 0.5f);
    EXPECT_NEAR(Mix(m, 1)[0], 0.4f * 0.5f * 0.5f + 0.1f, 1e-6f);
    m.SetChannelGain(AudioChannel::Music, 0.0f);
    EXPECT_NEAR(Mix(m, 1)[0], 0.1f, 1e-6f) << "a silent channel leaves the other alone";
    m.SetChannelGain(AudioChannel::Sound, 0.0f);
    EXPECT_FLOAT_EQ(Mix(m, 1)[0], 0.0f);
    EXPECT_EQ(m.ActiveVoices(), 2) << "silenced voices go on playing";
}

// The sound device's back end as the window installs it, with any clip heard as a constant 0.5.
class MixerBackend final : public AudioBackend {
public:
    // The mixer is borrowed, not owned, and must outlive this back end.
    explicit MixerBackend(AudioMixer* mixer) : mixer_(mixer) {}
    void Play(ObjectId s, const AudioClip&, const AudioParams& p) override {
        mixer_->Play(AudioMixer::KeyOf(s), Constant(0.5f, 48000), p);
    }
    void PlayOneShot(ObjectId s, const AudioClip&, const AudioParams& p) override {
        mixer_->PlayOneShot(AudioMixer::KeyOf(s), Constant(0.5f, 48000), p);
    }
    void Stop(ObjectId s) override { mixer_->Stop(AudioMixer::KeyOf(s)); }
    void SetParams(ObjectId s, const AudioParams& p) override { mixer_->SetParams(AudioMixer::KeyOf(s), p); }
    void SetChannelGain(AudioChannel c, float gain) override { mixer_->SetChannelGain(c, gain); }

private:
    AudioMixer* mixer_;
};

// The settings panel's volumes and mutes reach what the device plays: the music source (the
// cabin's hum) and a sound effect, each on its channel, set before and after the device opens.
TEST(AudioMixer, ThePlayersVolumesAndMutesReachTheMixer) {
    RegisterEngineTypes();
    SavedKeys::CheckStoredRanges();
    SettingsStore::DeleteAll();
    GameSettings::SetMusicVolume(50);  // before the device: a new back end is given it
    AudioMixer mixer;
    AudioBackend::Install(std::make_unique<MixerBackend>(&mixer));
    {
        // The inner scope destroys the world and its sources while the back end and the mixer
        // still exist.
        World world;
        AudioSource* hum = world.CreateObject("Music")->AddComponent<AudioSource>();
        hum->clip = AudioClip::Silent("hum", 1.0f);
        hum->channel = AudioChannel::Music;
        hum->volume = 0.3f;
        hum->loop = true;
        hum->Play();
        world.Tick();
        EXPECT_NEAR(Mix(mixer, 1)[0], 0.5f * 0.3f * 0.5f, 1e-6f);

        AudioSource* click = world.CreateObject("Click")->AddComponent<AudioSource>();
        click->playOnAwake = false;
        // Started before the sound volume is set, so that change has to reach a playing one-shot:
        // 0.075 from the hum plus 0.5 * 0.6 * 0.2 = 0.06.
        click->PlayOneShot(AudioClip::Silent("click", 1.0f), 0.6f);
        GameSettings::SetSoundVolume(20);
        EXPECT_NEAR(Mix(mixer, 1)[0], 0.5f * 0.3f * 0.5f + 0.5f * 0.6f * 0.2f, 1e-6f);
        GameSettings::SetMusicMuted(true);
        EXPECT_NEAR(Mix(mixer, 1)[0], 0.5f * 0.6f * 0.2f, 1e-6f);
        GameSettings::SetSoundMuted(true);
        EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.0f);
        GameSettings::SetMusicMuted(false);
        EXPECT_NEAR(Mix(mixer, 1)[0], 0.5f * 0.3f * 0.5f, 1e-6f) << "unmuted at the volume it had";
    }
    // The installed back end points at this test's local mixer, so it is taken out before the
    // mixer is destroyed.
    AudioBackend::Install(nullptr);
    SettingsStore::DeleteAll();
    GameSettings::Apply();
}

}  // namespace
}  // namespace cab::frontend
