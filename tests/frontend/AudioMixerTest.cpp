// The mixer sums voices with their volume, pitch, loop and mute, and lets go of finished ones.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/AudioMixer.h"

namespace cab::frontend {
namespace {

std::shared_ptr<const Pcm> Constant(float value, size_t frames) {
    auto p = std::make_shared<Pcm>();
    p->samples.assign(frames * 2, value);
    return p;
}

std::shared_ptr<const Pcm> Ramp(size_t frames) {
    auto p = std::make_shared<Pcm>();
    for (size_t i = 0; i < frames; ++i) p->samples.insert(p->samples.end(), {float(i), float(i)});
    return p;
}

AudioParams Params(float volume = 1, float pitch = 1, bool loop = false, bool mute = false) {
    return {volume, pitch, loop, mute};
}

std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(size_t(frames) * 2, 99.0f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, SumsSourcesAndOneShotsWithTheirVolumes) {
    AudioMixer m;
    m.Play(1, Constant(0.5f, 100), Params(0.5f));
    m.Play(2, Constant(0.2f, 100), Params(1.0f));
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
    out = Mix(half, 2);
    EXPECT_NEAR(out[2], 0.05f, 1e-6f);

    AudioMixer muted;
    muted.Play(1, Ramp(8), Params(0.1f, 1, false, true));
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
    AudioParams bad = Params(std::nanf(""), std::nanf(""));
    m.Play(2, Constant(0.5f, 4), bad);
    for (float v : Mix(m, 4)) EXPECT_FALSE(std::isnan(v));
}

}  // namespace
}  // namespace cab::frontend
