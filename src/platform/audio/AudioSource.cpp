/*
 * Works out playback from a start time on the unscaled clock; the back end is sent commands but
 * never asked for its state. Play, PlayOneShot and Stop send them under this object's id, and
 * LateUpdate forwards parameter changes by comparing the current fields with sent_. A clip that
 * runs out leaves playing_ set; isPlaying tells the difference by elapsed time, and only Stop
 * clears the flag.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"

namespace cab {

namespace {

bool SameParams(const AudioParams& a, const AudioParams& b) {
    return a.volume == b.volume && a.pitch == b.pitch && a.loop == b.loop && a.mute == b.mute &&
           a.channel == b.channel;
}

// Seconds a clip sounds at `pitch`; infinite at pitch 0 (the clip stands still).
double Duration(float length, float pitch) {
    // The sign is dropped, so a 3 s clip takes 2 s at pitch 1.5 and at -1.5.
    float p = std::abs(pitch);
    return p == 0 ? INFINITY : static_cast<double>(length) / p;
}

}  // namespace

// std::clamp lets NaN through, and a NaN volume in sent_ would never compare equal, so LateUpdate
// would resend every tick.
AudioParams AudioSource::Params() const {
    return {std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f), pitch, loop, mute, channel};
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on \"" + gameObject().name +
                          "\": cannot play while disabled or inactive");
        return;
    }
    playing_ = true;
    startTime_ = Time::unscaledTime;
    sent_ = Params();
    AudioBackend::Current().Play(GetId(), *clip, sent_);
}

void AudioSource::Stop() {
    // oneShotsEnd_ stays set after the one-shots have ended, so Stop still reaches the back end
    // then; a second Stop sends nothing.
    bool was = playing_ || oneShotsEnd_ >= 0;
    playing_ = false;
    oneShotsEnd_ = -1;
    if (was) AudioBackend::Current().Stop(GetId());
}

void AudioSource::PlayOneShot(AssetRef<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on \"" + gameObject().name +
                          "\": cannot play while disabled or inactive");
        return;
    }
    AudioParams p = Params();
    p.loop = false;
    p.volume = std::clamp(p.volume * (std::isnan(volumeScale) ? 0.0f : volumeScale), 0.0f, 1.0f);
    double d = Duration(oneShot->length, pitch);
    // The latest end wins: a one-shot ending at 4 leaves an earlier one's 5 in place. At pitch 0
    // the plain length is used, or isPlaying would stay true until Stop.
    oneShotsEnd_ = std::max(oneShotsEnd_, Time::unscaledTime + (std::isinf(d) ? oneShot->length : d));
    AudioBackend::Current().PlayOneShot(GetId(), *oneShot, p);
}

bool AudioSource::isPlaying() const {
    if (oneShotsEnd_ > Time::unscaledTime) return true;
    if (!playing_ || !clip) return false;
    // Time is a sum of 1/60 s steps: a little slack so a 1 s clip ends on the 60th tick.
    return loop || Time::unscaledTime - startTime_ + 1e-9 < Duration(clip->length, pitch);
}

float AudioSource::time() const {
    if (!playing_ || !clip || clip->length <= 0) return 0;
    // For a 2 s clip, 3 s at pitch 1.5 give 4.5: 0.5 when looped, otherwise held at 2.
    double t = (Time::unscaledTime - startTime_) * std::abs(pitch);
    if (loop) return static_cast<float>(std::fmod(t, clip->length));
    return static_cast<float>(std::min<double>(t, clip->length));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::LateUpdate() {
    if (!playing_ && oneShotsEnd_ < 0) return;
    AudioParams now = Params();
    if (SameParams(now, sent_)) return;
    // Looping switched off: the clip plays out its current round instead of stopping at once.
    if (sent_.loop && !now.loop && playing_ && clip) {
        // With a 2 s clip started at 10 and now at 15, the start moves to 14, so the clip ends at
        // 16.
        double d = Duration(clip->length, pitch);
        if (std::isfinite(d) && d > 0)
            startTime_ = Time::unscaledTime - std::fmod(Time::unscaledTime - startTime_, d);
    }
    sent_ = now;
    AudioBackend::Current().SetParams(GetId(), now);
}

}  // namespace cab
