#pragma once
// A sound player on an object. Playing is timed on unscaled time (sound does not stop when the
// game pauses time): a clip ends after length / |pitch| seconds unless it loops. isPlaying also
// covers one-shots still sounding. A muted source keeps playing silently. Deactivating the object
// stops it; activating it again plays with playOnAwake. Field changes (volume, mute, ...) reach the
// back end at the end of the tick.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/scene/Component.h"

namespace cab {

class AudioSource final : public Component {
public:
    AssetRef<AudioClip> clip;
    float volume = 1;  // 0..1 (clamped when sent)
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    AudioChannel channel = AudioChannel::Sound;  // whose volume setting it follows

    void Play();
    void Stop();
    void PlayOneShot(AssetRef<AudioClip> oneShot, float volumeScale = 1);
    bool isPlaying() const;
    // Seconds into the clip (wrapping when looped); 0 when stopped.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    CAB_COMPONENT(AudioSource, Component) {
        t.Field("clip", &AudioSource::clip);
        t.Field("volume", &AudioSource::volume);
        t.Field("pitch", &AudioSource::pitch);
        t.Field("loop", &AudioSource::loop);
        t.Field("mute", &AudioSource::mute);
        t.Field("playOnAwake", &AudioSource::playOnAwake);
        t.Field("channel", &AudioSource::channel);
        t.Property("isPlaying", &AudioSource::isPlaying);
        t.Method("Play", &AudioSource::Play);
        t.Method("Stop", &AudioSource::Stop);
    }

private:
    AudioParams Params() const;
    bool playing_ = false;
    double startTime_ = 0;
    double oneShotsEnd_ = -1;  // unscaled time the last one-shot ends
    AudioParams sent_;
};

}  // namespace cab
